// Upper case on POSIX, where the program runs in no particular locale: the letters of the
// Windows code pages that the product's texts use are folded (ASCII, Latin-1 and Cyrillic);
// everything else stays as it is.
#include "platform/LocaleText.h"

#include <cstdint>

namespace platform {
namespace {

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;   // Latin-1 à..þ
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;               // Cyrillic а..я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;               // Cyrillic ѐ..џ
    return c;
}

// Decodes the sequence at text[at] when it is two bytes long (all letters folded here are
// below U+0800); other bytes are copied as they are.
void AppendUpper(std::string& out, std::string_view text, size_t& at) {
    const auto lead = static_cast<uint8_t>(text[at]);
    const bool twoBytes = (lead & 0xE0) == 0xC0 && at + 1 < text.size() &&
                          (static_cast<uint8_t>(text[at + 1]) & 0xC0) == 0x80;
    if (!twoBytes) {
        out += static_cast<char>(lead < 0x80 ? UpperOf(lead) : lead);
        ++at;
        return;
    }
    const char32_t c = UpperOf(static_cast<char32_t>((lead & 0x1F) << 6 | (text[at + 1] & 0x3F)));
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
    at += 2;
}

}  // namespace

std::string UpperCaseText(std::string_view text) {
    std::string upper;
    upper.reserve(text.size());
    for (size_t at = 0; at < text.size();) AppendUpper(upper, text, at);
    return upper;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) { return UpperCaseText(a) == UpperCaseText(b); }

}  // namespace platform
