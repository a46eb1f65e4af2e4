// What the setup program asks of the system about itself and its surroundings: its own
// path, the Windows system folder, the shell's special folders and the dates of files.
// Windows only; every failure gives an empty or absent value, never an exception.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The full path of the running program.
std::string ProgramFilePath();
// The Windows system folder (C:\Windows\system32); empty when the system gives none.
std::string SystemDirectory();
// The system folder under the name that the system's own shell resolves to the same folder.
// A 32-bit program on 64-bit Windows (under WOW64) sees the 32-bit system folder as
// C:\Windows\system32 through file-system redirection, while the 64-bit shell resolves that
// name to the 64-bit folder: there this is the 32-bit folder's real path
// (C:\Windows\SysWOW64). Anywhere else it is SystemDirectory().
std::string ShellSystemDirectory();
// path, with a leading system folder (the whole folder, or a folder boundary after it) in
// the name ShellSystemDirectory gives that folder; other paths stay as they are. Shortcuts
// and the commands of the list of installed programs name their targets so.
std::string InShellSystemFolder(const std::string& path);
// The user's folder for temporary files (%TEMP%; for the system account C:\Windows\Temp),
// without a trailing backslash; empty when the system gives none.
std::string TemporaryFolder();

// The full path of a path given relative to the current folder (unchanged when the system
// cannot make one).
std::string FullPathName(const std::string& path);

// The Start Menu's Programs folder and the Desktop folder, of the account that runs the
// program or (Common...) of all users of the machine.
enum class ShellFolder { Programs, DesktopDirectory, CommonPrograms, CommonDesktopDirectory };
// The folder's path; empty when the shell gives none.
std::string ShellFolderPath(ShellFolder folder);

// The folders that an uninstaller never removes, whatever a log says: the Windows folder,
// the system folder (both of them for a 32-bit program on 64-bit Windows), Program Files
// (both), and the Desktop, Start Menu and Programs folders of the user and of all users.
// Folders the system does not give are left out.
std::vector<std::string> FoldersNeverRemoved();

struct TLocalFileTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};
// The last-write time of a file in local time; absent when the file cannot be read.
std::optional<TLocalFileTime> FileLastWriteTime(const std::string& path);

}  // namespace platform
