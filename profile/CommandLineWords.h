// The words of a command line as the setup program and the uninstaller read it: the raw
// text after the program's name, split the way Windows splits a line of paths. Blanks (space
// and tab) part the words except inside double quotes; the quotes themselves are dropped and
// a backslash is always a plain character, since paths hold no quotes but often end in a
// backslash ("C:\Program Files\Morvane\" is one word, C:\Program Files\Morvane\).
// Each word keeps where it starts in the line, so that a switch that takes the rest of the
// line (setup.exe's /D=) can take it exactly as it was typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TCommandWord {
    std::string Text;   // without its quotes; empty for ""
    std::size_t Start;  // the offset of its first character (a quote too) in the line
};

std::vector<TCommandWord> SplitCommandLine(std::string_view line);

// A switch is a word that begins with a slash.
bool IsSwitchWord(const TCommandWord& word);
