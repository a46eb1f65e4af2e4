// Reading the uninstaller's arguments.
#include "uninstaller/CommandLine.h"

#include <algorithm>
#include <string_view>

#include "profile/AsciiText.h"

namespace {

bool IsSwitch(const std::string& argument) { return argument.starts_with('/'); }

bool IsSilentSwitch(const std::string& argument) { return AsciiUpperCase(argument) == SilentSwitch; }

bool IsRunLogSwitch(const std::string& argument) {
    return AsciiUpperCase(argument.substr(0, std::string_view(RunLogSwitch).size())) == RunLogSwitch;
}

std::string RunLogOf(const std::string& argument) { return argument.substr(std::string_view(RunLogSwitch).size()); }

}  // namespace

std::optional<TUninstallCommand> ParseUninstallCommand(const std::vector<std::string>& arguments) {
    TUninstallCommand command;
    bool haveLog = false;
    for (const std::string& argument : arguments) {
        if (IsSilentSwitch(argument)) {
            command.Silent = true;
        } else if (IsRunLogSwitch(argument) && !RunLogOf(argument).empty()) {
            command.RunLogPath = RunLogOf(argument);
        } else if (IsSwitch(argument) || argument.empty() || haveLog) {
            return std::nullopt;
        } else {
            command.LogPath = argument;
            haveLog = true;
        }
    }
    if (!haveLog) return std::nullopt;
    return command;
}

bool AsksForSilence(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), IsSilentSwitch);
}

std::string RequestedRunLog(const std::vector<std::string>& arguments) {
    std::string path;
    for (const std::string& argument : arguments) {
        if (IsRunLogSwitch(argument)) path = RunLogOf(argument);
    }
    return path;
}
