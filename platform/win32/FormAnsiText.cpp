// ANSI code page texts for the forms: converted through UTF-16 with the system's current
// ANSI code page.
#include "platform/AnsiText.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

std::string AnsiToUtf8(std::string_view ansi) {
    if (ansi.empty()) return std::string();
    const int size = static_cast<int>(ansi.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), length);
    return win32::WideToUtf8(wide);
}

}  // namespace platform
