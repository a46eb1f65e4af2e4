// Splitting a command line into words.
#include "profile/CommandLineWords.h"

namespace {

constexpr char Quote = '"';
constexpr char SwitchMark = '/';

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<TCommandWord> SplitCommandLine(std::string_view line) {
    std::vector<TCommandWord> words;
    TCommandWord word{"", 0};
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A blank outside quotes ends the current word; inside quotes it is kept as text.
        if (IsBlank(c) && !quoted) {
            if (inWord) words.push_back(word);
            inWord = false;
            continue;
        }
        // Start is the first character of the word, an opening quote included: in a "b c" the
        // second word starts at 2 with text b c.
        if (!inWord) word = TCommandWord{"", i};
        inWord = true;
        // Quotes only toggle, wherever they stand: a"b c"d is one word, ab cd, and "" is an empty
        // word.
        if (c == Quote) {
            quoted = !quoted;
        } else {
            word.Text += c;
        }
    }
    // A word running to the end of the line is kept, even with an unclosed quote.
    if (inWord) words.push_back(word);
    return words;
}

bool IsSwitchWord(const TCommandWord& word) { return word.Text.starts_with(SwitchMark); }
