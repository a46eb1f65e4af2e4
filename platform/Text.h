// Text conversions that depend on the system's code pages.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A name stored in the OEM code page (code page 437 on the POSIX build), as UTF-8.
std::string OemToUtf8(std::string_view oem);

}  // namespace platform
