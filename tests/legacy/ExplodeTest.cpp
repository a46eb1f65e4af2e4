// Explode on hand-made streams, with trees built here (mostly flat: 8-bit literal codes,
// 6-bit length and distance codes). Covered: both dictionary sizes with and without the
// literal tree, codes long enough for sub-tables, the longest match, matches from before
// the start of the output, and bad trees and data that must end the entry.
#include "BitWriter.h"
#include "RunDecoder.h"

#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testsupport;

// These flat trees are complete: 256 literal codes of 8 bits fill 2^8, and 64 length or distance
// codes of 6 bits fill 2^6.
constexpr int LiteralCodeBits = 8;
constexpr int TreeCodeBits = 6;
// The length symbol that is followed by 8 raw bits, so the longest match is the minimum match plus
// 63 plus 255.
constexpr uint32_t LongLengthSymbol = 63;

// A Shannon-Fano tree as the stream sends it: a run-length coded list of code lengths, and
// for each symbol its canonical code (shorter codes first, by symbol within a length), which
// Implode sends inverted, most significant bit first.
class CodeTree {
public:
    // Canonical codes: within one length, symbols take consecutive codes in symbol order, and the
    // counter doubles when moving to the next length; e.g. lengths {1,2,3} give codes 0, 10 and
    // 110 in binary.
    explicit CodeTree(std::vector<uint8_t> lengths) : lengths_(std::move(lengths)), codes_(lengths_.size()) {
        uint32_t code = 0;
        for (uint8_t length = 1; length <= 16; ++length, code <<= 1) {
            for (size_t symbol = 0; symbol < lengths_.size(); ++symbol) {
                if (lengths_[symbol] == length) codes_[symbol] = code++;
            }
        }
    }
    static CodeTree Flat(size_t symbols, uint8_t length) { return CodeTree(std::vector<uint8_t>(symbols, length)); }

    // Count byte, then one byte per run of up to 16 equal lengths.
    std::vector<uint8_t> List() const {
        std::vector<uint8_t> runs;
        for (size_t at = 0; at < lengths_.size();) {
            size_t run = 1;
            while (run < 16 && at + run < lengths_.size() && lengths_[at + run] == lengths_[at]) ++run;
            runs.push_back(static_cast<uint8_t>((run - 1) << 4 | (lengths_[at] - 1)));
            at += run;
        }
        runs.insert(runs.begin(), static_cast<uint8_t>(runs.size() - 1));
        return runs;
    }

    // Writes the complement of the canonical code, keeping only its low length bits, most
    // significant first.
    void Write(BitWriter& bits, uint32_t symbol) const { bits.BitsMsbFirst(~codes_[symbol], lengths_[symbol]); }

private:
    std::vector<uint8_t> lengths_;
    std::vector<uint32_t> codes_;
};

// Shorthand for the bad-tree cases, where only the list bytes are needed.
std::vector<uint8_t> FlatList(size_t count, uint8_t length) { return CodeTree::Flat(count, length).List(); }

class ImplodeStream {
public:
    // The flags choose the dictionary size and whether literals go through a tree; the literal and
    // distance trees are always flat, and only the length tree can be supplied.
    explicit ImplodeStream(uint16_t flags, CodeTree lengthTree = CodeTree::Flat(64, TreeCodeBits))
        : largeDictionary_(flags & ImplodeLargeDictionary),
          literalTree_(flags & ImplodeLiteralTree),
          literals_(CodeTree::Flat(256, LiteralCodeBits)),
          lengths_(std::move(lengthTree)),
          distances_(CodeTree::Flat(64, TreeCodeBits)) {}

    ImplodeStream& Literal(uint8_t c) {
        // A 1 bit starts a literal; Match writes a 0 bit.
        bits_.Bits(1, 1);
        if (literalTree_) {
            literals_.Write(bits_, c);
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
        // distance - 1 splits into low bits sent raw (6 for the 4K dictionary, 7 for 8K) and a
        // distance-tree symbol for the rest; e.g. distance 4096 gives 63 and symbol 63 with 4K,
        // 127 and symbol 31 with 8K.
        int lowBits = largeDictionary_ ? 7 : 6;
        bits_.Bits(0, 1).Bits((distance - 1) & ((1u << lowBits) - 1), lowBits);
        distances_.Write(bits_, (distance - 1) >> lowBits);
        // Lengths are coded above the minimum match; e.g. length 7 with minimum 2 is symbol 5, and
        // any length from minimum plus 63 upward uses symbol 63 with the remainder in 8 raw bits.
        uint32_t symbol = std::min(length - MinimumMatch(), LongLengthSymbol);
        lengths_.Write(bits_, symbol);
        if (symbol == LongLengthSymbol) bits_.Bits(length - MinimumMatch() - LongLengthSymbol, 8);
        return *this;
    }
    uint32_t MinimumMatch() const { return literalTree_ ? 3 : 2; }

    // The stream's order: the literal list only when the literal tree flag is set, then the length
    // and distance lists, then the coded bits.
    std::vector<uint8_t> Finish() const {
        std::vector<uint8_t> data;
        if (literalTree_) Append(data, literals_.List());
        Append(data, lengths_.List());
        Append(data, distances_.List());
        Append(data, bits_.Finish());
        return data;
    }

private:
    static void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
        to.insert(to.end(), bytes.begin(), bytes.end());
    }
    bool largeDictionary_;
    bool literalTree_;
    CodeTree literals_;
    CodeTree lengths_;
    CodeTree distances_;
    BitWriter bits_;
};

// fill, when given, sets the decoder's window beforehand, as if a previous entry had left data in
// it.
DecodeResult Explode(uint16_t flags, const std::vector<uint8_t>& data, uint32_t size,
                     std::optional<uint8_t> fill = {}) {
    return RunDecoder({MethodImploded, flags, data, size, fill});
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The i / 256 term shifts each 256-byte block by one, so the bytes do not repeat every 256 and a
// copy from a wrong distance shows up.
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

// The match reaches back 5 bytes but copies 7, so its last two bytes come from bytes this match
// has just written.
TEST_P(ExplodeVariant, LiteralsAndOverlappingMatch) {
    ImplodeStream stream(GetParam());
    stream.Literals(Bytes("abcde")).Match(5, 7);
    EXPECT_EQ(Explode(GetParam(), stream.Finish(), 12).output, Bytes("abcdeabcdeab"));
}

// 64 and 65, 128 and 129 straddle the raw low bits of the 4K and 8K dictionaries (e.g. 4K: 63 is
// symbol 0, 64 is symbol 1); 5000 literals put every distance inside the output.
TEST_P(ExplodeVariant, DistanceSplitsIntoLowBitsAndTreeSymbol) {
    std::vector<uint8_t> first = Pattern(5000);
    for (uint32_t distance : {1u, 64u, 65u, 128u, 129u, 4096u}) {
        SCOPED_TRACE(distance);
        ImplodeStream stream(GetParam());
        stream.Literals(first).Match(distance, 10);
        std::vector<uint8_t> expected = first;
        // Copying one byte at a time builds the expected output for overlapping copies too, such
        // as distance 1.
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

// A length tree with codes of 1 to 16 bits: the long ones go through sub-tables.
TEST_P(ExplodeVariant, LongCodesGoThroughSubTables) {
    // Code space adds up exactly: 1/2 + ... + 1/512 leaves 128/65536, and 20 codes of 14 bits
    // (80), 13 of 15 (26) and 22 of 16 (22) fill exactly those 128.
    std::vector<uint8_t> lengths{1, 2, 3, 4, 5, 6, 7, 8, 9};
    lengths.insert(lengths.end(), 20, 14);
    lengths.insert(lengths.end(), 13, 15);
    lengths.insert(lengths.end(), 22, 16);  // 64 symbols, a complete tree
    ImplodeStream stream(GetParam(), CodeTree(lengths));
    std::vector<uint8_t> expected = Bytes("xy");
    stream.Literals(expected);
    // Symbols at each edge between code lengths: 0 and 8 are the 1- and 9-bit codes, 9..28 are 14
    // bits, 29..41 are 15 and 42..63 are 16.
    for (uint32_t symbol : {0u, 8u, 9u, 28u, 29u, 41u, 42u, 62u, 63u}) {
        // Symbol 63 gets 100 more so its 8 extra length bits are exercised as well.
        uint32_t length = stream.MinimumMatch() + symbol + (symbol == LongLengthSymbol ? 100 : 0);
        stream.Match(2, length);
        for (uint32_t i = 0; i < length; ++i) expected.push_back(expected[expected.size() - 2]);
    }
    EXPECT_EQ(Explode(GetParam(), stream.Finish(), static_cast<uint32_t>(expected.size())).output, expected);
}

// The window is filled with 0x55, and a copy from before the start must still produce zeros.
TEST_P(ExplodeVariant, MatchFromBeforeTheStartGivesZeros) {
    ImplodeStream stream(GetParam());
    stream.Match(3, 4).Literal('q');
    EXPECT_EQ(Explode(GetParam(), stream.Finish(), 5, uint8_t{0x55}).output, (std::vector<uint8_t>{0, 0, 0, 0, 'q'}));
}

// With a stated size of 1000000000 and only five literals of data, nothing at all may be written.
TEST_P(ExplodeVariant, DataThatRunsOutLongBeforeTheStatedSizeEndsTheEntry) {
    ImplodeStream stream(GetParam());
    stream.Literals(Bytes("short"));
    EXPECT_TRUE(Explode(GetParam(), stream.Finish(), 1000000000).output.empty());
}

// One literal plus a 10-byte match would pass the stated size of 4: the size check's exception is
// expected, with no bytes written.
TEST_P(ExplodeVariant, MatchPastTheStatedSizeIsRefused) {
    ImplodeStream stream(GetParam());
    stream.Literal('x').Match(1, 10);
    DecodeResult result = Explode(GetParam(), stream.Finish(), 4);
    EXPECT_TRUE(result.refusedAsTooBig);
    EXPECT_TRUE(result.output.empty());
}

// Each test above runs for all four combinations of dictionary size and literal tree.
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

// The lists are followed by 64 zero bytes so that a tree wrongly accepted would go on to decode
// something.
TEST_P(ExplodeBadTree, EndsTheEntryWithoutWriting) {
    std::vector<uint8_t> data;
    for (const std::vector<uint8_t>& list : GetParam().lists) data.insert(data.end(), list.begin(), list.end());
    data.insert(data.end(), 64, 0x00);  // data bits that would make literals and matches
    DecodeResult result = Explode(GetParam().flags, data, 1000);
    EXPECT_TRUE(result.output.empty());
    EXPECT_FALSE(result.refusedAsTooBig);
}

// Lists with the wrong number of symbols (257 or 240 literals, 80 lengths), 64 one-bit codes that
// oversubscribe the tree, 64 seven-bit codes that fill only half of it, and a stream holding only
// the literal list.
INSTANTIATE_TEST_SUITE_P(
    HandMade, ExplodeBadTree,
    testing::Values(
        TreeCase{"257 literal lengths", ImplodeLiteralTree, {FlatList(257, 8), FlatList(64, 6), FlatList(64, 6)}},
        TreeCase{"240 literal lengths", ImplodeLiteralTree, {FlatList(240, 8), FlatList(64, 6), FlatList(64, 6)}},
        TreeCase{"80 length lengths", 0, {FlatList(80, 6), FlatList(64, 6)}},
        TreeCase{"over-subscribed length tree", 0, {FlatList(64, 1), FlatList(64, 6)}},
        TreeCase{"incomplete distance tree", 0, {FlatList(64, 6), FlatList(64, 7)}},
        TreeCase{"lists cut short", ImplodeLiteralTree, {FlatList(256, 8)}}),
    [](const testing::TestParamInfo<TreeCase>& info) { return Identifier(info.param.what); });

}  // namespace
