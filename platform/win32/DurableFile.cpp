// TDurableFile on a Windows file handle: written without a buffer of ours, shared for
// reading only, so that nobody else can open it for writing or delete it while it is held.
#include "platform/DurableFile.h"

#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

// Owns the Windows handle and closes it when destroyed, so TDurableFile's destructor needs no code
// of its own.
struct TDurableFile::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
};

TDurableFile::TDurableFile() : handle_(std::make_unique<Handle>()) {}
TDurableFile::~TDurableFile() = default;

bool TDurableFile::Create(const std::string& path) {
    // A file already open is closed first, so a failed Create leaves the object closed.
    Close();
    // CREATE_ALWAYS makes the file or empties an existing one; with FILE_SHARE_READ alone, other
    // openers may only read.
    handle_->file = CreateFileW(win32::WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return IsOpen();
}

bool TDurableFile::IsOpen() const { return handle_->file != INVALID_HANDLE_VALUE; }

bool TDurableFile::Append(std::string_view bytes) {
    if (!IsOpen()) return false;
    while (!bytes.empty()) {
        DWORD written = 0;
        // Each call writes at most 0x10000000 bytes so the count fits a DWORD; 600 MiB goes in
        // writes of 256, 256 and 88 MiB.
        const DWORD count = static_cast<DWORD>(bytes.size() > 0x10000000 ? 0x10000000 : bytes.size());
        // A call that writes nothing counts as failure, so the loop cannot spin forever.
        if (!WriteFile(handle_->file, bytes.data(), count, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool TDurableFile::Flush() { return IsOpen() && FlushFileBuffers(handle_->file) != 0; }

void TDurableFile::Close() {
    if (!IsOpen()) return;
    CloseHandle(handle_->file);
    handle_->file = INVALID_HANDLE_VALUE;
}

// Tries a read-write open that shares everything. A file that opens has no holder refusing
// writers, so the answer is false.
bool FileHeldByLiveRun(const std::string& path) {
    const HANDLE file = CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    // Only a sharing violation counts as held; a missing file or any other error gives false.
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace platform
