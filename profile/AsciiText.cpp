// ASCII letter case and trimming.
#include "profile/AsciiText.h"

#include <algorithm>

namespace {

// The unsigned compare keeps bytes 128 to 255 (UTF-8 sequences) as text; as a signed char they
// would be negative and count as controls.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

char FoldAsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), FoldAsciiUpper);
    return upper;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    // The size check keeps std::equal inside text; an empty prefix always matches.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return FoldAsciiUpper(a) == FoldAsciiUpper(b); });
}

std::string_view TrimBlanksAndControls(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlankOrControl);
    // base() turns the reverse hit into the position just past the last kept character. When
    // everything is trimmed, first is end and last is begin, so an empty view comes back; "
    // \tab\r\n" gives "ab".
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlankOrControl).base();
    return first < last ? text.substr(static_cast<std::size_t>(first - text.begin()),
                                      static_cast<std::size_t>(last - first))
                        : std::string_view();
}
