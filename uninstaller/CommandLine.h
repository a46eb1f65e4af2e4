// The uninstaller's command line: the path of the uninstall log, as both uninstall shortcuts
// pass it, with the switch /S (silent) before or after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* SilentSwitch = "/S";

struct TUninstallCommand {
    std::string LogPath;
    bool Silent = false;
};

// Absent when no log path is given, a switch is unknown or more than one path is given.
std::optional<TUninstallCommand> ParseUninstallCommand(const std::vector<std::string>& arguments);
// Whether the silent switch is among the arguments, also when they are not valid otherwise:
// a silent run shows not even its usage.
bool AsksForSilence(const std::vector<std::string>& arguments);
