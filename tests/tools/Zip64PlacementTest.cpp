// Where mvpack's writer puts ZIP64 fields: only where a size, an offset or an entry count
// does not fit its plain field, and then as the format says (both sizes in the local header,
// only the values that do not fit in the central record, the ZIP64 end record and locator
// before the end record). Records are built from chosen values: no 4 GiB of data needed.
#include "PartFiles.h"
#include "zip/ExtraField.h"
#include "zipwrite/EntryRecords.h"
#include "zipwrite/ZipWriteFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint64_t GiB = uint64_t{1} << 30;
// A 32-bit field holds this value when the real one is in the ZIP64 block.
constexpr uint32_t Escaped = 0xFFFFFFFF;

const uint8_t* Bytes(const std::string& record) { return reinterpret_cast<const uint8_t*>(record.data()); }

// Combines two 32-bit reads, low half first, into one 64-bit value as ZIP64 fields store it.
uint64_t GetU64(const uint8_t* p) { return zipformat::GetU32(p) | uint64_t{zipformat::GetU32(p + 4)} << 32; }

// The values of the ZIP64 block in the record's extra field (none when it has none).
std::vector<uint64_t> Zip64Values(const std::string& record, std::size_t extraStart, std::size_t extraLength) {
    // Only the slice holding this record's extra field is searched; the loop then reads the
    // block's data as successive 8-byte values.
    const auto block = FindExtraBlock(std::string_view(record).substr(extraStart, extraLength), zipformat::ExtraZip64);
    std::vector<uint64_t> values;
    if (!block) return values;
    for (std::size_t i = 0; i + 8 <= block->size(); i += 8)
        values.push_back(GetU64(reinterpret_cast<const uint8_t*>(block->data()) + i));
    return values;
}

// Every case uses the same 15-byte name, so records differ only in sizes, offset and their ZIP64
// parts.
zipwrite::TEntryRecord Entry(uint64_t uncompressed, uint64_t compressed, uint64_t offset) {
    zipwrite::TEntryRecord entry;
    entry.Name = "media/video.bin";
    entry.UncompressedSize = uncompressed;
    entry.CompressedSize = compressed;
    entry.LocalHeaderOffset = offset;
    return entry;
}

TEST(Zip64Placement, EntryRecords) {
    struct Case {
        const char* what;
        uint64_t uncompressed, compressed, offset;
        std::vector<uint64_t> local, central;  // the ZIP64 values of each record
    };
    // Plain fields carry up to 0xFFFFFFFE: 0xFFFFFFFF itself is the escape, so a value equal to it
    // must move to ZIP64 as well, which the cases at the mark check.
    const uint64_t below = 0xFFFFFFFE, at = 0xFFFFFFFF, four = 4 * GiB;
    // The local list holds both sizes whenever either overflows and never the offset; the central
    // list holds only overflowing values, in the order uncompressed, compressed, offset. Example
    // "size at the mark": local {at, 1000}, central {at}.
    const std::vector<Case> cases = {
        {"small", 1000, 300, 0, {}, {}},
        {"sizes just below the mark", below, below - 100, below, {}, {}},
        {"stored, only the stored bytes reach the mark", at - 12, at, 0, {at - 12, at}, {at}},
        {"size at the mark", at, 1000, 0, {at, 1000}, {at}},
        {"4 GiB stored", four, four + 12, 0, {four, four + 12}, {four, four + 12}},
        {"5 GiB deflated", 5 * GiB, 5 * GiB / 1000, 0, {5 * GiB, 5 * GiB / 1000}, {5 * GiB}},
        {"offset at the mark", 10, 22, at, {}, {at}},
        {"offset past 4 GiB", 10, 22, four + 1, {}, {four + 1}},
        {"everything large", 6 * GiB, 5 * GiB, 7 * GiB, {6 * GiB, 5 * GiB}, {6 * GiB, 5 * GiB, 7 * GiB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const zipwrite::TEntryRecord entry = Entry(c.uncompressed, c.compressed, c.offset);
        const std::string local = zipwrite::LocalHeader(entry);
        // The extra field follows the fixed part and the name, so it starts at the fixed size plus
        // 15, and the record must end exactly where it ends.
        const std::size_t localExtra = zipformat::GetU16(Bytes(local) + zipformat::LocalExtraLength);
        const std::size_t localExtraStart = zipformat::LocalRecordSize + entry.Name.size();
        ASSERT_EQ(local.size(), localExtraStart + localExtra);
        ASSERT_EQ(local.size(), zipwrite::LocalHeaderSize(entry));
        EXPECT_EQ(Zip64Values(local, localExtraStart, localExtra), c.local);
        // A ZIP64 block is a 4-byte header plus 8 bytes per value: two sizes give 20 bytes; with
        // none there is no extra field at all.
        EXPECT_EQ(localExtra, c.local.empty() ? 0u : 4 + 8 * c.local.size());
        // The higher version is asked only when the record carries a ZIP64 block, 20 otherwise.
        EXPECT_EQ(zipformat::GetU16(Bytes(local) + zipformat::LocalVersionNeeded), c.local.empty() ? 20 : 45);
        // With a block, both 32-bit size fields carry the escape even if one size fits: in "size
        // at the mark" the compressed 1000 still reads Escaped here.
        EXPECT_EQ(zipformat::GetU32(Bytes(local) + zipformat::LocalUncompressedSize),
                  c.local.empty() ? c.uncompressed : Escaped);
        EXPECT_EQ(zipformat::GetU32(Bytes(local) + zipformat::LocalCompressedSize),
                  c.local.empty() ? c.compressed : Escaped);

        const std::string central = zipwrite::CentralHeader(entry);
        const std::size_t centralExtra = zipformat::GetU16(Bytes(central) + zipformat::CentralExtraLength);
        const std::size_t centralExtraStart = zipformat::CentralRecordSize + entry.Name.size();
        ASSERT_EQ(central.size(), centralExtraStart + centralExtra);
        ASSERT_EQ(central.size(), zipwrite::CentralHeaderSize(entry));
        EXPECT_EQ(Zip64Values(central, centralExtraStart, centralExtra), c.central);
        EXPECT_EQ(zipformat::GetU16(Bytes(central) + zipformat::CentralVersionNeeded), c.central.empty() ? 20 : 45);
        EXPECT_EQ(zipformat::GetU16(Bytes(central) + zipformat::CentralVersionMadeBy), c.central.empty() ? 20 : 45);
        // The central record escapes each field on its own: in "size at the mark" the uncompressed
        // field is Escaped while the compressed field keeps 1000.
        const auto plain = [](uint64_t value) { return value >= 0xFFFFFFFF ? Escaped : value; };
        EXPECT_EQ(zipformat::GetU32(Bytes(central) + zipformat::CentralUncompressedSize), plain(c.uncompressed));
        EXPECT_EQ(zipformat::GetU32(Bytes(central) + zipformat::CentralCompressedSize), plain(c.compressed));
        EXPECT_EQ(zipformat::GetU32(Bytes(central) + zipformat::CentralLocalHeaderOffset), plain(c.offset));
    }
}

TEST(Zip64Placement, EndRecords) {
    struct Case {
        const char* what;
        uint64_t count, centralSize, centralOffset;
        bool zip64;
    };
    const std::vector<Case> cases = {
        {"small", 3, 200, 5000, false},
        {"65535 entries", 65535, 65535 * 60, 100000, false},
        {"65536 entries", 65536, 65536 * 60, 100000, true},
        {"directory just below the mark", 10, 600, 0xFFFFFFFE - 600, false},
        {"directory starting at the mark", 10, 600, 0xFFFFFFFF, true},
        {"directory past 4 GiB", 10, 600, 5 * GiB, true},
        {"directory of 4 GiB", 70000000, 4 * GiB, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string records = zipwrite::EndRecords(c.count, c.centralSize, c.centralOffset);
        ASSERT_EQ(records.size(), zipwrite::EndRecordsSize(c.count, c.centralSize, c.centralOffset));
        // The end record alone is 22 bytes; with ZIP64 the 56-byte ZIP64 end record and 20-byte
        // locator come before it, 98 bytes in all.
        ASSERT_EQ(records.size(), c.zip64 ? 22u + 56 + 20 : 22u);
        // The plain end record is always last, so it is read from the tail whichever layout was
        // written.
        const uint8_t* end = Bytes(records) + records.size() - zipformat::EndRecordSize;
        EXPECT_EQ(zipformat::GetU32(end), zipformat::EndCentralSignature);
        // Counts saturate at 0xFFFF; unlike the 32-bit fields, exactly 65535 entries is stored
        // plainly without ZIP64, as the "65535 entries" case expects.
        const uint16_t count16 = c.count > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(c.count);
        EXPECT_EQ(zipformat::GetU16(end + zipformat::EndEntriesThisDisk), count16);
        EXPECT_EQ(zipformat::GetU16(end + zipformat::EndTotalEntries), count16);
        EXPECT_EQ(zipformat::GetU32(end + zipformat::EndCentralSize), c.centralSize >= 0xFFFFFFFF ? Escaped : c.centralSize);
        EXPECT_EQ(zipformat::GetU32(end + zipformat::EndCentralOffset),
                  c.centralOffset >= 0xFFFFFFFF ? Escaped : c.centralOffset);
        if (!c.zip64) continue;
        const uint8_t* zip64 = Bytes(records);
        EXPECT_EQ(zipformat::GetU32(zip64), zipwrite::Zip64EndSignature);
        // The size field counts the bytes after itself: 56 less the 4-byte signature and the
        // 8-byte size is 44.
        EXPECT_EQ(GetU64(zip64 + 4), 44u);
        EXPECT_EQ(zipformat::GetU16(zip64 + 14), 45);
        // Both counts, then the directory's size and offset, each as a full 64-bit value whether
        // or not it overflowed.
        EXPECT_EQ(GetU64(zip64 + 24), c.count);
        EXPECT_EQ(GetU64(zip64 + 32), c.count);
        EXPECT_EQ(GetU64(zip64 + 40), c.centralSize);
        EXPECT_EQ(GetU64(zip64 + 48), c.centralOffset);
        const uint8_t* locator = zip64 + 56;
        EXPECT_EQ(zipformat::GetU32(locator), zipformat::Zip64LocatorSignature);
        EXPECT_EQ(GetU64(locator + 8), c.centralOffset + c.centralSize);  // where the ZIP64 end record starts
        // The locator's last field, the total number of disks, is 1.
        EXPECT_EQ(zipformat::GetU32(locator + 16), 1u);
    }
}

// A part's layout from its entries' record sizes: the entries past 4 GiB and the directory
// after them need ZIP64, the ones before do not.
TEST(Zip64Placement, PartLayout) {
    std::vector<TSpooledEntry> entries(3);
    for (TSpooledEntry& entry : entries) {
        entry.Record = Entry(3 * GiB, 3 * GiB + 12, 0);
        // A record is its local header plus the stored bytes; LayOutPart places records back to
        // back by this size, so each offset is a sum of earlier sizes.
        entry.RecordSize = zipwrite::LocalHeaderSize(entry.Record) + entry.Record.CompressedSize;
    }
    const TPartLayout layout = LayOutPart(entries, {0, 1, 2});
    const uint64_t record = entries[0].RecordSize;
    EXPECT_EQ(layout.LocalHeaderOffsets, (std::vector<uint64_t>{0, record, 2 * record}));
    // Sizes of 3 GiB fit their 32-bit fields, so a central record without ZIP64 is just the fixed
    // part and the name.
    const uint64_t plainCentral = zipformat::CentralRecordSize + entries[0].Record.Name.size();
    // The second entry starts past 3 GiB, the third past 6 GiB: only the third needs its offset.
    EXPECT_EQ(layout.CentralSize, 3 * plainCentral + 4 + 8);
    // The directory follows the last record, past 9 GiB, so the part also needs the ZIP64 end
    // records counted below.
    EXPECT_EQ(layout.CentralOffset, 3 * record);
    EXPECT_EQ(layout.Size, 3 * record + layout.CentralSize + 22 + 56 + 20);

    // One entry alone: offset 0 and a directory just past 3 GiB both fit, so no ZIP64 anywhere and
    // only the 22-byte end record.
    const TPartLayout small = LayOutPart(entries, {0});
    EXPECT_EQ(small.Size, record + plainCentral + 22);
}

}  // namespace
