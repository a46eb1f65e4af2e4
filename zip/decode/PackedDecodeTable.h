// The decode tables of Inflate: one array of 32-bit entries per code set, so that one load
// gives everything a symbol needs: how many bits to drop (the code and, for a length or
// distance, its extra bits), where the extra bits start, and the literal, base value or
// sub-table. They are built straight from the code lengths, into arrays the decoder owns,
// with the first level and sub-tables that BuildDecodeTable (DecodeTable.h) would build for
// the same request: the byte-wise reader then asks for the same bits, and so refills at the
// same points, as with the builder's tables; and the statuses are the builder's.
//
// An entry:
//   bits 0-7    bits to drop: the code's bits at this level plus the extra bits (a link: the
//               first level's width)
//   bits 8-11   the code's bits at this level, where the extra bits begin (a link: the
//               sub-table's width)
//   bit 12      end of block
//   bit 13      link to a sub-table
//   bit 14      invalid code
//   bits 16-30  the literal, the base length or distance, or the sub-table's first entry
//   bit 31      literal
// A length or distance entry has none of the flags.
#pragma once

#include "zip/decode/DecodeTable.h"

#include <cstddef>
#include <cstdint>

namespace decode::packed {

constexpr uint32_t EndOfBlockFlag = 1u << 12;
constexpr uint32_t LinkFlag = 1u << 13;
constexpr uint32_t InvalidFlag = 1u << 14;
constexpr uint32_t SpecialFlags = EndOfBlockFlag | LinkFlag | InvalidFlag;
constexpr uint32_t LiteralFlag = 1u << 31;
constexpr int ValueShift = 16;

inline uint32_t DropCount(uint32_t entry) { return entry & 0xFF; }
inline uint32_t CodeBits(uint32_t entry) { return (entry >> 8) & 0xF; }
inline uint32_t Value(uint32_t entry) { return (entry >> ValueShift) & 0x7FFF; }
inline uint32_t ExtraBitCount(uint32_t entry) { return DropCount(entry) - CodeBits(entry); }

// Widths of the first levels as stored: a narrower first level is repeated up to them, so
// that the fast loop indexes with constant masks. Every literal/length table is
// LiteralTableBits wide, every distance table DistanceTableBits.
constexpr int LiteralTableBits = 10;
// The lookup widths of a fixed block's byte-wise decoding, and of the code-length code.
constexpr int FixedLiteralLookupBits = 7;
constexpr int FixedDistanceLookupBits = 5;
constexpr int CodeLengthLookupBits = 7;
constexpr int DistanceTableBits = 8;
// Most entries of a table: the first level and the sub-tables after it. (Deflate's code sets
// need at most 1332 and 402 with first levels of 10 and 8 bits.)
constexpr size_t LiteralTableCapacity = 2048;
constexpr size_t DistanceTableCapacity = 1024;

// One code set: lengths[0..n-1] (0 to 15 bits), symbols below s simple (literal, or end of
// block from 256), the others taking bases[i - s] and extras[i - s] (an extra-bit count of 99
// makes an invalid code). lookupBits in: the first-level width asked for (at most width);
// out: the width used, as the builder would return it, or 0 when the set has no code (the
// table then holds only invalid entries). The table is width bits wide at the first level.
// Returns the builder's status (BuildComplete, BuildIncomplete, BuildOversubscribed); an
// incomplete set is built as well, its unused codes invalid. A set that would need more
// than one sub-table level or more room than capacity leaves a table of invalid codes and
// gives BuildOversubscribed, or BuildIncomplete for an incomplete set: no complete code set
// of Deflate with the widths above does, nor the fixed code.
int BuildPackedTable(const uint8_t* lengths, int n, int s, const uint16_t* bases, const uint8_t* extras,
                     int width, uint32_t* table, size_t capacity, int& lookupBits);

// The fixed code's tables, built once: for the fast loop (LiteralTableBits and
// DistanceTableBits wide, every code resolved at the first level), and for the byte-wise
// reader with the lookup widths of fixed blocks (literals 7, distances 5). Null when they
// could not be built.
struct FixedPackedTables {
    const uint32_t* fastLiterals;
    const uint32_t* fastDistances;
    const uint32_t* literals;
    int literalBits;
    const uint32_t* distances;
    int distanceBits;
};
const FixedPackedTables* FixedTables();

}  // namespace decode::packed
