// Name checks, component by component: valid UTF-8, not only dots and blanks (".", ".."
// and the like, which the extraction component drops from a path), no dot or blank at the
// end (Windows drops them, so "notes. " would arrive as "notes"), no colon (a drive or a
// stream), no backslash (a folder separator on Windows), none of the characters that a
// Windows file name cannot hold, and at most 65535 bytes in all (the name length field).
#include "StoredNames.h"

#include "zipwrite/ZipWriteFormat.h"

#include <array>
#include <string>

namespace {

// Length of the UTF-8 sequence that starts with lead, 0 when lead cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const int length = SequenceLength(static_cast<unsigned char>(text[i]));
        if (length == 0 || i + length > text.size()) return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        const auto first = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0);
        if ((first == 0xE0 && second < 0xA0) || (first == 0xF0 && second < 0x90) ||  // overlong
            (first == 0xED && second >= 0xA0) || (first == 0xF4 && second >= 0x90))  // surrogates, > U+10FFFF
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

bool IsOnlyDotsAndBlanks(std::string_view component) {
    return component.find_first_not_of(". ") == std::string_view::npos;
}

std::string ComponentProblem(std::string_view component) {
    if (component.empty()) return "has an empty component";
    if (IsOnlyDotsAndBlanks(component)) return "has a component made only of dots and blanks";
    if (component.back() == '.' || component.back() == ' ')
        return "has a component that ends in a dot or a blank, which Windows drops from a name";
    for (const char c : component) {
        const auto code = static_cast<unsigned char>(c);
        if (c == ':') return "holds a colon, which the setup program takes for a drive or a stream";
        if (c == '\\') return "holds a backslash, which Windows takes for a folder separator";
        if (code < 0x20 || std::string_view("<>\"|?*").find(c) != std::string_view::npos)
            return std::string("holds a character that a Windows file name cannot hold (code ") +
                   std::to_string(code) + ")";
    }
    if (!IsValidUtf8(component)) return "is not UTF-8 text";
    return {};
}

// Lower-case letters and their upper-case partners, as Windows' case table pairs them, range
// by range: the whole range moves by delta, or in a range of pairs (upper case first) every
// second code point moves back by one.
struct CaseRange {
    char32_t first;
    char32_t last;
    int delta;
    bool pairs;
};
constexpr std::array<CaseRange, 26> CaseRanges = {{
    {0x0061, 0x007A, -32, false},  // Latin a-z
    {0x00E0, 0x00F6, -32, false},  // Latin-1 letters before the division sign
    {0x00F8, 0x00FE, -32, false},
    {0x00FF, 0x00FF, 0x0178 - 0x00FF, false},
    {0x0100, 0x012F, -1, true},  // Latin Extended-A
    {0x0132, 0x0137, -1, true},
    {0x0139, 0x0148, -1, true},
    {0x014A, 0x0177, -1, true},
    {0x0179, 0x017E, -1, true},
    {0x03AC, 0x03AC, 0x0386 - 0x03AC, false},  // Greek with tonos
    {0x03AD, 0x03AF, 0x0388 - 0x03AD, false},
    {0x03B1, 0x03C1, -32, false},  // Greek alpha to rho
    {0x03C2, 0x03C2, 0x03A3 - 0x03C2, false},  // final sigma
    {0x03C3, 0x03CB, -32, false},
    {0x03CC, 0x03CC, 0x038C - 0x03CC, false},
    {0x03CD, 0x03CE, 0x038E - 0x03CD, false},
    {0x0430, 0x044F, -32, false},  // Cyrillic а-я
    {0x0450, 0x045F, -80, false},  // Cyrillic ѐ-џ (ё among them)
    {0x0460, 0x0481, -1, true},
    {0x048A, 0x04BF, -1, true},
    {0x04C1, 0x04CE, -1, true},
    {0x04CF, 0x04CF, 0x04C0 - 0x04CF, false},
    {0x04D0, 0x052F, -1, true},
    {0x0561, 0x0586, -48, false},  // Armenian
    {0xFF41, 0xFF5A, -32, false},  // fullwidth Latin
    {0x00B5, 0x00B5, 0x039C - 0x00B5, false},  // micro sign and Greek mu
}};

char32_t UpperCase(char32_t c) {
    for (const CaseRange& range : CaseRanges) {
        if (c < range.first || c > range.last) continue;
        if (range.pairs && (c - range.first) % 2 == 0) return c;
        return static_cast<char32_t>(static_cast<int>(c) + range.delta);
    }
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string NameAsWindowsCompares(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const int length = SequenceLength(static_cast<unsigned char>(name[i]));
        if (length == 0 || i + length > name.size()) {  // not UTF-8: the byte as it is
            out += name[i++];
            continue;
        }
        char32_t c = static_cast<unsigned char>(name[i]) & (length == 1 ? 0x7F : 0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(name[i + k]) & 0x3F);
        AppendUtf8(out, UpperCase(c));
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string StoredNameProblem(std::string_view storedName) {
    if (storedName.size() > zipwrite::LargestNameLength)
        return "the name is longer than the 65535 bytes an archive can hold";
    std::string_view rest = storedName;
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);  // a folder
    for (;;) {
        const std::size_t slash = rest.find('/');
        const std::string problem = ComponentProblem(rest.substr(0, slash));
        if (!problem.empty()) return "the name " + problem;
        if (slash == std::string_view::npos) return {};
        rest.remove_prefix(slash + 1);
    }
}

bool IsAsciiName(std::string_view storedName) {
    for (const char c : storedName)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
