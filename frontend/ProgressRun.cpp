// One installation run, from the progress window's first activation to the end of the
// program: preparation, the archive loop that extracts every payload part into the staging
// folder (each finished file is placed at once), the finishing step with the entry in the
// list of installed programs, and the failure path. Both set the exit code.
#include <exception>

#include "engine/Completion.h"
#include "engine/FilePlacement.h"
#include "engine/FileTypes.h"
#include "engine/RunFiles.h"
#include "engine/RunPreparation.h"
#include "engine/Shortcuts.h"
#include "engine/UninstallEntry.h"
#include "engine/UninstallLog.h"
#include "frontend/ProgressWindow.h"
#include "frontend/SetupOutcome.h"
#include "platform/FileMoves.h"
#include "platform/FormDialogs.h"
#include "platform/Files.h"
#include "platform/ProgramStart.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "profile/PayloadNames.h"
#include "profile/ProductValues.h"
#include "profile/Profile.h"

using namespace forms;

namespace {

// The question of a target in use: Retry tries again, Ignore gives the file up.
platform::MessageResult AskRetryOrIgnore(const std::string& text) {
    const TModalResult answer = MessageDlg(text, TMsgDlgType::Warning, platform::MessageButtons::RetryIgnore);
    return answer == mrIgnore ? platform::mrIgnore : platform::mrRetry;
}

// Post-install programs open with their window shown normally.
constexpr int ShowNormally = 0;

}  // namespace

void TInstF3::ShowStatus(const std::string& suffix) { Label1.SetCaption(Profile().InstallCaption + suffix); }

// Steps before the first part: texts, component settings, progress bar, working folders,
// the setup program's own copy and the start of the uninstall list.
void TInstF3::PrepareRun() {
    TProductProfile& profile = Profile();
    ExpandRunTexts(profile);
    VCLUnZip1.Password = product_values::ArchivePassword();
    ProgressBar1.SetRange(0, ProgressMaximum(profile));
    ProgressBar1.SetPosition(0);
    state_ = std::make_unique<TRunState>();
    placement_ = std::make_unique<FilePlacement>(profile, *state_, AskRetryOrIgnore);
    CreateWorkingFolders();
    VCLUnZip1.SetDestDir(state_->StagingDir);
    CopySetupProgram();
    state_->UninstallList = StartUninstallList(profile);
    SetupOutcome().FolderLogPath = FolderRunLogPath(profile);
    if (!SetupOutcome().FolderLogPath.empty()) state_->UninstallList.push_back(SetupOutcome().FolderLogPath);
}

// The recorded folders with their parents, UNINST one level, and a staging folder of the
// run's own (TEMP, or TEMP2, ... when the destination has a TEMP already). Nothing is
// reported here: a run without a staging folder fails at once, a missing UNINST at the log.
void TInstF3::CreateWorkingFolders() {
    const TProductProfile& profile = Profile();
    for (const std::string& folder : profile.CreateDirs.Active())
        if (!platform::DirectoryExists(folder)) platform::ForceDirectories(folder);
    if (!platform::DirectoryExists(UninstallDir(profile))) platform::CreateFolder(UninstallDir(profile));
    state_->StagingDir = CreateStagingFolder(profile);
}

// The finishing step places this copy like an archive entry of that name.
void TInstF3::CopySetupProgram() {
    const TProductProfile& profile = Profile();
    if (profile.SetupCopyName.empty() || state_->StagingDir.empty()) return;
    const std::string copy = state_->StagingDir + "\\" + profile.SetupCopyName;
    if (platform::CopyFileReplacing(platform::ProgramFilePath(), copy)) ClearReadOnly(copy);
}

// Each part in turn; the first error (a part that cannot be opened or decoded, a failed
// write, a failed finishing step) ends the loop, and later parts are not read. Without a
// staging folder of its own the run reads nothing and fails on the first part.
void TInstF3::ExtractParts() {
    const TProductProfile& profile = Profile();
    if (state_->StagingDir.empty()) {
        CurrentPart = 1;
        return;
    }
    try {
        for (int part = 1; part <= profile.ArchiveCount; ++part) {
            VCLUnZip1.SetZipName(PayloadPartPath(profile.SourceDir, profile.ArchiveName, part));
            CurrentPart = part;
            VCLUnZip1.UnZip();
        }
    } catch (const std::exception&) {
        // The failure path follows: Finished is still false.
    }
}

void TInstF3::PlaceFile(const std::string& fullName) { placement_->PlaceFile(fullName); }

// Runs inside the event of the last entry of the last part. An error before the log is
// written leaves Finished false, and the failure path follows after the archive loop.
void TInstF3::FinishInstall() {
    TProductProfile& profile = Profile();
    if (!profile.SetupCopyName.empty()) PlaceFile(profile.SetupCopyName);
    RemoveStagingFolder(*state_);
    ShowStatus(profile.ShortcutsSuffix);
    RegisterFileTypes(profile);
    CreateShortcutsWithProgress();
    WriteUninstallLog(UninstallLogPath(profile), state_->UninstallList);
    RegisterInstallation();

    state_->UninstallList.clear();
    state_->Finished = true;
    Label1.SetCaption(profile.InstallCaption);
    Hide();
    ReportAndEnd();
}

// Last of the finishing step, after the log it names. A registry that refuses the entry
// leaves the installation as it is, as with the file types.
void TInstF3::RegisterInstallation() {
    const TProductProfile& profile = Profile();
    const std::vector<std::string> paths(state_->UninstallList.begin() + 1, state_->UninstallList.end());
    const auto values = UninstallEntryValues(profile, platform::InShellSystemFolder(profile.UninstallerProgram),
                                             InstalledBytes(paths), TodayAsInstallDate());
    registered_ = platform::WriteUninstallEntry(UninstallEntryName(profile), values);
    if (registered_) RemoveOtherEntriesOfLog(profile);
}

// The entry goes when this run wrote it, or when it names a log that is not there (no
// earlier installation is left to remove); the entry of an earlier installation whose log
// is still there stays with it.
void TInstF3::RemoveRegistration() {
    const TProductProfile& profile = Profile();
    if (registered_ || !platform::FileExists(UninstallLogPath(profile)))
        platform::DeleteUninstallEntry(UninstallEntryName(profile));
}

void TInstF3::CreateShortcutsWithProgress() {
    const TProductProfile& profile = Profile();
    RemoveEarlierUserShortcuts(profile);
    CreateProgramGroup(profile, *state_);
    CreateShortcuts(profile, *state_, [this] {
        ProgressBar1.SetPosition(ProgressBar1.Position() + StepsPerShortcut);
        Application().ProcessMessages();
    });
}

// The report (always when something went wrong), the post-install program of a clean run,
// and the end of the program.
void TInstF3::ReportAndEnd() {
    const TProductProfile& profile = Profile();
    SetupOutcome().ExitCode = ExitSuccess;
    if (ShowsFinalReport(profile, *state_))
        MessageDlg(FinalReportText(profile, *state_), TMsgDlgType::Information, platform::MessageButtons::Ok);
    if (!RunHasProblems(*state_) && PostInstallProgramApplies(profile))
        platform::RunProgram(profile.PostInstallProgram, profile.PostInstallParams, profile.PostInstallWorkDir,
                             ShowNormally);
    Application().Terminate();
}

// The damaged part is named, what this run put in place is removed again, and the program
// ends. The window stays visible meanwhile.
void TInstF3::AbortInstall() {
    TProductProfile& profile = Profile();
    SetupOutcome().ExitCode = ExitFatalError;
    MessageDlg(DataReadErrorText(profile, CurrentPart), TMsgDlgType::Error, platform::MessageButtons::Ok);
    UndoInstallation(profile, *state_);
    RemoveRegistration();
    Application().Terminate();
}
