// OEM names on Windows: the system's OEM code page decides, as it did when the archive was
// made on a machine of the same country.
#include "platform/Text.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

std::string OemToUtf8(std::string_view oem) {
    if (oem.empty()) return {};
    const int size = static_cast<int>(oem.size());
    const int length = MultiByteToWideChar(CP_OEMCP, 0, oem.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_OEMCP, 0, oem.data(), size, wide.data(), length);
    return win32::WideToUtf8(wide);
}

}  // namespace platform
