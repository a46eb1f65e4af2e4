// Builds Inflate's packed decode tables (the layout is in PackedDecodeTable.h) from code
// lengths, and the fixed code's tables once per process.
//
// Codes are canonical (RFC 1951, 3.2.2): within the lengths, shorter codes come first and
// codes of one length follow symbol order, numbered upwards. They arrive least significant
// bit first, so each code is stored bit-reversed and repeated over every index whose low
// bits it fills. Codes longer than the first level share a sub-table per first-level prefix;
// the codes of one prefix are consecutive, and the sub-table is opened at the first of them
// with the width the builder would give it (SubTableBits).
#include "zip/decode/PackedDecodeTable.h"

#include "zip/decode/DeflateFormat.h"

#include <algorithm>
#include <array>

namespace decode::packed {
namespace {

constexpr int MaxSymbols = 288;        // most symbols in one code set
constexpr uint8_t NoSuchExtraBits = 99;  // the extra-bit count of an invalid symbol

// The low length bits of code in reverse order: the 16 low bits swapped in halves, bytes,
// nibbles, pairs and single bits, then moved down.
uint32_t Reversed(uint32_t code, int length) {
    code = ((code >> 8) & 0x00FF) | ((code & 0x00FF) << 8);
    code = ((code >> 4) & 0x0F0F) | ((code & 0x0F0F) << 4);
    code = ((code >> 2) & 0x3333) | ((code & 0x3333) << 2);
    code = ((code >> 1) & 0x5555) | ((code & 0x5555) << 1);
    return code >> (MaxCodeLength - length);
}

// The entry of symbol (or of an unused code of an incomplete set, symbol < 0) whose code
// has codeBits bits at its level.
uint32_t MakeEntry(int symbol, int s, const uint16_t* bases, const uint8_t* extras, uint32_t codeBits) {
    if (symbol < 0) return InvalidFlag;
    if (symbol < s) {
        if (symbol < 256) return LiteralFlag | static_cast<uint32_t>(symbol) << ValueShift | codeBits << 8 | codeBits;
        return EndOfBlockFlag | codeBits << 8 | codeBits;
    }
    const uint8_t extra = extras[symbol - s];
    if (extra == NoSuchExtraBits) return InvalidFlag;
    return static_cast<uint32_t>(bases[symbol - s]) << ValueShift | codeBits << 8 | (codeBits + extra);
}

}  // namespace

int BuildPackedTable(const uint8_t* lengths, int n, int s, const uint16_t* bases, const uint8_t* extras,
                     int width, uint32_t* table, size_t capacity, int& lookupBits) {
    const size_t stored = size_t{1} << width;
    CodeLengthCounts count{};
    for (int i = 0; i < n; ++i) ++count[lengths[i]];
    if (count[0] == n) {
        lookupBits = 0;
        std::fill(table, table + stored, InvalidFlag);
        return BuildComplete;
    }

    int shortest = 1;
    while (count[shortest] == 0) ++shortest;
    int longest = MaxCodeLength;
    while (count[longest] == 0) --longest;
    const int l = std::clamp(lookupBits, shortest, longest);
    lookupBits = l;
    const int status = CheckCodeSet(count, shortest, longest);
    if (status == BuildOversubscribed) return status;
    // What cannot be built (see the header) leaves a table of invalid codes.
    auto cannotBuild = [&] {
        std::fill(table, table + std::min(stored, capacity), InvalidFlag);
        return status == BuildIncomplete ? status : BuildOversubscribed;
    };
    if (l > width || longest > 2 * l || stored > capacity) return cannotBuild();

    // Symbols with a code, by length and within a length by symbol; the unused codes follow.
    std::array<int, MaxCodeLength + 2> offset{};
    for (int j = 1; j <= longest; ++j) offset[j + 1] = offset[j] + count[j];
    std::array<int, MaxSymbols> sorted;
    int sortedCount = 0;
    for (int i = 0; i < n; ++i)
        if (lengths[i] != 0) {
            sorted[offset[lengths[i]]++] = i;
            ++sortedCount;
        }

    const uint32_t firstSize = 1u << l;
    size_t used = stored;
    uint32_t code = 0;  // the next canonical code, most significant bit first
    uint32_t subPrefix = firstSize;  // the first-level index of the open sub-table; none yet
    uint32_t subBase = 0, subBits = 0;
    int p = 0;
    for (int k = shortest; k <= longest; ++k, code <<= 1) {
        for (int left = count[k]; left > 0; --left, ++p, ++code) {
            const uint32_t reversed = Reversed(code, k);
            if (k <= l) {
                const uint32_t entry = MakeEntry(p < sortedCount ? sorted[p] : -1, s, bases, extras, static_cast<uint32_t>(k));
                for (uint32_t j = reversed; j < firstSize; j += 1u << k) table[j] = entry;
                continue;
            }
            const uint32_t prefix = reversed & (firstSize - 1);
            if (prefix != subPrefix) {
                subBits = static_cast<uint32_t>(SubTableBits(count, k, l, std::min(longest - l, l), left));
                if (used + (size_t{1} << subBits) > capacity) return cannotBuild();
                subBase = static_cast<uint32_t>(used);
                used += size_t{1} << subBits;
                table[prefix] = LinkFlag | subBase << ValueShift | subBits << 8 | static_cast<uint32_t>(l);
                subPrefix = prefix;
            }
            const uint32_t entry = MakeEntry(p < sortedCount ? sorted[p] : -1, s, bases, extras, static_cast<uint32_t>(k - l));
            for (uint32_t j = reversed >> l; j < (1u << subBits); j += 1u << (k - l)) table[subBase + j] = entry;
        }
    }
    // A narrower first level repeated: the bits above its width belong to the next code.
    for (size_t i = firstSize; i < stored; ++i) table[i] = table[i - firstSize];
    return status;
}

const FixedPackedTables* FixedTables() {
    using namespace deflate;
    struct Built {
        FixedPackedTables tables{};
        std::array<uint32_t, LiteralTableCapacity> fastLiterals{}, literals{};
        std::array<uint32_t, DistanceTableCapacity> fastDistances{}, distances{};
        bool good = false;

        Built() {
            std::array<uint8_t, DistanceSymbols> distanceLengths;
            distanceLengths.fill(FixedDistanceLength);
            auto buildLiterals = [](std::array<uint32_t, LiteralTableCapacity>& table, int& bits) {
                return BuildPackedTable(FixedLiteralLengths.data(), LiteralSymbols, FirstLengthSymbol,
                                        LengthBases.data(), LengthExtraBits.data(), LiteralTableBits, table.data(),
                                        table.size(), bits);
            };
            auto buildDistances = [&](std::array<uint32_t, DistanceTableCapacity>& table, int& bits) {
                return BuildPackedTable(distanceLengths.data(), DistanceSymbols, 0, DistanceBases.data(),
                                        DistanceExtraBits.data(), DistanceTableBits, table.data(), table.size(), bits);
            };
            int fastLiteralBits = LiteralTableBits, fastDistanceBits = DistanceTableBits;
            int literalBits = FixedLiteralLookupBits, distanceBits = FixedDistanceLookupBits;
            // 30 of 32 distance codes: incomplete is expected.
            good = buildLiterals(fastLiterals, fastLiteralBits) == BuildComplete &&
                   buildLiterals(literals, literalBits) == BuildComplete &&
                   buildDistances(fastDistances, fastDistanceBits) <= BuildIncomplete &&
                   buildDistances(distances, distanceBits) <= BuildIncomplete &&
                   fastLiteralBits <= LiteralTableBits && fastDistanceBits <= DistanceTableBits;
            // The fast loop resolves every fixed code at the first level.
            for (uint32_t entry : fastLiterals) good = good && (entry & LinkFlag) == 0;
            tables = {fastLiterals.data(), fastDistances.data(), literals.data(), literalBits,
                      distances.data(),    distanceBits};
        }
    };
    static const Built built;
    return built.good ? &built.tables : nullptr;
}

}  // namespace decode::packed
