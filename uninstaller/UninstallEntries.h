// The uninstaller's side of the list of installed programs: the setup program registers the
// installation there with the command line "<remvalo.exe>" "<uninstall log>", and once the
// installation is gone, the entries that start the uninstaller on its log go too.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* UninstallStringValue = "UninstallString";

// Whether one of the command line's arguments after the program is logPath, letter case
// aside (an argument in double quotes is taken without them, as Windows takes it).
bool CommandLineNamesLog(std::string_view commandLine, std::string_view logPath);

// Deletes every entry whose UninstallString names logPath (a full path); an entry of
// another log stays. Returns how many were deleted.
int RemoveUninstallEntries(const std::string& logPath);
