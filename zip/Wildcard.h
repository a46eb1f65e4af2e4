// The wildcard matcher that selects archive entries by their stored path. It knows `*`, `?`
// and character sets in angle brackets (`<a-z>`, negated `<!a-z>` or `<^a-z>`); a star
// directly followed by a set (`*<0-9>`) absorbs only characters of that set. ASCII letters
// compare without regard to case, other characters exactly; backslashes are ordinary
// characters, so a star also crosses folders. There is no escape character.
#pragma once

#include <string_view>

enum class WildcardCode : int {
    Match = 1,            // the whole text matches
    TextLeft = 2,         // the pattern ended while text remains
    Abort = 3,            // the text ended while pattern remains, or a star may not absorb a character
    SetMismatch = 4,      // a character set did not accept the character
    LiteralMismatch = 5,  // a literal character differed
    BadPattern = 6,       // the pattern is malformed
};

// True when Match gives WildcardCode::Match.
bool IsMatch(std::string_view pattern, std::string_view text);
WildcardCode Match(std::string_view pattern, std::string_view text);
// The match of the pattern that follows a star without a set. Each star of a pattern keeps
// its own absorb set: a later star does not change what an earlier one may absorb.
WildcardCode MatchAfterStar(std::string_view pattern, std::string_view text);
