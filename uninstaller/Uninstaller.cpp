// The uninstaller's run on the platform's files and message boxes.
#include "uninstaller/Uninstaller.h"

#include <exception>
#include <optional>
#include <unordered_set>

#include "engine/RunFiles.h"
#include "engine/UninstallLog.h"
#include "platform/AnsiText.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "platform/LocaleText.h"
#include "platform/Ui.h"
#include "profile/MessageFormat.h"
#include "uninstaller/RemovalRules.h"
#include "uninstaller/UninstallReport.h"
#include "uninstaller/UninstallerTexts.h"

namespace {

class TUninstallRun {
public:
    TUninstallRun(const TUninstallCommand& command, std::vector<std::string> neverRemoved)
        : command_(command), area_(MakeRemovalArea(command.LogPath, std::move(neverRemoved))) {}

    int Run() {
        if (!ReadLog()) return ExitNotStarted;
        if (!command_.Silent &&
            Ask(log_.Question, platform::MessageButtons::YesNo, platform::MessageKind::Confirmation) != platform::mrYes)
            return ExitDeclined;
        RemoveListedFiles();
        RemoveEmptiedFolders();
        RemoveLogAndItsFolders();
        if (!command_.Silent) {
            Ask(UninstallReportText(log_, notRemoved_), platform::MessageButtons::Ok,
                notRemoved_.empty() ? platform::MessageKind::Information : platform::MessageKind::Warning);
        }
        return notRemoved_.empty() ? ExitAllRemoved : ExitSomethingLeft;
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
        return true;
    }

    bool Fail(const char* text) {
        if (!command_.Silent) {
            platform::ShowMessageBox(FormatText(text, {command_.LogPath}), UninstallerCaption,
                                     platform::MessageButtons::Ok, platform::MessageKind::Error);
        }
        return false;
    }

    platform::MessageResult Ask(const std::string& text, platform::MessageButtons buttons,
                                platform::MessageKind kind) const {
        return platform::ShowMessageBox(text, log_.Title, buttons, kind);
    }

    // Each path once, in the log's order: a merged log may list a file twice in other letter case.
    void RemoveListedFiles() {
        std::unordered_set<std::string> seen;
        for (const std::string& listed : log_.Paths) {
            if (!seen.insert(platform::UpperCaseText(listed)).second) continue;
            const std::string path = WithBackslashes(listed);
            if (!MayRemoveFile(path) || !RemoveFile(path)) {
                notRemoved_.push_back(listed);
                continue;
            }
            removed_.push_back(path);
            if (IsShortcutFile(path)) area_.ShortcutFolders.push_back(ParentFolder(path));
        }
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

    // Deleted, or gone already. A file that stays is asked about until the user ignores it;
    // one the system will not even look at is no file that is gone.
    bool RemoveFile(const std::string& path) const {
        while (true) {
            if (platform::PathIsAbsent(path)) return true;
            ClearReadOnly(path);
            if (platform::DeleteFile(path) || platform::PathIsAbsent(path)) return true;
            if (command_.Silent) return false;
            const platform::MessageResult answer = Ask(FormatText(LockedFileText, {path}),
                                                       platform::MessageButtons::RetryIgnore,
                                                       platform::MessageKind::Warning);
            if (answer == platform::mrIgnore) return false;
        }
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

    const TUninstallCommand command_;
    TRemovalArea area_;
    TUninstallLog log_;
    std::vector<std::string> removed_;
    std::vector<std::string> notRemoved_;
};

}  // namespace

int RunUninstaller(const TUninstallCommand& command, std::vector<std::string> neverRemoved) {
    TUninstallRun run(command, std::move(neverRemoved));
    return run.Run();
}
