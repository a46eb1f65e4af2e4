// Explode on hand-made streams. The trees give every symbol of a tree the same code length
// (8 bits for literals, 6 for lengths and distances), so that a symbol's canonical code is
// its number; Implode sends the codes inverted. Covered: both dictionary sizes with and
// without the literal tree, the longest match, matches from before the start of the
// output, and bad trees and data that must end the entry.
#include "BitWriter.h"
#include "RunDecoder.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int LiteralCodeBits = 8;
constexpr int TreeCodeBits = 6;
constexpr uint32_t LongLengthSymbol = 63;

// A code-length list: count lengths of one value, 16 to a byte, behind the byte count.
std::vector<uint8_t> FlatList(int count, int length) {
    std::vector<uint8_t> list{static_cast<uint8_t>(count / 16 - 1)};
    for (int i = 0; i < count / 16; ++i) list.push_back(static_cast<uint8_t>(0xF0 | (length - 1)));
    return list;
}

class ImplodeStream {
public:
    explicit ImplodeStream(uint16_t flags)
        : largeDictionary_(flags & ImplodeLargeDictionary), literalTree_(flags & ImplodeLiteralTree) {}

    ImplodeStream& Literal(uint8_t c) {
        bits_.Bits(1, 1);
        if (literalTree_) {
            Symbol(c, LiteralCodeBits);
        } else {
            bits_.Byte(c);
        }
        return *this;
    }
    ImplodeStream& Literals(const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) Literal(b);
        return *this;
    }
    ImplodeStream& Match(uint32_t distance, uint32_t length) {
        int lowBits = largeDictionary_ ? 7 : 6;
        bits_.Bits(0, 1).Bits((distance - 1) & ((1u << lowBits) - 1), lowBits);
        Symbol((distance - 1) >> lowBits, TreeCodeBits);
        uint32_t symbol = std::min(length - MinimumMatch(), LongLengthSymbol);
        Symbol(symbol, TreeCodeBits);
        if (symbol == LongLengthSymbol) bits_.Bits(length - MinimumMatch() - LongLengthSymbol, 8);
        return *this;
    }
    uint32_t MinimumMatch() const { return literalTree_ ? 3 : 2; }

    std::vector<uint8_t> Finish() const {
        std::vector<uint8_t> data;
        if (literalTree_) Append(data, FlatList(256, LiteralCodeBits));
        Append(data, FlatList(64, TreeCodeBits));
        Append(data, FlatList(64, TreeCodeBits));
        Append(data, bits_.Finish());
        return data;
    }

private:
    void Symbol(uint32_t symbol, int bits) { bits_.BitsMsbFirst(~symbol, bits); }
    static void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
        to.insert(to.end(), bytes.begin(), bytes.end());
    }
    bool largeDictionary_;
    bool literalTree_;
    BitWriter bits_;
};

DecodeResult Explode(uint16_t flags, const std::vector<uint8_t>& data, uint32_t size,
                     std::optional<uint8_t> fill = {}) {
    return RunDecoder({MethodImploded, flags, data, size, fill});
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 256);
    return bytes;
}

std::string FlagName(uint16_t flags) {
    return std::string(flags & ImplodeLargeDictionary ? "Dictionary8K" : "Dictionary4K") +
           (flags & ImplodeLiteralTree ? "WithLiteralTree" : "PlainLiterals");
}

class ExplodeVariant : public testing::TestWithParam<uint16_t> {};

TEST_P(ExplodeVariant, LiteralsAndOverlappingMatch) {
    ImplodeStream stream(GetParam());
    stream.Literals(Bytes("abcde")).Match(5, 7);
    EXPECT_EQ(Explode(GetParam(), stream.Finish(), 12).output, Bytes("abcdeabcdeab"));
}

TEST_P(ExplodeVariant, DistanceSplitsIntoLowBitsAndTreeSymbol) {
    std::vector<uint8_t> first = Pattern(5000);
    for (uint32_t distance : {1u, 64u, 65u, 128u, 129u, 4096u}) {
        SCOPED_TRACE(distance);
        ImplodeStream stream(GetParam());
        stream.Literals(first).Match(distance, 10);
        std::vector<uint8_t> expected = first;
        for (int i = 0; i < 10; ++i) expected.push_back(expected[expected.size() - distance]);
        EXPECT_EQ(Explode(GetParam(), stream.Finish(), static_cast<uint32_t>(expected.size())).output, expected);
    }
}

TEST_P(ExplodeVariant, LongestMatchTakesEightMoreLengthBits) {
    ImplodeStream stream(GetParam());
    uint32_t longest = stream.MinimumMatch() + LongLengthSymbol + 255;  // 320, or 321 with literal tree
    stream.Literal('z').Match(1, longest);
    EXPECT_EQ(Explode(GetParam(), stream.Finish(), longest + 1).output, std::vector<uint8_t>(longest + 1, 'z'));
}

TEST_P(ExplodeVariant, MatchFromBeforeTheStartGivesZeros) {
    ImplodeStream stream(GetParam());
    stream.Match(3, 4).Literal('q');
    EXPECT_EQ(Explode(GetParam(), stream.Finish(), 5, uint8_t{0x55}).output, (std::vector<uint8_t>{0, 0, 0, 0, 'q'}));
}

TEST_P(ExplodeVariant, DataThatRunsOutLongBeforeTheStatedSizeEndsTheEntry) {
    ImplodeStream stream(GetParam());
    stream.Literals(Bytes("short"));
    EXPECT_TRUE(Explode(GetParam(), stream.Finish(), 1000000000).output.empty());
}

TEST_P(ExplodeVariant, MatchPastTheStatedSizeIsRefused) {
    ImplodeStream stream(GetParam());
    stream.Literal('x').Match(1, 10);
    DecodeResult result = Explode(GetParam(), stream.Finish(), 4);
    EXPECT_TRUE(result.refusedAsTooBig);
    EXPECT_TRUE(result.output.empty());
}

INSTANTIATE_TEST_SUITE_P(Flags, ExplodeVariant,
                         testing::Values(0, ImplodeLargeDictionary, ImplodeLiteralTree,
                                         ImplodeLargeDictionary | ImplodeLiteralTree),
                         [](const testing::TestParamInfo<uint16_t>& info) { return FlagName(info.param); });

// Bad trees: the entry ends before anything is written.
struct TreeCase {
    const char* what;
    uint16_t flags;
    std::vector<std::vector<uint8_t>> lists;
};

class ExplodeBadTree : public testing::TestWithParam<TreeCase> {};

TEST_P(ExplodeBadTree, EndsTheEntryWithoutWriting) {
    std::vector<uint8_t> data;
    for (const std::vector<uint8_t>& list : GetParam().lists) data.insert(data.end(), list.begin(), list.end());
    data.insert(data.end(), 64, 0x00);  // data bits that would make literals and matches
    DecodeResult result = Explode(GetParam().flags, data, 1000);
    EXPECT_TRUE(result.output.empty());
    EXPECT_FALSE(result.refusedAsTooBig);
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    HandMade, ExplodeBadTree,
    testing::Values(
        TreeCase{"257 literal lengths", ImplodeLiteralTree,
                 {Concat(FlatList(256, 8), {0x07}), FlatList(64, 6), FlatList(64, 6)}},
        TreeCase{"240 literal lengths", ImplodeLiteralTree, {FlatList(240, 8), FlatList(64, 6), FlatList(64, 6)}},
        TreeCase{"80 length lengths", 0, {FlatList(80, 6), FlatList(64, 6)}},
        TreeCase{"over-subscribed length tree", 0, {FlatList(64, 1), FlatList(64, 6)}},
        TreeCase{"incomplete distance tree", 0, {FlatList(64, 6), FlatList(64, 7)}},
        TreeCase{"lists cut short", ImplodeLiteralTree, {FlatList(256, 8)}}),
    [](const testing::TestParamInfo<TreeCase>& info) { return Identifier(info.param.what); });

}  // namespace
