// Name checks, component by component: valid UTF-8, not only dots and blanks (".", ".."
// and the like, which the extraction component drops from a path), no colon (a drive or a
// stream), no backslash (a folder separator on Windows), none of the characters that a
// Windows file name cannot hold, and at most 65535 bytes in all (the name length field).
#include "StoredNames.h"

#include "zipwrite/ZipWriteFormat.h"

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

}  // namespace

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
