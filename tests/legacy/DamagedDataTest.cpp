// Damaged copies of the shared archives' entries: cut short, or with one byte changed at
// positions all over the data. Whatever the damage, a decoder returns, writes no more than
// the stated size, and either produces the right bytes or a CRC that tells the damage.
// (AddressSanitizer builds check that no table or buffer is left.)
#include "RunDecoder.h"

#include "tests/support/ArchiveEntries.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace testsupport;

constexpr size_t MaxDamagedCopiesPerEntry = 200;

struct Damage {
    const char* archive;
    const char* entry;
};

class DamagedEntry : public testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        for (ArchiveEntry& entry : ReadArchiveEntries(TestDataPath(std::string("legacy\\") + GetParam().archive))) {
            if (entry.name == GetParam().entry) entry_ = std::move(entry);
        }
        ASSERT_FALSE(entry_.data.empty());
        original_ = Decode(entry_.data).output;
    }

    DecodeResult Decode(const std::vector<uint8_t>& data) const {
        return RunDecoder({entry_.method, entry_.flags, data, entry_.uncompressedSize, std::nullopt});
    }

    // Bounded output, and the damage shows in the CRC unless the bytes came out right.
    void ExpectReported(const DecodeResult& result) const {
        EXPECT_LE(result.output.size(), entry_.uncompressedSize);
        if (result.output != original_) {
            EXPECT_NE(result.crc, entry_.crc);
        }
    }

    // Positions spread over the whole data, every one for small entries.
    std::vector<size_t> Positions() const {
        size_t step = std::max<size_t>(1, entry_.data.size() / MaxDamagedCopiesPerEntry);
        std::vector<size_t> positions;
        for (size_t at = 0; at < entry_.data.size(); at += step) positions.push_back(at);
        return positions;
    }

    ArchiveEntry entry_;
    std::vector<uint8_t> original_;
};

TEST_P(DamagedEntry, CutShort) {
    for (size_t length : Positions()) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> data(entry_.data.begin(), entry_.data.begin() + static_cast<ptrdiff_t>(length));
        ExpectReported(Decode(data));
    }
}

TEST_P(DamagedEntry, OneByteChanged) {
    for (uint8_t pattern : {0xFF, 0x01}) {
        for (size_t at : Positions()) {
            SCOPED_TRACE(testing::Message() << "byte " << at << " xor " << int(pattern));
            std::vector<uint8_t> data = entry_.data;
            data[at] ^= pattern;
            ExpectReported(Decode(data));
        }
    }
}

TEST_P(DamagedEntry, SizeStatedTooLarge) {
    // A wrong stated size makes Explode and Unreduce look for more data than there is: they
    // must give up soon after the data runs out, not spin up to the stated size.
    ArchiveEntry swollen = entry_;
    swollen.uncompressedSize = 0x7FFFFFFF;
    DecodeResult result =
        RunDecoder({swollen.method, swollen.flags, swollen.data, swollen.uncompressedSize, std::nullopt});
    EXPECT_LE(result.output.size(), original_.size() + 64 * 1024);
}

INSTANTIATE_TEST_SUITE_P(
    SharedTestData, DamagedEntry,
    testing::Values(Damage{"example-shrink.zip", "S.BIN"}, Damage{"zr_shrink.zip", "FIRST.TXT"},
                    Damage{"HWSHRINK.ZIP", "TESTDAT3.TXT"}, Damage{"example-reduce4.zip", "R.BIN"},
                    Damage{"sd-reduce1.zip", "gpl3.txt"}, Damage{"HWREDUCE.ZIP", "TESTDAT3.TXT"},
                    Damage{"example-implode.zip", "I.BIN"}, Damage{"sd-implode4n.zip", "gpl3.txt"},
                    Damage{"HWIMPODE.ZIP", "TESTDAT3.TXT"}, Damage{"sd-implode8n.zip", "abab.txt"}),
    [](const testing::TestParamInfo<Damage>& info) {
        return Identifier(std::string(info.param.archive) + "_" + info.param.entry);
    });

}  // namespace
