// The program's own path, the system folder, the shell's special folders and file dates on
// Win32.
#include "platform/Shell.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "platform/win32/WideText.h"

namespace platform {

namespace {

// Counted in UTF-16 characters: room for the longest path the wide functions accept, terminator
// included.
constexpr DWORD LongPathCapacity = 32768;

// Frees an item identifier list of the shell when it goes out of scope.
struct ItemIdList {
    LPITEMIDLIST list = nullptr;
    // Freeing null does nothing, so a failed lookup leaves nothing to free.
    ~ItemIdList() { CoTaskMemFree(list); }
};

int ShellFolderId(ShellFolder folder) {
    switch (folder) {
        case ShellFolder::Programs: return CSIDL_PROGRAMS;
        case ShellFolder::DesktopDirectory: return CSIDL_DESKTOPDIRECTORY;
        case ShellFolder::CommonPrograms: return CSIDL_COMMON_PROGRAMS;
        case ShellFolder::CommonDesktopDirectory: return CSIDL_COMMON_DESKTOPDIRECTORY;
    }
    // Reached only by a value outside the enumeration, which is read as the user's programs
    // folder.
    return CSIDL_PROGRAMS;
}

std::string ShellFolderPathById(int id) {
    ItemIdList items;
    // A failed lookup gives empty text, which callers such as FoldersNeverRemoved drop.
    if (FAILED(SHGetSpecialFolderLocation(nullptr, id, &items.list)) || !items.list) return std::string();
    wchar_t buffer[MAX_PATH + 1] = {};
    // SHGetPathFromIDListW expects a buffer of at least MAX_PATH characters.
    if (!SHGetPathFromIDListW(items.list, buffer)) return std::string();
    return win32::WideToUtf8(buffer);
}

// A folder that a system call writes into a buffer of MAX_PATH + 1 characters.
template <typename Call>
std::string SystemFolder(Call call) {
    wchar_t buffer[MAX_PATH + 1] = {};
    // On success the call gives the length without the terminator; when the buffer is too small it
    // gives the size needed instead, and on failure 0.
    const UINT length = call(buffer, MAX_PATH + 1);
    // A length above MAX_PATH means the text did not fit, and it is dropped.
    if (length == 0 || length > MAX_PATH) return std::string();
    return win32::WideToUtf8(std::wstring_view(buffer, length));
}

// The 64-bit Program Files as a 32-bit program on 64-bit Windows learns it.
std::string NativeProgramFiles() {
    return SystemFolder([](wchar_t* buffer, UINT size) {
        // A program that finds no such variable gets empty text.
        return static_cast<UINT>(GetEnvironmentVariableW(L"ProgramW6432", buffer, size));
    });
}

constexpr int NeverRemovedShellFolders[] = {
    CSIDL_PROGRAM_FILES,    CSIDL_PROGRAM_FILESX86,   CSIDL_DESKTOPDIRECTORY,  CSIDL_COMMON_DESKTOPDIRECTORY,
    CSIDL_STARTMENU,        CSIDL_COMMON_STARTMENU,   CSIDL_PROGRAMS,          CSIDL_COMMON_PROGRAMS,
};

}  // namespace

std::string ProgramFilePath() {
    std::vector<wchar_t> buffer(LongPathCapacity);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), LongPathCapacity);
    // A path cut short comes back with the full capacity as its length, so that case gives empty
    // text as well.
    if (length == 0 || length >= LongPathCapacity) return std::string();
    return win32::WideToUtf8(std::wstring_view(buffer.data(), length));
}

std::string SystemDirectory() { return SystemFolder(GetSystemDirectoryW); }

std::string TemporaryFolder() {
    std::string folder = SystemFolder([](wchar_t* buffer, UINT size) { return GetTempPathW(size, buffer); });
    // Example: "C:\Temp\" becomes "C:\Temp", while "C:\" keeps its three characters.
    if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();  // C:\ keeps its backslash
    return folder;
}

std::string FullPathName(const std::string& path) {
    const std::wstring wide = win32::Utf8ToWide(path);
    std::vector<wchar_t> buffer(LongPathCapacity);
    const DWORD length = GetFullPathNameW(wide.c_str(), LongPathCapacity, buffer.data(), nullptr);
    // On failure, or when the result would not fit, the path comes back as it was given.
    if (length == 0 || length >= LongPathCapacity) return path;
    return win32::WideToUtf8(std::wstring_view(buffer.data(), length));
}

std::string ShellSystemDirectory() {
    BOOL underWow64 = FALSE;
    // A failed check counts as not running under WOW64.
    if (!IsWow64Process(GetCurrentProcess(), &underWow64) || !underWow64) return SystemDirectory();
    // Under WOW64 this is the folder that a 32-bit program sees in place of the system folder.
    const std::string wow64Folder = SystemFolder(GetSystemWow64DirectoryW);
    return wow64Folder.empty() ? SystemDirectory() : wow64Folder;
}

namespace {

bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
    // Ordinal comparison with case ignored, so the result does not depend on the user's locale.
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

std::string InShellSystemFolder(const std::string& path) {
    const std::wstring wide = win32::Utf8ToWide(path);
    const std::wstring systemDir = win32::Utf8ToWide(SystemDirectory());
    if (systemDir.empty() || wide.size() < systemDir.size()) return path;
    // Only the folder itself or a path going on with a backslash matches: "...\System32x" is left
    // alone.
    if (wide.size() > systemDir.size() && wide[systemDir.size()] != L'\\') return path;
    if (!SameTextIgnoringCase(wide.substr(0, systemDir.size()), systemDir)) return path;
    const std::string shellDir = ShellSystemDirectory();
    if (shellDir.empty()) return path;
    // Example: "C:\Windows\System32\x.dll" under WOW64 becomes "C:\Windows\SysWOW64\x.dll";
    // otherwise the path is rebuilt on the same folder.
    return shellDir + win32::WideToUtf8(wide.substr(systemDir.size()));
}

std::string ShellFolderPath(ShellFolder folder) { return ShellFolderPathById(ShellFolderId(folder)); }

std::vector<std::string> FoldersNeverRemoved() {
    std::vector<std::string> folders{SystemFolder(GetWindowsDirectoryW), SystemFolder(GetSystemWindowsDirectoryW),
                                     SystemFolder(GetSystemDirectoryW),
                                     SystemFolder(GetSystemWow64DirectoryW), NativeProgramFiles()};
    // Each shell folder in the table is added by its id.
    for (int id : NeverRemovedShellFolders) folders.push_back(ShellFolderPathById(id));
    // A folder that could not be found, such as the WOW64 folder where the system has none, gives
    // empty text, and all such entries are dropped.
    std::erase(folders, std::string());
    return folders;
}

std::optional<TLocalFileTime> FileLastWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(win32::Utf8ToWide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    // A folder has no last write time to report here, so it gives none.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    FILETIME local{};
    SYSTEMTIME time{};
    // The conversion to local time uses the current offset from UTC.
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time)) {
        return std::nullopt;
    }
    // Milliseconds are dropped, so the time is exact to the second.
    return TLocalFileTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

}  // namespace platform
