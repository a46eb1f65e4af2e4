// The uninstaller's command line: the path of the uninstall log, as both uninstall shortcuts
// and the list of installed programs pass it, with the switches /S (silent) and /LOG=path
// (a copy of the run's log there) before or after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* SilentSwitch = "/S";
inline constexpr const char* RunLogSwitch = "/LOG=";

struct TUninstallCommand {
    std::string LogPath;
    bool Silent = false;
    std::string RunLogPath;  // the path of /LOG=, as given; empty without the switch
};

// Absent when no log path is given, a switch is unknown or empty, or more than one path is given.
std::optional<TUninstallCommand> ParseUninstallCommand(const std::vector<std::string>& arguments);
// Whether the silent switch is among the arguments, also when they are not valid otherwise:
// a silent run shows not even its usage.
bool AsksForSilence(const std::vector<std::string>& arguments);
// The path of the last /LOG= among the arguments, also when they are not valid otherwise;
// empty when there is none.
std::string RequestedRunLog(const std::vector<std::string>& arguments);
