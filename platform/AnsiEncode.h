// Texts written for other programs in the system's ANSI code page, such as the uninstall
// log: UTF-8 turned into 8-bit text. A character the code page lacks becomes "?".
// The way back is AnsiToUtf8 of AnsiText.h.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace platform
