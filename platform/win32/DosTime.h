// File times of Windows (UTC) and the MS-DOS date and time of an archive entry (local time,
// as archivers store it; the date in the high half), each way; and the file time of a UTC
// moment as archivers on Unix and Windows NT store it.
#pragma once

#include "platform/FileTimes.h"

#include <windows.h>

#include <cstdint>
#include <optional>

namespace platform::win32 {

inline std::optional<uint32_t> LocalDosDateTime(const FILETIME& utc) {
    FILETIME local{};
    WORD date = 0;
    WORD time = 0;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToDosDateTime(&local, &date, &time)) return std::nullopt;
    return static_cast<uint32_t>(date) << 16 | time;
}

// The file time of an MS-DOS date/time read as local time, at the zone's present offset.
inline std::optional<FILETIME> UniversalFromLocalDos(uint32_t dosDateTime) {
    FILETIME local{};
    FILETIME universal{};
    if (!DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16), static_cast<WORD>(dosDateTime), &local) ||
        !LocalFileTimeToFileTime(&local, &universal))
        return std::nullopt;
    return universal;
}

constexpr int64_t TicksPerSecond = 10000000;              // FILETIME counts 100 ns steps
constexpr int64_t SecondsFrom1601To1970 = 11644473600;    // the FILETIME epoch to the Unix one
constexpr int64_t LastFileTimeSecond = INT64_MAX / TicksPerSecond - SecondsFrom1601To1970 - 1;

// Nothing for a moment before 1601 or past what a FILETIME holds.
inline std::optional<FILETIME> FileTimeOf(const UtcFileTime& time) {
    if (time.UnixSeconds < -SecondsFrom1601To1970 || time.UnixSeconds > LastFileTimeSecond) return std::nullopt;
    const auto ticks = static_cast<uint64_t>((time.UnixSeconds + SecondsFrom1601To1970) * TicksPerSecond +
                                             time.Nanoseconds / 100);
    FILETIME result{};
    result.dwLowDateTime = static_cast<DWORD>(ticks);
    result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return result;
}

}  // namespace platform::win32
