// The command line of setup.exe, for the deployment tools that start it with no one at the
// screen: /S runs silently, /D=path names the destination and /LOG=path where a copy of the
// run log goes. Switches are taken in any letter case, each at most once. As with other
// installers, /D= comes last and takes the rest of the raw line as typed: blanks stay as
// they are (two blanks stay two), one pair of quotes around the path is dropped, and a
// trailing backslash goes unless the path is a drive root (C:\). Any switch after /D= makes
// the line invalid, since /D= would otherwise swallow it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// commandLine: the raw text after the program's name. Absent for an unknown switch, a plain
// argument, an empty path, a switch given twice, a switch after /D=, a quote inside the
// destination (other than one pair around it) or a /D= written inside quotes.
std::optional<TSetupCommand> ParseSetupCommand(std::string_view commandLine);
// Whether /S is on the line, also when it is not valid otherwise (after /D= too): a silent
// run shows not even its usage.
bool AsksForSilentSetup(std::string_view commandLine);

// The destination of /D= from the text after the switch, by the rules above; absent when
// it is not valid.
std::optional<std::string> DestinationFromRestOfLine(std::string_view rest);
