// Packing and unpacking of MS-DOS date/time values. The date sits in the high 16 bits
// (day 0-4, month 5-8, years since 1980 9-15), the time in the low 16 bits (seconds / 2
// 0-4, minutes 5-10, hours 11-15).
#include "platform/posix/DosTime.h"

#include <climits>
#include <ctime>

namespace platform::posix {
namespace {

constexpr int kDosEpochYear = 1980;
constexpr int kDosLastYear = kDosEpochYear + 127;

uint32_t Bits(uint32_t value, int shift, uint32_t mask) { return (value >> shift) & mask; }

// Far enough on either side of a moment that a change of the zone's offset between the two
// ends would show; further apart than any two offsets differ.
constexpr std::time_t kOffsetCheckSpan = 2 * 24 * 60 * 60;

long OffsetAt(std::time_t moment) {
    std::tm local{};
    return localtime_r(&moment, &local) == nullptr ? LONG_MIN : local.tm_gmtoff;
}

bool SameFields(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// The moment of a local time. mktime re-reads the time zone file on every call (a system call
// per extracted file), localtime_r only on its first: the fields are read as UTC and moved by
// the offset in force then. When that offset does not hold steady for two days around the
// moment (a summer-time change, where a local time may occur twice or never) or the fields
// are out of range, mktime decides as before.
std::time_t LocalTimeToUnixTime(std::tm& local) {
    std::tm asUniversal = local;
    const std::time_t wallClock = timegm(&asUniversal);
    const long offset = OffsetAt(wallClock);
    if (wallClock != -1 && offset != LONG_MIN) {
        const std::time_t moment = wallClock - offset;
        std::tm check{};
        if (localtime_r(&moment, &check) != nullptr && SameFields(check, local) &&
            check.tm_gmtoff == offset && OffsetAt(moment - kOffsetCheckSpan) == offset &&
            OffsetAt(moment + kOffsetCheckSpan) == offset) {
            return moment;
        }
    }
    return std::mktime(&local);
}

}  // namespace

bool IsValidDosDateTime(uint32_t dosDateTime) {
    const uint32_t date = dosDateTime >> 16;
    const uint32_t time = dosDateTime & 0xFFFF;
    const uint32_t month = Bits(date, 5, 0x0F);
    const uint32_t day = Bits(date, 0, 0x1F);
    return month >= 1 && month <= 12 && day >= 1 && Bits(time, 11, 0x1F) < 24 &&
           Bits(time, 5, 0x3F) < 60 && Bits(time, 0, 0x1F) < 30;
}

std::time_t DosDateTimeToUnixTime(uint32_t dosDateTime) {
    const uint32_t date = dosDateTime >> 16;
    const uint32_t time = dosDateTime & 0xFFFF;
    std::tm local{};
    local.tm_year = static_cast<int>(Bits(date, 9, 0x7F)) + kDosEpochYear - 1900;
    local.tm_mon = static_cast<int>(Bits(date, 5, 0x0F)) - 1;
    local.tm_mday = static_cast<int>(Bits(date, 0, 0x1F));
    local.tm_hour = static_cast<int>(Bits(time, 11, 0x1F));
    local.tm_min = static_cast<int>(Bits(time, 5, 0x3F));
    local.tm_sec = static_cast<int>(Bits(time, 0, 0x1F)) * 2;
    local.tm_isdst = -1;  // let the system decide whether summer time applied
    return LocalTimeToUnixTime(local);
}

uint32_t UnixTimeToDosDateTime(std::time_t moment) {
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) return 0;
    const int year = local.tm_year + 1900;
    if (year < kDosEpochYear) return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00
    if (year > kDosLastYear) return 0xFF9FBF7Du;            // 2107-12-31 23:59:58
    const uint32_t date = static_cast<uint32_t>(year - kDosEpochYear) << 9 |
                          static_cast<uint32_t>(local.tm_mon + 1) << 5 |
                          static_cast<uint32_t>(local.tm_mday);
    const uint32_t time = static_cast<uint32_t>(local.tm_hour) << 11 |
                          static_cast<uint32_t>(local.tm_min) << 5 |
                          static_cast<uint32_t>(local.tm_sec / 2);
    return date << 16 | time;
}

}  // namespace platform::posix
