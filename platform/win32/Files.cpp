// File and folder operations on Windows through the W functions. Attributes keep only the
// MS-DOS bits that a file may carry (FileAttributes.h).
#include "platform/Files.h"

#include "platform/win32/DosTime.h"
#include "platform/win32/FileAttributes.h"
#include "platform/win32/FileSearch.h"
#include "platform/win32/WideText.h"

#include <optional>

#include <windows.h>
#undef DeleteFile  // the system's macro would rename platform::DeleteFile

namespace platform {
namespace {

using win32::Utf8ToWide;
using win32::WidePath;

// A search for a plain file passes over these.
constexpr DWORD kNotPlainFile = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

DWORD AttributesOf(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MakeFolders(const std::wstring& path) {
    if (path.empty()) return false;
    if (IsFolder(path)) return true;
    const size_t lastSeparator = path.find_last_of(L'\\');
    if (lastSeparator != std::wstring::npos && lastSeparator > 0) {
        const std::wstring parent = path.substr(0, lastSeparator);
        const bool parentIsDrive = parent.size() == 2 && parent[1] == L':';
        if (!parentIsDrive && !MakeFolders(parent)) return false;
    }
    return CreateDirectoryW(path.c_str(), nullptr) || IsFolder(path);
}

}  // namespace

bool FileExists(const std::string& path) {
    const DWORD attributes = AttributesOf(WidePath(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) { return IsFolder(WidePath(path)); }

bool PathIsAbsent(const std::string& path) {
    if (AttributesOf(WidePath(path)) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool ForceDirectories(const std::string& path) {
    std::wstring folder = WidePath(path);
    while (folder.size() > 1 && folder.back() == L'\\') folder.pop_back();
    return MakeFolders(folder);
}

bool CreateFolder(const std::string& path) { return CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0; }

bool DeleteFile(const std::string& path) { return DeleteFileW(WidePath(path).c_str()) != 0; }

bool FileSetAttr(const std::string& path, uint32_t attributes) {
    return SetFileAttributesW(WidePath(path).c_str(), win32::SettableAttributesOf(attributes)) != 0;
}

bool FileSetDate(const std::string& path, uint32_t dosDateTime) {
    const std::optional<FILETIME> universal = win32::UniversalFromLocalDos(dosDateTime);
    if (!universal) return false;
    // Windows refuses to open a read-only file for writing; ask first, as Wine run by the
    // superuser would open it all the same.
    const DWORD attributes = AttributesOf(WidePath(path));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool set = SetFileTime(file, nullptr, nullptr, &*universal) != 0;
    CloseHandle(file);
    return set;
}

std::string GetCurrentDir() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return {};
    std::wstring folder(length, L'\0');
    const DWORD written = GetCurrentDirectoryW(length, folder.data());
    folder.resize(written);
    return win32::WideToUtf8(folder);
}

std::string PathInFolder(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

namespace {

// The result of a path call that writes into a buffer and returns the length it wrote, or the
// size it needs when the buffer is too small; absent on failure.
template <typename Call>
std::optional<std::wstring> PathCall(const std::wstring& path, Call call) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = call(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) return buffer.substr(0, length);
        buffer.assign(length, L'\0');
    }
    return std::nullopt;
}

}  // namespace

namespace {

// The long form of a full path: of the whole path when it exists, else of the longest part
// of it that exists, with the rest as it is.
std::wstring LongForm(const std::wstring& full) {
    if (const auto longPath = PathCall(full, GetLongPathNameW)) return *longPath;
    const std::size_t last = full.find_last_of(L'\\');
    if (last == std::wstring::npos || last + 1 >= full.size() || last < 3) return full;  // a root, or nothing left
    return LongForm(full.substr(0, last)) + full.substr(last);
}

}  // namespace

std::string LongFullPath(const std::string& path) {
    const auto full = PathCall(WidePath(path), [](const wchar_t* in, wchar_t* out, DWORD size) {
        return GetFullPathNameW(in, size, out, nullptr);
    });
    if (!full) return path;
    return win32::WideToUtf8(LongForm(*full));
}

std::string ShortPathName(const std::string& path) {
    const auto shortPath = PathCall(WidePath(path), GetShortPathNameW);
    return shortPath ? win32::WideToUtf8(*shortPath) : path;
}

int64_t FileSizeOf(const std::string& path) {
    WIN32_FIND_DATAW found{};
    win32::FileSearch search(WidePath(path), found);
    if (!search.Found()) return -1;
    while ((found.dwFileAttributes & kNotPlainFile) != 0) {
        if (!search.Next(found)) return -1;
    }
    return static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
}

}  // namespace platform
