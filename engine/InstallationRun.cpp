// The steps of an installation run, in their order.
#include "engine/InstallationRun.h"

#include <exception>
#include <utility>

#include "engine/Completion.h"
#include "engine/FileTypes.h"
#include "engine/PartDigests.h"
#include "engine/PlacementRules.h"
#include "engine/RunCheckpoints.h"
#include "engine/RunFiles.h"
#include "engine/RunPreparation.h"
#include "engine/Shortcuts.h"
#include "engine/UninstallEntry.h"
#include "engine/UninstallLog.h"
#include "platform/Exceptions.h"
#include "platform/FileMoves.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/LocaleText.h"
#include "platform/ProgramStart.h"
#include "platform/Registry.h"
#include "platform/RestartDeletions.h"
#include "platform/Shell.h"
#include "profile/MessageFormat.h"
#include "profile/PayloadNames.h"

namespace {

// Post-install programs open with their window shown normally.
constexpr int ShowNormally = 0;

constexpr const char* EntryNotWrittenFormat = "The entry \"%s\" of %s was not installed: %s.";
constexpr const char* EntryNameRefusedFormat = "The entry \"%s\" of %s has a name that cannot be installed.";
constexpr const char* JournalFailedFormat = "The installation's journal \"%s\" cannot be written.";
constexpr const char* RolledBackText = "Everything the installation changed was put back as it was.";

std::string SkipReasonText(TSkipReason reason) {
    switch (reason) {
    case skipPassword: return "it does not decrypt with the distribution's password (or its data is damaged)";
    case skipUnsafeName: return "its name would leave the destination";
    case skipEmptyName: return "it has no name";
    case skipUnsupportedEncryption: return "its encryption is not supported";
    case skipUnknownMethod: return "its compression method is not supported";
    case skipLargerThanStated: return "its data runs past its stated size";
    case skipSizesUnknown: return "its end cannot be found";
    case skipCutShort: return "the part ends inside its data";
    case skipOverlapping: return "its data overlaps another entry's (a possible zip bomb)";
    case skipNoSuchPart: return "it lies on a part after the archive's last";
    default: return "it was passed over";
    }
}

}  // namespace

TInstallationRun::TInstallationRun(TProductProfile& profile, TVCLUnZip& unzip, TRunDisplay display,
                                   std::string password, TRunLog* log, bool silent,
                                   std::vector<std::string> foldersBefore)
    : profile_(profile),
      unzip_(unzip),
      display_(std::move(display)),
      password_(std::move(password)),
      log_(log),
      silent_(silent),
      foldersBefore_(std::move(foldersBefore)) {}

// The log beside the uninstall log stays attached after a finished run: the program's last
// entry (its exit code) still goes there.
TInstallationRun::~TInstallationRun() = default;

bool TInstallationRun::Run() {
    PassCheckpoint("run started");
    if (!CheckRecord() || !Prepare() || !ExtractParts()) {
        AbortInstall();
        return false;
    }
    try {
        FinishInstall();
    } catch (const std::exception& error) {
        failure_ = error.what();
        AbortInstall();
        return false;
    }
    ReportAndRunProgram();
    return true;
}

void TInstallationRun::Status(const std::string& suffix) {
    if (display_.ShowStatus) display_.ShowStatus(profile_.InstallCaption + suffix);
}

void TInstallationRun::Log(const std::string& text) {
    if (log_) log_->Add(text);
}

// The record of the payload in the program file and the parts it counts, before anything
// is changed.
bool TInstallationRun::CheckRecord() {
    try {
        record_ = ReadProgramRecord(platform::ProgramFilePath());
        if (record_) CheckPartCount(*record_, profile_);
    } catch (const EPayloadChanged& error) {
        failure_ = payloadFailure_ = error.what();
        return false;
    }
    return true;
}

// Texts, component settings, progress bar, the journal, working folders, the setup
// program's own copy and the start of the uninstall list.
bool TInstallationRun::Prepare() {
    ExpandRunTexts(profile_);
    unzip_.Password = password_;
    if (display_.SetProgressMaximum) display_.SetProgressMaximum(ProgressMaximum(profile_));
    if (display_.SetProgress) display_.SetProgress(0);
    placement_ = std::make_unique<FilePlacement>(profile_, state_, display_.AskRetry, &journal_);
    const std::string journalPath = profile_.InstallDir + "\\" + JournalFileName;
    // A run into this folder that died where the machine-wide list lost it (a power cut
    // before the list reached the disk) is put right before this one begins.
    RecoverRunInFolder(profile_.InstallDir);
    if (!journal_.Start(journalPath, foldersBefore_)) {
        currentPart_ = 1;
        failure_ = FormatText(JournalFailedFormat, {journalPath});
        return false;
    }
    CreateWorkingFolders();
    unzip_.SetDestDir(state_.StagingDir);
    state_.UninstallList = StartUninstallList(profile_);
    StartFolderLog();
    CopySetupProgram();
    PassCheckpoint("prepared");
    return !state_.StagingDir.empty();
}

// The recorded folders with their parents, UNINST one level, and a staging folder of the
// run's own, each named in the journal before it is made. Nothing is reported here: a run
// without a staging folder fails at once, a missing UNINST at the log.
void TInstallationRun::CreateWorkingFolders() {
    const std::vector<std::string> recorded(profile_.CreateDirs.Active().begin(), profile_.CreateDirs.Active().end());
    for (const std::string& folder : recorded) journal_.RecordFolderTree(folder);
    journal_.RecordFolder(UninstallDir(profile_));
    const std::string staging = FreeStagingFolderName(profile_);
    if (!staging.empty()) journal_.RecordStagingFolder(staging);
    if (silent_ && log_) journal_.RecordTarget(FolderLogPath());
    if (!journal_.WriteBatch()) {
        failure_ = FormatText(JournalFailedFormat, {journal_.Path()});
        return;
    }
    for (const std::string& folder : recorded)
        if (!platform::DirectoryExists(folder)) platform::ForceDirectories(folder);
    if (!platform::DirectoryExists(UninstallDir(profile_))) platform::CreateFolder(UninstallDir(profile_));
    if (!staging.empty() && platform::CreateFolder(staging)) state_.StagingDir = staging;
}

// A silent run keeps its log beside the uninstall log too, where removal takes it along;
// an earlier run's log there is moved aside like any replaced file.
void TInstallationRun::StartFolderLog() {
    if (!silent_ || !log_) return;
    const std::string path = FolderLogPath();  // recorded with the working folders
    if (!journal_.MoveAside(path) || !log_->AttachFile(path)) return;
    folderLogPath_ = path;
    state_.UninstallList.push_back(path);
}

std::string TInstallationRun::FolderLogPath() const { return UninstallDir(profile_) + "\\" + profile_.RunLogName; }

// The finishing step places this copy like an archive entry of that name.
void TInstallationRun::CopySetupProgram() {
    if (profile_.SetupCopyName.empty() || state_.StagingDir.empty()) return;
    const std::string copy = state_.StagingDir + "\\" + profile_.SetupCopyName;
    if (platform::CopyFileReplacing(platform::ProgramFilePath(), copy)) ClearReadOnly(copy);
}

// Each part in turn; the first error (a part that cannot be opened or decoded, a failed
// write, an entry passed over) ends the loop, and later parts are not read.
bool TInstallationRun::ExtractParts() {
    unzip_.OnStartUnZipInfo = [this](TVCLUnZip&, int, int64_t, bool&) { RecordPartTargets(); };
    unzip_.RedirectOutput = [this](int index, std::string& destFile) { return WriteDirectly(index, destFile); };
    unzip_.OnSkippingFile = [this](TVCLUnZip&, TSkipReason reason, const std::string& name, int) {
        if (failure_.empty()) failure_ = FormatText(EntryNotWrittenFormat, {name, unzip_.ZipName(), SkipReasonText(reason)});
    };
    unzip_.OnBadCRC = [this](TVCLUnZip& sender, uint32_t, uint32_t, int index) {
        if (failure_.empty())
            failure_ = FormatText(EntryNotWrittenFormat, {sender.FullName(index), unzip_.ZipName(), "its CRC does not match"});
    };
    try {
        for (int part = 1; part <= profile_.ArchiveCount; ++part) {
            currentPart_ = part;
            ExtractPart(part);
            PassCheckpoint("extracted part " + std::to_string(part));
            if (!EveryEntryPlaced()) return false;
        }
    } catch (const EPayloadChanged& error) {
        failure_ = payloadFailure_ = error.what();
        return false;
    } catch (const std::exception& error) {
        if (failure_.empty()) failure_ = error.what();
        return false;
    }
    return true;
}

// One part through the component, hashed as it reads when there is a record. A part that
// does not match the record is named so, also when it failed to extract.
void TInstallationRun::ExtractPart(int part) {
    const std::string path = PayloadPartPath(profile_.SourceDir, profile_.ArchiveName, part);
    unzip_.SetZipName(path);
    if (!record_) {
        unzip_.UnZip();
        return;
    }
    TPartDigest digest(path, profile_.ArchiveName + PartSuffix(part), record_->Parts[static_cast<std::size_t>(part) - 1]);
    unzip_.ArchiveReadObserver = &digest;
    try {
        unzip_.UnZip();
    } catch (...) {
        unzip_.ArchiveReadObserver = nullptr;
        digest.Finish();
        throw;
    }
    unzip_.ArchiveReadObserver = nullptr;
    const int64_t readAgain = digest.Finish();
    Log(profile_.ArchiveName + PartSuffix(part) + " matches its recorded digest" +
        (readAgain > 0 ? " (" + std::to_string(readAgain) + " bytes read out of order were read again for it)." : "."));
}

// Before the first file of a part is written: every target of its entries in one batch of
// the journal, with the deletions at restart that placing them would cancel.
void TInstallationRun::RecordPartTargets() {
    written_.assign(static_cast<std::size_t>(unzip_.Count()), false);
    directTargets_.assign(static_cast<std::size_t>(unzip_.Count()), std::string());
    std::vector<std::string> targets;
    for (int index = 0; index < unzip_.Count(); ++index) {
        std::string target = placement_->TargetOf(unzip_.FullName(index));
        if (!target.empty()) targets.push_back(std::move(target));
    }
    journal_.RecordTargets(targets);
    const std::vector<std::string> pending = platform::PathsDeletedAtRestart();
    placement_->KnowDeletionsAtRestart(pending);
    if (!pending.empty()) {
        std::vector<std::string> upperTargets;
        for (const std::string& target : targets) upperTargets.push_back(platform::UpperCaseText(target));
        for (const std::string& path : pending) {
            const std::string upperPath = platform::UpperCaseText(path);
            for (const std::string& target : upperTargets)
                if (DeletionTakes(upperPath, target)) journal_.RecordCancelledDeletion(path);
        }
    }
    if (!journal_.WriteBatch()) throw EWriteError(FormatText(JournalFailedFormat, {journal_.Path()}));
    PassCheckpoint("listed part " + std::to_string(currentPart_));
}

// An entry that no earlier file stands in the way of is written at its target at once,
// where the journal's record of it as new already covers it: no staged copy to move.
bool TInstallationRun::WriteDirectly(int index, std::string& destFile) {
    if (index < 0 || static_cast<std::size_t>(index) >= directTargets_.size()) return false;
    std::string target = placement_->DirectTargetOf(unzip_.FullName(index));
    if (target.empty()) return false;
    destFile = target;
    directTargets_[static_cast<std::size_t>(index)] = std::move(target);
    return true;
}

void TInstallationRun::EntryWritten(int fileIndex) {
    PassCheckpoint("written " + std::to_string(placedCount_ + 1));
    Status(profile_.CopyingSuffix);
    PassCheckpoint("placing " + std::to_string(placedCount_ + 1));
    const bool known = fileIndex >= 0 && static_cast<std::size_t>(fileIndex) < written_.size();
    const std::string direct = known ? directTargets_[static_cast<std::size_t>(fileIndex)] : std::string();
    if (known) written_[static_cast<std::size_t>(fileIndex)] = true;
    const std::string name = unzip_.FullName(fileIndex);
    if (!direct.empty()) {
        placement_->TakeDirectFile(direct);
    } else if (!placement_->PlaceFile(name)) {
        failure_ = FormatText(EntryNameRefusedFormat, {name, unzip_.ZipName()});
        throw EWriteError(failure_);
    }
    PassCheckpoint("placed " + std::to_string(++placedCount_));
}

// Every file entry of the part was reported written; folder entries have nothing to place.
bool TInstallationRun::EveryEntryPlaced() {
    if (!failure_.empty()) return false;
    for (int index = 0; index < static_cast<int>(written_.size()) && index < unzip_.Count(); ++index) {
        const bool folderEntry = unzip_.Filename(index).empty() && !unzip_.FullName(index).empty();
        if (folderEntry || written_[index]) continue;
        failure_ = FormatText(EntryNotWrittenFormat, {unzip_.FullName(index), unzip_.ZipName(), "it was not extracted"});
        return false;
    }
    return true;
}

// What the finishing step may write, in one batch: the setup program's copy, the program
// group and the shortcuts, the uninstall log, the file types' registry values and the
// entry in the list of installed programs as they are now.
void TInstallationRun::RecordFinishingTargets() {
    placement_->KnowDeletionsAtRestart(platform::PathsDeletedAtRestart());
    if (!profile_.SetupCopyName.empty()) {
        const std::string target = placement_->TargetOf(profile_.SetupCopyName);
        if (!target.empty()) journal_.RecordTarget(target);
    }
    if (profile_.StartMenu) journal_.RecordFolder(ProgramGroupFolder(profile_));
    for (const std::string& file : ShortcutStepFiles(profile_)) journal_.RecordTarget(file);
    journal_.RecordTarget(UninstallLogPath(profile_));
    for (const TFileExt& type : profile_.FileTypes.Active()) {
        for (const TFileTypeValue& value : FileTypeValues(type))
            journal_.RecordClassesValue(value.Key, platform::MachineClassesKeyExists(value.Key),
                                        platform::ReadMachineClassesText(value.Key));
    }
    const std::string entry = UninstallEntryName(profile_);
    bool existed = false;
    for (const std::string& name : platform::UninstallEntryNames()) existed = existed || platform::SameTextIgnoringCase(name, entry);
    std::vector<TValueBefore> before;
    for (const platform::TEntryValue& value : UninstallEntryValues(profile_, "", 0, "")) {
        TValueBefore old{value.Name};
        if (const auto text = platform::ReadUninstallEntryText(entry, value.Name)) {
            old.State = TValueBefore::Kind::Text;
            old.Text = *text;
        } else if (const auto number = platform::ReadUninstallEntryNumber(entry, value.Name)) {
            old.State = TValueBefore::Kind::Number;
            old.Number = *number;
        }
        before.push_back(old);
    }
    journal_.RecordEntry(entry, existed, before);
    if (!journal_.WriteBatch()) throw EWriteError(FormatText(JournalFailedFormat, {journal_.Path()}));
}

// After the last entry of the last part. An error before the run commits (in practice: the
// uninstall log cannot be written) sends the run to the failure path.
void TInstallationRun::FinishInstall() {
    PassCheckpoint("finishing");
    RecordFinishingTargets();
    if (!profile_.SetupCopyName.empty()) placement_->PlaceFile(profile_.SetupCopyName);
    RemoveStagingFolder(state_);
    Status(profile_.ShortcutsSuffix);
    RegisterFileTypes(profile_);
    CreateShortcutsWithProgress();
    PassCheckpoint("shortcuts");
    WriteUninstallLogAside();
    RegisterInstallation();
    PassCheckpoint("registered");
    journal_.Complete([] { PassCheckpoint("committed"); });
    // Tidying that needs no undoing, once the installation stands: the running account's
    // own copies of the shortcuts from an earlier installation, and other entries of the
    // list of installed programs that name this log in another spelling.
    RemoveEarlierUserShortcuts(profile_);
    if (registered_) RemoveOtherEntriesOfLog(profile_);
    state_.UninstallList.clear();
    if (display_.ShowStatus) display_.ShowStatus(profile_.InstallCaption);
    if (display_.Hide) display_.Hide();
    PassCheckpoint("finished");
}

void TInstallationRun::CreateShortcutsWithProgress() {
    CreateProgramGroup(profile_, state_);
    CreateShortcuts(profile_, state_, display_.AfterShortcut,
                    [this](const std::string& path) { return journal_.MoveAside(path); });
}

// The merged text is made from the earlier log before that log is moved aside.
void TInstallationRun::WriteUninstallLogAside() {
    const std::string logPath = UninstallLogPath(profile_);
    const std::string bytes = UninstallLogBytes(logPath, state_.UninstallList);
    if (!journal_.MoveAside(logPath))
        throw EWriteError("The uninstall log \"" + logPath + "\" cannot be replaced.");
    WriteWholeFile(logPath, bytes);
}

// Last of the finishing step, after the log it names. A registry that refuses the entry
// leaves the installation as it is, as with the file types.
void TInstallationRun::RegisterInstallation() {
    const std::vector<std::string> paths(state_.UninstallList.begin() + 1, state_.UninstallList.end());
    const auto values = UninstallEntryValues(profile_, platform::InShellSystemFolder(profile_.UninstallerProgram),
                                             InstalledBytes(paths), TodayAsInstallDate());
    registered_ = platform::WriteUninstallEntry(UninstallEntryName(profile_), values);
}

// The report (always when something went wrong) and the post-install program of a clean run.
void TInstallationRun::ReportAndRunProgram() {
    if (ShowsFinalReport(profile_, state_) && display_.ShowReport) display_.ShowReport(FinalReportText(profile_, state_));
    if (!RunHasProblems(state_) && PostInstallProgramApplies(profile_))
        platform::RunProgram(profile_.PostInstallProgram, profile_.PostInstallParams, profile_.PostInstallWorkDir,
                             ShowNormally);
}

// The damaged part is named, and everything the run changed is put back. The window stays
// visible meanwhile. The run's own log beside the uninstall log goes with the rest.
void TInstallationRun::AbortInstall() {
    if (!failure_.empty() && failure_ != payloadFailure_) Log(failure_);
    if (display_.ShowError)
        display_.ShowError(payloadFailure_.empty() ? DataReadErrorText(profile_, currentPart_ > 0 ? currentPart_ : 1)
                                                   : payloadFailure_);
    if (log_ && !folderLogPath_.empty()) log_->DetachFile(folderLogPath_);
    folderLogPath_.clear();
    if (journal_.Started()) {
        journal_.RollBack([](int step) { PassCheckpoint("rollback " + std::to_string(step)); });
        Log(RolledBackText);
    }
    state_.UninstallList.clear();
    state_.PlacedFiles.clear();
    state_.StagingDir.clear();
}
