// The POSIX conversion of MS-DOS dates to moments against the C library's mktime, hour by
// hour over two years, around the summer-time changes and with out-of-range days: both must
// agree everywhere. CTest runs it in the machine's zone and in zones with summer time (one
// with a half-hour change), set through TZ.
#include "platform/posix/DosTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second) {
    const auto date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
    const auto time = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
    return date << 16 | time;
}

std::time_t ByMktime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void ExpectSameAsMktime(int year, int month, int day, int hour, int minute, int second) {
    EXPECT_EQ(platform::posix::DosDateTimeToUnixTime(DosDateTime(year, month, day, hour, minute, second)),
              ByMktime(year, month, day, hour, minute, second))
        << year << "-" << month << "-" << day << " " << hour << ":" << minute << ":" << second;
}

TEST(DosTime, AgreesWithMktimeEveryQuarterHourOfTwoYears) {
    for (const int year : {2001, 2024}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {  // 31 February and the like included
                for (int minutes = 0; minutes < 24 * 60; minutes += 15) {
                    ExpectSameAsMktime(year, month, day, minutes / 60, minutes % 60, 58);
                }
            }
        }
    }
}

TEST(DosTime, AgreesWithMktimeAtTheEdgesOfTheDosRange) {
    ExpectSameAsMktime(1980, 1, 1, 0, 0, 0);
    ExpectSameAsMktime(2107, 12, 31, 23, 59, 58);
}

}  // namespace
