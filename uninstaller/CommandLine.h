// The uninstaller's command line: the path of the uninstall log, as both uninstall shortcuts
// and the list of installed programs pass it, with the switches /S (silent) and /LOG=path
// (a copy of the run's log there) before or after it, each at most once. The line is read
// as typed (CommandLineWords.h): quotes group, a backslash is a plain character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* SilentSwitch = "/S";
inline constexpr const char* RunLogSwitch = "/LOG=";

struct TUninstallCommand {
    std::string LogPath;
    bool Silent = false;
    std::string RunLogPath;  // the path of /LOG=, as given; empty without the switch
};

// commandLine: the raw text after the program's name. Absent when no log path is given, a
// switch is unknown, empty or given twice, or more than one path is given.
std::optional<TUninstallCommand> ParseUninstallCommand(std::string_view commandLine);
// Whether the silent switch is on the line, also when it is not valid otherwise: a silent
// run shows not even its usage.
bool AsksForSilence(std::string_view commandLine);
// The path of the first /LOG= on the line, also when it is not valid otherwise; empty when
// there is none.
std::string RequestedRunLog(std::string_view commandLine);
