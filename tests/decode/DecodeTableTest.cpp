// The decode-table builder: status of complete, incomplete, over-subscribed and empty code
// sets, the lookup width it settles on, and that every code of random canonical code sets
// (up to 16 bits, several table levels) leads to its symbol with its length, while the
// unused codes of an incomplete set lead to invalid entries.
#include "DeflateWriter.h"

#include "zip/decode/DecodeTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using decode::DecodeEntry;
using decode::DecodeTableChain;

struct BuildCase {
    std::vector<uint8_t> lengths;
    int requestedBits;
    int status;
    int usedBits;
};

TEST(BuildDecodeTable, StatusAndLookupWidth) {
    const BuildCase cases[] = {
        {{0, 0, 0, 0, 0}, 7, decode::BuildComplete, 0},
        {{1, 1}, 9, decode::BuildComplete, 1},
        {{0, 1, 0}, 7, decode::BuildComplete, 1},  // one code of one bit counts as complete
        {{2, 2}, 7, decode::BuildIncomplete, 2},
        {{2, 2, 2}, 7, decode::BuildIncomplete, 2},
        {{1, 1, 1}, 7, decode::BuildOversubscribed, 0},
        {{3, 3, 3, 3, 3, 3, 3, 3, 3}, 7, decode::BuildOversubscribed, 0},
        {{1, 2, 3, 3}, 9, decode::BuildComplete, 3},
        {{1, 2, 3, 3}, 1, decode::BuildComplete, 1},
        {{2, 2, 2, 2}, 1, decode::BuildComplete, 2},  // raised to the shortest length
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16}, 9, decode::BuildComplete, 9},
    };
    for (const BuildCase& c : cases) {
        DecodeTableChain chain;
        int bits = c.requestedBits;
        int n = static_cast<int>(c.lengths.size());
        int status = decode::BuildDecodeTable(c.lengths.data(), n, n, nullptr, nullptr, chain.first, bits);
        EXPECT_EQ(status, c.status) << ::testing::PrintToString(c.lengths);
        if (status <= decode::BuildIncomplete) {
            EXPECT_EQ(bits, c.usedBits) << ::testing::PrintToString(c.lengths);
            EXPECT_EQ(chain.first == nullptr, c.usedBits == 0);
        }
    }
}

// Follows a code through the tables as a decoder does; returns the final entry and the
// number of code bits it took.
const DecodeEntry& Walk(const DecodeEntry* table, int lookupBits, uint32_t bits, int& used) {
    const DecodeEntry* t = table + (bits & ((1u << lookupBits) - 1));
    used = 0;
    while (t->Op > decode::OpLiteral && t->Op != decode::OpInvalid) {
        used += t->Bits;
        bits >>= t->Bits;
        t = t->Next + (bits & ((1u << (t->Op - decode::OpLiteral)) - 1));
    }
    used += t->Bits;
    return *t;
}

uint32_t Reversed(uint32_t code, int length) {
    uint32_t r = 0;
    for (int i = 0; i < length; ++i) r |= ((code >> i) & 1) << (length - 1 - i);
    return r;
}

// A random complete prefix code: leaves split at random, then given to random symbols.
std::vector<uint8_t> RandomCompleteLengths(std::mt19937& random, int codes, int symbols, int maxLength) {
    std::vector<uint8_t> leaves = {1, 1};
    while (static_cast<int>(leaves.size()) < codes) {
        size_t pick = random() % leaves.size();
        if (leaves[pick] >= maxLength) continue;
        ++leaves[pick];
        leaves.push_back(leaves[pick]);
    }
    std::vector<uint8_t> lengths(static_cast<size_t>(symbols), 0);
    std::copy(leaves.begin(), leaves.end(), lengths.begin());
    std::shuffle(lengths.begin(), lengths.end(), random);
    return lengths;
}

TEST(BuildDecodeTable, EveryCodeLeadsToItsSymbol) {
    std::mt19937 random(1951);
    std::vector<uint16_t> bases(288);
    std::vector<uint8_t> extras(288);
    for (int i = 0; i < 288; ++i) {
        bases[i] = static_cast<uint16_t>(1000 + i);
        extras[i] = static_cast<uint8_t>(i % 14);
    }
    for (int round = 0; round < 300; ++round) {
        int symbols = 2 + static_cast<int>(random() % 287);
        int codes = 2 + static_cast<int>(random() % (symbols - 1));
        int maxLength = 7 + static_cast<int>(random() % 10);
        if ((1 << maxLength) < codes) maxLength = 16;
        std::vector<uint8_t> lengths = RandomCompleteLengths(random, codes, symbols, maxLength);
        int simple = static_cast<int>(random() % (symbols + 1));
        int bits = 1 + static_cast<int>(random() % 12);

        DecodeTableChain chain;
        int status = decode::BuildDecodeTable(lengths.data(), symbols, simple, bases.data() - 0,
                                              extras.data(), chain.first, bits);
        ASSERT_EQ(status, decode::BuildComplete) << "round " << round;
        std::vector<uint32_t> codesOf = decode_test::CanonicalCodes(lengths);
        for (int symbol = 0; symbol < symbols; ++symbol) {
            if (lengths[symbol] == 0) continue;
            uint32_t high = static_cast<uint32_t>(random()) << lengths[symbol];
            int used = 0;
            const DecodeEntry& e = Walk(chain.first, bits, Reversed(codesOf[symbol], lengths[symbol]) | high, used);
            ASSERT_EQ(used, lengths[symbol]) << "round " << round << " symbol " << symbol;
            if (symbol < simple) {
                EXPECT_EQ(e.Op, symbol < 256 ? decode::OpLiteral : decode::OpEndOfBlock);
                EXPECT_EQ(e.Value, symbol);
            } else {
                EXPECT_EQ(e.Op, extras[symbol - simple]);
                EXPECT_EQ(e.Value, bases[symbol - simple]);
            }
        }
    }
}

TEST(BuildDecodeTable, UnusedCodesOfAnIncompleteSetAreInvalid) {
    // Codes 0, 10, 110 used; 111 unused.
    const std::vector<uint8_t> lengths = {1, 2, 3};
    for (int requested : {1, 2, 3}) {
        DecodeTableChain chain;
        int bits = requested;
        ASSERT_EQ(decode::BuildDecodeTable(lengths.data(), 3, 3, nullptr, nullptr, chain.first, bits),
                  decode::BuildIncomplete);
        int used = 0;
        EXPECT_EQ(Walk(chain.first, bits, 0b111, used).Op, decode::OpInvalid);
        EXPECT_EQ(Walk(chain.first, bits, 0b011, used).Value, 2);  // 110 reversed
    }
    const std::vector<uint8_t> single = {0, 0, 1};
    DecodeTableChain chain;
    int bits = 7;
    ASSERT_EQ(decode::BuildDecodeTable(single.data(), 3, 3, nullptr, nullptr, chain.first, bits),
              decode::BuildComplete);
    int used = 0;
    EXPECT_EQ(Walk(chain.first, bits, 0, used).Value, 2);
    EXPECT_EQ(Walk(chain.first, bits, 1, used).Op, decode::OpInvalid);
}

}  // namespace
