// File facts on Windows from the file's attribute data; the time is converted to local time
// before it becomes an MS-DOS date and time.
#include "platform/FileFacts.h"

#include <windows.h>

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
    FILETIME local{};
    WORD dosDate = 0;
    WORD dosTime = 0;
    if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) && FileTimeToDosDateTime(&local, &dosDate, &dosTime))
        facts.DosDateTime = static_cast<uint32_t>(dosDate) << 16 | dosTime;
    return facts;
}

}  // namespace platform
