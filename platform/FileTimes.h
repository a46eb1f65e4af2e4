// The times and modes an extraction gives back to what it wrote, beyond the MS-DOS date of
// Files.h: a modification time in UTC (as archivers on Unix and Windows NT store it), the
// time of a folder, a folder's Unix mode, and the local calendar time of a UTC time for
// display. Paths are UTF-8 with backslashes; nothing raises.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A moment in UTC: seconds since 1970-01-01 (negative before) and the part of a second.
struct UtcFileTime {
    int64_t UnixSeconds = 0;
    uint32_t Nanoseconds = 0;  // below 1000000000
};

// Calendar fields of a moment in the system's local time zone.
struct LocalClock {
    int Year = 0;
    int Month = 0;   // 1 to 12
    int Day = 0;     // 1 to 31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// Sets the modification time of a file or a folder (a read-only file too); the access time
// stays. False when the system refuses or cannot hold the moment.
bool SetModificationTime(const std::string& path, const UtcFileTime& time);
// Sets a folder's modification time from an MS-DOS date/time, read as local time exactly as
// FileSetDate reads it for a file.
bool FolderSetDate(const std::string& path, uint32_t dosDateTime);
// Gives a folder the permissions of a Unix mode (the low nine bits). Windows folders have no
// Unix mode: there this does nothing and reports success.
bool FolderSetUnixMode(const std::string& path, uint32_t mode);
// The local calendar time of a moment, as the system shows file times; nothing when the
// system cannot express it.
std::optional<LocalClock> LocalClockOf(const UtcFileTime& time);

}  // namespace platform
