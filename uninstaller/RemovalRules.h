// What the uninstaller may touch. A log can be altered, so every listed line is judged
// before anything is deleted: only an absolute path to a file, without wildcards or dot
// components, inside the installation folder (the log's folder's parent), or a shortcut
// anywhere. Folders are removed only when empty and only inside the installation folder,
// the installation folder itself and the folders of listed shortcuts (the program group);
// never a drive root or one of the system's own folders. Pure text rules: whether a path
// names an existing folder is asked of the system by the caller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class TListedPathVerdict {
    Remove,             // a file the uninstaller may delete
    NotAbsolute,        // no drive letter with colon and backslash, and not a UNC path
    Wildcard,           // holds * or ?
    DotComponent,       // a component of dots (and blanks) only, such as ..
    DriveRoot,          // C:\ or \\server\share
    OutsideAllowedArea  // outside the installation folder and not a shortcut
};

// Where the uninstaller works, from the log's full path and the system's folders.
struct TRemovalArea {
    // The log's folder's parent; empty when that is a drive root or one of the never-removed
    // folders, which then grants nothing.
    std::string InstallDir;
    std::string LogFolder;
    // Drive-independent folders never removed (Windows and system folders, Program Files, the
    // Desktop, Start Menu and Programs folders of the user and of all users).
    std::vector<std::string> NeverRemoved;
    // The folders of the listed shortcuts that may be removed when empty.
    std::vector<std::string> ShortcutFolders;
};

TRemovalArea MakeRemovalArea(const std::string& logPath, std::vector<std::string> neverRemoved);

// Separators spelt as backslashes (Windows takes the slash as one too).
std::string WithBackslashes(std::string_view path);
// The path without its last component; empty for a drive root or a path without a folder.
std::string ParentFolder(const std::string& path);
bool IsDriveRoot(std::string_view path);
bool IsShortcutFile(std::string_view path);
// Inside folder (below it, not the folder itself), letter case aside.
bool IsInsideFolder(std::string_view path, std::string_view folder);

// The verdict on a line of the log (already spelt with backslashes).
TListedPathVerdict JudgeListedPath(const std::string& path, const TRemovalArea& area);
// Whether the folder may be removed once it is empty. Never a folder spelt with a name that
// Windows reads as another (a trailing dot or blank, a colon).
bool MayRemoveFolder(const std::string& folder, const TRemovalArea& area);
