// UTF-8 into the system's current ANSI code page through UTF-16; characters the code page
// lacks become the system's default character.
#include "platform/AnsiEncode.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

std::string Utf8ToAnsi(std::string_view utf8) {
    if (utf8.empty()) return std::string();
    const std::wstring wide = win32::Utf8ToWide(utf8);
    const int wideSize = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, ansi.data(), length, nullptr, nullptr);
    return ansi;
}

}  // namespace platform
