// Explode: the decoder of compression method 6 (Implode). The data opens with two or three
// run-length coded lists of Shannon-Fano code lengths (literals when bit 2 of the entry's
// flags is set, match lengths, distance high parts); then comes a bit stream of literals and
// matches over a 4096- or 8192-byte dictionary (bit 1). There is no end marker: decoding
// stops once the entry's stated size has been produced.
//
// The trees go through the same table builder as Deflate. Implode sends its codes inverted
// relative to the canonical codes that builder makes, so every look-up complements the
// buffered bits first.
#include "zip/decode/DecodeState.h"
#include "zip/decode/DecodeTable.h"
#include "zip/decode/SlidingHistory.h"

#include <array>
#include <cstdint>

namespace decode {
namespace {

constexpr uint16_t FlagLargeDictionary = 0x0002;  // 8192-byte dictionary, 7 low distance bits
constexpr uint16_t FlagLiteralTree = 0x0004;      // literals are coded with a third tree

constexpr int LiteralSymbols = 256;
constexpr int LengthSymbols = 64;
constexpr int DistanceSymbols = 64;
constexpr int LongLengthSymbol = 63;   // followed by 8 more length bits
constexpr int LongLengthExtraBits = 8;
constexpr int LargeDictionaryLowDistanceBits = 7;
constexpr int SmallDictionaryLowDistanceBits = 6;

constexpr int LiteralLookupBits = 9;
constexpr int LengthLookupBits = 7;
constexpr int DistanceLookupBits = 7;
constexpr int LargeEntryDistanceLookupBits = 8;
constexpr int32_t LargeEntryCompressedSize = 200001;  // from here on the wider distance look-up

// Base values of the length and distance trees, by symbol.
using BaseTable = std::array<uint16_t, LengthSymbols>;
static_assert(LengthSymbols == DistanceSymbols, "one kind of base table serves both trees");

constexpr BaseTable MakeBases(uint16_t first, uint16_t step) {
    BaseTable bases{};
    for (int symbol = 0; symbol < LengthSymbols; ++symbol) {
        bases[symbol] = static_cast<uint16_t>(first + step * symbol);
    }
    return bases;
}

constexpr BaseTable LengthBasesWithoutLiteralTree = MakeBases(2, 1);  // 2 to 65
constexpr BaseTable LengthBasesWithLiteralTree = MakeBases(3, 1);     // 3 to 66
constexpr BaseTable SmallDictionaryDistanceBases = MakeBases(1, 64);  // 1 to 4033
constexpr BaseTable LargeDictionaryDistanceBases = MakeBases(1, 128); // 1 to 8065

constexpr std::array<uint8_t, LengthSymbols> MakeExtraBits() {
    std::array<uint8_t, LengthSymbols> extras{};
    extras[LongLengthSymbol] = LongLengthExtraBits;
    return extras;
}
constexpr std::array<uint8_t, LengthSymbols> ExtraBits = MakeExtraBits();

constexpr uint32_t LowBits(int n) { return (1u << n) - 1; }

// The next byte of a code-length list; past the end of the data the last byte again.
uint8_t NextListByte(DecodeState& state) {
    uint8_t b = static_cast<uint8_t>(state.LastByte);
    if (state.NextInputByte(b)) state.LastByte = b;
    return static_cast<uint8_t>(state.LastByte);
}

// A list byte holds one code length (low 4 bits + 1) and its repeat count (high 4 bits + 1);
// the byte before them says how many such bytes follow. A list that does not give exactly
// count lengths is bad.
bool ReadCodeLengths(DecodeState& state, uint8_t* lengths, int count) {
    int listBytes = NextListByte(state) + 1;
    int stored = 0;
    for (int i = 0; i < listBytes; ++i) {
        uint8_t b = NextListByte(state);
        uint8_t length = static_cast<uint8_t>((b & 0x0F) + 1);
        int repeat = (b >> 4) + 1;
        if (stored + repeat > count) return false;
        for (int r = 0; r < repeat; ++r) lengths[stored++] = length;
    }
    return stored == count;
}

struct Tree {
    DecodeTableChain tables;
    int lookupBits = 0;
};

// Reads one tree and builds its tables. An incomplete or over-subscribed tree is refused.
bool ReadTree(DecodeState& state, int symbols, int simple, const uint16_t* bases, Tree& tree) {
    std::array<uint8_t, LiteralSymbols> lengths{};
    if (!ReadCodeLengths(state, lengths.data(), symbols)) return false;
    int status = BuildDecodeTable(lengths.data(), symbols, simple, bases,
                                  bases ? ExtraBits.data() : nullptr, tree.tables.first, tree.lookupBits);
    return status == BuildComplete;
}

// One expansion: the bit reader, the history and the count of bytes still to produce.
class Exploder {
public:
    Exploder(DecodeState& state, bool largeDictionary)
        : state_(state),
          history_(state, WindowSize),
          lowDistanceBits_(largeDictionary ? LargeDictionaryLowDistanceBits : SmallDictionaryLowDistanceBits),
          left_(state.ExpectedSize) {}

    // Produces the entry's bytes; literals is null when they come as plain bytes. False on
    // an invalid code, and when the data ran out long ago.
    bool Expand(const Tree* literals, const Tree& lengths, const Tree& distances) {
        while (left_ > 0) {
            if (state_.OverranInput()) return false;
            bool ok = TakeBits(1) != 0 ? PutLiteral(literals) : CopyMatch(lengths, distances);
            if (!ok) return false;
        }
        history_.Finish();
        return true;
    }

private:
    bool PutLiteral(const Tree* literals) {
        uint8_t b;
        if (literals) {
            const DecodeEntry* literal = Decode(*literals);
            if (!literal) return false;
            b = static_cast<uint8_t>(literal->Value);
        } else {
            b = static_cast<uint8_t>(TakeBits(8));
        }
        history_.Put(b);
        --left_;
        return true;
    }

    bool CopyMatch(const Tree& lengths, const Tree& distances) {
        uint32_t low = TakeBits(lowDistanceBits_);
        const DecodeEntry* distance = Decode(distances);
        if (!distance) return false;
        const DecodeEntry* length = Decode(lengths);
        if (!length) return false;
        uint32_t count = length->Value;
        if (length->Op != 0) count += TakeBits(LongLengthExtraBits);
        left_ -= static_cast<int32_t>(count);  // may go below zero: the size check refuses it
        history_.Copy(low + distance->Value, count);
        return true;
    }

    // Follows the tree's tables from the inverted input bits to a symbol's entry; nullptr
    // for an invalid code.
    const DecodeEntry* Decode(const Tree& tree) {
        int bits = tree.lookupBits;
        const DecodeEntry* entry = tree.tables.first;
        for (;;) {
            state_.EnsureBits(bits, bitBuffer_, bitCount_);
            entry += ~bitBuffer_ & LowBits(bits);
            if (entry->Op <= OpLiteral) break;
            if (entry->Op == OpInvalid) return nullptr;
            DecodeState::DropBits(entry->Bits, bitBuffer_, bitCount_);
            bits = entry->Op - OpLiteral;
            entry = entry->Next;
        }
        DecodeState::DropBits(entry->Bits, bitBuffer_, bitCount_);
        return entry;
    }

    uint32_t TakeBits(int n) {
        state_.EnsureBits(n, bitBuffer_, bitCount_);
        uint32_t value = bitBuffer_ & LowBits(n);
        DecodeState::DropBits(n, bitBuffer_, bitCount_);
        return value;
    }

    DecodeState& state_;
    SlidingHistory history_;
    const int lowDistanceBits_;
    int64_t left_;  // bytes still to produce
    uint32_t bitBuffer_ = 0;
    uint32_t bitCount_ = 0;
};

}  // namespace

void DecodeImploded(DecodeState& state, uint16_t bitFlag) {
    const bool largeDictionary = (bitFlag & FlagLargeDictionary) != 0;
    const bool literalTree = (bitFlag & FlagLiteralTree) != 0;
    {
        Tree literals, lengths, distances;
        literals.lookupBits = LiteralLookupBits;
        lengths.lookupBits = LengthLookupBits;
        distances.lookupBits = state.BytesLeft >= LargeEntryCompressedSize
                                   ? LargeEntryDistanceLookupBits : DistanceLookupBits;

        // A bad tree ends the entry before anything is written.
        if (literalTree && !ReadTree(state, LiteralSymbols, LiteralSymbols, nullptr, literals)) return;
        const BaseTable& lengthBases =
            literalTree ? LengthBasesWithLiteralTree : LengthBasesWithoutLiteralTree;
        if (!ReadTree(state, LengthSymbols, 0, lengthBases.data(), lengths)) return;
        const BaseTable& distanceBases =
            largeDictionary ? LargeDictionaryDistanceBases : SmallDictionaryDistanceBases;
        if (!ReadTree(state, DistanceSymbols, 0, distanceBases.data(), distances)) return;

        // An invalid code ends the expansion; the bytes already handed over are still written.
        Exploder(state, largeDictionary).Expand(literalTree ? &literals : nullptr, lengths, distances);
    }  // the trees' tables are released here
    state.FlushOutput();
    state.CheckNothingPastStatedSize();
}

}  // namespace decode
