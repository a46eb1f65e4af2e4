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
    // Folders and paths that cannot be read both give INVALID_FILE_ATTRIBUTES, so callers treat
    // them alike.
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return INVALID_FILE_ATTRIBUTES;
    return attributes;
}

// An open file, closed when it goes.
class FileHandle {
public:
    // Takes ownership of the handle, which may be INVALID_HANDLE_VALUE when the open failed.
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (IsOpen()) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

bool IsReadOnlyFile(const std::string& path) {
    const DWORD attributes = FileAttributesOf(path);
    // A folder or a missing path is never read-only here.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool MakeFileWritable(const std::string& path) {
    const DWORD attributes = FileAttributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // A file already writable succeeds without a call.
    if (!(attributes & FILE_ATTRIBUTE_READONLY)) return true;
    // Only the read-only bit is cleared; hidden, system and archive stay as they were.
    return SetFileAttributesW(WidePath(path).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    // MOVEFILE_COPY_ALLOWED lets the rename cross volumes by copying and deleting. Without
    // MOVEFILE_REPLACE_EXISTING it fails when the target exists.
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_COPY_ALLOWED) != 0;
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has reached the disk.
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool FlushFile(const std::string& path) {
    // FlushFileBuffers needs a handle that may write; others may hold the file open.
    const FileHandle file(CreateFileW(WidePath(path).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    // A missing file, or one that cannot be opened for writing, gives false.
    return file.IsOpen() && FlushFileBuffers(file.Get()) != 0;
}

bool FlushFolder(const std::string& folder) {
    const DWORD attributes = GetFileAttributesW(WidePath(folder).c_str());
    // True only when the path exists and is a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
    constexpr BOOL FailIfExists = FALSE;
    // FailIfExists is FALSE, so an existing target is overwritten.
    return CopyFileW(WidePath(from).c_str(), WidePath(to).c_str(), FailIfExists) != 0;
}

std::optional<uint32_t> FileDosDateTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    // A folder has no date here; a file's write time becomes a local MS-DOS date and time.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    return win32::LocalDosDateTime(data.ftLastWriteTime);
}

}  // namespace platform
