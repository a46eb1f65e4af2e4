// Repacks the builder's decode tables into the fast loop's 32-bit entries (the layout is in
// PackedDecodeTable.h), and builds the fixed code's packed tables once per process.
#include "zip/decode/PackedDecodeTable.h"

#include "zip/decode/DeflateFormat.h"

#include <algorithm>
#include <array>

namespace decode::packed {
namespace {

uint32_t PackEntry(const DecodeEntry& entry) {
    const uint32_t bits = entry.Bits;
    if (entry.Op == OpLiteral) return LiteralFlag | static_cast<uint32_t>(entry.Value) << ValueShift | bits << 8 | bits;
    if (entry.Op == OpEndOfBlock) return EndOfBlockFlag | bits << 8 | bits;
    if (entry.Op < OpEndOfBlock) {  // a base with entry.Op extra bits
        return static_cast<uint32_t>(entry.Value) << ValueShift | bits << 8 | (bits + entry.Op);
    }
    return InvalidFlag;  // invalid codes, and links where none may be
}

bool IsLink(const DecodeEntry& entry) { return entry.Op > OpLiteral && entry.Op != OpInvalid; }

}  // namespace

bool PackDecodeTable(const DecodeEntry* table, int lookupBits, int width, uint32_t* packed, size_t capacity) {
    const size_t firstLevel = size_t{1} << width;
    if (firstLevel > capacity) return false;
    if (table == nullptr) {
        std::fill(packed, packed + firstLevel, InvalidFlag);
        return true;
    }
    if (lookupBits > width) return false;
    const size_t builderLevel = size_t{1} << lookupBits;
    size_t used = firstLevel;
    for (size_t i = 0; i < builderLevel; ++i) {
        const DecodeEntry& entry = table[i];
        if (!IsLink(entry)) {
            packed[i] = PackEntry(entry);
            continue;
        }
        const uint32_t subBits = static_cast<uint32_t>(entry.Op - OpLiteral);
        const size_t subSize = size_t{1} << subBits;
        if (lookupBits != width || used + subSize > capacity || used > 0x7FFF) return false;
        for (size_t j = 0; j < subSize; ++j) {
            if (IsLink(entry.Next[j])) return false;
            packed[used + j] = PackEntry(entry.Next[j]);
        }
        packed[i] = LinkFlag | static_cast<uint32_t>(used) << ValueShift | subBits << 8 | entry.Bits;
        used += subSize;
    }
    // A narrower table repeated: the bits above its width are not part of any code.
    for (size_t i = builderLevel; i < firstLevel; ++i) packed[i] = packed[i - builderLevel];
    return true;
}

const FixedPackedTables* FixedTables() {
    using namespace deflate;
    struct Built {
        FixedPackedTables tables{};
        std::array<uint32_t, 1u << LiteralTableBits> literals{};
        std::array<uint32_t, 1u << DistanceTableBits> distances{};
        bool good = false;

        Built() {
            DecodeTableChain literalChain, distanceChain;
            int literalBits = LiteralTableBits;
            if (BuildDecodeTable(FixedLiteralLengths.data(), LiteralSymbols, FirstLengthSymbol, LengthBases.data(),
                                 LengthExtraBits.data(), literalChain.first, literalBits) != BuildComplete)
                return;
            std::array<uint8_t, DistanceSymbols> distanceLengths;
            distanceLengths.fill(FixedDistanceLength);
            int distanceBits = DistanceTableBits;
            if (BuildDecodeTable(distanceLengths.data(), DistanceSymbols, 0, DistanceBases.data(),
                                 DistanceExtraBits.data(), distanceChain.first, distanceBits) > BuildIncomplete)
                return;
            good = PackDecodeTable(literalChain.first, literalBits, LiteralTableBits, literals.data(), literals.size()) &&
                   PackDecodeTable(distanceChain.first, distanceBits, DistanceTableBits, distances.data(),
                                   distances.size());
            tables = {literals.data(), distances.data()};
        }
    };
    static const Built built;
    return built.good ? &built.tables : nullptr;
}

}  // namespace decode::packed
