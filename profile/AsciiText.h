// The byte-wise text rules of the setup program: ASCII letter case and the trimming of
// blanks and control characters. Only the letters a-z are folded, so the bytes of UTF-8
// sequences are never taken for letters; letter case under the system's locale is the
// platform's (LocaleText.h).
#pragma once

#include <string>
#include <string_view>

char FoldAsciiUpper(char c);
std::string AsciiUpperCase(std::string_view text);
// text begins with prefix, ASCII letter case aside.
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

// Without the leading and trailing characters whose code is 32 or less (blanks, controls).
std::string_view TrimBlanksAndControls(std::string_view text);
