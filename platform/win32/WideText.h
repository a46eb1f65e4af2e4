// UTF-8 in the portable code, UTF-16 in the W functions of Windows: the conversions at that
// boundary, and the system's own text for an error code.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
// A path for the W functions: converted, with any forward slash turned into a backslash.
std::wstring WidePath(std::string_view path);
// The system's message for a GetLastError code, without the trailing line break.
std::string SystemErrorText(unsigned long error);

}  // namespace platform::win32
