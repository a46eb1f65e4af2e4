// Texts in the system's ANSI code page and the UTF-8 the program works with: the text files
// beside the setup program are read from it, and files written for other programs (the
// uninstall log) are written in it. A character the code page lacks becomes "?" (on Windows
// the system's default character).
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace platform
