// The installation run's file operations on Windows through the W functions.
#include "platform/FileMoves.h"

#include <windows.h>

#include "platform/win32/DosTime.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

using win32::WidePath;

// The attributes of a file that is not a folder; INVALID_FILE_ATTRIBUTES otherwise.
DWORD FileAttributesOf(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return INVALID_FILE_ATTRIBUTES;
    return attributes;
}

}  // namespace

bool IsReadOnlyFile(const std::string& path) {
    const DWORD attributes = FileAttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool MakeFileWritable(const std::string& path) {
    const DWORD attributes = FileAttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (!(attributes & FILE_ATTRIBUTE_READONLY)) return true;
    return SetFileAttributesW(WidePath(path).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
    constexpr BOOL FailIfExists = FALSE;
    return CopyFileW(WidePath(from).c_str(), WidePath(to).c_str(), FailIfExists) != 0;
}

std::optional<uint32_t> FileDosDateTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return win32::LocalDosDateTime(data.ftLastWriteTime);
}

}  // namespace platform
