// Times and folder modes on Windows (see FileTimes.h). A time is set through
// a handle opened for its attributes only: that works on folders (with backup semantics) and
// on read-only files alike.
#include "platform/FileTimes.h"

#include "platform/win32/DosTime.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {
namespace {

using win32::FileTimeOf;

bool SetWriteTime(const std::string& path, const FILETIME& time) {
    const HANDLE file = CreateFileW(win32::WidePath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool set = SetFileTime(file, nullptr, nullptr, &time) != 0;
    CloseHandle(file);
    return set;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool SetModificationTime(const std::string& path, const UtcFileTime& time) {
    const std::optional<FILETIME> fileTime = FileTimeOf(time);
    return fileTime && SetWriteTime(path, *fileTime);
}

bool FolderSetDate(const std::string& path, uint32_t dosDateTime) {
    const std::optional<FILETIME> universal = win32::UniversalFromLocalDos(dosDateTime);
    return universal && IsFolder(path) && SetWriteTime(path, *universal);
}

bool FolderSetUnixMode(const std::string&, uint32_t) { return true; }

// The zone's rules of that date decide the offset, as Explorer shows a file's time.
std::optional<LocalClock> LocalClockOf(const UtcFileTime& time) {
    const std::optional<FILETIME> fileTime = FileTimeOf(time);
    SYSTEMTIME universal{};
    SYSTEMTIME local{};
    if (!fileTime || !FileTimeToSystemTime(&*fileTime, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return std::nullopt;
    return LocalClock{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

}  // namespace platform
