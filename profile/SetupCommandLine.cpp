// Reading setup.exe's arguments.
#include "profile/SetupCommandLine.h"

#include <algorithm>
#include <string_view>

#include "profile/AsciiText.h"

namespace {

bool IsSilentSwitch(const std::string& argument) { return AsciiUpperCase(argument) == SilentSwitchName; }

// The value of a switch "/NAME=value", or nothing when the argument is another one.
std::optional<std::string> SwitchValue(const std::string& argument, std::string_view name) {
    if (!StartsWithIgnoringAsciiCase(argument, name)) return std::nullopt;
    return argument.substr(name.size());
}

// /D= and the arguments after it, joined by one blank each, as the rest of the line.
std::string RestOfLine(const std::vector<std::string>& arguments, std::size_t from) {
    std::string rest = *SwitchValue(arguments[from], DestinationSwitchName);
    for (std::size_t i = from + 1; i < arguments.size(); ++i) rest += " " + arguments[i];
    return rest;
}

}  // namespace

std::optional<TSetupCommand> ParseSetupCommand(const std::vector<std::string>& arguments) {
    TSetupCommand command;
    bool silentGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (IsSilentSwitch(argument)) {
            if (silentGiven) return std::nullopt;
            command.Silent = silentGiven = true;
        } else if (const auto log = SwitchValue(argument, LogSwitchName)) {
            if (log->empty() || !command.LogPath.empty()) return std::nullopt;
            command.LogPath = *log;
        } else if (SwitchValue(argument, DestinationSwitchName)) {
            command.Destination = RestOfLine(arguments, i);
            if (command.Destination.empty()) return std::nullopt;
            return command;
        } else {
            return std::nullopt;
        }
    }
    return command;
}

bool AsksForSilentSetup(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), IsSilentSwitch);
}
