// What the extra field and the host system tell beyond the MS-DOS record: names in UTF-8
// (Unix and macOS hosts without flag bit 11, Info-ZIP's Unicode Path field) while MS-DOS and
// Windows hosts keep the OEM rule, and file times in UTC (NTFS times, the extended timestamp)
// that the extraction sets, read-only files and folders-to-be included.
#include "TestSupport.h"
#include "tests/support/Crc32.h"
#include "zip/EntryName.h"
#include "zip/EntryTime.h"
#include "zip/VCLUnZip.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace testsupport;
using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// The high byte is the host system and the low byte is 20 (version 2.0). For example, host 3 gives
// 3 << 8 | 20 = 788.
constexpr uint16_t MadeBy(uint8_t host) { return static_cast<uint16_t>(host << 8 | 20); }

// Writes the lowest `bytes` bytes of value, least significant first. Higher bytes are discarded.
std::string Le(uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// An extra-field block: a 2-byte id, a 2-byte data length, then the data.
std::string Block(uint16_t id, const std::string& data) { return Le(id, 2) + Le(data.size(), 2) + data; }

// The CRC-32 covers the stored name bytes, which ties the block to the name it was written for.
// The "another name" case relies on this CRC not matching.
std::string UnicodePath(const std::string& storedName, const std::string& utf8, uint8_t version = 1) {
    const uint32_t crc = Crc32({storedName.begin(), storedName.end()});
    return Block(0x7075, std::string(1, static_cast<char>(version)) + Le(crc, 4) + utf8);
}

// 2021-05-06 07:08:09 UTC and 0.1234567 s.
constexpr int64_t Moment = 1620284889;
// NTFS times count 100 ns ticks from 1601. The 11644473600 s bridge that epoch to Unix time. The
// extra 1234567 ticks are 0.1234567 s, which is read back as 123456700 ns.
constexpr uint64_t MomentTicks = (Moment + 11644473600ULL) * 10000000ULL + 1234567;

// Layout: 4 reserved bytes, then tag 1 with a 24-byte size holding three 8-byte times. All three
// are set to the same value.
std::string NtfsTimes(uint64_t modified) {
    return Block(0x000A, Le(0, 4) + Le(1, 2) + Le(24, 2) + Le(modified, 8) + Le(modified, 8) + Le(modified, 8));
}

// Flag bit 0 announces a modification time. The cast keeps the two's-complement bits, so -86400
// reads back as before 1970 only if the reader sign-extends.
std::string ExtendedTimestamp(int64_t modified, uint8_t flags = 0x01) {
    return Block(0x5455, std::string(1, static_cast<char>(flags)) + Le(static_cast<uint32_t>(modified), 4));
}

const std::string Sekai = "\xE4\xB8\x96\xE7\x95\x8C";  // "世界" in UTF-8

// Fields: raw holds the stored bytes, flags the general purpose bits (0x0800 is bit 11), and host
// the high byte of version-made-by. Expected is the UTF-8 text with backslash separators.
struct NameCase {
    const char* what;
    std::string raw;
    uint16_t flags;
    uint8_t host;
    std::string extra;
    std::string expected;
};

// Unix (3) and host 19 take valid UTF-8 as is and fall back to OEM otherwise. MS-DOS (0) and NTFS
// (10) convert from OEM even for valid UTF-8, unless bit 11 is set. A Unicode Path is taken only
// with a matching CRC, version 1 and valid UTF-8, and it may follow other blocks.
TEST(EntryName, HostFlagAndUnicodePathDecideTheText) {
    const NameCase cases[] = {
        {"macOS, UTF-8 without bit 11", "dir/" + Sekai + ".txt", 0, 19, "", "dir\\" + Sekai + ".txt"},
        {"Unix, UTF-8 without bit 11", Sekai, 0, 3, "", Sekai},
        {"Unix, not UTF-8: OEM", "\x81" "ber", 0, 3, "", "\xC3\xBC" "ber"},
        {"MS-DOS keeps OEM for UTF-8 bytes", Sekai, 0, 0, "", "\xCE\xA3\xE2\x95\x95\xC3\xBB\xCF\x84\xC3\xB2\xC3\xAE"},
        {"NTFS keeps OEM", "\x81" "ber", 0, 10, "", "\xC3\xBC" "ber"},
        {"bit 11 from MS-DOS", Sekai, 0x0800, 0, "", Sekai},
        {"Unicode Path matching the name", "?.txt", 0, 0, UnicodePath("?.txt", Sekai + ".txt"), Sekai + ".txt"},
        {"Unicode Path behind another block", "x", 0, 10, NtfsTimes(MomentTicks) + UnicodePath("x", Sekai), Sekai},
        {"Unicode Path of another name", "?.txt", 0, 0, UnicodePath("other", Sekai), "?.txt"},
        {"Unicode Path of an unknown version", "?.txt", 0, 0, UnicodePath("?.txt", Sekai, 2), "?.txt"},
        {"Unicode Path that is not UTF-8", "?.txt", 0, 0, UnicodePath("?.txt", "\xFF"), "?.txt"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(StoredNameToText(c.raw, c.flags, MadeBy(c.host), c.extra), c.expected) << c.what;
}

// The rejected cases are: a lone continuation byte, overlong forms, an encoded surrogate, a value
// above U+10FFFF, and a sequence cut short.
TEST(EntryName, Utf8Validity) {
    const std::pair<std::string, bool> cases[] = {
        {"plain", true},           {Sekai, true},           {"\xF0\x9F\x98\x80", true},
        {"\x80", false},           {"\xC0\xAF", false},     {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},   {"\xF4\x90\x80\x80", false}, {"\xE4\xB8", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << text;
}

// The central directory of a real archive with both fields (NTFS times, Unicode Path).
TEST(EntryName, RealArchiveWithUnicodePathAndNtfsTimes) {
    TVCLUnZip unzip;
    unzip.SetZipName(TestDataPath("modern\\zr_chinese.zip"));
    unzip.OpenZip();
    EXPECT_EQ(unzip.FullName(0), "\xE4\xB8\x83\xE4\xB8\xAA\xE6\x88\xBF\xE9\x97\xB4.txt");  // 七个房间.txt
    // The UTC time comes from the extra field of the central record, read by OpenZip.
    const std::optional<platform::UtcFileTime> time = StoredUtcTime(unzip.SortedEntries()->Item(0).ExtraField);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->UnixSeconds, 1465810387);  // 2016-06-13 09:33:07 UTC
    // A whole number of 100 ns ticks, as the NTFS field stores them.
    EXPECT_EQ(time->Nanoseconds, 264427000u);
    unzip.CloseZip();
}

// An empty seconds field means no UTC time may be found. Nanoseconds are compared only when a time
// is present.
struct TimeCase {
    const char* what;
    std::string extra;
    std::optional<int64_t> seconds;
    uint32_t nanoseconds;
};

// NTFS wins over UT whatever the block order. An NTFS time of zero counts as absent, so UT is
// used. A UT block without flag bit 0, or one cut short, yields nothing. An NTFS block whose tag
// lacks its times, or whose tag runs past the block, also yields nothing.
TEST(EntryTime, UtcTimeFromTheExtraField) {
    const TimeCase cases[] = {
        {"none", "", std::nullopt, 0},
        {"NTFS", NtfsTimes(MomentTicks), Moment, 123456700},
        {"UT", ExtendedTimestamp(Moment), Moment, 0},
        {"UT before 1970", ExtendedTimestamp(-86400), -86400, 0},
        {"NTFS before UT", ExtendedTimestamp(Moment + 99) + NtfsTimes(MomentTicks), Moment, 123456700},
        {"NTFS of zero: UT", NtfsTimes(0) + ExtendedTimestamp(Moment), Moment, 0},
        {"UT without a modification time", ExtendedTimestamp(Moment, 0x02), std::nullopt, 0},
        {"UT cut short", Block(0x5455, "\x01\x02"), std::nullopt, 0},
        {"NTFS without its times tag", Block(0x000A, Le(0, 4) + Le(2, 2) + Le(0, 2)), std::nullopt, 0},
        {"NTFS tag running past its block", Block(0x000A, Le(0, 4) + Le(1, 2) + Le(24, 2) + Le(0, 8)), std::nullopt, 0},
    };
    for (const TimeCase& c : cases) {
        const std::optional<platform::UtcFileTime> time = StoredUtcTime(c.extra);
        ASSERT_EQ(time.has_value(), c.seconds.has_value()) << c.what;
        if (!time) continue;
        EXPECT_EQ(time->UnixSeconds, *c.seconds) << c.what;
        EXPECT_EQ(time->Nanoseconds, c.nanoseconds) << c.what;
    }
}

// The file_clock value is converted to the system clock to get Unix seconds. Whole seconds drop
// the NTFS fraction, so all three files can be compared with Moment.
int64_t ModifiedSeconds(const std::string& path) {
    const auto time = std::chrono::file_clock::to_sys(fs::last_write_time(Native(path)));
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// The host is Unix, so the high 16 bits of the attributes are read as a Unix mode. The default
// 0x20 is the MS-DOS archive bit.
TinyEntry Timed(std::string name, std::string extra, uint32_t attributes = 0x20) {
    TinyEntry entry{std::move(name), "data"};
    entry.dosDateTime = DosTime(2001, 2, 3, 4, 5, 6);  // never the one set when a UTC time is there
    entry.extraField = std::move(extra);
    entry.externalAttributes = attributes;
    entry.versionMadeBy = MadeBy(3);
    return entry;
}

// The UTC time is set as stored, also on a file that the attributes make read-only (whose
// time has to be set before them).
TEST(EntryTime, ExtractionSetsTheStoredUtcTime) {
    TempFolder folder;
    // Unix mode 0100444 (a regular file, read-only for all) sits in the high half. The 0x01 added
    // below is the MS-DOS read-only bit.
    const uint32_t readOnlyMode = 0100444u << 16;
    WriteFileBytes(folder / "times.zip",
                   BuildStoredZip({Timed("ut.txt", ExtendedTimestamp(Moment)), Timed("ntfs.txt", NtfsTimes(MomentTicks)),
                                   Timed("locked.txt", ExtendedTimestamp(Moment), readOnlyMode | 0x01)}));
    TVCLUnZip unzip;
    unzip.SetDestDir(folder / "out");
    unzip.DoAll = true;
    unzip.SetZipName(folder / "times.zip");
    ASSERT_EQ(unzip.UnZip(), 3);
    for (const char* name : {"ut.txt", "ntfs.txt", "locked.txt"})
        EXPECT_EQ(ModifiedSeconds(folder / ("out\\" + std::string(name))), Moment) << name;
    // The file is read-only yet carries Moment. The time was therefore set before the attributes
    // made writing impossible.
    EXPECT_EQ(fs::status(Native(folder / "out\\locked.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
}

// The listing's time: the UTC time in local time, else the MS-DOS fields as stored.
TEST(EntryTime, LocalClockOfAnEntry) {
    // With no extra field, the clock fields must equal the stored MS-DOS fields unchanged.
    TZipHeaderInfo entry;
    entry.FileDateTime = DosTime(2001, 2, 3, 4, 5, 6);
    const platform::LocalClock dos = EntryLocalClock(entry);
    EXPECT_EQ(std::vector<int>({dos.Year, dos.Month, dos.Day, dos.Hour, dos.Minute, dos.Second}),
              std::vector<int>({2001, 2, 3, 4, 5, 6}));
    entry.ExtraField = ExtendedTimestamp(Moment);
    const platform::LocalClock utc = EntryLocalClock(entry);
    // The expected value comes from the same local-time conversion, so the test holds in any time
    // zone.
    const std::optional<platform::LocalClock> expected = platform::LocalClockOf({Moment, 0});
    ASSERT_TRUE(expected);
    EXPECT_EQ(std::vector<int>({utc.Year, utc.Month, utc.Day, utc.Hour, utc.Minute, utc.Second}),
              std::vector<int>({expected->Year, expected->Month, expected->Day, expected->Hour, expected->Minute,
                                expected->Second}));
    EXPECT_EQ(utc.Minute, 8);  // every zone's offset is whole quarter hours
}

}  // namespace
