// A file time of Windows (UTC) as the MS-DOS date and time of an archive entry: converted to
// local time first, as archivers store it; the date in the high half.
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

}  // namespace platform::win32
