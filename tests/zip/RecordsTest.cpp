// The records: date/time repair, the split of stored names, name text conversion, reading
// central and local records (also across the end of a part), and finding the end record.
#include "TestSupport.h"
#include "platform/MemoryStream.h"
#include "zip/ZipHeaderInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ziptest;

namespace {

// Copies the archive text into the byte vector that TMemoryStream takes.
std::vector<uint8_t> Bytes(const std::string& archive) { return {archive.begin(), archive.end()}; }

// Raw fields, so that values out of range can be written.
constexpr uint32_t RawDosTime(uint32_t year, uint32_t month, uint32_t day, uint32_t hour,
                              uint32_t minute, uint32_t twoSeconds) {
    // Date in the high half: year-1980 in 7 bits, month in 4, day in 5. Time in the low half: hour
    // in 5 bits, minute in 6, two-second units in 5. No range checks, so twoSeconds 31 stands for
    // 62 s and year 2107 fills the 7 bits with 127.
    return (((year - 1980) << 9 | month << 5 | day) << 16) | (hour << 11 | minute << 5 | twoSeconds);
}

struct RepairCase {
    const char* what;
    uint32_t stored;
    uint32_t expected;
};

// Each field is clamped on its own. Hours above 24 become 24, minutes above 59 become 59, and
// second units above 29 become 29 (58 s). Years above 2099 become 2099, months are held to 1..12,
// and day 0 becomes 1. A day is never checked against its month's length.
TEST(RepairDateTime, ClampsOnlyWhatIsOutOfRange) {
    const RepairCase cases[] = {
        {"valid value kept bit for bit", RawDosTime(2020, 2, 29, 23, 59, 29), RawDosTime(2020, 2, 29, 23, 59, 29)},
        {"hour 31 becomes 24", RawDosTime(2001, 5, 6, 31, 10, 5), RawDosTime(2001, 5, 6, 24, 10, 5)},
        {"hour 24 alone is kept", RawDosTime(2001, 5, 6, 24, 0, 0), RawDosTime(2001, 5, 6, 24, 0, 0)},
        {"minute 63 becomes 59", RawDosTime(2001, 5, 6, 1, 63, 0), RawDosTime(2001, 5, 6, 1, 59, 0)},
        {"seconds 62 become 58", RawDosTime(2001, 5, 6, 1, 2, 31), RawDosTime(2001, 5, 6, 1, 2, 29)},
        {"year 2107 becomes 2099", RawDosTime(2107, 5, 6, 1, 2, 3), RawDosTime(2099, 5, 6, 1, 2, 3)},
        {"month 0 becomes January", RawDosTime(2001, 0, 6, 1, 2, 3), RawDosTime(2001, 1, 6, 1, 2, 3)},
        {"month 15 becomes 12", RawDosTime(2001, 15, 6, 1, 2, 3), RawDosTime(2001, 12, 6, 1, 2, 3)},
        {"day 0 becomes 1", RawDosTime(2001, 5, 0, 1, 2, 3), RawDosTime(2001, 5, 1, 1, 2, 3)},
        {"day 31 of February is not a clamp", RawDosTime(2001, 2, 31, 1, 2, 3), RawDosTime(2001, 2, 31, 1, 2, 3)},
    };
    for (const RepairCase& c : cases) EXPECT_EQ(RepairDateTime(c.stored), c.expected) << c.what;
}

struct SplitCase {
    const char* stored;
    const char* directory;
    const char* fileName;
};

// A colon ends the directory part, and a backslash is appended after it. FileNameLength follows
// the two parts, not the stored text: "C:x.txt" has 7 characters but gives 3 + 5 = 8.
TEST(ZipHeaderInfo, SplitsStoredPathAtLastBackslashOrColon) {
    const SplitCase cases[] = {
        {"dir\\sub\\file.txt", "dir\\sub\\", "file.txt"},
        {"file.txt", "", "file.txt"},
        {"folder\\", "folder\\", ""},
        {"C:x.txt", "C:\\", "x.txt"},
        {"dir\\file:stream", "dir\\file:\\", "stream"},
    };
    for (const SplitCase& c : cases) {
        TZipHeaderInfo item;
        item.SetStoredPath(c.stored);
        EXPECT_EQ(item.Directory(), c.directory) << c.stored;
        EXPECT_EQ(item.FileName(), c.fileName) << c.stored;
        EXPECT_EQ(item.FileNameLength, item.Directory().size() + item.FileName().size());
    }
}

// Method 8 is Deflate. A CRC of all ones and the archive attribute 0x20 are the defaults before
// any record is read. No comment is loaded.
TEST(ZipHeaderInfo, ClearHeaderDefaults) {
    TZipHeaderInfo item;
    EXPECT_EQ(item.VersionMadeBy, 20);
    EXPECT_EQ(item.CompressionMethod, 8);
    EXPECT_EQ(item.CRC32, 0xFFFFFFFFu);
    EXPECT_EQ(item.InternalAttributes, 1);
    EXPECT_EQ(item.ExternalAttributes, 0x20u);
    EXPECT_FALSE(item.Selected);
    EXPECT_FALSE(item.FileComment.has_value());
}

// Assign takes the comment only when FileCommentLength is nonzero. Otherwise the comment the
// target already held is cleared.
TEST(ZipHeaderInfo, AssignCopiesTheCommentOnlyWhenOneIsLoaded) {
    TZipHeaderInfo source, target;
    source.SetStoredPath("a\\b.txt");
    source.Selected = true;
    source.FileCommentLength = 5;
    source.FileComment = "hello";
    target.Assign(source);
    EXPECT_EQ(target.FullName(), "a\\b.txt");
    EXPECT_TRUE(target.Selected);
    EXPECT_EQ(target.FileComment, "hello");
    source.FileCommentLength = 0;
    target.Assign(source);
    EXPECT_FALSE(target.FileComment.has_value());
}

// Both cases turn "/" into "\\". Only the unflagged name goes through the OEM table.
TEST(StoredNameToText, OemUnlessFlaggedUtf8) {
    EXPECT_EQ(StoredNameToText("dir/\x81" "ber.txt", 0), "dir\\\xC3\xBC" "ber.txt");  // cp437 0x81 = u-umlaut
    EXPECT_EQ(StoredNameToText("dir/\xC3\xBC.txt", 0x0800), "dir\\\xC3\xBC.txt");
}

TEST(ZipHeaderInfo, ReadsCentralRecordsAndStopsWhereNoneIs) {
    TinyEntry entry{"data/file.txt", "content"};
    entry.dosDateTime = DosTime(2011, 12, 13, 14, 15, 16);
    entry.externalAttributes = 0x21;
    const std::string archive = BuildStoredZip({entry});
    // A 30-byte local header, the 13-byte name "data/file.txt" and 7 bytes of stored content. The
    // arithmetic implies no extra field and no data descriptor.
    const int64_t centralStart = 30 + 13 + 7;
    TMemoryStream stream(Bytes(archive));
    stream.Seek(centralStart, soBeginning);
    // ReadCentralHeader takes the stream pointer by reference so that a part switch can replace
    // it, as the next test shows.
    TStream* in = &stream;

    TZipHeaderInfo item;
    ASSERT_TRUE(item.ReadCentralHeader(in));
    EXPECT_EQ(item.Directory(), "data\\");
    EXPECT_EQ(item.FileName(), "file.txt");
    EXPECT_EQ(item.CompressionMethod, 0);
    EXPECT_EQ(item.UncompressedSize, 7u);
    EXPECT_EQ(item.ExternalAttributes, 0x21u);
    EXPECT_EQ(item.FileDateTime, entry.dosDateTime);
    EXPECT_EQ(item.CentralHeaderOffset, centralStart);
    EXPECT_EQ(item.LocalHeaderOffset, 0u);

    const int64_t endRecord = stream.Position();
    // On a signature that is not a central record, the method returns false and restores the
    // position. The caller can then read the end record from there.
    EXPECT_FALSE(item.ReadCentralHeader(in));  // the end record is next
    EXPECT_EQ(stream.Position(), endRecord);
}

TEST(ZipHeaderInfo, ReadsCentralRecordCutAtTheEndOfAPart) {
    const std::string archive = BuildStoredZip({{"name.txt", "x"}});
    // 30 + 8 + 1 = 39: the local header, the name "name.txt" and one data byte. The record itself
    // is 46 fixed bytes plus the 8-byte name.
    const size_t centralStart = 30 + 8 + 1;
    const std::string record = archive.substr(centralStart, 46 + 8);
    // The cut at byte 20 falls inside the fixed part of the record. The reader must therefore
    // continue in the next part mid-field.
    TMemoryStream firstPart(Bytes(record.substr(0, 20)));
    TMemoryStream secondPart(Bytes(record.substr(20)));
    TStream* in = &firstPart;
    int switches = 0;
    TZipHeaderInfo item;
    // The handler is called when the first part runs out. It hands over the next part by assigning
    // through the reference, and the caller's pointer then refers to that part.
    ASSERT_TRUE(item.ReadCentralHeader(in, [&](TZipHeaderInfo&, TStream*& stream) {
        ++switches;
        stream = &secondPart;
    }));
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(in, &secondPart);
    EXPECT_EQ(item.FileName(), "name.txt");
}

TEST(ZipHeaderInfo, ReadsLocalHeaderAndLeavesStreamAfterName) {
    TMemoryStream stream(Bytes(BuildStoredZip({{"dir/a.bin", "12345"}})));
    TZipHeaderInfo item;
    ASSERT_TRUE(item.ReadLocalHeader(stream));
    EXPECT_EQ(item.FullName(), "dir\\a.bin");
    EXPECT_EQ(item.CompressedSize, 5u);
    EXPECT_EQ(item.CentralHeaderOffset, 0u);
    // The 30-byte header plus the 9-byte name, with no extra field. CentralHeaderOffset stays 0
    // because no central record was read.
    EXPECT_EQ(stream.Position(), 30 + 9);
    stream.Seek(5, soCurrent);
    EXPECT_FALSE(item.ReadLocalHeader(stream));  // a central record is next
}

TEST(EndCentral, FileShorterThanTheRecordHasNone) {
    // One byte short of the 22-byte minimum end record.
    TMemoryStream stream(Bytes(std::string(21, 'P')));
    TEndCentral end;
    EXPECT_FALSE(end.LocateEndOfCentral(stream));
}

TEST(EndCentral, EmptyArchiveAndCommentPosition) {
    const std::string archive = BuildStoredZip({}, "remark");
    TMemoryStream stream(Bytes(archive));
    TEndCentral end;
    ASSERT_TRUE(end.LocateEndOfCentral(stream));
    EXPECT_EQ(end.TotalEntries, 0);
    EXPECT_EQ(end.ZipCommentLength, 6);
    // The comment is the last thing in the file, so it starts 6 bytes before the end.
    EXPECT_EQ(end.ZipCommentPos, static_cast<int32_t>(archive.size() - 6));
}

TEST(EndCentral, SignatureInsideTheCommentNearestTheEndWins) {
    // Signature (4) + 6 zero bytes + 0x07 + 11 zero bytes make a full 22-byte record. The 0x07
    // lands at offset 10, the total-entries field, and the comment length is 0.
    std::string fake = std::string("PK\x05\x06", 4) + std::string(6, '\0') + "\x07" + std::string(11, '\0');
    fake += std::string("PK\x05\x06", 4);  // fewer than 22 bytes follow this one: not taken
    const std::string archive = BuildStoredZip({{"a.txt", "a"}}, fake);
    TMemoryStream stream(Bytes(archive));
    TEndCentral end;
    ASSERT_TRUE(end.LocateEndOfCentral(stream));
    EXPECT_EQ(end.TotalEntries, 7);  // the fake record in the comment
}

}  // namespace
