// Ini-file reading through GetPrivateProfileStringW, which reads files in the ANSI code page
// or UTF-16 and gives the values as UTF-16 either way.
#include "platform/IniFile.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    wchar_t buffer[MaxValueLength + 1] = {};
    const std::wstring wideSection = win32::Utf8ToWide(section);
    const std::wstring wideKey = win32::Utf8ToWide(key);
    const std::wstring wideDefault = win32::Utf8ToWide(defaultValue);
    const DWORD length = GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), wideDefault.c_str(), buffer,
                                                  MaxValueLength + 1, win32::Utf8ToWide(path_).c_str());
    return win32::WideToUtf8(std::wstring_view(buffer, length));
}

}  // namespace platform
