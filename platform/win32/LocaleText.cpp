// Upper case under the user's locale through the system's own case table.
#include "platform/LocaleText.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

std::string UpperCaseText(std::string_view text) {
    std::wstring wide = win32::Utf8ToWide(text);
    if (!wide.empty()) CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return win32::WideToUtf8(wide);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) { return UpperCaseText(a) == UpperCaseText(b); }

}  // namespace platform
