// File times of Windows (UTC) and the MS-DOS date and time of an archive entry (local time,
// as archivers store it; the date in the high half), each way.
#pragma once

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

}  // namespace platform::win32
