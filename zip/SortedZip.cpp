// The orders of the archive directory. Each mode compares the item already placed (a) with
// the one being placed (b); the modes that never answer "equal" keep later arrivals after
// earlier ones.
#include "zip/SortedZip.h"
#include "zip/AsciiCase.h"

#include <cstdint>

namespace {

bool IsLeapYear(uint32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

uint32_t DaysInMonth(uint32_t year, uint32_t month) {
    static const uint32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (month == 2 && IsLeapYear(year)) ? 29 : days[month - 1];
}

// An MS-DOS date/time as a number that grows with time, or 0 when it names no real moment
// (day 31 of April, hour 24 ...). The packed fields already run from year down to seconds.
uint32_t ChronologicalKey(uint32_t dosDateTime) {
    const uint32_t time = dosDateTime & 0xFFFF;
    const uint32_t date = dosDateTime >> 16;
    const uint32_t year = (date >> 9) + 1980, month = (date >> 5) & 0x0F, day = date & 0x1F;
    const uint32_t hour = time >> 11, minute = (time >> 5) & 0x3F, second = (time & 0x1F) * 2;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return 0;
    if (hour > 23 || minute > 59 || second > 59) return 0;
    return dosDateTime;
}

// Compressed size as a percentage of the uncompressed size, rounded half to even, at most 100.
int64_t CompressionRate(const TZipHeaderInfo& e) {
    if (e.UncompressedSize == 0) return 0;
    const uint64_t scaled = e.CompressedSize * 100;
    uint64_t rate = scaled / e.UncompressedSize;
    const uint64_t twiceRest = 2 * (scaled % e.UncompressedSize);
    if (twiceRest > e.UncompressedSize || (twiceRest == e.UncompressedSize && rate % 2 == 1))
        ++rate;
    return rate > 100 ? 100 : static_cast<int64_t>(rate);
}

int LaterArrivalAfter(bool bFirst) { return bFirst ? 1 : -1; }

template <typename T>
int CompareNumbers(T a, T b) { return a > b ? 1 : (a == b ? 0 : -1); }

int CompareArchiveOrder(const TZipHeaderInfo& a, const TZipHeaderInfo& b) {
    if (a.DiskNumberStart != b.DiskNumberStart) return CompareNumbers(a.DiskNumberStart, b.DiskNumberStart);
    return CompareNumbers(a.LocalHeaderOffset, b.LocalHeaderOffset);
}

int SignOf(int64_t value) { return value > 0 ? 1 : (value == 0 ? 0 : -1); }

}  // namespace

int CompareText(const std::string& a, const std::string& b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
        if (ca != cb) return ca - cb;
    }
    return SignOf(static_cast<int64_t>(a.size()) - static_cast<int64_t>(b.size()));
}

int TSortedZip::Compare(const TObject* itemA, const TObject* itemB) const {
    const auto& a = static_cast<const TZipHeaderInfo&>(*itemA);
    const auto& b = static_cast<const TZipHeaderInfo&>(*itemB);
    switch (SortMode) {
        case ByName:
            return CompareText(a.FullName(), b.FullName());
        case ByFileName:
            return CompareText(a.FileName(), b.FileName());
        case ByDirectoryName:
            return CompareText(a.Directory(), b.Directory());
        case ByDate:
            return LaterArrivalAfter(ChronologicalKey(b.FileDateTime) >
                                     ChronologicalKey(a.FileDateTime));
        case ByCompressedSize:
            return LaterArrivalAfter(b.CompressedSize > a.CompressedSize);
        case ByUnCompressedSize:
            return LaterArrivalAfter(b.UncompressedSize > a.UncompressedSize);
        case ByRate:
            return SignOf(CompressionRate(b) - CompressionRate(a));
        case ByNone:
            return CompareArchiveOrder(a, b);
    }
    return -1;
}
