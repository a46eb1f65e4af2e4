// Date patterns for the version line.
#include "profile/DateFormat.h"

#include <chrono>

namespace {

// Pads with zeros to width but never cuts: Padded(7, 2) gives "07", Padded(2024, 2) gives "2024".
std::string Padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

bool IsRealDate(const TCalendarDate& date) {
    // The year bound keeps the four-digit field to four digits; ok() rejects dates such as
    // 2023-02-29 or a month 13.
    if (date.Year < 1 || date.Year > 9999) return false;
    const std::chrono::year_month_day ymd{std::chrono::year(date.Year),
                                          std::chrono::month(static_cast<unsigned>(date.Month)),
                                          std::chrono::day(static_cast<unsigned>(date.Day))};
    return ymd.ok();
}

// The length of the run of letter starting at pos, in either letter case.
std::size_t RunLength(std::string_view pattern, std::size_t pos) {
    // OR with 0x20 lowers an ASCII capital, so 'D' and 'd' count as the same letter.
    const char letter = static_cast<char>(pattern[pos] | 0x20);
    std::size_t end = pos;
    while (end < pattern.size() && static_cast<char>(pattern[end] | 0x20) == letter) ++end;
    return end - pos;
}

}  // namespace

std::optional<std::string> FormatDate(std::string_view pattern, const TCalendarDate& date) {
    if (!IsRealDate(date)) return std::nullopt;
    std::string result;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char letter = static_cast<char>(pattern[pos] | 0x20);
        if (letter != 'd' && letter != 'm' && letter != 'y') {
            result += pattern[pos++];
            continue;
        }
        const std::size_t run = RunLength(pattern, pos);
        pos += run;
        // A run of any length makes one field: d and m give two digits from a run of two up; a
        // year run of one or two gives the last two digits, three or more gives four. 2024-03-05
        // with "dd.mm.yyyy" gives "05.03.2024", with "d/m/yy" "5/3/24"; 2005 as yy gives "05".
        if (letter == 'd') result += Padded(date.Day, run >= 2 ? 2 : 1);
        else if (letter == 'm') result += Padded(date.Month, run >= 2 ? 2 : 1);
        else if (run <= 2) result += Padded(date.Year % 100, 2);
        else result += Padded(date.Year, 4);
    }
    return result;
}
