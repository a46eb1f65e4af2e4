// Test names for table-driven cases: the case's description with every character that a
// test name may not hold replaced by an underscore.
#pragma once

#include <cctype>
#include <string>

namespace testsupport {

inline std::string Identifier(const std::string& text) {
    std::string name = text;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

}  // namespace testsupport
