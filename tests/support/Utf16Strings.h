// The bytes of a registry multi-string value such as PendingFileRenameOperations: each
// string in UTF-16 little-endian, closed by its zero unit. Tests build values with it.
#pragma once

#include <initializer_list>
#include <string>

namespace testsupport {

inline std::string Utf16Strings(std::initializer_list<std::u16string> strings) {
    std::string bytes;
    for (const std::u16string& text : strings) {
        for (const char16_t unit : text) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        bytes += std::string(2, '\0');
    }
    return bytes;
}

}  // namespace testsupport
