// Letter case of archive names as the component compares them: only A-Z fold, so the bytes
// of OEM and UTF-8 names are never taken for letters.
#pragma once

#include <string>
#include <string_view>

inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = FoldAscii(c);
    return lower;
}
