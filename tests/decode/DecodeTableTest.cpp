// The decode-table builder: status of complete, incomplete, over-subscribed and empty code
// sets, the lookup width it settles on, and that every code of random canonical code sets
// (up to 16 bits, several table levels) leads to its symbol with its length, while the
// unused codes of an incomplete set lead to invalid entries. Inflate's packed tables give the
// builder's statuses, widths, sub-table widths (so the byte-wise reader asks for the same
// bits) and symbols.
#include "DeflateWriter.h"

#include "zip/decode/DecodeTable.h"
#include "zip/decode/PackedDecodeTable.h"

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

// Each case gives every symbol a simple value (simple equals n), so no base or extra tables are
// needed and both are passed as null; bits goes in as the requested width and comes back as the
// width the builder used.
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
        // The builder overwrites this with the width it settled on, which is why a fresh copy is
        // taken per case.
        int bits = c.requestedBits;
        int n = static_cast<int>(c.lengths.size());
        int status = decode::BuildDecodeTable(c.lengths.data(), n, n, nullptr, nullptr, chain.first, bits);
        EXPECT_EQ(status, c.status) << ::testing::PrintToString(c.lengths);
        // Only statuses at or below BuildIncomplete have their width and table pointer compared.
        if (status <= decode::BuildIncomplete) {
            EXPECT_EQ(bits, c.usedBits) << ::testing::PrintToString(c.lengths);
            // Expected width 0 (the all-zero set) must come with no table at all, and any nonzero
            // width with a table.
            EXPECT_EQ(chain.first == nullptr, c.usedBits == 0);
        }
    }
}

// Follows a code through the tables as a decoder does; returns the final entry and the
// number of code bits it took.
const DecodeEntry& Walk(const DecodeEntry* table, int lookupBits, uint32_t bits, int& used) {
    // The input holds code bits least significant first, so the low lookupBits bits index the
    // first level.
    const DecodeEntry* t = table + (bits & ((1u << lookupBits) - 1));
    used = 0;
    // An Op above OpLiteral other than OpInvalid is a link: Op - OpLiteral is the width of the
    // sub-table it points to.
    while (t->Op > decode::OpLiteral && t->Op != decode::OpInvalid) {
        // The link's Bits are the code bits already consumed by the first level; dropping them
        // leaves the sub-table index in the low bits.
        used += t->Bits;
        bits >>= t->Bits;
        // For example, Op equal to OpLiteral + 3 masks 3 bits, picking one of 8 entries after
        // Next.
        t = t->Next + (bits & ((1u << (t->Op - decode::OpLiteral)) - 1));
    }
    // The final entry's Bits add the code bits it accounts for, so used ends at the full code
    // length for a valid code.
    used += t->Bits;
    return *t;
}

// Bit i moves to bit length-1-i: Reversed(0b110, 3) is 0b011, the order in which a stream read
// least significant bit first presents a code written most significant bit first.
uint32_t Reversed(uint32_t code, int length) {
    uint32_t r = 0;
    for (int i = 0; i < length; ++i) r |= ((code >> i) & 1) << (length - 1 - i);
    return r;
}

// A random complete prefix code: leaves split at random, then given to random symbols.
std::vector<uint8_t> RandomCompleteLengths(std::mt19937& random, int codes, int symbols, int maxLength) {
    // Two 1-bit leaves form a complete code; splitting one leaf of length L into two of length L+1
    // keeps the set complete.
    std::vector<uint8_t> leaves = {1, 1};
    while (static_cast<int>(leaves.size()) < codes) {
        size_t pick = random() % leaves.size();
        // Leaves at maxLength are not split; the loop ends only if enough shorter leaves remain,
        // which callers ensure by keeping 1 << maxLength at least codes.
        if (leaves[pick] >= maxLength) continue;
        ++leaves[pick];
        // A picked leaf of length 2 becomes two leaves of length 3.
        leaves.push_back(leaves[pick]);
    }
    // Needs codes no greater than symbols; the remaining symbols get length 0, no code.
    std::vector<uint8_t> lengths(static_cast<size_t>(symbols), 0);
    std::copy(leaves.begin(), leaves.end(), lengths.begin());
    // Shuffling spreads the lengths and zeros over the symbols, so canonical order no longer
    // follows leaf order.
    std::shuffle(lengths.begin(), lengths.end(), random);
    return lengths;
}

TEST(BuildDecodeTable, EveryCodeLeadsToItsSymbol) {
    // A fixed seed makes every round repeatable.
    std::mt19937 random(1951);
    std::vector<uint16_t> bases(288);
    std::vector<uint8_t> extras(288);
    for (int i = 0; i < 288; ++i) {
        // Distinct bases and extras per index let a wrong table slot show up as a wrong Value or
        // Op.
        bases[i] = static_cast<uint16_t>(1000 + i);
        extras[i] = static_cast<uint8_t>(i % 14);
    }
    for (int round = 0; round < 300; ++round) {
        // 2 to 288 symbols, and 2 to symbols codes.
        int symbols = 2 + static_cast<int>(random() % 287);
        int codes = 2 + static_cast<int>(random() % (symbols - 1));
        int maxLength = 7 + static_cast<int>(random() % 10);
        // For example, 200 codes cannot fit in 7 bits (128), so such rounds use 16.
        if ((1 << maxLength) < codes) maxLength = 16;
        std::vector<uint8_t> lengths = RandomCompleteLengths(random, codes, symbols, maxLength);
        // Symbols below simple decode as themselves; the rest read bases and extras at symbol -
        // simple.
        int simple = static_cast<int>(random() % (symbols + 1));
        // Widths 1 to 12 can fall below the shortest code or above the longest, letting the
        // builder adjust them.
        int bits = 1 + static_cast<int>(random() % 12);

        DecodeTableChain chain;
        int status = decode::BuildDecodeTable(lengths.data(), symbols, simple, bases.data() - 0,
                                              extras.data(), chain.first, bits);
        ASSERT_EQ(status, decode::BuildComplete) << "round " << round;
        std::vector<uint32_t> codesOf = decode_test::CanonicalCodes(lengths);
        for (int symbol = 0; symbol < symbols; ++symbol) {
            if (lengths[symbol] == 0) continue;
            // Random bits above the code stand for the stream that follows; the walk must ignore
            // them, which the used check confirms.
            uint32_t high = static_cast<uint32_t>(random()) << lengths[symbol];
            int used = 0;
            const DecodeEntry& e = Walk(chain.first, bits, Reversed(codesOf[symbol], lengths[symbol]) | high, used);
            ASSERT_EQ(used, lengths[symbol]) << "round " << round << " symbol " << symbol;
            if (symbol < simple) {
                // Simple symbols below 256 are literals; simple symbols from 256 up decode as end
                // of block.
                EXPECT_EQ(e.Op, symbol < 256 ? decode::OpLiteral : decode::OpEndOfBlock);
                EXPECT_EQ(e.Value, symbol);
            } else {
                // A non-simple symbol carries its extra bit count as Op and its base as Value.
                EXPECT_EQ(e.Op, extras[symbol - simple]);
                EXPECT_EQ(e.Value, bases[symbol - simple]);
            }
        }
    }
}

// Lengths 1, 2, 3 fill 1/2 + 1/4 + 1/8 = 7/8 of the code space, so the set is incomplete.
TEST(BuildDecodeTable, UnusedCodesOfAnIncompleteSetAreInvalid) {
    // Codes 0, 10, 110 used; 111 unused.
    const std::vector<uint8_t> lengths = {1, 2, 3};
    // Widths 1 to 3 put the unused code behind a link or directly in the first level.
    for (int requested : {1, 2, 3}) {
        DecodeTableChain chain;
        int bits = requested;
        ASSERT_EQ(decode::BuildDecodeTable(lengths.data(), 3, 3, nullptr, nullptr, chain.first, bits),
                  decode::BuildIncomplete);
        int used = 0;
        // 111 reads the same reversed, so it is passed as written.
        EXPECT_EQ(Walk(chain.first, bits, 0b111, used).Op, decode::OpInvalid);
        EXPECT_EQ(Walk(chain.first, bits, 0b011, used).Value, 2);  // 110 reversed
    }
    // A single 1-bit code is reported complete: input 0 gives symbol 2 and input 1 is invalid.
    const std::vector<uint8_t> single = {0, 0, 1};
    DecodeTableChain chain;
    int bits = 7;
    ASSERT_EQ(decode::BuildDecodeTable(single.data(), 3, 3, nullptr, nullptr, chain.first, bits),
              decode::BuildComplete);
    int used = 0;
    EXPECT_EQ(Walk(chain.first, bits, 0, used).Value, 2);
    EXPECT_EQ(Walk(chain.first, bits, 1, used).Op, decode::OpInvalid);
}

// Every input of the longest code's length decoded through both: the same code bits, the
// same sub-table width on the way, the same symbol (or an invalid code in both).
void ExpectPackedEqualsBuilder(const std::vector<uint8_t>& lengths, int simple, const std::vector<uint16_t>& bases,
                               const std::vector<uint8_t>& extras, int requested) {
    using namespace decode::packed;
    const int n = static_cast<int>(lengths.size());
    DecodeTableChain chain;
    int builderBits = requested;
    const int builderStatus =
        decode::BuildDecodeTable(lengths.data(), n, simple, bases.data(), extras.data(), chain.first, builderBits);
    // Root and sub-tables share this one vector of packed entries.
    std::vector<uint32_t> table(LiteralTableCapacity);
    int packedBits = requested;
    const int packedStatus = BuildPackedTable(lengths.data(), n, simple, bases.data(), extras.data(), LiteralTableBits,
                                              table.data(), table.size(), packedBits);
    // Statuses must agree first; only complete sets are compared further.
    ASSERT_EQ(packedStatus, builderStatus);
    if (builderStatus != decode::BuildComplete) return;
    ASSERT_EQ(packedBits, builderBits);
    if (chain.first == nullptr) return;
    const int longest = *std::max_element(lengths.begin(), lengths.end());
    // All inputs of the longest length reach every code and every path through both tables.
    for (uint32_t input = 0; input < (1u << longest); ++input) {
        const DecodeEntry* t = chain.first + (input & ((1u << builderBits) - 1));
        uint32_t entry = table[input & ((1u << packedBits) - 1)];
        int used = 0;
        // A builder link must be a packed link whose code-bit field holds the same sub-table
        // width.
        if (t->Op > decode::OpLiteral && t->Op != decode::OpInvalid) {
            ASSERT_TRUE(entry & LinkFlag);
            ASSERT_EQ(CodeBits(entry), static_cast<uint32_t>(t->Op - decode::OpLiteral));
            used = t->Bits;
            t = t->Next + ((input >> used) & ((1u << (t->Op - decode::OpLiteral)) - 1));
            // A link's Value is the offset of its sub-table within the same vector.
            entry = table[Value(entry) + ((input >> used) & ((1u << CodeBits(entry)) - 1))];
        }
        if (t->Op == decode::OpInvalid) {
            EXPECT_TRUE(entry & InvalidFlag) << "input " << input;
            continue;
        }
        // The code bits must match, so a reader takes the same number of bits from either table.
        ASSERT_EQ(CodeBits(entry), t->Bits) << "input " << input;
        if (t->Op == decode::OpLiteral) {
            EXPECT_TRUE(entry & LiteralFlag);
            EXPECT_EQ(Value(entry), t->Value);
        } else if (t->Op == decode::OpEndOfBlock) {
            // End of block carries no value in the packed entry, so only its flag is compared.
            EXPECT_TRUE(entry & EndOfBlockFlag);
        } else {
            // For length and distance entries, the packed extra bit count stands where the builder
            // uses Op.
            EXPECT_EQ(ExtraBitCount(entry), t->Op);
            EXPECT_EQ(Value(entry), t->Value);
        }
    }
}

TEST(BuildPackedTable, MatchesTheBuilder) {
    std::vector<uint16_t> bases(288);
    std::vector<uint8_t> extras(288);
    for (int i = 0; i < 288; ++i) {
        bases[i] = static_cast<uint16_t>(1000 + i);
        extras[i] = static_cast<uint8_t>(i % 14);
    }
    // These are the first test's sets without the over-subscribed nine 3-bit codes, and with the
    // longest set capped at 15 bits.
    const std::vector<std::vector<uint8_t>> fixedSets = {
        {0, 0, 0, 0, 0}, {1, 1}, {0, 1, 0}, {2, 2}, {2, 2, 2}, {1, 1, 1}, {1, 2, 3, 3}, {2, 2, 2, 2},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15}};
    // (Widths of at least half the longest code: the packed tables have one sub-table level.)
    for (const std::vector<uint8_t>& lengths : fixedSets)
        for (int requested : lengths.size() > 8 ? std::vector<int>{8, 10} : std::vector<int>{2, 7, 10}) {
            SCOPED_TRACE(::testing::PrintToString(lengths) + " from " + std::to_string(requested));
            ExpectPackedEqualsBuilder(lengths, static_cast<int>(lengths.size()), bases, extras, requested);
        }
    std::mt19937 random(1952);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int symbols = 2 + static_cast<int>(random() % 285);
        const int codes = 2 + static_cast<int>(random() % (symbols - 1));
        // A maximum length of 15 keeps the widths 8 and 10 at least half the longest code.
        std::vector<uint8_t> lengths = RandomCompleteLengths(random, codes, symbols, 15);
        const int requested = round % 2 == 0 ? 8 : 10;
        // The simple count is random, from 0 to symbols, exercising literal, end-of-block and base
        // entries.
        ExpectPackedEqualsBuilder(lengths, static_cast<int>(random() % (symbols + 1)), bases, extras, requested);
    }
}

}  // namespace
