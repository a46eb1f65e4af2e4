// The Install command (Install button, Enter, the AutoRun timer): the destination checks in
// their fixed order. A failed check shows one message and ends the command; the main window
// stays, so the user can change the destination and press Install again. A silent run makes
// the same checks without a window: a failed one ends the program with its exit code.
#include <exception>

#include "engine/RunFiles.h"
#include "engine/RunPreparation.h"
#include "engine/UninstallEntry.h"
#include "frontend/MainWindow.h"
#include "frontend/SetupOutcome.h"
#include "platform/FileStream.h"
#include "platform/FormDialogs.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "profile/InstallRules.h"
#include "profile/MessageFormat.h"
#include "profile/Placeholders.h"
#include "profile/Profile.h"

using namespace forms;

namespace {

void ShowError(const std::string& text) { MessageDlg(text, TMsgDlgType::Error, platform::MessageButtons::Ok); }

bool PreviousVersionBlocks(const TProductProfile& profile) {
    if (profile.PreviousVersionDir.empty() || !platform::DirectoryExists(profile.PreviousVersionDir)) return false;
    MessageDlg(profile.PreviousVersionMessage, TMsgDlgType::Warning, platform::MessageButtons::Ok);
    return true;
}

bool RequiredFileMissing(const TProductProfile& profile) {
    for (const std::string& file : profile.RequiredFiles.Active()) {
        if (!platform::FileExists(profile.InstallDir + "\\" + file)) {
            ShowError(ExpandInstallDir(profile.RequiredFilesMessage));
            return true;
        }
    }
    return false;
}

bool DestinationMissing(TProductProfile& profile) {
    if (!platform::DirectoryExists(profile.InstallDir)) {
        profile.FoldersMadeForInstallDir = MissingFolders(profile.InstallDir);
        platform::ForceDirectories(profile.InstallDir);
    }
    if (platform::DirectoryExists(profile.InstallDir)) return false;
    ShowError(FormatText(profile.CreateDirFailedMessage, {profile.InstallDir, profile.ProductKind}));
    return true;
}

}  // namespace

bool IsFolderWritable(const std::string& folder) {
    const std::string probe = folder + "\\" + ProbeFileName;
    try {
        TFileStream created(probe, fmCreate);
    } catch (const std::exception&) {
        return false;
    }
    platform::DeleteFile(probe);
    return true;
}

bool ConfirmOldComponents() {
    const TProductProfile& profile = Profile();
    const std::string component = profile.SystemDir + "\\" + OldComponentFileName;
    if (!platform::FileExists(component)) return true;
    const auto written = platform::FileLastWriteTime(component);
    if (!written || written->Year > LastOldComponentYear) return true;
    return MessageDlg(profile.OldComponentsWarning, TMsgDlgType::Warning, platform::MessageButtons::YesNo) == mrYes;
}

void TInstF1::Button4Click(TComponent&) {
    if (InstallationAccepted()) OpenProgressWindow();
}

void TInstF1::InstallUnattended() {
    if (Application().Terminated()) return;  // start-up found the payload incomplete
    if (InstallationAccepted()) {
        InstF3->RunInstallation();
    } else {
        Application().Terminate();
    }
}

// Every check, then the environments. A refusal sets the exit code that a silent run ends
// with; with a person at the screen the code of whatever ends the program replaces it.
bool TInstF1::InstallationAccepted() {
    TProductProfile& profile = Profile();
    SetupOutcome().ExitCode = ExitCheckFailed;
    if (PreviousVersionBlocks(profile)) return false;
    // A silent run reads nothing back from a window: it may have no desktop to make one on.
    profile.InstallDir = WithoutClosingBackslash(profile.Silent ? ProposedDestination(profile) : Edit1.Text());
    LogRunEntry(FormatText(profile.RunLogInstallFormat, {profile.InstallCaption, profile.InstallDir}));
    if (RequiredFileMissing(profile)) return false;
    if (DestinationMissing(profile)) return false;
    // From here on one spelling of the folder (C:/Dir, an 8.3 name and C:\Dir alike), so that
    // the log, the shortcuts and the list of installed programs all name it the same way.
    profile.InstallDir = LongFolderPath(profile.InstallDir);
    if (!IsFolderWritable(profile.InstallDir)) {
        ShowError(FormatText(profile.ReadOnlyDirMessage, {profile.InstallDir, profile.ProductKind}));
        return false;
    }
    SetupOutcome().ExitCode = ExitUserCancelled;
    if (!ConfirmOldComponents()) return false;
    if (!EnvironmentsChosen()) return false;
    const std::vector<bool> marks = profile.Silent ? StartUpEnvironmentMarks(profile) : InstF4->CheckMarks();
    profile.ExcludedEnvironments = ExcludedEnvironmentsFor(profile, marks);
    return true;
}

// The dialog is shown only when the profile has environments and the override file asks for
// it, and never in a silent run; otherwise the marks that start-up set count as the choice.
bool TInstF1::EnvironmentsChosen() {
    const TProductProfile& profile = Profile();
    if (profile.EnvironmentCount <= 0 || !profile.SelectDialog || profile.Silent) return true;
    return InstF4->ShowModal() == mrOk;
}

// The progress window sits right below the main window, as wide as it; its activation runs
// the installation, which ends the program.
void TInstF1::OpenProgressWindow() {
    constexpr int BarMargin = 5;
    InstF3->SetBounds(Left(), Top() + Height(), Width(), InstF3->Height());
    InstF3->ProgressBar1.SetBounds(BarMargin, InstF3->ProgressBar1.Top(), InstF3->Width() - 2 * BarMargin,
                                   InstF3->ProgressBar1.Height());
    InstF3->Label1.SetCaption(Profile().InstallCaption + Profile().DataReadingSuffix);
    InstF3->ShowModal();
}
