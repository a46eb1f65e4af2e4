// Unreduce on hand-made streams: plain bytes and follower indexes, the DLE escape, the
// longest copy and the farthest distance per factor, copies from before the start of the
// output, and damaged streams (an index past its set, data that runs out).
#include "BitWriter.h"
#include "RunDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace {

constexpr uint8_t Dle = 144;

// The two stages' input: follower sets, then each byte as plain bits or as an index into
// the set of the byte before it.
class ReduceStream {
public:
    ReduceStream& Set(uint8_t of, const std::vector<uint8_t>& followers) {
        sets_[of] = followers;
        return *this;
    }
    ReduceStream& Plain(uint8_t c) {
        items_.push_back({true, c});
        return *this;
    }
    ReduceStream& Plain(const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) Plain(b);
        return *this;
    }
    // A byte of the output, with DLE escaped.
    ReduceStream& Literal(uint8_t c) { return c == Dle ? Plain(Dle).Plain(0) : Plain(c); }
    ReduceStream& Copy(uint8_t marker, uint8_t distanceLow) { return Plain(Dle).Plain(marker).Plain(distanceLow); }
    ReduceStream& Index(uint32_t index) {
        items_.push_back({false, index});
        return *this;
    }

    std::vector<uint8_t> Finish() const {
        BitWriter bits;
        for (int value = 255; value >= 0; --value) {
            const std::vector<uint8_t>& set = SetOf(static_cast<uint8_t>(value));
            bits.Bits(static_cast<uint32_t>(set.size()), 6).Bytes(set);
        }
        uint8_t previous = 0;
        for (const Item& item : items_) {
            const std::vector<uint8_t>& set = SetOf(previous);
            if (item.plain) {
                if (!set.empty()) bits.Bits(1, 1);
                bits.Byte(static_cast<uint8_t>(item.value));
                previous = static_cast<uint8_t>(item.value);
            } else {
                bits.Bits(0, 1).Bits(item.value, IndexWidth(set.size()));
                previous = item.value < set.size() ? set[item.value] : 0;
            }
        }
        return bits.Finish();
    }

private:
    struct Item {
        bool plain;
        uint32_t value;
    };
    static int IndexWidth(size_t n) {
        int width = 1;
        while ((size_t{1} << width) < n) ++width;
        return width;
    }
    const std::vector<uint8_t>& SetOf(uint8_t value) const {
        static const std::vector<uint8_t> none;
        auto found = sets_.find(value);
        return found == sets_.end() ? none : found->second;
    }
    std::map<uint8_t, std::vector<uint8_t>> sets_;
    std::vector<Item> items_;
};

DecodeResult Unreduce(int factor, const ReduceStream& stream, uint32_t size, std::optional<uint8_t> fill = {}) {
    return RunDecoder({static_cast<uint16_t>(MethodReducedFirst + factor - 1), 0, stream.Finish(), size, fill});
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Bytes that repeat no short pattern and hold no DLE.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
        if (bytes[i] == Dle) bytes[i] = 0;
    }
    return bytes;
}

TEST(Unreduce, BytesWithAnEmptySetComeAsPlainBitsWithoutFlag) {
    ReduceStream stream;
    stream.Plain(Bytes("hello"));
    EXPECT_EQ(stream.Finish().size(), 192u + 5u);  // the 256 set sizes, then 5 × 8 bits
    EXPECT_EQ(Unreduce(4, stream, 5).output, Bytes("hello"));
}

TEST(Unreduce, IndexesPickFromThePreviousBytesSet) {
    ReduceStream stream;
    stream.Set(0, Bytes("qrs")).Set('s', Bytes("t")).Set('t', Bytes("xu")).Set('v', Bytes("wy"));
    // The set of 'y' is empty: its follower comes without a flag bit.
    stream.Index(2).Index(0).Plain('v').Index(1).Plain('!');
    EXPECT_EQ(Unreduce(2, stream, 5).output, Bytes("stvy!"));
}

TEST(Unreduce, DleFollowedByZeroIsOneDleByte) {
    ReduceStream stream;
    stream.Plain('a').Plain(Dle).Plain(0).Plain('b');
    EXPECT_EQ(Unreduce(1, stream, 3).output, (std::vector<uint8_t>{'a', Dle, 'b'}));
}

TEST(Unreduce, FullLengthFieldTakesAnExtraLengthByte) {
    ReduceStream stream;
    stream.Plain('x').Plain(Dle).Plain(0x7F).Plain(255).Plain(0);  // factor 1: 127 + 255 + 3
    EXPECT_EQ(Unreduce(1, stream, 386).output, std::vector<uint8_t>(386, 'x'));
}

TEST(Unreduce, FarthestCopyOfFactor4Reaches4096Back) {
    std::vector<uint8_t> first = Pattern(4096);
    ReduceStream stream;
    for (uint8_t b : first) stream.Literal(b);
    stream.Copy(0xF2, 255);  // 15 × 256 + 255 + 1 = 4096 back, 2 + 3 bytes
    std::vector<uint8_t> expected = first;
    expected.insert(expected.end(), first.begin(), first.begin() + 5);
    EXPECT_EQ(Unreduce(4, stream, static_cast<uint32_t>(expected.size())).output, expected);
}

// Per factor: the marker's high part selects the distance's high byte, its low part the
// length, with the factor's own split.
struct FactorCase {
    int factor;
    uint8_t distanceShift;
};

class UnreduceFactor : public testing::TestWithParam<FactorCase> {};

TEST_P(UnreduceFactor, SplitsTheMarkerIntoDistanceAndLength) {
    const FactorCase& c = GetParam();
    std::vector<uint8_t> first = Pattern(300);
    ReduceStream stream;
    for (uint8_t b : first) stream.Literal(b);
    stream.Copy(static_cast<uint8_t>(1 << c.distanceShift | 1), 10);  // 256 + 10 + 1 back, 1 + 3 bytes
    std::vector<uint8_t> expected = first;
    expected.insert(expected.end(), first.begin() + 300 - 267, first.begin() + 300 - 263);
    EXPECT_EQ(Unreduce(c.factor, stream, static_cast<uint32_t>(expected.size())).output, expected);
}

INSTANTIATE_TEST_SUITE_P(Factors, UnreduceFactor,
                         testing::Values(FactorCase{1, 7}, FactorCase{2, 6}, FactorCase{3, 5}, FactorCase{4, 4}),
                         [](const testing::TestParamInfo<FactorCase>& info) {
                             return "Factor" + std::to_string(info.param.factor);
                         });

TEST(Unreduce, CopyFromBeforeTheStartGivesZeros) {
    ReduceStream stream;
    stream.Copy(0x01, 9).Plain('z');  // 4 bytes from 10 back
    DecodeResult result = Unreduce(4, stream, 5, uint8_t{0xAA});
    EXPECT_EQ(result.output, (std::vector<uint8_t>{0, 0, 0, 0, 'z'}));
}

TEST(Unreduce, EmptyEntryReadsTheSetsAndWritesNothing) {
    ReduceStream stream;
    stream.Set('a', Bytes("bc"));
    DecodeResult result = Unreduce(3, stream, 0);
    EXPECT_TRUE(result.output.empty());
    EXPECT_FALSE(result.refusedAsTooBig);
}

TEST(Unreduce, CopyPastTheStatedSizeIsRefused) {
    ReduceStream stream;
    stream.Plain('x').Copy(0x05, 0);  // 1 + 8 bytes where 4 are stated
    DecodeResult result = Unreduce(4, stream, 4);
    EXPECT_TRUE(result.refusedAsTooBig);
    EXPECT_TRUE(result.output.empty());
}

// Damaged streams end the entry; nothing of it is written.
TEST(Unreduce, IndexPastTheEndOfItsSetEndsTheEntry) {
    ReduceStream stream;
    stream.Set('k', Bytes("abc")).Plain('k').Index(3).Plain(Bytes("more"));
    EXPECT_TRUE(Unreduce(4, stream, 6).output.empty());
}

TEST(Unreduce, DataThatRunsOutLongBeforeTheStatedSizeEndsTheEntry) {
    ReduceStream stream;
    stream.Plain(Bytes("short"));
    EXPECT_TRUE(Unreduce(4, stream, 1000000000).output.empty());
}

}  // namespace
