// The uninstaller's run on the platform's files and message boxes.
#include "uninstaller/Uninstaller.h"

#include <exception>
#include <optional>
#include <unordered_set>

#include "engine/RunFiles.h"
#include "engine/UninstallEntry.h"
#include "engine/UninstallLog.h"
#include "platform/AnsiText.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "platform/LocaleText.h"
#include "platform/Registry.h"
#include "platform/RestartDeletions.h"
#include "platform/Ui.h"
#include "profile/MessageFormat.h"
#include "uninstaller/RemovalRules.h"
#include "uninstaller/UninstallReport.h"
#include "uninstaller/UninstallerTexts.h"

namespace {

enum class TFileRemoval { Deleted, AtRestart, Stays };

// Paths compared as Windows compares them, letter case aside.
using TPathSet = std::unordered_set<std::string>;
std::string PathKey(const std::string& path) { return platform::UpperCaseText(path); }

class TUninstallRun {
public:
    TUninstallRun(const TUninstallCommand& command, std::vector<std::string> neverRemoved, TRunLog& runLog)
        : command_(command), area_(MakeRemovalArea(command.LogPath, std::move(neverRemoved))), runLog_(runLog) {}

    int Run() {
        if (!ReadLog()) return ExitCheckFailed;
        if (!command_.Silent &&
            Ask(log_.Question, platform::MessageButtons::YesNo, platform::MessageKind::Confirmation) != platform::mrYes)
            return ExitUserCancelled;
        // Found while the log and its folders are there to resolve every spelling of the log.
        const std::vector<std::string> entries = UninstallEntriesOfLog(command_.LogPath);
        RemoveListedFiles();
        RemoveEmptiedFolders();
        outcome_.LogKept = !stays_.empty() && KeepLogOfWhatStays();
        if (!outcome_.LogKept) RemoveLogAndItsFolders();
        DeleteEmptiedFoldersAtRestart();
        if (!outcome_.LogKept) {
            for (const std::string& entry : entries) platform::DeleteUninstallEntry(entry);
        }
        Tell(log_.Title, UninstallReportText(log_, outcome_),
             outcome_.NotRemoved.empty() ? platform::MessageKind::Information : platform::MessageKind::Warning);
        if (!outcome_.NotRemoved.empty()) return ExitFatalError;
        return outcome_.AtRestart.empty() ? ExitSuccess : ExitRestartNeeded;
    }

private:
    bool ReadLog() {
        const std::string& path = command_.LogPath;
        if (platform::DirectoryExists(path)) return Fail(NotALogText);
        if (!platform::FileExists(path)) return Fail(LogMissingText);
        std::string bytes;
        try {
            bytes = ReadWholeFile(path);
        } catch (const std::exception&) {
            return Fail(LogUnreadableText);
        }
        std::optional<TUninstallLog> log = ParseUninstallLog(platform::AnsiToUtf8(bytes));
        if (!log) return Fail(NotALogText);
        log_ = std::move(*log);
        runLog_.Add(FormatText(RunLogStartText, {log_.Title, path}));
        return true;
    }

    bool Fail(const char* text) {
        Tell(UninstallerCaption, FormatText(text, {command_.LogPath}), platform::MessageKind::Error);
        return false;
    }

    // A message: shown unless the run is silent, and kept for the run's log.
    void Tell(const std::string& caption, const std::string& text, platform::MessageKind kind) const {
        runLog_.Add(text);
        if (!command_.Silent) platform::ShowMessageBox(text, caption, platform::MessageButtons::Ok, kind);
    }

    platform::MessageResult Ask(const std::string& text, platform::MessageButtons buttons,
                                platform::MessageKind kind) const {
        return platform::ShowMessageBox(text, log_.Title, buttons, kind);
    }

    // Each path once, in the log's order: a merged log may list a file twice in other letter case.
    void RemoveListedFiles() {
        TPathSet seen;
        for (const std::string& listed : log_.Paths) {
            if (!seen.insert(PathKey(listed)).second) continue;
            const std::string path = RemovalSpelling(WithBackslashes(listed));
            const bool mayRemove = MayRemoveFile(path);
            const TFileRemoval removal = mayRemove ? RemoveFile(path) : TFileRemoval::Stays;
            if (removal == TFileRemoval::Stays) {
                outcome_.NotRemoved.push_back(listed);
                if (mayRemove) stays_.push_back(listed);
                continue;
            }
            (removal == TFileRemoval::Deleted ? removed_ : outcome_.AtRestart).push_back(path);
            if (IsShortcutFile(path)) area_.ShortcutFolders.push_back(ParentFolder(path));
        }
    }

    // A path that names a file inside the installation folder only through an 8.3 short name
    // (an earlier version wrote the log as the destination was typed) is taken by its long
    // name, which every rule then judges; any other path stays as the log spells it.
    std::string RemovalSpelling(const std::string& path) const {
        if (JudgeListedPath(path, area_) != TListedPathVerdict::OutsideAllowedArea) return path;
        const std::string longPath = platform::LongFullPath(path);
        return JudgeListedPath(longPath, area_) == TListedPathVerdict::Remove ? longPath : path;
    }

    bool MayRemoveFile(const std::string& path) const {
        return JudgeListedPath(path, area_) == TListedPathVerdict::Remove && !platform::DirectoryExists(path) &&
               !PassesThroughFolderLink(path);
    }

    // A folder link between the installation folder and the file leads elsewhere.
    bool PassesThroughFolderLink(const std::string& path) const {
        if (!IsInsideFolder(path, area_.InstallDir)) return false;
        for (std::string folder = ParentFolder(path); IsInsideFolder(folder, area_.InstallDir);
             folder = ParentFolder(folder)) {
            if (platform::IsFolderLink(folder)) return true;
        }
        return false;
    }

    // Deleted, or gone already. A file that stays is asked about until the user ignores it
    // (a silent run ignores it at once); then Windows deletes it when it restarts. One the
    // system will not even look at is no file that is gone.
    TFileRemoval RemoveFile(const std::string& path) const {
        while (true) {
            if (platform::PathIsAbsent(path)) return TFileRemoval::Deleted;
            ClearReadOnly(path);
            if (platform::DeleteFile(path) || platform::PathIsAbsent(path)) return TFileRemoval::Deleted;
            if (command_.Silent) break;
            const platform::MessageResult answer = Ask(FormatText(LockedFileText, {path}),
                                                       platform::MessageButtons::RetryIgnore,
                                                       platform::MessageKind::Warning);
            if (answer == platform::mrIgnore) break;
        }
        return platform::DeleteAtRestart(path) ? TFileRemoval::AtRestart : TFileRemoval::Stays;
    }

    // Walks up from each removed file while the folder may go and has become empty.
    void RemoveEmptiedFolders() const {
        for (const std::string& file : removed_) {
            for (std::string folder = ParentFolder(file); MayRemoveFolder(folder, area_);
                 folder = ParentFolder(folder)) {
                if (!platform::RemoveEmptyFolder(folder)) break;
            }
        }
    }

    void RemoveLogAndItsFolders() const {
        ClearReadOnly(command_.LogPath);
        platform::DeleteFile(command_.LogPath);
        for (const std::string& folder : {area_.LogFolder, area_.InstallDir}) {
            if (MayRemoveFolder(folder, area_)) platform::RemoveEmptyFolder(folder);
        }
    }

    // The log with just the files that stay, for a second run; false when it cannot be
    // written (the old log then stays whole, which a second run finishes as well).
    bool KeepLogOfWhatStays() const {
        TUninstallLog rest = log_;
        rest.Paths = stays_;
        try {
            RewriteUninstallLog(command_.LogPath, rest);
        } catch (const std::exception&) {
            return platform::FileExists(command_.LogPath);
        }
        return true;
    }

    // Walks up from each file left for the restart while the folder may go and will then be
    // empty: it holds nothing but what goes at the restart. Windows deletes in the order of
    // scheduling, so a folder comes after what it holds.
    void DeleteEmptiedFoldersAtRestart() const {
        TPathSet goingAtRestart;
        for (const std::string& file : outcome_.AtRestart) goingAtRestart.insert(PathKey(file));
        for (const std::string& file : outcome_.AtRestart) {
            for (std::string folder = ParentFolder(file); MayRemoveFolder(folder, area_);
                 folder = ParentFolder(folder)) {
                if (goingAtRestart.contains(PathKey(folder))) continue;
                if (!HoldsOnly(folder, goingAtRestart) || !platform::DeleteAtRestart(folder)) break;
                goingAtRestart.insert(PathKey(folder));
            }
        }
    }

    static bool HoldsOnly(const std::string& folder, const TPathSet& paths) {
        std::vector<platform::TFolderEntry> entries;
        if (!platform::ReadFolder(folder, entries)) return false;
        for (const platform::TFolderEntry& entry : entries) {
            if (!paths.contains(PathKey(folder + "\\" + entry.Name))) return false;
        }
        return true;
    }

    const TUninstallCommand command_;
    TRemovalArea area_;
    TRunLog& runLog_;
    TUninstallLog log_;
    std::vector<std::string> removed_;
    std::vector<std::string> stays_;  // could be removed, but neither now nor at the restart
    TRemovalOutcome outcome_;
};

}  // namespace

int RunUninstaller(const TUninstallCommand& command, std::vector<std::string> neverRemoved, TRunLog& runLog) {
    TUninstallRun run(command, std::move(neverRemoved), runLog);
    return run.Run();
}
