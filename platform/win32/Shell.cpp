// The program's own path, the system folder, the shell's special folders and file dates on
// Win32.
#include "platform/Shell.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "platform/win32/WideText.h"

namespace platform {

namespace {

constexpr DWORD LongPathCapacity = 32768;

// Frees an item identifier list of the shell when it goes out of scope.
struct ItemIdList {
    LPITEMIDLIST list = nullptr;
    ~ItemIdList() { CoTaskMemFree(list); }
};

int ShellFolderId(ShellFolder folder) {
    return folder == ShellFolder::Programs ? CSIDL_PROGRAMS : CSIDL_DESKTOPDIRECTORY;
}

}  // namespace

std::string ProgramFilePath() {
    std::vector<wchar_t> buffer(LongPathCapacity);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), LongPathCapacity);
    if (length == 0 || length >= LongPathCapacity) return std::string();
    return win32::WideToUtf8(std::wstring_view(buffer.data(), length));
}

std::string SystemDirectory() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return std::string();
    return win32::WideToUtf8(std::wstring_view(buffer, length));
}

std::string ShellSystemDirectory() {
    BOOL underWow64 = FALSE;
    if (!IsWow64Process(GetCurrentProcess(), &underWow64) || !underWow64) return SystemDirectory();
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = GetSystemWow64DirectoryW(buffer, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return SystemDirectory();
    return win32::WideToUtf8(std::wstring_view(buffer, length));
}

std::string ShellFolderPath(ShellFolder folder) {
    ItemIdList items;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, ShellFolderId(folder), &items.list)) || !items.list) {
        return std::string();
    }
    wchar_t buffer[MAX_PATH + 1] = {};
    if (!SHGetPathFromIDListW(items.list, buffer)) return std::string();
    return win32::WideToUtf8(buffer);
}

std::optional<TLocalFileTime> FileLastWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(win32::Utf8ToWide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    FILETIME local{};
    SYSTEMTIME time{};
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time)) {
        return std::nullopt;
    }
    return TLocalFileTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

}  // namespace platform
