// Times and folder modes on POSIX (see FileTimes.h).
#include "platform/FileTimes.h"

#include "platform/posix/DosTime.h"
#include "platform/posix/PosixPath.h"

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

using posix::ToSystemPath;

// Owner, group and other permissions only; setuid, setgid and sticky bits are masked out of any
// folder mode asked for.
constexpr mode_t kPermissionBits = 0777;

bool SetTime(const std::string& systemPath, std::time_t seconds, long nanoseconds) {
    struct timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;  // access time stays
    times[1].tv_sec = seconds;
    times[1].tv_nsec = nanoseconds;
    return utimensat(AT_FDCWD, systemPath.c_str(), times, 0) == 0;
}

bool IsFolder(const std::string& systemPath) {
    struct stat info {};
    return stat(systemPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool SetModificationTime(const std::string& path, const UtcFileTime& time) {
    // The seconds go through time_t and back, and a value that does not survive that round trip is
    // refused rather than wrapped.
    const auto seconds = static_cast<std::time_t>(time.UnixSeconds);
    if (static_cast<int64_t>(seconds) != time.UnixSeconds) return false;
    return SetTime(ToSystemPath(path), seconds, static_cast<long>(time.Nanoseconds));
}

// A path that is not a folder, or a date/time naming no real moment such as month 13, is refused
// before the time is touched; the DOS value is read as local time.
bool FolderSetDate(const std::string& path, uint32_t dosDateTime) {
    const std::string systemPath = ToSystemPath(path);
    if (!IsFolder(systemPath) || !posix::IsValidDosDateTime(dosDateTime)) return false;
    return SetTime(systemPath, posix::DosDateTimeToUnixTime(dosDateTime), 0);
}

// The mode is cut to its permission bits, so 040755 sets 0755.
bool FolderSetUnixMode(const std::string& path, uint32_t mode) {
    const std::string systemPath = ToSystemPath(path);
    if (!IsFolder(systemPath)) return false;
    return chmod(systemPath.c_str(), static_cast<mode_t>(mode) & kPermissionBits) == 0;
}

// Empty when the seconds do not fit time_t or localtime_r fails; otherwise tm fields become
// calendar numbers, e.g. tm_year 124 gives 2024 and tm_mon 0 gives month 1.
std::optional<LocalClock> LocalClockOf(const UtcFileTime& time) {
    const auto seconds = static_cast<std::time_t>(time.UnixSeconds);
    std::tm local{};
    if (static_cast<int64_t>(seconds) != time.UnixSeconds || localtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    return LocalClock{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace platform
