// The progress window's side of an installation run: the run itself (engine/InstallationRun)
// does the work; the window shows its status and progress, asks its questions and reports,
// and ends the program with the run's exit code.
#include "engine/InstallationRun.h"
#include "engine/RunPreparation.h"
#include "frontend/ProgressWindow.h"
#include "frontend/SetupOutcome.h"
#include "platform/FormDialogs.h"
#include "profile/ProductValues.h"
#include "profile/Profile.h"

using namespace forms;

namespace {

// The question of a target in use: Retry tries again, Ignore gives the file up.
platform::MessageResult AskRetryOrIgnore(const std::string& text) {
    const TModalResult answer = MessageDlg(text, TMsgDlgType::Warning, platform::MessageButtons::RetryIgnore);
    return answer == mrIgnore ? platform::mrIgnore : platform::mrRetry;
}

}  // namespace

TRunDisplay TInstF3::Display() {
    TRunDisplay display;
    display.ShowStatus = [this](const std::string& text) { Label1.SetCaption(text); };
    display.SetProgressMaximum = [this](int maximum) { ProgressBar1.SetRange(0, maximum); };
    display.SetProgress = [this](int position) { ProgressBar1.SetPosition(position); };
    display.AfterShortcut = [this] {
        ProgressBar1.SetPosition(ProgressBar1.Position() + StepsPerShortcut);
        Application().ProcessMessages();
    };
    display.AskRetry = AskRetryOrIgnore;
    display.ShowReport = [](const std::string& text) {
        MessageDlg(text, TMsgDlgType::Information, platform::MessageButtons::Ok);
    };
    display.ShowError = [](const std::string& text) {
        MessageDlg(text, TMsgDlgType::Error, platform::MessageButtons::Ok);
    };
    display.Hide = [this] { Hide(); };
    return display;
}

void TInstF3::RunInstallation() {
    if (runStarted_) return;
    runStarted_ = true;
    Application().ProcessMessages();
    TSetupOutcome& outcome = SetupOutcome();
    TProductProfile& profile = Profile();
    run_ = std::make_unique<TInstallationRun>(profile, VCLUnZip1, Display(), product_values::ArchivePassword(),
                                              outcome.Logging ? &outcome.Log : nullptr, profile.Silent,
                                              profile.FoldersMadeForInstallDir);
    outcome.ExitCode = run_->Run() ? ExitSuccess : ExitFatalError;
    Application().Terminate();
}
