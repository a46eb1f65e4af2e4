// Reading setup.exe's command line.
#include "profile/SetupCommandLine.h"

#include <algorithm>
#include <vector>

#include "profile/AsciiText.h"
#include "profile/CommandLineWords.h"

namespace {

constexpr char Quote = '"';
constexpr char Backslash = '\\';
constexpr std::string_view Blanks = " \t";

// Compares the whole word after ASCII upper-casing, so "/s" and "/S" match, but "/Silent" or
// "/S=1" does not.
bool IsSilentSwitch(const TCommandWord& word) { return AsciiUpperCase(word.Text) == SilentSwitchName; }

// The value of a switch "/NAME=value", or nothing when the word is another one.
std::optional<std::string> SwitchValue(const TCommandWord& word, std::string_view name) {
    // The name is matched as a prefix in any letter case, and the value is the rest of the word:
    // "/log=C:\run.txt" gives "C:\run.txt", and a bare "/LOG=" gives an empty value that
    // ParseSetupCommand rejects.
    if (!StartsWithIgnoringAsciiCase(word.Text, name)) return std::nullopt;
    return word.Text.substr(name.size());
}

// C:\ (or c:/): the one folder whose trailing separator belongs to it.
bool IsDriveRoot(std::string_view path) {
    // Trailing-separator trimming stops at exactly three characters such as "C:\" or "d:/", so a
    // root keeps its separator.
    return path.size() == 3 && path[1] == ':' && (path[2] == Backslash || path[2] == '/');
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    // Only spaces and tabs are trimmed; a text made only of blanks becomes empty.
    const std::size_t last = text.find_last_not_of(Blanks);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view WithoutSurroundingQuotes(std::string_view text) {
    // Drops one pair only: "\"C:\\A\"" gives C:\A, while a lone quote at one end stays and is then
    // rejected by the quote check.
    if (text.size() >= 2 && text.front() == Quote && text.back() == Quote) return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

std::optional<std::string> DestinationFromRestOfLine(std::string_view rest) {
    // Trimming first lets `/D="C:\A B"  ` still end with its closing quote; blanks inside the path
    // are untouched.
    rest = WithoutTrailingBlanks(rest);
    const std::vector<TCommandWord> words = SplitCommandLine(rest);
    // The words are used only to see whether a switch follows; the path itself comes from the raw
    // text.
    if (std::any_of(words.begin(), words.end(), IsSwitchWord)) return std::nullopt;
    std::string path(WithoutSurroundingQuotes(rest));
    if (path.find(Quote) != std::string::npos) return std::nullopt;
    while (!path.empty() && (path.back() == Backslash || path.back() == '/') && !IsDriveRoot(path)) path.pop_back();
    // A path of only separators, such as "\", ends empty.
    if (path.empty()) return std::nullopt;
    return path;
}

std::optional<TSetupCommand> ParseSetupCommand(std::string_view commandLine) {
    TSetupCommand command;
    for (const TCommandWord& word : SplitCommandLine(commandLine)) {
        if (IsSilentSwitch(word)) {
            if (command.Silent) return std::nullopt;
            command.Silent = true;
        } else if (const auto log = SwitchValue(word, LogSwitchName)) {
            if (log->empty() || !command.LogPath.empty()) return std::nullopt;
            command.LogPath = *log;
        } else if (SwitchValue(word, DestinationSwitchName)) {
            // word.Start is the offset of this word in the raw line, so the destination can run
            // past this word and keep its blanks.
            const std::string_view rest = commandLine.substr(word.Start);
            // "/D=..." quoted as a whole is no switch that takes the rest of the line.
            if (!StartsWithIgnoringAsciiCase(rest, DestinationSwitchName)) return std::nullopt;
            const auto destination = DestinationFromRestOfLine(rest.substr(std::string_view(DestinationSwitchName).size()));
            if (!destination) return std::nullopt;
            command.Destination = *destination;
            // Returns at once: /D= takes the rest of the line, so the loop must not look at later
            // words.
            return command;
        } else {
            // A plain argument or any unknown switch.
            return std::nullopt;
        }
    }
    // An empty line gives a command with every field at its default.
    return command;
}

bool AsksForSilentSetup(std::string_view commandLine) {
    const std::vector<TCommandWord> words = SplitCommandLine(commandLine);
    return std::any_of(words.begin(), words.end(), IsSilentSwitch);
}
