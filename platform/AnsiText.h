// Texts in the system's ANSI code page, as the text files beside the setup program are
// written, turned into the UTF-8 the program works with.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string AnsiToUtf8(std::string_view ansi);

}  // namespace platform
