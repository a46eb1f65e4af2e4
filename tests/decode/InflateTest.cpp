// Inflate on hand-made streams: each block type and its rejections, the code-set rules of
// dynamic blocks, matches at the history's limits (distance 32768, the wrap), output of
// exact multiples of the history, and damaged or missing data (filler, overrun, garbage).
#include "DecodeHarness.h"
#include "DeflateWriter.h"

#include "tests/support/Crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace decode_test;
using namespace testsupport;

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// What a byte-at-a-time LZ77 decoder produces: the reference for matches.
struct Reference {
    std::vector<uint8_t> out;
    void Literals(const std::vector<uint8_t>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
    void Match(int length, int distance) {
        for (int i = 0; i < length; ++i) out.push_back(out[out.size() - static_cast<size_t>(distance)]);
    }
};

// --- stored and fixed blocks -----------------------------------------------------------------

TEST(InflateBlocks, EmptyFinalStoredBlockGivesNoBytes) {
    BitWriter s;
    StoredBlock(s, true, {});
    DecodeOutcome outcome = Inflate(s.Finish(), 0);
    EXPECT_TRUE(outcome.output.empty());
    EXPECT_EQ(outcome.crc, 0u);
    EXPECT_FALSE(outcome.biggerThanUncompressed);
}

// A block that ends decoding discards what the blocks before it left in the history.
struct RejectedBlockCase {
    const char* name;
    void (*write)(BitWriter&);
};

TEST(InflateBlocks, RejectedBlockWritesNothingOfTheEntry) {
    const RejectedBlockCase cases[] = {
        {"stored length complement wrong",
         [](BitWriter& s) {
             s.Bits(1, 1);
             s.Bits(0, 2);
             s.AlignToByte();
             s.Bits(3, 16);
             s.Bits(0xFFFF, 16);  // not ~3
             s.Bytes(Text("abc"));
         }},
        {"block type 3", [](BitWriter& s) { s.Bits(1, 1); s.Bits(3, 2); }},
        {"fixed symbol 286",
         [](BitWriter& s) {
             BlockWriter b = FixedBlock(s, true);
             b.Literal('x');
             b.Literal(286);
         }},
        {"fixed symbol 287",
         [](BitWriter& s) {
             BlockWriter b = FixedBlock(s, true);
             b.Literal(287);
         }},
    };
    for (const RejectedBlockCase& c : cases) {
        BitWriter s;
        StoredBlock(s, false, Text("hello"));
        FixedBlock(s, false).Literals(Text(" world"));
        c.write(s);
        DecodeOutcome outcome = Inflate(s.Finish());
        EXPECT_TRUE(outcome.output.empty()) << c.name;
        EXPECT_EQ(outcome.crc, 0u) << c.name;
    }
}

TEST(InflateBlocks, FixedBlockLiteralsAndMatches) {
    BitWriter s;
    BlockWriter b = FixedBlock(s, true);
    Reference r;
    b.Literals(Text("abcde"));
    r.Literals(Text("abcde"));
    const int matches[][2] = {{3, 5}, {258, 1}, {10, 3}, {257, 8}, {4, 100}, {227, 2}};
    for (const auto& m : matches) {
        b.Match(m[0], m[1]);
        r.Match(m[0], m[1]);
    }
    b.End();
    EXPECT_EQ(Inflate(s.Finish()).output, r.out);
}

// --- dynamic blocks ----------------------------------------------------------------------------

// Literal/length lengths with 'A' and the end of block at one bit each.
std::vector<uint8_t> TwoSymbolLiteralLengths(int count) {
    std::vector<uint8_t> lengths(static_cast<size_t>(count), 0);
    lengths['A'] = 1;
    lengths[256] = 1;
    return lengths;
}

struct CountCase {
    int literalCount, distanceCount;
    bool accepted;
};

TEST(InflateDynamic, TooManyLiteralOrDistanceCodesAreRejected) {
    const CountCase cases[] = {{286, 30, true}, {257, 1, true}, {287, 30, false},
                               {288, 30, false}, {286, 31, false}, {286, 32, false}};
    for (const CountCase& c : cases) {
        std::vector<uint8_t> distances(static_cast<size_t>(c.distanceCount), 0);
        distances[0] = 1;
        BitWriter s;
        BlockWriter b = DynamicBlock(s, true, TwoSymbolLiteralLengths(c.literalCount), distances);
        b.Literal('A');
        b.End();
        EXPECT_EQ(Inflate(s.Finish()).output, c.accepted ? Text("A") : Text(""))
            << c.literalCount << " literal codes, " << c.distanceCount << " distance codes";
    }
}

TEST(InflateDynamic, SingleDistanceCodeOfOneBitDecodes) {
    std::vector<uint8_t> literals(257, 0);
    literals['A'] = 1;
    literals[256] = 2;
    literals.push_back(2);  // symbol 257: length 3
    BitWriter s;
    BlockWriter b = DynamicBlock(s, true, literals, {1});
    b.Literal('A');
    b.Match(3, 1);
    b.End();
    EXPECT_EQ(Inflate(s.Finish()).output, Text("AAAA"));
}

struct CodeSetCase {
    const char* name;
    std::vector<uint8_t> literals;
    std::vector<uint8_t> distances;
    bool accepted;
};

TEST(InflateDynamic, CodeSetRules) {
    std::vector<uint8_t> incomplete = TwoSymbolLiteralLengths(257);
    incomplete['A'] = 2;
    incomplete[256] = 2;
    std::vector<uint8_t> oversubscribed = TwoSymbolLiteralLengths(257);
    oversubscribed['B'] = 1;
    const CodeSetCase cases[] = {
        {"complete", TwoSymbolLiteralLengths(257), {1}, true},
        {"incomplete literal/length set", incomplete, {1}, false},
        {"over-subscribed literal/length set", oversubscribed, {1}, false},
        {"incomplete distance set", TwoSymbolLiteralLengths(257), {2, 2, 2}, false},
        {"no distance code, literals only", TwoSymbolLiteralLengths(257), {0}, true},
    };
    for (const CodeSetCase& c : cases) {
        BitWriter s;
        DynamicHeader(s, true, static_cast<int>(c.literals.size()), static_cast<int>(c.distances.size()),
                      FullCodeLengthCode(), PlainLengthOps(c.literals, c.distances));
        HuffmanCode literalCode(c.literals);
        literalCode.Write(s, 'A');
        literalCode.Write(s, 256);
        EXPECT_EQ(Inflate(s.Finish()).output, c.accepted ? Text("A") : Text("")) << c.name;
    }
}

// Sets without any code: a length symbol without distance codes, an all-zero literal/length
// set, an all-zero code-length code. Each ends the entry as bad data.
TEST(InflateDynamic, CodeSetsWithoutCodesEndTheEntry) {
    {
        std::vector<uint8_t> literals = TwoSymbolLiteralLengths(258);
        literals['A'] = 2;
        literals[257] = 2;
        BitWriter s;
        BlockWriter b = DynamicBlock(s, true, literals, {0});
        b.Literal('A');
        HuffmanCode(literals).Write(s, 257);  // a length, and no distance code to follow
        s.Bits(0, 16);
        EXPECT_TRUE(Inflate(s.Finish()).output.empty());
    }
    {
        BitWriter s;
        DynamicHeader(s, true, 257, 1, FullCodeLengthCode(),
                      PlainLengthOps(std::vector<uint8_t>(257, 0), {0}));
        s.Bits(0, 32);
        EXPECT_TRUE(Inflate(s.Finish()).output.empty());
    }
    {
        BitWriter s;
        s.Bits(1, 1);
        s.Bits(2, 2);
        s.Bits(0, 5 + 5 + 4 + 4 * 3);  // four code-length lengths, all zero
        s.Bits(0, 32);
        EXPECT_TRUE(Inflate(s.Finish()).output.empty());
    }
}

// Distance codes of up to 15 bits under a 6-bit first table: the long ones go through two
// further table levels.
TEST(InflateDynamic, LongCodesThroughSeveralTableLevels) {
    std::vector<uint8_t> literals(259, 9);
    literals[256] = 2;
    literals[257] = 3;
    literals[258] = 3;  // with 256 literals of 9 bits: a complete set
    std::vector<uint8_t> distances;
    for (int length = 1; length <= 15; ++length) distances.push_back(static_cast<uint8_t>(length));
    distances.push_back(15);
    BitWriter s;
    BlockWriter b = DynamicBlock(s, true, literals, distances);
    Reference r;
    std::vector<uint8_t> start = TestBytes(300, 5, false);
    b.Literals(start);
    r.Literals(start);
    const int bases[16] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193};
    for (int symbol = 15; symbol >= 0; --symbol) {
        b.Match(3, bases[symbol]);
        r.Match(3, bases[symbol]);
        b.Match(4, bases[symbol]);
        r.Match(4, bases[symbol]);
    }
    b.End();
    EXPECT_EQ(Inflate(s.Finish()).output, r.out);
}

TEST(InflateDynamic, RepeatCodeFirstRepeatsZero) {
    // Literal lengths: 16 (three times the previous, none yet: 0), then zeros up to 'A',
    // 'A' one bit, zeros up to 256, end of block one bit.
    std::vector<LengthOp> ops = {{16, 0}, {18, 65 - 3 - 11}, {1}, {18, 138 - 11}, {18, 190 - 138 - 11}, {1}, {0}};
    BitWriter s;
    DynamicHeader(s, true, 257, 1, FullCodeLengthCode(), ops);
    HuffmanCode literals(TwoSymbolLiteralLengths(257));
    literals.Write(s, 'A');
    literals.Write(s, 'A');
    literals.Write(s, 256);
    EXPECT_EQ(Inflate(s.Finish()).output, Text("AA"));
}

TEST(InflateDynamic, RepeatPastTheLengthCountIsRejected) {
    std::vector<LengthOp> ops = {{18, 65 - 11}, {1}, {18, 138 - 11}, {18, 190 - 138 - 11}, {1}, {17, 7}};
    BitWriter s;
    DynamicHeader(s, true, 257, 1, FullCodeLengthCode(), ops);  // the last run passes 258
    HuffmanCode literals(TwoSymbolLiteralLengths(257));
    literals.Write(s, 'A');
    literals.Write(s, 256);
    EXPECT_TRUE(Inflate(s.Finish()).output.empty());
}

// --- the history -------------------------------------------------------------------------------

TEST(InflateHistory, DistanceOf32768CopiesFromOneHistoryBack) {
    std::vector<uint8_t> first = TestBytes(32768, 21, false);
    BitWriter s;
    StoredBlock(s, false, first);
    BlockWriter b = FixedBlock(s, true);
    b.Match(3, 32768);
    b.Literal('z');
    b.Match(258, 32768);
    b.End();
    Reference r;
    r.Literals(first);
    r.Match(3, 32768);
    r.Literals(Text("z"));
    r.Match(258, 32768);
    EXPECT_EQ(Inflate(s.Finish()).output, r.out);
}

// Matches whose destination or source crosses the end of the history, at every offset
// around it and with short and overlapping distances.
TEST(InflateHistory, MatchesAcrossTheWrap) {
    const int distances[] = {1, 2, 3, 7, 8, 9, 15, 16, 100, 258, 1000, 32000, 32767, 32768};
    for (int lead = 32768 - 260; lead <= 32768 + 4; lead += 37) {
        for (int distance : distances) {
            std::vector<uint8_t> start = TestBytes(static_cast<size_t>(lead), static_cast<uint32_t>(lead), true);
            if (distance > lead) continue;
            BitWriter s;
            StoredBlock(s, false, start);
            BlockWriter b = FixedBlock(s, true);
            Reference r;
            r.Literals(start);
            for (int length : {3, 8, 9, 17, 258, 100}) {
                b.Match(length, distance);
                r.Match(length, distance);
            }
            b.End();
            ASSERT_EQ(Inflate(s.Finish()).output, r.out) << "lead " << lead << " distance " << distance;
        }
    }
}

TEST(InflateHistory, OverlappingCopiesOfEveryShortDistance) {
    BitWriter s;
    BlockWriter b = FixedBlock(s, true);
    Reference r;
    b.Literals(Text("0123456789abcdef"));
    r.Literals(Text("0123456789abcdef"));
    for (int distance = 1; distance <= 16; ++distance)
        for (int length : {3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 64, 258}) {
            b.Match(length, distance);
            r.Match(length, distance);
            b.Literal('a' + distance);
            r.Literals({static_cast<uint8_t>('a' + distance)});
        }
    b.End();
    EXPECT_EQ(Inflate(s.Finish()).output, r.out);
}

// Whole histories: the last one is handed over at the wrap, and the final copy of the
// history since then has nothing to add.
TEST(InflateHistory, OutputOfExactHistoryMultiples) {
    for (int histories : {1, 2, 3}) {
        std::vector<uint8_t> data = TestBytes(static_cast<size_t>(32768 * histories), 31, false);
        BitWriter s;
        for (size_t at = 0; at < data.size(); at += 16384)
            StoredBlock(s, at + 16384 == data.size(),
                        std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(at),
                                             data.begin() + static_cast<std::ptrdiff_t>(at + 16384)));
        TestHost host;
        EntrySpec spec;
        spec.data = s.Finish();
        spec.uncompressedSize = static_cast<uint32_t>(data.size());
        spec.host = &host;
        DecodeOutcome outcome = RunDecoder(spec);
        EXPECT_EQ(outcome.output, data);
        EXPECT_EQ(outcome.crc, Crc32(data));
        ASSERT_FALSE(host.chunks.empty());
        for (size_t i = 0; i + 1 < host.chunks.size(); ++i) EXPECT_EQ(host.chunks[i], 16000);
        EXPECT_EQ(host.chunks.back(), static_cast<int32_t>(data.size() % 16000));
    }
}

// A distance reaching before the entry's first byte reads what the history holds: zeros
// in a fresh work area, the previous entry's bytes otherwise. Never outside the history.
TEST(InflateHistory, DistanceBeforeTheFirstByteReadsTheHistory) {
    BitWriter s;
    BlockWriter b = FixedBlock(s, true);
    b.Literal('q');
    b.Match(10, 32768);
    b.Match(5, 20000);
    b.End();
    std::vector<uint8_t> stream = s.Finish();

    decode::DecodeState state;
    EntrySpec spec;
    spec.data = stream;
    spec.state = &state;
    std::vector<uint8_t> expected = {'q'};
    expected.resize(16, 0);
    EXPECT_EQ(RunDecoder(spec).output, expected);

    std::fill(state.Window.get(), state.Window.get() + decode::WindowSize, 0xEE);
    expected.assign(16, 0xEE);
    expected[0] = 'q';
    EXPECT_EQ(RunDecoder(spec).output, expected);
}

// --- damaged and missing data ------------------------------------------------------------------

// Every single byte as the whole entry: the filler past it must never make the decoder
// spin; what comes out stays small.
TEST(InflateDamaged, EverySingleByteEntryEnds) {
    for (int value = 0; value < 256; ++value) {
        DecodeOutcome outcome = Inflate({static_cast<uint8_t>(value)}, 0x7FFFFFFF);
        EXPECT_LT(outcome.output.size(), 70000u) << "byte " << value;
    }
    EXPECT_TRUE(Inflate({}, 100).output.empty());
}

TEST(InflateDamaged, TruncatedStreamEndsWithoutCrash) {
    std::vector<uint8_t> data = TestBytes(50000, 41, true);
    BitWriter s;
    BlockWriter b = FixedBlock(s, true);
    b.Literals(std::vector<uint8_t>(data.begin(), data.begin() + 100));
    for (int i = 0; i < 2000; ++i) b.Match(3 + i % 200, 1 + i % 100);
    b.End();
    std::vector<uint8_t> stream = s.Finish();
    for (size_t keep : {size_t{1}, size_t{50}, stream.size() / 2, stream.size() - 1}) {
        EntrySpec spec;
        spec.data = stream;
        spec.compressedSize = static_cast<uint32_t>(keep);
        DecodeOutcome outcome = RunDecoder(spec);
        EXPECT_LT(outcome.output.size(), 2000000u);
    }
}

// Also: the 32-bit bit buffer (a 32-bit build's) ends damaged data exactly where the
// 64-bit one does, with the same bytes written.
TEST(InflateDamaged, RandomBytesNeverCrashOrHang) {
    std::mt19937 random(8);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> garbage(1 + random() % 3000);
        for (uint8_t& b : garbage) b = static_cast<uint8_t>(random());
        if (round % 2) garbage[0] = static_cast<uint8_t>((garbage[0] & ~6) | 4);  // a dynamic block
        DecodeOutcome outcome = Inflate(garbage, 1u << 20);
        EXPECT_LE(outcome.output.size(), 1u << 20);
        EntrySpec narrow;
        narrow.decoder = decode::DecodeDeflatedWith32BitBuffer;
        narrow.data = garbage;
        narrow.uncompressedSize = 1u << 20;
        DecodeOutcome narrowOutcome = RunDecoder(narrow);
        ASSERT_EQ(narrowOutcome.output, outcome.output) << "round " << round;
        ASSERT_EQ(narrowOutcome.crc, outcome.crc) << "round " << round;
    }
}

}  // namespace
