// Unshrink on hand-made code streams: the cases of the LZW code that the shared archives do
// not show one by one (a code used in the step that defines it, widening to 13 bits, partial
// clearing, a full table, ignored control codes), and damaged streams that must end the
// entry: codes past 13 bits, strings that loop back on themselves.
#include "BitWriter.h"
#include "RunDecoder.h"

#include "tests/support/Crc32.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testsupport;

constexpr uint32_t Control = 256;
constexpr uint32_t Widen = 1;
constexpr uint32_t PartialClear = 2;

struct Code {
    uint32_t value;
    int width = 9;
};

std::vector<uint8_t> Codes(const std::vector<Code>& codes) {
    BitWriter bits;
    for (const Code& code : codes) bits.Bits(code.value, code.width);
    return bits.Finish();
}

// The four control codes that take the code size from 9 to 13 bits (never the first code:
// that one is always a byte).
std::vector<Code> WidenTo13() {
    return {{Control, 9}, {Widen, 9}, {Control, 10}, {Widen, 10},
            {Control, 11}, {Widen, 11}, {Control, 12}, {Widen, 12}};
}

std::vector<Code> operator+(std::vector<Code> a, const std::vector<Code>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

DecodeResult Unshrink(const std::vector<Code>& codes, uint32_t size) {
    return RunDecoder({MethodShrunk, 0, Codes(codes), size, std::nullopt});
}

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

struct StreamCase {
    const char* what;
    std::vector<Code> codes;
    std::string expected;
};

class UnshrinkStream : public testing::TestWithParam<StreamCase> {};

TEST_P(UnshrinkStream, DecodesToTheExpectedBytes) {
    const StreamCase& c = GetParam();
    DecodeResult result = Unshrink(c.codes, static_cast<uint32_t>(c.expected.size()));
    EXPECT_EQ(Text(result.output), c.expected);
    EXPECT_EQ(result.crc, Crc32(result.output));
}

INSTANTIATE_TEST_SUITE_P(
    HandMade, UnshrinkStream,
    testing::Values(
        StreamCase{"first code is output as it is", {{'A'}}, "A"},
        StreamCase{"code used in the step that defines it", {{'A'}, {257}}, "AAA"},
        StreamCase{"strings grow from earlier ones", {{'A'}, {'B'}, {257}, {259}}, "ABABABA"},
        StreamCase{"control codes other than 1 and 2 are ignored",
                   {{'a'}, {Control}, {0}, {Control}, {3}, {Control}, {511}, {'b'}}, "ab"},
        StreamCase{"four widenings reach 13 bits",
                   std::vector<Code>{{'x'}} + WidenTo13() + std::vector<Code>{{'y', 13}, {'z', 13}, {257, 13}},
                   "xyzxy"},
        // Before the clearing 257 = "ab", 258 = "ba", 259 = "abc", 260 = "cd"; only 257 is
        // another code's prefix, so it stays and 258 is the first code entered again ("de").
        StreamCase{"partial clearing keeps prefixes and reuses the lowest freed code",
                   {{'a'}, {'b'}, {257}, {'c'}, {'d'}, {Control}, {PartialClear}, {'e'}, {258}, {257}},
                   "ababcdedeab"},
        // 259 ("abc") was freed: right after 258 is entered it is the next free code again.
        StreamCase{"partial clearing frees strings that prefix no other",
                   {{'a'}, {'b'}, {257}, {'c'}, {'d'}, {Control}, {PartialClear}, {'e'}, {259}},
                   "ababcdeee"},
        // Damaged: 257 hangs off the free code 300. The clearing must leave 300 free (it is
        // outside the cleared range), or spelling 300 would follow a prefix off the table.
        StreamCase{"clearing leaves a free prefix outside its range free",
                   {{300}, {'a'}, {Control}, {PartialClear}, {300}}, ",aaa"}),
    [](const testing::TestParamInfo<StreamCase>& info) { return Identifier(info.param.what); });

TEST(Unshrink, EmptyDataWritesNothing) {
    DecodeResult result = Unshrink({}, 0);
    EXPECT_TRUE(result.output.empty());
    EXPECT_EQ(result.crc, 0u);
}

TEST(Unshrink, FullTableEntersNoMoreCodes) {
    constexpr int LastCode = 8191;
    // The first 'a' enters nothing; each of the others one code, 257 to 8191.
    std::vector<Code> codes = std::vector<Code>{{'a'}} + WidenTo13();
    for (int code = 257; code <= LastCode; ++code) codes.push_back({'a', 13});
    codes.push_back({'b', 13});
    codes.push_back({LastCode, 13});
    std::string expected = std::string(LastCode - 255, 'a') + "b" + "aa";
    std::string output = Text(Unshrink(codes, static_cast<uint32_t>(expected.size())).output);
    EXPECT_EQ(output.size(), expected.size());
    EXPECT_TRUE(output == expected);
}

TEST(Unshrink, WritesEveryFull16000BytesBeforeTheNextString) {
    std::vector<Code> codes(16000, Code{'x'});
    codes.push_back({'y'});
    EXPECT_EQ(Unshrink(codes, 16001).writes, (std::vector<int32_t>{16000, 1}));
}

// Each code is used in the step that defines it, so string n is n + 1 bytes of 'a': strings
// cross the end of the 16000-byte output buffer, and from 255 bytes on their length is
// counted rather than taken from the table (the last one).
TEST(Unshrink, LongStringsCrossTheOutputBuffersEnd) {
    constexpr uint32_t Strings = 255;  // codes up to 510: nine bits
    std::vector<Code> codes{{'a'}};
    for (uint32_t code = 257; code < 257 + Strings - 1; ++code) codes.push_back({code});
    const uint32_t total = Strings * (Strings + 1) / 2;
    DecodeResult result = Unshrink(codes, total);
    EXPECT_EQ(Text(result.output), std::string(total, 'a'));
    EXPECT_EQ(result.writes, (std::vector<int32_t>{16000, 16000, static_cast<int32_t>(total - 32000)}));
}

TEST(Unshrink, MoreThanTheStatedSizeIsRefused) {
    DecodeResult result = Unshrink({{'a'}, {'b'}, {'c'}}, 2);
    EXPECT_TRUE(result.refusedAsTooBig);
    EXPECT_TRUE(result.output.empty());
}

// Damaged streams: the entry ends at once and nothing of it is written.
struct DamagedCase {
    const char* what;
    std::vector<Code> codes;
};

class UnshrinkDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(UnshrinkDamaged, EndsTheEntryWithoutWriting) {
    DecodeResult result = Unshrink(GetParam().codes, 100000);
    EXPECT_TRUE(result.output.empty());
    EXPECT_FALSE(result.refusedAsTooBig);
}

INSTANTIATE_TEST_SUITE_P(
    HandMade, UnshrinkDamaged,
    testing::Values(
        DamagedCase{"a fifth widening", std::vector<Code>{{'x'}} + WidenTo13() +
                                            std::vector<Code>{{Control, 13}, {Widen, 13}, {'y', 13}}},
        // After the clearing frees 257 it is entered again with itself as prefix.
        DamagedCase{"a string that is its own prefix",
                    {{'a'}, {'b'}, {'c'}, {257}, {Control}, {PartialClear}, {'d'}, {257}}},
        DamagedCase{"free codes that stand for each other", {{300}, {301}}}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return Identifier(info.param.what); });

}  // namespace
