// File and folder operations on POSIX. Attributes map onto permission bits: a Unix mode
// stored by a Unix archiver wins, else the MS-DOS read-only bit takes the write bits away.
// Setting the date follows Windows, where a read-only file cannot be opened for writing:
// a file without any write bit keeps its time, also for the superuser.
#include "platform/Files.h"

#include "platform/posix/DosTime.h"
#include "platform/posix/FileModes.h"
#include "platform/posix/PosixPath.h"

#include <cerrno>
#include <climits>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

using posix::ToSystemPath;

using posix::PermissionsFor;
using posix::UnixModeOf;
using posix::WriteBits;

bool StatOf(const std::string& systemPath, struct stat& info) {
    return stat(systemPath.c_str(), &info) == 0;
}

bool IsFolder(const std::string& systemPath) {
    struct stat info {};
    return StatOf(systemPath, info) && S_ISDIR(info.st_mode);
}

bool MakeFolder(const std::string& systemPath) {
    return mkdir(systemPath.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(systemPath));
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat info {};
    return StatOf(ToSystemPath(path), info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) { return IsFolder(ToSystemPath(path)); }

bool PathIsAbsent(const std::string& path) {
    struct stat info {};
    if (lstat(ToSystemPath(path).c_str(), &info) == 0) return false;
    return errno == ENOENT || errno == ENOTDIR;
}

bool ForceDirectories(const std::string& path) {
    std::string target = ToSystemPath(path);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    if (target.empty()) return false;
    for (size_t slash = target.find('/', 1); slash != std::string::npos;
         slash = target.find('/', slash + 1)) {
        const std::string parent = target.substr(0, slash);
        if (!IsFolder(parent) && !MakeFolder(parent)) return false;
    }
    return IsFolder(target) || MakeFolder(target);
}

bool CreateFolder(const std::string& path) { return mkdir(ToSystemPath(path).c_str(), 0777) == 0; }

bool DeleteFile(const std::string& path) { return unlink(ToSystemPath(path).c_str()) == 0; }

// A Unix mode replaces the permissions outright, so only the MS-DOS attributes need to know
// the current ones.
bool FileSetAttr(const std::string& path, uint32_t attributes) {
    const std::string systemPath = ToSystemPath(path);
    struct stat info {};
    if (UnixModeOf(attributes) == 0 && !StatOf(systemPath, info)) return false;
    return chmod(systemPath.c_str(), PermissionsFor(attributes, info.st_mode)) == 0;
}

bool FileSetDate(const std::string& path, uint32_t dosDateTime) {
    const std::string systemPath = ToSystemPath(path);
    struct stat info {};
    if (!StatOf(systemPath, info) || !S_ISREG(info.st_mode)) return false;
    if ((info.st_mode & WriteBits) == 0) return false;
    if (!posix::IsValidDosDateTime(dosDateTime)) return false;
    struct timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;  // access time stays
    times[1].tv_sec = posix::DosDateTimeToUnixTime(dosDateTime);
    return utimensat(AT_FDCWD, systemPath.c_str(), times, 0) == 0;
}

std::string GetCurrentDir() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return {};
    return posix::ToPortablePath(buffer);
}

std::string PathInFolder(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// POSIX knows no hidden or system files and no wildcard search: the path names the file.
std::string LongFullPath(const std::string& path) { return path; }

std::string ShortPathName(const std::string& path) { return path; }

int64_t FileSizeOf(const std::string& path) {
    struct stat info {};
    if (!StatOf(ToSystemPath(path), info) || !S_ISREG(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

}  // namespace platform
