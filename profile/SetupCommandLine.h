// The command line of setup.exe, for the deployment tools that start it with no one at the
// screen: /S runs silently, /D=path names the destination and /LOG=path where a copy of the
// run log goes. Switches are taken in any letter case. As with other installers, /D= comes
// last and takes the rest of the line, blanks included, so a path with blanks needs no
// quotes; quoted it works as well.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profile/Profile.h"

inline constexpr const char* SilentSwitchName = "/S";
inline constexpr const char* DestinationSwitchName = "/D=";
inline constexpr const char* LogSwitchName = "/LOG=";

// The usage shown (with a person at the screen) when the command line is not valid.
inline constexpr const char* SetupUsageText =
    "Usage: setup.exe [/S] [/LOG=path] [/D=path]\r\n"
    "/S\tinstall silently, without any window\r\n"
    "/LOG=path\talso write the run log to this file\r\n"
    "/D=path\tinstall into this folder (last on the line)";

// /LOG names a file that cannot be written (a folder, a missing drive, a read-only file).
inline constexpr const char* RunLogUnwritableFormat = "The run log \"%s\" cannot be written.";

// Absent for an unknown switch, a plain argument, an empty path or a switch given twice.
std::optional<TSetupCommand> ParseSetupCommand(const std::vector<std::string>& arguments);
// Whether /S is among the arguments, also when they are not valid otherwise: a silent run
// shows not even its usage.
bool AsksForSilentSetup(const std::vector<std::string>& arguments);
