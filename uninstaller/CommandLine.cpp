// Reading the uninstaller's command line.
#include "uninstaller/CommandLine.h"

#include <algorithm>
#include <vector>

#include "profile/AsciiText.h"
#include "profile/CommandLineWords.h"

namespace {

// Compares the whole word in upper case, so "/s" counts but "/Silent" does not.
bool IsSilentSwitch(const TCommandWord& word) { return AsciiUpperCase(word.Text) == SilentSwitch; }

bool IsRunLogSwitch(const TCommandWord& word) { return StartsWithIgnoringAsciiCase(word.Text, RunLogSwitch); }

// Keeps the path's own letter case: "/log=C:\Run.txt" gives "C:\Run.txt".
std::string RunLogOf(const TCommandWord& word) { return word.Text.substr(std::string_view(RunLogSwitch).size()); }

}  // namespace

std::optional<TUninstallCommand> ParseUninstallCommand(std::string_view commandLine) {
    TUninstallCommand command;
    bool haveLog = false;
    bool haveRunLog = false;
    // Switches may come before or after the log path, as each word is judged on its own.
    for (const TCommandWord& word : SplitCommandLine(commandLine)) {
        if (IsSilentSwitch(word)) {
            if (command.Silent) return std::nullopt;
            command.Silent = true;
        } else if (IsRunLogSwitch(word)) {
            if (haveRunLog || RunLogOf(word).empty()) return std::nullopt;
            command.RunLogPath = RunLogOf(word);
            haveRunLog = true;
        } else if (IsSwitchWord(word) || word.Text.empty() || haveLog) {
            return std::nullopt;
        } else {
            command.LogPath = word.Text;
            haveLog = true;
        }
    }
    if (!haveLog) return std::nullopt;
    return command;
}

// Scans every word with no validity check, so a line that fails parsing can still ask for silence.
bool AsksForSilence(std::string_view commandLine) {
    const std::vector<TCommandWord> words = SplitCommandLine(commandLine);
    return std::any_of(words.begin(), words.end(), IsSilentSwitch);
}

std::string RequestedRunLog(std::string_view commandLine) {
    for (const TCommandWord& word : SplitCommandLine(commandLine)) {
        // Only the first /LOG= counts here.
        if (IsRunLogSwitch(word)) return RunLogOf(word);
    }
    return std::string();
}
