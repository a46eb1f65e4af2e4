// The shared archives made by other encoders: every shrunk, reduced and imploded entry
// decodes to its stated size and CRC, and the entries of the sd-* archives equal the
// original files byte for byte.
#include "RunDecoder.h"

#include "tests/support/ArchiveEntries.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testsupport;

// Relies on the method numbers from shrunk to imploded being consecutive; stored and deflated
// entries in the same archive are skipped.
bool IsLegacyMethod(uint16_t method) { return method >= MethodShrunk && method <= MethodImploded; }

// No window fill: each entry starts from a fresh decoder state.
DecodeResult DecodeArchiveEntry(const ArchiveEntry& entry) {
    return RunDecoder({entry.method, entry.flags, entry.data, entry.uncompressedSize, std::nullopt});
}

class LegacyArchive : public testing::TestWithParam<std::string> {};

// The counter makes an archive with no legacy entries fail instead of passing with nothing
// checked.
TEST_P(LegacyArchive, EveryEntryMatchesItsCrcAndSize) {
    int decoded = 0;
    for (const ArchiveEntry& entry : ReadArchiveEntries(TestDataPath("legacy\\" + GetParam()))) {
        if (!IsLegacyMethod(entry.method)) continue;
        SCOPED_TRACE(entry.name);
        DecodeResult result = DecodeArchiveEntry(entry);
        EXPECT_FALSE(result.refusedAsTooBig);
        // Both the size and the CRC are compared with the central directory's values for the
        // entry.
        EXPECT_EQ(result.output.size(), entry.uncompressedSize);
        EXPECT_EQ(result.crc, entry.crc);
        ++decoded;
    }
    EXPECT_GT(decoded, 0);
}

// Every write except the last must be a full 16000 bytes; the last one may be shorter, and an
// entry with a single write checks nothing.
TEST_P(LegacyArchive, WritesFullChunksUntilTheLast) {
    for (const ArchiveEntry& entry : ReadArchiveEntries(TestDataPath("legacy\\" + GetParam()))) {
        if (!IsLegacyMethod(entry.method)) continue;
        SCOPED_TRACE(entry.name);
        DecodeResult result = DecodeArchiveEntry(entry);
        for (size_t i = 0; i + 1 < result.writes.size(); ++i) EXPECT_EQ(result.writes[i], 16000);
    }
}

// Archives made by several different encoders, so each decoder meets more than one encoder's
// choices.
INSTANTIATE_TEST_SUITE_P(
    SharedTestData, LegacyArchive,
    testing::Values("HWSHRINK.ZIP", "HWREDUCE.ZIP", "HWIMPODE.ZIP", "hw_shrink.zip", "hw_reduce.zip",
                    "hw_implode.zip", "zr_shrink.zip", "zr_reduce.zip", "zr_implode.zip",
                    "example-shrink.zip", "example-reduce4.zip", "example-implode.zip", "sd-shrink.zip",
                    "sd-reduce1.zip", "sd-reduce2.zip", "sd-reduce3.zip", "sd-reduce4.zip", "sd-implode.zip",
                    "sd-implode8n.zip", "sd-implode4k.zip", "sd-implode4n.zip"),
    [](const testing::TestParamInfo<std::string>& info) { return Identifier(info.param); });

class SameAsOriginals : public testing::TestWithParam<std::string> {};

// The original is looked up by the entry's name under "originals", so entry names must match those
// files.
TEST_P(SameAsOriginals, EntriesEqualTheSourceFiles) {
    int compared = 0;
    for (const ArchiveEntry& entry : ReadArchiveEntries(TestDataPath("legacy\\" + GetParam()))) {
        if (!IsLegacyMethod(entry.method)) continue;
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(DecodeArchiveEntry(entry).output, ReadFileByteVector(TestDataPath("originals\\" + entry.name)));
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// Only the sd-* archives have originals in the test data.
INSTANTIATE_TEST_SUITE_P(SharedTestData, SameAsOriginals,
                         testing::Values("sd-shrink.zip", "sd-reduce1.zip", "sd-reduce2.zip", "sd-reduce3.zip",
                                         "sd-reduce4.zip", "sd-implode.zip", "sd-implode8n.zip",
                                         "sd-implode4k.zip", "sd-implode4n.zip"),
                         [](const testing::TestParamInfo<std::string>& info) { return Identifier(info.param); });

}  // namespace
