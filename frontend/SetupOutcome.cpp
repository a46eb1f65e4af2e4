// The exit code and the run log of setup.exe.
#include "frontend/SetupOutcome.h"

#include "profile/SetupCommandLine.h"
#include "engine/UnattendedAnswers.h"
#include "platform/Ui.h"
#include "profile/MessageFormat.h"

namespace {

// Gathers the profile's log format and button names in the order TAnswerTexts takes them; both
// answer handlers below get the same texts.
TAnswerTexts AnswerTexts(const TProductProfile& profile) {
    return {profile.RunLogAnswerFormat, profile.OkButtonName,    profile.YesButtonName,
            profile.NoButtonName,       profile.RetryButtonName, profile.IgnoreButtonName};
}

}  // namespace

TSetupOutcome& SetupOutcome() {
    // One outcome for the whole program, built on first use, so every function here reads and
    // writes the same exit code and log.
    static TSetupOutcome outcome;
    return outcome;
}

bool StartRunLog(const TProductProfile& profile) {
    TSetupOutcome& outcome = SetupOutcome();
    // A silent run keeps a log even without /LOG.
    outcome.Logging = profile.Silent || !profile.Command.LogPath.empty();
    if (profile.Silent) {
        // A silent run's boxes are answered with a default retry policy; a shown run with /LOG is
        // only logged; a shown run without /LOG keeps its handler unchanged.
        platform::SetMessageBoxHandler(UnattendedAnswers(outcome.Log, AnswerTexts(profile), TRetryPolicy{}));
    } else if (outcome.Logging) {
        platform::SetMessageBoxHandler(LoggedAnswers(outcome.Log, AnswerTexts(profile)));
    }
    // True when there is no /LOG path; otherwise the result of attaching that file.
    return profile.Command.LogPath.empty() || outcome.Log.AttachFile(profile.Command.LogPath);
}

std::string RunLogUnwritableText(const TProductProfile& profile) {
    return FormatText(RunLogUnwritableFormat, {profile.Command.LogPath});
}

void LogRunEntry(const std::string& text) {
    if (SetupOutcome().Logging) SetupOutcome().Log.Add(text);
}

void FinishRunLog(const TProductProfile& profile) {
    TSetupOutcome& outcome = SetupOutcome();
    // Without a log the exit code is still set but leaves no entry.
    if (!outcome.Logging) return;
    outcome.Log.Add(FormatText(profile.RunLogExitFormat, {std::to_string(outcome.ExitCode)}));
}
