// Registry access on Win32 through the W functions: the machine setting read at start and
// the string values that file-type registration writes below HKEY_CLASSES_ROOT.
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

std::wstring WideKey(const std::string& key) {
    const bool rooted = !key.empty() && key.front() == '\\';
    return win32::Utf8ToWide(rooted ? key.substr(1) : key);
}

// A text value of an open key; absent when it is missing or not a string.
std::optional<std::string> QueryText(HKEY key, const std::string& valueName) {
    const std::wstring name = win32::Utf8ToWide(valueName);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return win32::WideToUtf8(buffer.data());
}

std::optional<std::string> ReadText(HKEY root, const std::string& key, const std::string& valueName) {
    OpenKey open;
    if (RegOpenKeyExW(root, WideKey(key).c_str(), 0, KEY_READ, &open.key) != ERROR_SUCCESS) return std::nullopt;
    return QueryText(open.key, valueName);
}

}  // namespace

std::optional<std::string> ReadMachineText(const std::string& key, const std::string& valueName) {
    return ReadText(HKEY_LOCAL_MACHINE, key, valueName);
}

RegistryWrite WriteClassesRootText(const std::string& key, const std::string& valueName, const std::string& text) {
    OpenKey open;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, WideKey(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &open.key, nullptr) != ERROR_SUCCESS) {
        return RegistryWrite::KeyUnavailable;
    }
    const std::wstring name = win32::Utf8ToWide(valueName);
    const std::wstring value = win32::Utf8ToWide(text);
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));  // with the terminator
    if (RegSetValueExW(open.key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) !=
        ERROR_SUCCESS) {
        return RegistryWrite::ValueNotSet;
    }
    return RegistryWrite::Written;
}

std::optional<std::string> ReadClassesRootText(const std::string& key) { return ReadText(HKEY_CLASSES_ROOT, key, ""); }

bool DeleteClassesRootKey(const std::string& key) {
    const std::wstring subKey = WideKey(key);
    if (subKey.empty()) return false;  // never the whole hive
    return RegDeleteTreeW(HKEY_CLASSES_ROOT, subKey.c_str()) == ERROR_SUCCESS;  // the key itself too
}

}  // namespace platform
