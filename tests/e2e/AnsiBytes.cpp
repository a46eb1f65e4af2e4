// The two code pages the tests know, character by character.
#include "AnsiBytes.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/AnsiText.h"

namespace e2e {

namespace {

// Cyrillic in code page 1251: А to я in one run from 0xC0, Ё and ё apart.
constexpr char32_t CyrillicCapitalA = 0x0410;
// 0x044F − 0x0410 is 63, so the 64 letters of the run fill the bytes 0xC0 through 0xFF exactly.
constexpr char32_t CyrillicSmallYa = 0x044F;
constexpr unsigned char CyrillicRunStart = 0xC0;
constexpr char32_t CyrillicCapitalYo = 0x0401;
constexpr char32_t CyrillicSmallYo = 0x0451;
constexpr unsigned char CapitalYoByte = 0xA8;
constexpr unsigned char SmallYoByte = 0xB8;
// Latin-1 letters in code page 1252: their code points are their bytes.
constexpr char32_t LatinOneStart = 0xA0;
constexpr char32_t LatinOneEnd = 0xFF;

// Records a non-fatal failure and returns '?', so the conversion goes on and the test shows every
// unmapped character.
int Unmapped(char32_t character) {
    ADD_FAILURE() << "no ANSI byte for U+" << std::hex << static_cast<std::uint32_t>(character);
    return '?';
}

// ASCII keeps its byte in both pages. Any page other than 1251 is treated as Latin-1. For example,
// Ж (U+0416) in 1251 gives 0xC0 + 6 = 0xC6.
int ByteOf(char32_t character, int codePage) {
    if (character < 0x80) return static_cast<int>(character);
    if (codePage == CyrillicCodePage) {
        if (character >= CyrillicCapitalA && character <= CyrillicSmallYa)
            return CyrillicRunStart + static_cast<int>(character - CyrillicCapitalA);
        if (character == CyrillicCapitalYo) return CapitalYoByte;
        if (character == CyrillicSmallYo) return SmallYoByte;
        return Unmapped(character);
    }
    if (character >= LatinOneStart && character <= LatinOneEnd) return static_cast<int>(character);
    return Unmapped(character);
}

// For a page other than 1251, every byte is its own code point, so 0x80–0x9F never fail there. In
// 1251 only the run, 0xA8 and 0xB8 map; 0xC6 gives back U+0416.
char32_t CharacterOf(unsigned char byte, int codePage) {
    if (byte < 0x80 || codePage != CyrillicCodePage) return byte;
    if (byte >= CyrillicRunStart) return CyrillicCapitalA + (byte - CyrillicRunStart);
    if (byte == CapitalYoByte) return CyrillicCapitalYo;
    if (byte == SmallYoByte) return CyrillicSmallYo;
    ADD_FAILURE() << "unexpected byte " << static_cast<int>(byte) << " in a 1251 text";
    return U'?';
}

// Encodes in one to three bytes. For example, U+0416 gives 0xC0|0x10 = 0xD0, then 0x80|0x16 =
// 0x96.
void AppendUtf8(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (character >> 12));
        text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

// The next character of UTF-8 text (one to three bytes, as the tests' texts have them).
char32_t NextCharacter(const std::string& text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // A lead byte of 0xE0 or more starts a three-byte sequence; any other lead byte of 0x80 or
    // more is read as a two-byte one.
    const int following = lead >= 0xE0 ? 2 : 1;
    char32_t character = lead & (following == 2 ? 0x0F : 0x1F);
    // Stops at the end of the text, so a cut-off sequence returns the bits gathered so far. For
    // example, D0 96 gives 0x10 << 6 | 0x16 = 0x416.
    for (int i = 0; i < following && at < text.size(); ++i)
        character = (character << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return character;
}

}  // namespace

// In 1251, Ж is the single byte 0xC6; any other spelling counts as 1252.
int SystemAnsiCodePage() {
    return platform::Utf8ToAnsi("\u0416") == "\xC6" ? CyrillicCodePage : WesternCodePage;
}

// Each decoded character becomes exactly one byte, with '?' for one outside the table.
std::string ToAnsiBytes(const std::string& utf8, int codePage) {
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();)
        bytes += static_cast<char>(ByteOf(NextCharacter(utf8, at), codePage));
    return bytes;
}

std::string FromAnsiBytes(const std::string& bytes, int codePage) {
    std::string text;
    for (const char byte : bytes) AppendUtf8(text, CharacterOf(static_cast<unsigned char>(byte), codePage));
    return text;
}

}  // namespace e2e
