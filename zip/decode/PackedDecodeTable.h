// The decode tables of Inflate's fast loop: the builder's tables (DecodeTable.h) repacked into
// one array of 32-bit entries, so that one load gives everything a symbol needs: how many
// bits to drop (the code and, for a length or distance, its extra bits), where the extra bits
// start, and the literal, base value or sub-table. The first level comes first; each link of
// the builder's first level becomes a link to a copy of its sub-table placed after it.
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

// Widths of the packed first levels: a narrower table is repeated up to them, so that the
// fast loop indexes with constant masks. Every packed literal/length table is
// LiteralTableBits wide, every distance table DistanceTableBits.
constexpr int LiteralTableBits = 10;
constexpr int DistanceTableBits = 8;
// Most entries of a packed table: the first level and the sub-tables after it.
constexpr size_t LiteralTableCapacity = 2048;
constexpr size_t DistanceTableCapacity = 1024;

// Packs the builder's table of lookupBits (at most width) into packed (capacity entries)
// with a first level of width bits; false when the tables do not fit, go deeper than one
// sub-table level, or need a sub-table under a first level narrower than width (the caller
// then decodes without the fast loop). No table (a code set without codes) packs to invalid
// entries only.
bool PackDecodeTable(const DecodeEntry* table, int lookupBits, int width, uint32_t* packed, size_t capacity);

// The fixed code's tables, packed once (LiteralTableBits and DistanceTableBits wide, each
// code resolved at the first level); null when they could not be built.
struct FixedPackedTables {
    const uint32_t* literals;
    const uint32_t* distances;
};
const FixedPackedTables* FixedTables();

}  // namespace decode::packed
