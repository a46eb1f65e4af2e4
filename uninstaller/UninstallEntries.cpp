// Finding and deleting the entries of one uninstall log in the list of installed programs.
#include "uninstaller/UninstallEntries.h"

#include <optional>
#include <vector>

#include "platform/LocaleText.h"
#include "platform/Registry.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The arguments as Windows splits a command line of paths: blanks part them except inside
// double quotes, which are dropped. (Paths hold no quotes, so escaped quotes do not occur.)
std::vector<std::string> CommandLineArguments(std::string_view commandLine) {
    std::vector<std::string> arguments;
    std::string argument;
    bool inArgument = false;
    bool quoted = false;
    for (const char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (IsBlank(c) && !quoted) {
            if (inArgument) arguments.push_back(argument);
            argument.clear();
            inArgument = false;
        } else {
            argument += c;
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(argument);
    return arguments;
}

}  // namespace

bool CommandLineNamesLog(std::string_view commandLine, std::string_view logPath) {
    const std::vector<std::string> arguments = CommandLineArguments(commandLine);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (platform::SameTextIgnoringCase(arguments[i], logPath)) return true;
    }
    return false;
}

int RemoveUninstallEntries(const std::string& logPath) {
    int deleted = 0;
    for (const std::string& entry : platform::UninstallEntryNames()) {
        const std::optional<std::string> command = platform::ReadUninstallEntryText(entry, UninstallStringValue);
        if (command && CommandLineNamesLog(*command, logPath) && platform::DeleteUninstallEntry(entry)) ++deleted;
    }
    return deleted;
}
