// Registry access of the setup program. Keys are given with backslashes; a leading
// backslash is allowed (the key is always taken from the root). Windows only.
#pragma once

#include <optional>
#include <string>

namespace platform {

// A text value under HKEY_LOCAL_MACHINE, opened for reading only; absent when the key or
// the value is missing or is not text.
std::optional<std::string> ReadMachineText(const std::string& key, const std::string& valueName);

}  // namespace platform
