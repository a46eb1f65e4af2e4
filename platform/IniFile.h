// Reading of an ini file (sections in brackets, key=value lines) through the system's
// profile-file reader, which finds sections and keys without regard to letter case and
// trims blanks around values. Windows only.
#pragma once

#include <string>

namespace platform {

class TIniFile {
public:
    explicit TIniFile(std::string path) : path_(std::move(path)) {}

    // The value, at most MaxValueLength characters of it; defaultValue when the section or
    // the key is missing.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue = std::string()) const;

    static constexpr int MaxValueLength = 2047;

private:
    std::string path_;
};

}  // namespace platform
