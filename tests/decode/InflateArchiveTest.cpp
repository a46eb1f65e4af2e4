// Inflate against archives made by other tools: every stored and deflated entry decodes to
// its stated size and CRC, in chunks of 16000 bytes until the last; the entries of the
// sd-deflate archive equal their original files byte for byte.
#include "DecodeHarness.h"

#include "tests/support/ArchiveEntries.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestNames.h"
#include "zip/ZipRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace decode_test;
using namespace testsupport;
using namespace zipformat;

struct ArchiveCase {
    const char* path;
    bool fixture;  // made at build time, else shared test data
};

std::string PathOf(const ArchiveCase& c) { return c.fixture ? FixturePath(c.path) : TestDataPath(c.path); }

class InflateArchive : public testing::TestWithParam<ArchiveCase> {};

// Both bit buffer widths of Inflate (a 32-bit build uses the narrow one), which must also
// refill at the same points.
TEST_P(InflateArchive, EveryEntryMatchesItsSizeAndCrc) {
    int deflated = 0;
    for (const ArchiveEntry& entry : ReadArchiveEntries(PathOf(GetParam()))) {
        if (entry.flags & FlagEncrypted) continue;
        if (entry.method != MethodStored && entry.method != MethodDeflated) continue;
        SCOPED_TRACE(entry.name);
        std::vector<Decoder> decoders = {decode::DecodeStored};
        if (entry.method == MethodDeflated) decoders = {decode::DecodeDeflated, decode::DecodeDeflatedWith32BitBuffer};
        std::vector<int> refills;
        for (Decoder decoder : decoders) {
            TestHost host;
            EntrySpec spec;
            spec.decoder = decoder;
            spec.data = entry.data;
            spec.uncompressedSize = entry.uncompressedSize;
            spec.host = &host;
            DecodeOutcome outcome = RunDecoder(spec);
            EXPECT_FALSE(outcome.biggerThanUncompressed);
            EXPECT_EQ(outcome.output.size(), entry.uncompressedSize);
            EXPECT_EQ(outcome.crc, entry.crc);
            for (size_t i = 0; i + 1 < host.chunks.size(); ++i) ASSERT_EQ(host.chunks[i], 16000);
            refills.push_back(host.refills);
        }
        EXPECT_EQ(refills.front(), refills.back());
        deflated += entry.method == MethodDeflated;
    }
    EXPECT_GT(deflated, 0);
}

INSTANTIATE_TEST_SUITE_P(
    OtherTools, InflateArchive,
    testing::Values(ArchiveCase{"modern\\PKZ204EX.ZIP", false}, ArchiveCase{"modern\\SCRNC102.ZIP", false},
                    ArchiveCase{"modern\\hw_info-zip.zip", false}, ArchiveCase{"modern\\zr_chinese.zip", false},
                    ArchiveCase{"modern\\zr_data_descriptor.zip", false},
                    ArchiveCase{"legacy\\sd-deflate.zip", false}, ArchiveCase{"plain.zip", true},
                    ArchiveCase{"pipe.zip", true}),
    [](const testing::TestParamInfo<ArchiveCase>& info) { return Identifier(info.param.path); });

TEST(InflateArchive, SdDeflateEntriesEqualTheOriginals) {
    int compared = 0;
    for (const ArchiveEntry& entry : ReadArchiveEntries(TestDataPath("legacy\\sd-deflate.zip"))) {
        if (entry.method != MethodDeflated) continue;
        SCOPED_TRACE(entry.name);
        EntrySpec spec;
        spec.data = entry.data;
        spec.uncompressedSize = entry.uncompressedSize;
        EXPECT_EQ(RunDecoder(spec).output, ReadFileByteVector(TestDataPath("originals\\" + entry.name)));
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
