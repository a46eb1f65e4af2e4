// Registry access on Win32 through the W functions: the machine setting read at start, the
// string values that file-type registration writes below HKEY_LOCAL_MACHINE\Software\Classes
// (the machine's file types, in the view of the program's own bitness), and the entries
// of the list of installed programs, always in the 32-bit view (KEY_WOW64_32KEY), which is
// where a 32-bit program's entry belongs also when a 64-bit program asks.
#include "platform/Registry.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/win32/WideText.h"

namespace platform {

namespace {

// Closes an open registry key when it goes out of scope.
struct OpenKey {
    HKEY key = nullptr;
    // The handle is null until an open or create call fills it, so a failed open closes nothing.
    ~OpenKey() {
        if (key) RegCloseKey(key);
    }
};

// Registry paths are relative to the root handle, so one leading backslash is dropped: "\.txt" and
// ".txt" name the same subkey. An empty key stays empty, and an empty subkey opens the root
// itself; the callers that must not reach the root check for that.
std::wstring WideKey(const std::string& key) {
    const bool rooted = !key.empty() && key.front() == '\\';
    return win32::Utf8ToWide(rooted ? key.substr(1) : key);
}

// A text value of an open key; absent when it is missing or not a string.
std::optional<std::string> QueryText(HKEY key, const std::string& valueName) {
    // Asks first with no buffer to learn the type and the size in bytes, then reads into a buffer
    // of that size.
    const std::wstring name = win32::Utf8ToWide(valueName);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // One character more than the stored bytes hold, all zeros, so the text ends in a terminator
    // even when the stored data lacks one: 10 bytes give 5 + 1 characters.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Reads up to the first terminator; a REG_EXPAND_SZ value comes back unexpanded.
    return win32::WideToUtf8(buffer.data());
}

// A view of 0 reads in the program's own bitness; the list of installed programs passes
// KEY_WOW64_32KEY.
std::optional<std::string> ReadText(HKEY root, const std::string& key, const std::string& valueName,
                                    REGSAM view = 0) {
    OpenKey open;
    if (RegOpenKeyExW(root, WideKey(key).c_str(), 0, KEY_READ | view, &open.key) != ERROR_SUCCESS) return std::nullopt;
    return QueryText(open.key, valueName);
}

LONG SetText(HKEY key, const std::string& valueName, const std::string& text) {
    const std::wstring name = win32::Utf8ToWide(valueName);
    const std::wstring value = win32::Utf8ToWide(text);
    // Example: "abc" is stored as 4 wide characters, 8 bytes.
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));  // with the terminator
    return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
}

LONG SetNumber(HKEY key, const std::string& valueName, std::uint32_t number) {
    const std::wstring name = win32::Utf8ToWide(valueName);
    // Stored as a four-byte REG_DWORD.
    const DWORD value = number;
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// A file type's key below the machine's classes.
std::string ClassKey(const std::string& key) {
    const bool rooted = !key.empty() && key.front() == '\\';
    // Example: "\.abc" and ".abc" both become MachineClassesKey + "\.abc".
    return std::string(MachineClassesKey) + "\\" + (rooted ? key.substr(1) : key);
}

// Does no check of its own; each caller tests the name with IsEntryName first.
std::string EntryKey(const std::string& entry) { return std::string(UninstallListKey) + "\\" + entry; }

// An entry's name must stay one subkey of the list: no separator, not empty.
bool IsEntryName(const std::string& entry) { return !entry.empty() && entry.find('\\') == std::string::npos; }

// Deletes one value of a key; a missing key or value counts as deleted.
bool DeleteValue(HKEY root, const std::string& key, const std::string& valueName, REGSAM view) {
    OpenKey open;
    // Setting access is enough to delete a value.
    if (RegOpenKeyExW(root, WideKey(key).c_str(), 0, KEY_SET_VALUE | view, &open.key) != ERROR_SUCCESS) return true;
    const LONG result = RegDeleteValueW(open.key, win32::Utf8ToWide(valueName).c_str());
    // ERROR_FILE_NOT_FOUND is what the call gives for a missing value.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

// The machine-wide lists live below HKEY_LOCAL_MACHINE\SOFTWARE.
std::string MachineKey(const std::string& key) { return "SOFTWARE\\" + key; }

}  // namespace

std::optional<std::string> ReadMachineText(const std::string& key, const std::string& valueName) {
    // Read in the program's own view, with no view flag.
    return ReadText(HKEY_LOCAL_MACHINE, key, valueName);
}

RegistryWrite WriteMachineClassesText(const std::string& key, const std::string& valueName, const std::string& text) {
    OpenKey open;
    // Creating opens an existing key as well and makes any missing keys on the way, so a first
    // registration needs no separate step.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, WideKey(ClassKey(key)).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &open.key, nullptr) != ERROR_SUCCESS) {
        // The two failure results let the caller tell a key it could not reach from a value that
        // was not stored.
        return RegistryWrite::KeyUnavailable;
    }
    if (SetText(open.key, valueName, text) != ERROR_SUCCESS) return RegistryWrite::ValueNotSet;
    return RegistryWrite::Written;
}

std::optional<std::string> ReadMachineClassesText(const std::string& key) {
    // The empty value name reads the key's default, unnamed value.
    return ReadText(HKEY_LOCAL_MACHINE, ClassKey(key), "");
}

bool DeleteMachineClassesKey(const std::string& key) {
    const std::wstring subKey = WideKey(key);
    // Checked before ClassKey: an empty key, or just "\", would make the path name the classes key
    // itself, and the whole tree below it would go.
    if (subKey.empty()) return false;  // never the whole hive
    // A missing key gives an error here, so this gives false, unlike DeleteValue.
    return RegDeleteTreeW(HKEY_LOCAL_MACHINE, WideKey(ClassKey(key)).c_str()) == ERROR_SUCCESS;  // the key too
}

bool WriteUninstallEntry(const std::string& entry, const std::vector<TEntryValue>& values) {
    // Keeps the path to exactly one subkey below the list.
    if (!IsEntryName(entry)) return false;
    OpenKey open;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, WideKey(EntryKey(entry)).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &open.key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // Values are written in order, and the first failure returns false with the earlier values
    // already stored.
    for (const TEntryValue& value : values) {
        // The variant holds either text, stored as REG_SZ, or a number, stored as REG_DWORD.
        const LONG result = std::holds_alternative<std::string>(value.Data)
                                ? SetText(open.key, value.Name, std::get<std::string>(value.Data))
                                : SetNumber(open.key, value.Name, std::get<std::uint32_t>(value.Data));
        if (result != ERROR_SUCCESS) return false;
    }
    return true;
}

std::vector<std::string> UninstallEntryNames() {
    std::vector<std::string> names;
    OpenKey list;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideKey(UninstallListKey).c_str(), 0, KEY_READ | KEY_WOW64_32KEY,
                      &list.key) != ERROR_SUCCESS) {
        // No list yet gives an empty vector, not a failure.
        return names;
    }
    constexpr DWORD MaxKeyNameLength = 256;  // the registry's own limit, with the terminator
    std::vector<wchar_t> name(MaxKeyNameLength);
    for (DWORD index = 0;; ++index) {
        // Reset on each pass, as the call overwrites it with the length of the name it copied,
        // without the terminator.
        DWORD length = MaxKeyNameLength;
        const LONG result = RegEnumKeyExW(list.key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        // Ends on ERROR_NO_MORE_ITEMS after the last subkey, and on any other error as well.
        if (result != ERROR_SUCCESS) break;
        names.push_back(win32::WideToUtf8(std::wstring_view(name.data(), length)));
    }
    return names;
}

std::optional<std::string> ReadUninstallEntryText(const std::string& entry, const std::string& valueName) {
    // The same name rule as for writing, so a read can never reach outside the list.
    if (!IsEntryName(entry)) return std::nullopt;
    return ReadText(HKEY_LOCAL_MACHINE, EntryKey(entry), valueName, KEY_WOW64_32KEY);
}

std::optional<std::uint32_t> ReadUninstallEntryNumber(const std::string& entry, const std::string& valueName) {
    if (!IsEntryName(entry)) return std::nullopt;
    OpenKey open;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideKey(EntryKey(entry)).c_str(), 0, KEY_READ | KEY_WOW64_32KEY,
                      &open.key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0;
    DWORD value = 0;
    // Only four bytes fit: a longer value fails with ERROR_MORE_DATA and gives no number.
    DWORD size = sizeof(value);
    const std::wstring name = win32::Utf8ToWide(valueName);
    // The type is checked after the read, so four bytes of another type are not returned as a
    // number.
    if (RegQueryValueExW(open.key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD) {
        return std::nullopt;
    }
    return value;
}

bool DeleteUninstallEntry(const std::string& entry) {
    if (!IsEntryName(entry)) return false;
    OpenKey list;
    // RegDeleteTreeW takes no view, so the list itself is opened in the 32-bit view and the entry
    // is deleted below that handle.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideKey(UninstallListKey).c_str(), 0,
                      KEY_ALL_ACCESS | KEY_WOW64_32KEY, &list.key) != ERROR_SUCCESS) {
        return false;
    }
    return RegDeleteTreeW(list.key, win32::Utf8ToWide(entry).c_str()) == ERROR_SUCCESS;  // the key itself too
}

bool MachineClassesKeyExists(const std::string& key) {
    // An empty key would test the classes key itself and always be found.
    if (WideKey(key).empty()) return false;
    OpenKey open;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideKey(ClassKey(key)).c_str(), 0, KEY_READ, &open.key) == ERROR_SUCCESS;
}

bool DeleteMachineClassesValue(const std::string& key, const std::string& valueName) {
    // The check comes first, so an empty key never reaches DeleteValue.
    return !WideKey(key).empty() && DeleteValue(HKEY_LOCAL_MACHINE, ClassKey(key), valueName, 0);
}

bool DeleteUninstallEntryValue(const std::string& entry, const std::string& valueName) {
    // The same rule as IsEntryName, written out.
    if (entry.empty() || entry.find('\\') != std::string::npos) return false;
    return DeleteValue(HKEY_LOCAL_MACHINE, std::string(UninstallListKey) + "\\" + entry, valueName, KEY_WOW64_32KEY);
}

bool WriteMachineListValue(const std::string& key, const std::string& valueName, const std::string& text) {
    OpenKey open;
    // MachineKey puts the name below SOFTWARE, and the key is made if the list does not exist yet.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, WideKey(MachineKey(key)).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &open.key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring value = win32::Utf8ToWide(text);
    // The length in bytes counts the terminator.
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(open.key, win32::Utf8ToWide(valueName).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(value.c_str()), bytes) != ERROR_SUCCESS) {
        return false;
    }
    // Not flushed: the system keeps the value through a killed process, and flushing the
    // hive on every run costs more than the rare power cut it guards against (the run's own
    // folder is looked at again by the next run into it).
    return true;
}

std::vector<std::pair<std::string, std::string>> MachineListValues(const std::string& key) {
    std::vector<std::pair<std::string, std::string>> values;
    OpenKey open;
    if (!RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideKey(MachineKey(key)).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &open.key) == ERROR_SUCCESS) return values;
    // The buffer holds one more character for the terminator.
    constexpr DWORD NameCapacity = 16384;  // the longest value name the registry allows
    std::vector<wchar_t> name(NameCapacity + 1);
    for (DWORD index = 0;; ++index) {
        // Reset on each pass: it goes in as the capacity in characters and comes back as the
        // name's length without the terminator.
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
        // A value deleted between the two calls fails here and is skipped.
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
    OpenKey open;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideKey(MachineKey(key)).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &open.key) == ERROR_SUCCESS) {
        DWORD values = 0;
        DWORD subkeys = 0;
        // Counts what is left in the key after the deletion.
        if (RegQueryInfoKeyW(open.key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
            values == 0 && subkeys == 0) {
            // The handle is closed first and set to null, so the guard does not close it a second
            // time.
            RegCloseKey(open.key);
            open.key = nullptr;
            // An empty list leaves no empty key behind; a failure here is ignored, as the value is
            // gone either way.
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, WideKey(MachineKey(key)).c_str(), KEY_WOW64_32KEY, 0);
        }
    }
    return true;
}

}  // namespace platform
