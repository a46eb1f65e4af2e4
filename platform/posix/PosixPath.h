// Path spelling of the POSIX build. The portable code writes paths with backslashes, as on
// Windows; the system here wants slashes, so every path crosses this boundary through
// ToSystemPath, and paths handed back to the portable code go through ToPortablePath.
#pragma once

#include <string>

namespace platform::posix {

std::string ToSystemPath(const std::string& path);
std::string ToPortablePath(const std::string& path);

}  // namespace platform::posix
