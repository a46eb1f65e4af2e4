// Final report and rollback of an installation run. The report's sections come from the
// texts the run collected: each list holds items "path", (quote, path, quote, comma, blank)
// and loses its closing comma and blank when it fills its message; the group failure is a
// finished paragraph already.
#include "engine/Completion.h"

#include <string_view>

#include "engine/RunFiles.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "profile/MessageFormat.h"
#include "profile/PayloadNames.h"

namespace {

constexpr std::string_view LineBreak = "\r\n";
// The closing ", " of the last item of a collected list.
constexpr std::size_t ItemSeparatorLength = 2;

// A list section: its message filled with the collected items, then a line break; empty
// when nothing was collected.
std::string ListSection(const std::string& message, const std::string& collected) {
    if (collected.empty()) return std::string();
    const std::size_t keep = collected.size() > ItemSeparatorLength ? collected.size() - ItemSeparatorLength : 0;
    return FormatText(message, {collected.substr(0, keep)}) + std::string(LineBreak);
}

bool ShortcutsSentenceApplies(const TProductProfile& profile) {
    return profile.Shortcuts.Count > 0 && profile.StartMenu;
}

std::string ShortcutsSentence(const TProductProfile& profile) {
    return FormatText(profile.ShortcutsPlacedMessage,
                      {profile.ProductKind, profile.ProductName, GroupTitle(profile)});
}

std::string SuccessReport(const TProductProfile& profile) {
    std::string text = FormatText(profile.SuccessMessage, {profile.ProductKind, profile.ProductName});
    if (ShortcutsSentenceApplies(profile)) text += std::string(LineBreak) + ShortcutsSentence(profile);
    if (PostInstallProgramApplies(profile)) text += profile.PostInstallNote;
    return text;
}

// When the group could not be made its paragraph stands in for the shortcuts sentence and
// the list of failed shortcuts, which would only repeat it.
std::string ProblemSections(const TProductProfile& profile, const TRunState& state) {
    const std::string notUpdated = ListSection(profile.UpdateFailedList, state.NotUpdatedFiles);
    const std::string notCreated = ListSection(profile.CreateFailedList, state.NotCreatedFiles);
    if (!state.GroupFailure.empty()) return notUpdated + notCreated + state.GroupFailure;

    std::string sections;
    if (ShortcutsSentenceApplies(profile)) sections += ShortcutsSentence(profile) + std::string(LineBreak);
    return sections + notUpdated + notCreated + ListSection(profile.ShortcutFailedList, state.FailedShortcuts);
}

std::string ProblemReport(const TProductProfile& profile, const TRunState& state) {
    return FormatText(profile.InstalledMessage, {profile.ProductKind, profile.ProductName}) +
           std::string(LineBreak) + ProblemSections(profile, state) +
           FormatText(profile.ProblemsAdvice,
                      {profile.ProductKindAlt, profile.ProductName, profile.ProductKind, profile.ProductName});
}

}  // namespace

bool RunHasProblems(const TRunState& state) {
    return !state.NotUpdatedFiles.empty() || !state.NotCreatedFiles.empty() || !state.FailedShortcuts.empty() ||
           !state.GroupFailure.empty();
}

bool PostInstallProgramApplies(const TProductProfile& profile) {
    return !profile.PostInstallProgram.empty() && platform::FileExists(profile.PostInstallProgram) && profile.Run;
}

std::string FinalReportText(const TProductProfile& profile, const TRunState& state) {
    return RunHasProblems(state) ? ProblemReport(profile, state) : SuccessReport(profile);
}

bool ShowsFinalReport(const TProductProfile& profile, const TRunState& state) {
    return RunHasProblems(state) || profile.FinalMessage;
}

std::string DataReadErrorText(const TProductProfile& profile, int currentPart) {
    return FormatText(profile.DataReadErrorMessage, {profile.ArchiveName + PartSuffix(currentPart)});
}
