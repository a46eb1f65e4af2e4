// Registry reads on Win32 through the W functions.
#include "platform/Registry.h"

#include <windows.h>

#include <vector>

#include "platform/win32/WideText.h"

namespace platform {

namespace {

// Closes an open registry key when it goes out of scope.
struct OpenKey {
    HKEY key = nullptr;
    ~OpenKey() {
        if (key) RegCloseKey(key);
    }
};

std::string WithoutLeadingBackslash(const std::string& key) {
    return (!key.empty() && key.front() == '\\') ? key.substr(1) : key;
}

}  // namespace

std::optional<std::string> ReadMachineText(const std::string& key, const std::string& valueName) {
    OpenKey open;
    const std::wstring subKey = win32::Utf8ToWide(WithoutLeadingBackslash(key));
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_READ, &open.key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::wstring name = win32::Utf8ToWide(valueName);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(open.key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(open.key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return win32::WideToUtf8(buffer.data());
}

}  // namespace platform
