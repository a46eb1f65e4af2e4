// File facts on Windows from the file's attribute data; the time is converted to local time
// before it becomes an MS-DOS date and time.
#include "platform/FileFacts.h"

#include <windows.h>

#include "platform/win32/DosTime.h"
#include "platform/win32/WideText.h"

namespace platform {

TFileFacts FileFactsOf(const std::string& path) {
    TFileFacts facts;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(win32::WidePath(path).c_str(), GetFileExInfoStandard, &data)) return facts;
    const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.Kind = folder ? FileKind::Folder
                 : (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) ? FileKind::Other
                                                                   : FileKind::File;
    if (facts.Kind == FileKind::File)
        facts.Size = static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    constexpr DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_DIRECTORY;
    facts.DosAttributes = static_cast<uint8_t>(data.dwFileAttributes & kept);
    facts.DosDateTime = win32::LocalDosDateTime(data.ftLastWriteTime).value_or(0);
    return facts;
}

namespace {

// The volume and index that identify an open file or folder; false when it cannot be opened.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& identity) {
    const HANDLE handle = CreateFileW(win32::WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(handle, &identity) != 0;
    CloseHandle(handle);
    return known;
}

}  // namespace

bool IsSameFile(const std::string& first, const std::string& second) {
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return FileIdentity(first, a) && FileIdentity(second, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace platform
