// MS-DOS date/time values (local time, two-second steps, years 1980 to 2107) and their
// conversion to and from the system's seconds since the epoch.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform::posix {

// Whether the fields name a real date and time (month 1-12, day 1-31, hour below 24...).
bool IsValidDosDateTime(uint32_t dosDateTime);
// Seconds since the epoch of a valid DOS date/time read as local time.
std::time_t DosDateTimeToUnixTime(uint32_t dosDateTime);
// The DOS date/time of a moment, in local time; moments before 1980 give 1980-01-01 00:00.
uint32_t UnixTimeToDosDateTime(std::time_t moment);

}  // namespace platform::posix
