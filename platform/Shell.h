// What the setup program asks of the system about itself and its surroundings: its own
// path, the Windows system folder, the shell's special folders and the dates of files.
// Windows only; every failure gives an empty or absent value, never an exception.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The full path of the running program.
std::string ProgramFilePath();
// The Windows system folder (C:\Windows\system32); empty when the system gives none.
std::string SystemDirectory();

enum class ShellFolder { Programs, DesktopDirectory };
// The Start Menu's Programs folder or the Desktop folder; empty when the shell gives none.
std::string ShellFolderPath(ShellFolder folder);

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
