// Deletions at restart on Windows: MoveFileEx schedules them, and the session manager's
// registry value that holds them is read and rewritten to take one back.
#include "platform/RestartDeletions.h"

#include <windows.h>

#include <optional>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

constexpr const wchar_t* SessionManagerKey = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr const wchar_t* PendingOperationsValue = L"PendingFileRenameOperations";

// Closes an open registry key when it goes out of scope.
struct SessionManager {
    HKEY key = nullptr;
    ~SessionManager() {
        if (key) RegCloseKey(key);
    }
    bool Open(REGSAM access) {
        return RegOpenKeyExW(HKEY_LOCAL_MACHINE, SessionManagerKey, 0, access, &key) == ERROR_SUCCESS;
    }
};

// The strings of a REG_MULTI_SZ value. Its empty strings (the targets of deletions) count:
// the data is split at every terminator, and only the list's closing terminator is dropped.
std::vector<std::string> SplitMultiString(std::wstring_view data) {
    if (!data.empty() && data.back() == L'\0') data.remove_suffix(1);
    std::vector<std::string> strings;
    while (!data.empty()) {
        const std::size_t end = data.find(L'\0');
        strings.push_back(win32::WideToUtf8(data.substr(0, end)));
        data.remove_prefix(end == std::wstring_view::npos ? data.size() : end + 1);
    }
    return strings;
}

std::wstring JoinMultiString(const std::vector<std::string>& strings) {
    std::wstring data;
    for (const std::string& text : strings) {
        data += win32::Utf8ToWide(text);
        data += L'\0';
    }
    data += L'\0';
    return data;
}

// The scheduled operations; absent when there are none (no value, or not a list of strings).
std::optional<std::vector<std::string>> ReadOperations(HKEY key) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, PendingOperationsValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ) {
        return std::nullopt;
    }
    std::wstring data(size / sizeof(wchar_t), L'\0');
    if (RegQueryValueExW(key, PendingOperationsValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    data.resize(size / sizeof(wchar_t));
    return SplitMultiString(data);
}

bool WriteOperations(HKEY key, const std::vector<std::string>& operations) {
    if (operations.empty()) return RegDeleteValueW(key, PendingOperationsValue) == ERROR_SUCCESS;
    const std::wstring data = JoinMultiString(operations);
    return RegSetValueExW(key, PendingOperationsValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace

bool DeleteAtRestart(const std::string& path) {
    return MoveFileExW(win32::WidePath(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

bool CancelDeletionAtRestart(const std::string& path) {
    SessionManager manager;
    // A list this user may only read can still be looked at: a deletion found there is a failure.
    if (!manager.Open(KEY_QUERY_VALUE | KEY_SET_VALUE) && !manager.Open(KEY_QUERY_VALUE)) return true;
    const auto operations = ReadOperations(manager.key);
    if (!operations) return true;
    const std::vector<std::string> kept = WithoutDeletionsOf(*operations, path);
    return kept.size() == operations->size() || WriteOperations(manager.key, kept);
}

std::vector<std::string> PathsDeletedAtRestart() {
    std::vector<std::string> paths;
    SessionManager manager;
    if (!manager.Open(KEY_QUERY_VALUE)) return paths;
    const auto operations = ReadOperations(manager.key);
    if (!operations) return paths;
    for (std::size_t i = 0; i + 1 < operations->size(); i += 2) {
        if ((*operations)[i + 1].empty()) paths.push_back(PathOfOperation((*operations)[i]));
    }
    return paths;
}

}  // namespace platform
