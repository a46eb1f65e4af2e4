// Deletions at restart on Windows: MoveFileEx schedules them, and the session manager's
// registry value that holds them is read and rewritten, as bytes, to take one back.
#include "platform/RestartDeletions.h"

#include <windows.h>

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

// The value's bytes exactly as stored; absent when there is no list (no value, or not a
// list of strings).
std::optional<std::string> ReadData(HKEY key) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, PendingOperationsValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ) {
        return std::nullopt;
    }
    std::string data(size, '\0');
    if (RegQueryValueExW(key, PendingOperationsValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
            ERROR_SUCCESS ||
        type != REG_MULTI_SZ) {
        return std::nullopt;
    }
    data.resize(size);
    return data;
}

bool WriteData(HKEY key, const std::string& data) {
    if (data.empty()) return RegDeleteValueW(key, PendingOperationsValue) == ERROR_SUCCESS;
    return RegSetValueExW(key, PendingOperationsValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

}  // namespace

bool DeleteAtRestart(const std::string& path) {
    return MoveFileExW(win32::WidePath(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

bool CancelDeletionAtRestart(const std::string& path) {
    SessionManager manager;
    // A list this user may only read can still be looked at: a deletion found there is a failure.
    if (!manager.Open(KEY_QUERY_VALUE | KEY_SET_VALUE) && !manager.Open(KEY_QUERY_VALUE)) return true;
    const std::optional<std::string> data = ReadData(manager.key);
    if (!data) return true;
    const std::optional<std::string> kept = WithoutDeletionsOf(*data, path);
    return !kept || WriteData(manager.key, *kept);
}

std::vector<std::string> PathsDeletedAtRestart() {
    std::vector<std::string> paths;
    const std::optional<std::string> data = PendingOperationsData();
    if (!data) return paths;
    for (const TPendingOperation& operation : ReadPendingOperations(*data)) {
        if (!operation.Target.empty()) continue;
        if (const std::optional<std::string> path = PathOfOperation(operation.Source)) paths.push_back(*path);
    }
    return paths;
}

std::optional<std::string> PendingOperationsData() {
    SessionManager manager;
    if (!manager.Open(KEY_QUERY_VALUE)) return std::nullopt;
    return ReadData(manager.key);
}

bool SetPendingOperationsData(const std::string& data) {
    SessionManager manager;
    return manager.Open(KEY_SET_VALUE) && WriteData(manager.key, data);
}

}  // namespace platform
