// TFileStream on a Windows file handle. The open mode's low bits choose the access, its
// share bits what others may do meanwhile; fmCreate makes or empties the file. Reads and
// writes loop until the whole count is done, so a short count means end of file or an error
// (for writing: a full disk) and the caller sees it.
#include "platform/FileStream.h"

#include "platform/Exceptions.h"
#include "platform/win32/DosTime.h"
#include "platform/win32/FileAttributes.h"
#include "platform/win32/WideText.h"

#include <windows.h>

struct TFileStream::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
};

namespace {

constexpr uint16_t kAccessMask = 0x0003;
constexpr uint16_t kShareMask = 0x00F0;

DWORD AccessFor(uint16_t mode) {
    if (mode == fmCreate) return GENERIC_READ | GENERIC_WRITE;
    switch (mode & kAccessMask) {
    case fmOpenWrite: return GENERIC_WRITE;
    case fmOpenReadWrite: return GENERIC_READ | GENERIC_WRITE;
    default: return GENERIC_READ;
    }
}

// The default (no share bits) lets others read, as a plain open for reading should.
DWORD ShareFor(uint16_t mode) {
    if (mode == fmCreate) return 0;
    switch (mode & kShareMask) {
    case fmShareExclusive: return 0;
    case fmShareDenyRead: return FILE_SHARE_WRITE;
    case fmShareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ;
    }
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode)
    : handle_(std::make_unique<Handle>()), name_(fileName) {
    const DWORD disposition = mode == fmCreate ? CREATE_ALWAYS : OPEN_EXISTING;
    handle_->file = CreateFileW(platform::win32::Utf8ToWide(fileName).c_str(), AccessFor(mode),
                                ShareFor(mode), nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_->file != INVALID_HANDLE_VALUE) return;
    const std::string reason = platform::win32::SystemErrorText(GetLastError());
    if (mode == fmCreate) throw EFCreateError("Cannot create file \"" + fileName + "\". " + reason);
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
}

TFileStream::~TFileStream() = default;

int32_t TFileStream::Read(void* buffer, int32_t count) {
    auto* into = static_cast<char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        DWORD got = 0;
        if (!ReadFile(handle_->file, into + done, static_cast<DWORD>(count - done), &got, nullptr) ||
            got == 0) {
            break;
        }
        done += static_cast<int32_t>(got);
    }
    return done;
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    const auto* from = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        DWORD put = 0;
        if (!WriteFile(handle_->file, from + done, static_cast<DWORD>(count - done), &put, nullptr) ||
            put == 0) {
            break;
        }
        done += static_cast<int32_t>(put);
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, int origin) {
    DWORD method = 0;
    switch (origin) {
    case soBeginning: method = FILE_BEGIN; break;
    case soCurrent: method = FILE_CURRENT; break;
    case soEnd: method = FILE_END; break;
    default: return -1;
    }
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(handle_->file, distance, &position, method)) return -1;
    return position.QuadPart;
}

uint32_t TFileStream::DosFileTime() {
    FILETIME written{};
    if (!GetFileTime(handle_->file, nullptr, nullptr, &written)) return 0;
    return platform::win32::LocalDosDateTime(written).value_or(0);
}

bool TFileStream::SetModificationTime(const platform::UtcFileTime& time) {
    const std::optional<FILETIME> written = platform::win32::FileTimeOf(time);
    return written && SetFileTime(handle_->file, nullptr, nullptr, &*written) != 0;
}

bool TFileStream::SetDosModificationTime(uint32_t dosDateTime) {
    const std::optional<FILETIME> written = platform::win32::UniversalFromLocalDos(dosDateTime);
    return written && SetFileTime(handle_->file, nullptr, nullptr, &*written) != 0;
}

// Times of zero in the basic information leave the times as they are.
bool TFileStream::SetAttributes(uint32_t attributes) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = platform::win32::SettableAttributesOf(attributes);
    return SetFileInformationByHandle(handle_->file, FileBasicInfo, &basic, sizeof basic) != 0;
}
