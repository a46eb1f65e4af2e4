// TFileStream on a POSIX file descriptor. Sharing flags have no counterpart here and are
// ignored; fmCreate makes or empties the file and opens it for reading and writing. Reads
// and writes loop until the whole count is done, so a short count means end of file or an
// error (for writing: a full disk or a failing device) and the caller sees it. The stream
// keeps its own account of the file position, so asking where it is costs no system call.
#include "platform/FileStream.h"

#include "platform/Exceptions.h"
#include "platform/posix/DosTime.h"
#include "platform/posix/FileModes.h"
#include "platform/posix/PosixPath.h"

#include <cerrno>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct TFileStream::Handle {
    int fd = -1;
    int64_t position = 0;  // where the descriptor stands; -1 when a seek failed
    ~Handle() {
        if (fd >= 0) close(fd);
    }
};

namespace {

constexpr uint16_t kAccessMask = 0x0003;

std::string SystemErrorText(int error) { return std::system_category().message(error); }

int OpenFlags(uint16_t mode) {
    if (mode == fmCreate) return O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC;
    switch (mode & kAccessMask) {
    case fmOpenRead: return O_RDONLY | O_CLOEXEC;
    case fmOpenWrite: return O_WRONLY | O_CLOEXEC;
    case fmOpenReadWrite: return O_RDWR | O_CLOEXEC;
    default: return -1;
    }
}

// The descriptor, or -1 with errno set. A folder is refused as Windows refuses it; opening
// one for writing already fails with EISDIR, so only a read-only open needs the check.
int OpenDescriptor(const std::string& fileName, uint16_t mode) {
    const int flags = OpenFlags(mode);
    if (flags < 0) {
        errno = EINVAL;
        return -1;
    }
    const int fd = open(platform::posix::ToSystemPath(fileName).c_str(), flags, 0666);
    if (fd < 0 || (flags & O_ACCMODE) != O_RDONLY) return fd;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

int Whence(int origin) {
    switch (origin) {
    case soBeginning: return SEEK_SET;
    case soCurrent: return SEEK_CUR;
    case soEnd: return SEEK_END;
    default: return -1;
    }
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, uint16_t mode)
    : handle_(std::make_unique<Handle>()), name_(fileName) {
    handle_->fd = OpenDescriptor(fileName, mode);
    if (handle_->fd >= 0) return;
    const std::string reason = SystemErrorText(errno);
    if (mode == fmCreate) throw EFCreateError("Cannot create file \"" + fileName + "\". " + reason);
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + reason);
}

TFileStream::~TFileStream() = default;

int32_t TFileStream::Read(void* buffer, int32_t count) {
    auto* into = static_cast<char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const ssize_t got = read(handle_->fd, into + done, static_cast<size_t>(count - done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<int32_t>(got);
    }
    if (handle_->position >= 0) handle_->position += done;
    return done;
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    const auto* from = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const ssize_t put = write(handle_->fd, from + done, static_cast<size_t>(count - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<int32_t>(put);
    }
    if (handle_->position >= 0) handle_->position += done;
    return done;
}

int64_t TFileStream::Seek(int64_t offset, int origin) {
    const int whence = Whence(origin);
    if (whence < 0) return -1;
    if (offset == 0 && whence == SEEK_CUR && handle_->position >= 0) return handle_->position;
    handle_->position = lseek(handle_->fd, static_cast<off_t>(offset), whence);
    return handle_->position;
}

uint32_t TFileStream::DosFileTime() {
    struct stat info {};
    if (fstat(handle_->fd, &info) != 0) return 0;
    return platform::posix::UnixTimeToDosDateTime(info.st_mtime);
}

namespace {

// The access time stays.
bool SetWriteTime(int fd, std::time_t seconds, long nanoseconds) {
    struct timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = seconds;
    times[1].tv_nsec = nanoseconds;
    return futimens(fd, times) == 0;
}

}  // namespace

bool TFileStream::SetModificationTime(const platform::UtcFileTime& time) {
    const auto seconds = static_cast<std::time_t>(time.UnixSeconds);
    if (static_cast<int64_t>(seconds) != time.UnixSeconds) return false;
    return SetWriteTime(handle_->fd, seconds, static_cast<long>(time.Nanoseconds));
}

bool TFileStream::SetDosModificationTime(uint32_t dosDateTime) {
    if (!platform::posix::IsValidDosDateTime(dosDateTime)) return false;
    return SetWriteTime(handle_->fd, platform::posix::DosDateTimeToUnixTime(dosDateTime), 0);
}

bool TFileStream::SetAttributes(uint32_t attributes) {
    struct stat info {};
    if (platform::posix::UnixModeOf(attributes) == 0 && fstat(handle_->fd, &info) != 0) return false;
    return fchmod(handle_->fd, platform::posix::PermissionsFor(attributes, info.st_mode)) == 0;
}
