// The program group and the shortcut step of an installation run. Which switch governs a
// shortcut is decided on its folder under the system locale's letter case: the Desktop
// folder itself, or anything inside the Start Menu's Programs folder; any other folder (the
// uninstall shortcut in the destination) is always served.
#include "engine/Shortcuts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/RunFiles.h"
#include "engine/UninstallLog.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "platform/LocaleText.h"
#include "platform/ShellLinks.h"
#include "profile/MessageFormat.h"

namespace {

constexpr const char* kLinkExtension = ".lnk";
constexpr const char* kLineBreak = "\r\n";

bool IsDesktopShortcut(const TProductProfile& profile, const TLink& link) {
    return platform::SameTextIgnoringCase(link.Folder, profile.DesktopDir);
}

bool IsStartMenuShortcut(const TProductProfile& profile, const TLink& link) {
    if (profile.ProgramsDir.empty()) return false;
    return platform::UpperCaseText(link.Folder).find(platform::UpperCaseText(profile.ProgramsDir)) !=
           std::string::npos;
}

bool SkippedBySwitches(const TProductProfile& profile, const TLink& link) {
    if (!profile.Desktop && IsDesktopShortcut(profile, link)) return true;
    return !profile.StartMenu && IsStartMenuShortcut(profile, link);
}

// A target that is no plain file of some size (an uninstaller that is not there, a file left
// out, an empty file, a hidden or system file, a folder) gets no shortcut: an old shortcut
// of that name goes. Of the target itself only an empty plain file goes; whatever else is
// there under that name belongs to someone and stays.
void RemoveShortcutWithoutTarget(const std::string& linkPath, const TLink& link, int64_t targetSize,
                                 const MakeRoomFor& makeRoom) {
    if (platform::FileExists(linkPath)) makeRoom(linkPath);
    if (targetSize == 0) makeRoom(link.Target);
}

std::string LinkPath(const TLink& link) { return link.Folder + "\\" + link.Name + kLinkExtension; }

bool DeleteInTheWay(const std::string& path) { return platform::DeleteFile(path); }

void ProcessShortcut(const TLink& link, TRunState& state, const MakeRoomFor& makeRoom) {
    const std::string linkName = link.Folder + "\\" + link.Name;
    const std::string linkPath = LinkPath(link);
    const int64_t targetSize = platform::FileSizeOf(link.Target);
    if (targetSize <= 0) {
        RemoveShortcutWithoutTarget(linkPath, link, targetSize, makeRoom);
        return;
    }
    if (platform::DirectoryExists(link.Folder) && (!platform::FileExists(linkPath) || makeRoom(linkPath)) &&
        platform::CreateShellLink(link.Target, link.Arguments, link.WorkDir, linkPath)) {
        state.UninstallList.push_back(linkPath);
        state.PlacedFiles.push_back(linkPath);
        return;
    }
    state.FailedShortcuts += ReportItem(linkName);
}

// Whether the running account has a folder of its own apart from the all-users one.
bool HasOwnFolder(const std::string& userFolder, const std::string& allUsersFolder) {
    return !userFolder.empty() && !platform::SameTextIgnoringCase(userFolder, allUsersFolder);
}

// Where the running account's copy of a shortcut of the all-users folders is: the same
// place below the account's Programs folder, or its Desktop. Empty for any other shortcut,
// and where the account has no folder of its own apart from the all-users one.
std::string UserCounterpartFolder(const TProductProfile& profile, const TLink& link) {
    if (IsDesktopShortcut(profile, link))
        return HasOwnFolder(profile.UserDesktopDir, profile.DesktopDir) ? profile.UserDesktopDir : std::string();
    if (!IsStartMenuShortcut(profile, link) || !HasOwnFolder(profile.UserProgramsDir, profile.ProgramsDir))
        return std::string();
    const std::size_t at = platform::UpperCaseText(link.Folder).find(platform::UpperCaseText(profile.ProgramsDir));
    return link.Folder.substr(0, at) + profile.UserProgramsDir + link.Folder.substr(at + profile.ProgramsDir.size());
}

}  // namespace

std::string ProgramGroupFolder(const TProductProfile& profile) { return profile.ProgramsDir + profile.GroupName; }

std::vector<std::string> ShortcutStepFiles(const TProductProfile& profile) {
    std::vector<std::string> files;
    for (const TLink& link : profile.Shortcuts.Active()) {
        if (SkippedBySwitches(profile, link)) continue;
        files.push_back(LinkPath(link));
        if (platform::FileSizeOf(link.Target) == 0) files.push_back(link.Target);
    }
    return files;
}

std::vector<std::string> RemoveEarlierUserShortcuts(const TProductProfile& profile) {
    std::vector<std::string> listed;
    std::vector<std::string> deleted;
    for (const TLink& link : profile.Shortcuts.Active()) {
        if (SkippedBySwitches(profile, link)) continue;
        const std::string folder = UserCounterpartFolder(profile, link);
        if (folder.empty()) continue;
        const std::string linkPath = folder + "\\" + link.Name + kLinkExtension;
        listed.push_back(linkPath);
        if (platform::FileExists(linkPath) && platform::DeleteFile(linkPath)) deleted.push_back(linkPath);
    }
    if (HasOwnFolder(profile.UserProgramsDir, profile.ProgramsDir))
        platform::RemoveEmptyFolder(profile.UserProgramsDir + profile.GroupName);
    if (!listed.empty()) DropFromUninstallLog(UninstallLogPath(profile), listed);
    return deleted;
}

void CreateProgramGroup(const TProductProfile& profile, TRunState& state) {
    if (!profile.StartMenu) return;
    const std::string group = ProgramGroupFolder(profile);
    if (platform::DirectoryExists(group) || platform::CreateFolder(group)) return;
    state.GroupFailure = FormatText(profile.GroupFailedMessage, {GroupTitle(profile)}) + kLineBreak;
}

void CreateShortcuts(const TProductProfile& profile, TRunState& state,
                     const std::function<void()>& afterEachShortcut, const MakeRoomFor& makeRoom) {
    const MakeRoomFor& clear = makeRoom ? makeRoom : MakeRoomFor(DeleteInTheWay);
    for (const TLink& link : profile.Shortcuts.Active()) {
        if (SkippedBySwitches(profile, link)) continue;
        ProcessShortcut(link, state, clear);
        if (afterEachShortcut) afterEachShortcut();
    }
}
