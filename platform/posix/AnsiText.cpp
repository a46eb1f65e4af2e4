// The ANSI code page of the POSIX build: Windows-1252, the companion of the OEM code page 437
// used for archive names here. Its bytes 0x80 to 0x9F carry the table below; every other
// byte is the Latin-1 character of the same number.
#include "platform/AnsiText.h"
#include "platform/posix/Utf8.h"

#include <cstdint>

namespace platform {
namespace {

// Bytes 0x80 to 0x9F; 0 marks the five bytes that the code page leaves unassigned.
constexpr char16_t kCodePage1252Low[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
constexpr char kUnmapped = '?';

char32_t CodePointOfByte(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        const char16_t mapped = kCodePage1252Low[byte - 0x80];
        return mapped != 0 ? mapped : byte;  // unassigned bytes pass as C1 controls
    }
    return byte;
}

char ByteOfCodePoint(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<char>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kCodePage1252Low[i] != 0 && kCodePage1252Low[i] == codePoint) return static_cast<char>(0x80 + i);
    return kUnmapped;
}

// The code point that starts at text[at], advancing at; a broken sequence gives one
// replacement character per byte.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<uint8_t>(text[at++]);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || at + static_cast<size_t>(extra) > text.size()) return 0xFFFD;
    char32_t codePoint = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<uint8_t>(text[at]);
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        codePoint = codePoint << 6 | (next & 0x3F);
        ++at;
    }
    return codePoint;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    std::string utf8;
    utf8.reserve(ansi.size());
    for (const char c : ansi) AppendUtf8(utf8, CodePointOfByte(static_cast<uint8_t>(c)));
    return utf8;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string ansi;
    ansi.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) ansi += ByteOfCodePoint(NextCodePoint(utf8, at));
    return ansi;
}

}  // namespace platform
