// The registry operations that undoing an installation run needs: whether a file-type key
// was there, single values taken away again, and the machine-wide list in which a run
// names its journal until it has ended (32-bit view, as the entries of installed programs).
#include "platform/Registry.h"

#include <windows.h>

#include <vector>

#include "platform/win32/WideText.h"

namespace platform {

namespace {

struct KeyGuard {
    // Null until an open succeeds, so the destructor closes only a key that was opened.
    HKEY key = nullptr;
    ~KeyGuard() {
        if (key) RegCloseKey(key);
    }
};

// Drops one leading backslash, so "\.txt" and ".txt" name the same subkey below the root.
std::wstring KeyPath(const std::string& key) {
    return win32::Utf8ToWide(!key.empty() && key.front() == '\\' ? key.substr(1) : key);
}

bool OpenKey(HKEY root, const std::string& key, REGSAM access, KeyGuard& open) {
    // The guard closes the handle whatever the caller then does with it.
    return RegOpenKeyExW(root, KeyPath(key).c_str(), 0, access, &open.key) == ERROR_SUCCESS;
}

bool DeleteValue(HKEY root, const std::string& key, const std::string& valueName, REGSAM view) {
    KeyGuard open;
    // Setting access is enough to delete a value.
    if (!OpenKey(root, key, KEY_SET_VALUE | view, open)) return true;  // no key, no value
    const LONG result = RegDeleteValueW(open.key, win32::Utf8ToWide(valueName).c_str());
    // ERROR_FILE_NOT_FOUND means the value was already gone, which counts as deleted.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

// The list keys live below HKEY_LOCAL_MACHINE\SOFTWARE.
std::string MachineKey(const std::string& key) { return "SOFTWARE\\" + key; }

}  // namespace

bool ClassesRootKeyExists(const std::string& key) {
    // An empty path would open the root itself and always report the key as there.
    if (key.empty()) return false;
    KeyGuard open;
    // HKEY_CLASSES_ROOT merges the machine's classes with the user's, so a key from either one
    // counts.
    return OpenKey(HKEY_CLASSES_ROOT, key, KEY_READ, open);
}

bool DeleteClassesRootValue(const std::string& key, const std::string& valueName) {
    // The check comes first, so an empty key never reaches the classes root itself.
    return !key.empty() && DeleteValue(HKEY_CLASSES_ROOT, key, valueName, 0);
}

bool DeleteUninstallEntryValue(const std::string& entry, const std::string& valueName) {
    // The name must be one subkey below the list: not empty and with no separator.
    if (entry.empty() || entry.find('\\') != std::string::npos) return false;
    return DeleteValue(HKEY_LOCAL_MACHINE, std::string(UninstallListKey) + "\\" + entry, valueName, KEY_WOW64_32KEY);
}

bool WriteMachineListValue(const std::string& key, const std::string& valueName, const std::string& text) {
    KeyGuard open;
    // The key is made if the list does not exist yet, in the 32-bit view.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyPath(MachineKey(key)).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &open.key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring value = win32::Utf8ToWide(text);
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(open.key, win32::Utf8ToWide(valueName).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(value.c_str()), bytes) != ERROR_SUCCESS) {
        return false;
    }
    // A write counts only once the key is flushed: a stored value whose flush fails still gives
    // false.
    return RegFlushKey(open.key) == ERROR_SUCCESS;
}

std::vector<std::pair<std::string, std::string>> MachineListValues(const std::string& key) {
    std::vector<std::pair<std::string, std::string>> values;
    KeyGuard open;
    if (!OpenKey(HKEY_LOCAL_MACHINE, MachineKey(key), KEY_READ | KEY_WOW64_32KEY, open)) return values;
    // The buffer holds one more character for the terminator.
    constexpr DWORD NameCapacity = 16384;  // the longest value name the registry allows
    std::vector<wchar_t> name(NameCapacity + 1);
    for (DWORD index = 0;; ++index) {
        // Reset on each pass, as the call writes the name's length back, without the terminator.
        DWORD nameLength = NameCapacity + 1;
        DWORD type = 0;
        DWORD bytes = 0;
        const LONG result = RegEnumValueW(open.key, index, name.data(), &nameLength, nullptr, &type, nullptr, &bytes);
        if (result == ERROR_NO_MORE_ITEMS) break;
        // Values that are not plain strings, and entries that failed, are skipped; the index still
        // moves on.
        if (result != ERROR_SUCCESS || type != REG_SZ) continue;
        // One zero character more than the bytes hold keeps the text terminated.
        std::vector<wchar_t> data(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        if (RegQueryValueExW(open.key, name.data(), nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) !=
            ERROR_SUCCESS) {
            continue;
        }
        values.emplace_back(win32::WideToUtf8(std::wstring_view(name.data(), nameLength)),
                            win32::WideToUtf8(data.data()));
    }
    return values;
}

bool DeleteMachineListValue(const std::string& key, const std::string& valueName) {
    // A value that could not be deleted ends here, and the key is left as it was.
    if (!DeleteValue(HKEY_LOCAL_MACHINE, MachineKey(key), valueName, KEY_WOW64_32KEY)) return false;
    KeyGuard open;
    if (OpenKey(HKEY_LOCAL_MACHINE, MachineKey(key), KEY_READ | KEY_WOW64_32KEY, open)) {
        DWORD values = 0;
        DWORD subkeys = 0;
        // Counts what is left in the key after the deletion.
        if (RegQueryInfoKeyW(open.key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
            values == 0 && subkeys == 0) {
            // Closed and set to null first, so the guard does not close it twice.
            RegCloseKey(open.key);
            open.key = nullptr;
            // An empty list leaves no empty key behind; a failure here is ignored, as the value is
            // gone.
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, KeyPath(MachineKey(key)).c_str(), KEY_WOW64_32KEY, 0);
        }
    }
    return true;
}

}  // namespace platform
