// The placeholders of the profile's texts. They are matched without regard to the letter
// case of their ASCII letters, and the inserted value is never searched again.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view InstallDirPlaceholder = "%InstallDir%";
inline constexpr std::string_view ProgramFilesDirPlaceholder = "%PROGRAMFILESDIR%";
inline constexpr std::string_view StartDirPlaceholder = "%STARTDIR%";

// Every occurrence of placeholder in text replaced by value, left to right.
std::string ReplaceEvery(std::string_view text, std::string_view placeholder, std::string_view value);
// Only the first occurrence replaced.
std::string ReplaceFirst(std::string_view text, std::string_view placeholder, std::string_view value);

// Every %InstallDir% replaced by the profile's current InstallDir.
std::string ExpandInstallDir(std::string_view text);
// Every %STARTDIR% replaced by the setup program's folder. A bare drive (D:) is inserted as
// its root (D:\); %STARTDIR%\x gives D:\x, not D:\\x.
std::string ExpandStartDir(std::string_view text, std::string_view sourceDir);
