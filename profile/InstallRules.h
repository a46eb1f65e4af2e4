// Rules of the Install command that need no system: the destination as typed becomes
// InstallDir without one closing backslash, and the names and the year limit of its checks.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* ProbeFileName = "$$tfile$.tmp";
inline constexpr const char* OldComponentFileName = "zi4.dll";
// A shared component last written in this year or earlier is old.
inline constexpr int LastOldComponentYear = 2005;

// C:\Tools\ gives C:\Tools, C:\ gives C:, and only one backslash goes; empty stays empty.
std::string WithoutClosingBackslash(std::string_view destination);
