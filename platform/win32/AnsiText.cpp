// ANSI code page texts on Windows: converted through UTF-16 with the system's current ANSI
// code page.
#include "platform/AnsiText.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

// Two passes: a sizing call with a null buffer gives the UTF-16 length, then the same call fills
// the buffer. The early return skips a zero-length conversion, which the API rejects as an error.
std::string AnsiToUtf8(std::string_view ansi) {
    if (ansi.empty()) return std::string();
    const int size = static_cast<int>(ansi.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), length);
    return win32::WideToUtf8(wide);
}

// Same two-pass pattern toward CP_ACP. If the sizing call fails it returns 0, so the result is an
// empty string rather than an error.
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
