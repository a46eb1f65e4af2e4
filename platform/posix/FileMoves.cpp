// The installation run's file operations on POSIX. Read-only means that the owner may not
// write; a move to another file system copies the file and removes the original.
#include "platform/FileMoves.h"

#include "platform/posix/DosTime.h"
#include "platform/posix/PosixPath.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using posix::ToSystemPath;

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// fsync of what path names, opened with flags.
bool SyncPath(const std::string& systemPath, int flags) {
    const Descriptor fd(open(systemPath.c_str(), flags | O_CLOEXEC));
    return fd.Get() >= 0 && fsync(fd.Get()) == 0;
}

bool RegularFileStat(const std::string& systemPath, struct stat& info) {
    return stat(systemPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CopyAcrossFileSystems(const std::string& from, const std::string& to) {
    std::error_code error;
    if (!std::filesystem::copy_file(from, to, error)) return false;
    if (std::remove(from.c_str()) == 0) return true;
    std::filesystem::remove(to, error);  // the original stays, so the copy goes
    return false;
}

}  // namespace

bool IsReadOnlyFile(const std::string& path) {
    struct stat info {};
    return RegularFileStat(ToSystemPath(path), info) && (info.st_mode & S_IWUSR) == 0;
}

bool MakeFileWritable(const std::string& path) {
    const std::string systemPath = ToSystemPath(path);
    struct stat info {};
    if (!RegularFileStat(systemPath, info)) return false;
    return chmod(systemPath.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    const std::string source = ToSystemPath(from);
    const std::string target = ToSystemPath(to);
    struct stat info {};
    if (lstat(target.c_str(), &info) == 0) return false;  // rename would replace it silently
    if (std::rename(source.c_str(), target.c_str()) == 0) return true;
    return errno == EXDEV && CopyAcrossFileSystems(source, target);
}

bool MoveFileReplacing(const std::string& from, const std::string& to) {
    return std::rename(ToSystemPath(from).c_str(), ToSystemPath(to).c_str()) == 0;
}

bool FlushFile(const std::string& path) { return SyncPath(ToSystemPath(path), O_RDONLY); }

bool FlushFolder(const std::string& folder) { return SyncPath(ToSystemPath(folder), O_RDONLY | O_DIRECTORY); }

bool CopyFileReplacing(const std::string& from, const std::string& to) {
    std::error_code error;
    return std::filesystem::copy_file(ToSystemPath(from), ToSystemPath(to),
                                      std::filesystem::copy_options::overwrite_existing, error);
}

std::optional<uint32_t> FileDosDateTime(const std::string& path) {
    struct stat info {};
    if (!RegularFileStat(ToSystemPath(path), info)) return std::nullopt;
    return posix::UnixTimeToDosDateTime(info.st_mtime);
}

}  // namespace platform
