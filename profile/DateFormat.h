// Formatting of a calendar date with a pattern such as "dd.mm.yyyy": d and dd give the day,
// m and mm the month, yy and yyyy the year (two or four digits); every other character is
// copied as it stands. Used for the build date in the version line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TCalendarDate {
    int Year = 0;
    int Month = 0;  // 1 to 12
    int Day = 0;    // 1 to 31
};

// No value for a date that is not a real calendar date.
std::optional<std::string> FormatDate(std::string_view pattern, const TCalendarDate& date);
