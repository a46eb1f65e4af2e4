// UTF-8 and UTF-16 conversions through the system's own converters. Invalid UTF-8 turns
// into replacement characters rather than failing, so a damaged name still names a file.
#include "platform/win32/WideText.h"

#include <algorithm>

#include <windows.h>

namespace platform::win32 {

// Two passes: the first call, with no buffer, returns the UTF-16 length and the second fills a
// string of exactly that size. The length is passed explicitly, so the input needs no terminator
// and the result holds none. Empty input returns early so that a zero length never reaches the
// calls.
std::wstring Utf8ToWide(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::wstring WidePath(std::string_view path) {
    std::wstring wide = Utf8ToWide(path);
    // Only the slashes change, e.g. "C:/Tools/a.txt" becomes C:\Tools\a.txt.
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

std::string WideToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The same two-pass sizing as Utf8ToWide, here counting UTF-8 bytes.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string SystemErrorText(unsigned long error) {
    wchar_t* message = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                        FORMAT_MESSAGE_IGNORE_INSERTS;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the pointer passed, hence the cast of &message; LocalFree below releases it.
    const DWORD length = FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&message),
                                        0, nullptr);
    std::wstring text(message != nullptr ? message : L"", length);
    LocalFree(message);
    // Trailing CR, LF and spaces go, e.g. "Access is denied.\r\n" becomes "Access is denied.".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return WideToUtf8(text);
}

}  // namespace platform::win32
