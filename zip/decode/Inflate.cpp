// Inflate: the decoder of compression method 8 (Deflate, RFC 1951).
//
// Decoded bytes go into the 32768-byte circular history in Window, which is handed to the
// output each time it fills up and once at the end. Every block builds its decode tables
// (fixed ones anew for each fixed block), decodes, and releases them. Damaged data ends the
// entry silently; the caller's CRC comparison reports it.
//
// Speed: most symbols are decoded by FastLoop, which runs while at least sixteen compressed
// bytes sit in InBuffer. It looks codes up in a copy of the first-level tables packed into
// four bytes an entry (a quarter of the cache lines of the builder's entries), and follows
// the builder's sub-tables only for the few longer codes. It keeps the bit buffer, its count and the history position in
// locals, tops the bit buffer up to 56 or more bits with one eight-byte load per symbol (and
// one more before a distance), decodes up to three literals per refill, and copies
// matches in eight-byte pieces where source and destination allow. It never reaches
// past InBuffer, so it causes no refill; near the end of a buffer the decoder continues
// symbol by symbol through the byte-wise reader, which refills (and pumps messages, reads
// the next part, or meets the end of the data) exactly when a byte-at-a-time reader would.
#include "zip/decode/DecodeState.h"
#include "zip/decode/DecodeTable.h"
#include "zip/decode/DeflateFormat.h"
#include "zip/decode/InflateBits.h"
#include "zip/decode/InflateHistory.h"

#include <algorithm>
#include <array>

namespace decode {
namespace {

using namespace deflate;
using namespace inflate;

// First-level widths of dynamic tables: wide enough that nearly every code resolves at the
// first level, small enough that the tables stay in the first-level cache.
constexpr int LiteralLookupBits = 10;
constexpr int DistanceLookupBits = 8;
static_assert(3 * LiteralLookupBits + 15 + 5 <= 56, "FastLoop: three literals and a length per refill");
constexpr int FixedLiteralLookupBits = 7;
constexpr int FixedDistanceLookupBits = 5;
constexpr int CodeLengthLookupBits = 7;
constexpr int CodeLengthWorkSize = MaxLiteralCodes + MaxDistanceCodes;  // 316

// Status of a block: as the table builder's, plus bad data.
enum BlockStatus : int { BlockOk = 0, BlockBadData = 1, BlockBadFormat = 2, BlockOutOfMemory = 3 };

// What a stretch of Huffman decoding ended with; MoreSymbols: the block goes on.
enum class HuffmanResult { MoreSymbols, EndOfBlock, BadData };

constexpr int FastInputBytes = 2 * InflateBitReader::FillBytes;
// First-level literals the fast loop takes from one refill (see FastLoop).
constexpr int LiteralsPerRefill = 3;

// A first-level entry without its sub-table pointer. Links and invalid codes keep only their
// Op; the fast loop resolves them through the builder's table.
struct PackedEntry {
    uint8_t Op;
    uint8_t Bits;
    uint16_t Value;
};
static_assert(sizeof(PackedEntry) == 4);

inline PackedEntry Packed(const DecodeEntry& entry) {
    return {entry.Op, entry.Bits, entry.Op > OpLiteral ? uint16_t{0} : entry.Value};
}

// Follows the link entries from a first-level entry and consumes the code's bits; null for
// an invalid code. The bits for every level must be in the buffer already.
inline const DecodeEntry* ResolveCode(const DecodeEntry* t, uint64_t& bits, unsigned& count) {
    while (t->Op > OpLiteral) {
        if (t->Op == OpInvalid) return nullptr;
        bits >>= t->Bits;
        count -= t->Bits;
        t = t->Next + (bits & LowBits(t->Op - OpLiteral));
    }
    bits >>= t->Bits;
    count -= t->Bits;
    return t;
}

class Inflater {
public:
    explicit Inflater(DecodeState& state) : state_(state), reader_(state), history_(state) {}

    void Run() {
        bool last = false;
        do {
            if (state_.OverranInput()) return;  // empty blocks decoded from filler bits
            if (DecodeBlock(last) != BlockOk) return;
        } while (!last);
        history_.Finish();
    }

private:
    int DecodeBlock(bool& last) {
        last = reader_.Take(1) != 0;
        switch (reader_.Take(2)) {
            case StoredBlock: return CopyStoredBlock();
            case FixedBlock: return DecodeFixedBlock();
            case DynamicBlock: return DecodeDynamicBlock();
            default: return BlockBadFormat;
        }
    }

    int CopyStoredBlock();
    int DecodeFixedBlock();
    int DecodeDynamicBlock();
    int ReadCodeLengths(const DecodeEntry* table, int lookupBits, uint8_t* lengths, int total);
    int DecodeHuffmanData(const DecodeEntry* tl, const DecodeEntry* td, int bl, int bd);
    HuffmanResult DecodeSymbol(const DecodeEntry* tl, const DecodeEntry* td, int bl, int bd);
    HuffmanResult FastLoop(const DecodeEntry* tl, const DecodeEntry* td, int bl, int bd);
    bool PackFirstLevels(const DecodeEntry* tl, const DecodeEntry* td, int bl, int bd);
    PackedEntry NextCode(const PackedEntry* packed, const DecodeEntry* table, uint64_t mask,
                         uint64_t& bits, unsigned& count);

    DecodeState& state_;
    InflateBitReader reader_;
    InflateHistory history_;
    std::array<PackedEntry, 1u << LiteralLookupBits> packedLiterals_;
    std::array<PackedEntry, 1u << DistanceLookupBits> packedDistances_;
};

int Inflater::CopyStoredBlock() {
    reader_.Drop(reader_.Count() % 8);
    uint32_t length = reader_.Take(16);
    reader_.Need(16);
    if (reader_.Peek(16) != (~length & 0xFFFF)) return BlockBadData;
    reader_.Drop(16);

    // The whole bytes still in the bit buffer first, then straight from the input.
    for (; length > 0 && reader_.Count() >= 8; --length) history_.Put(static_cast<uint8_t>(reader_.Take(8)));
    if (length > 0) reader_.ClearEmpty();
    while (length > 0) {
        if (state_.InCount > 0) {
            uint32_t piece = history_.PutBlock(state_.InPos, std::min<uint32_t>(length, state_.InCount));
            reader_.Consume(piece);
            length -= piece;
        } else {
            history_.Put(reader_.NextByteOrFiller());
            --length;
        }
    }
    return BlockOk;
}

int Inflater::DecodeFixedBlock() {
    DecodeTableChain literals, distances;
    int bl = FixedLiteralLookupBits;
    int status = BuildDecodeTable(FixedLiteralLengths.data(), LiteralSymbols, FirstLengthSymbol,
                                  LengthBases.data(), LengthExtraBits.data(), literals.first, bl);
    if (status != BuildComplete) return status;

    std::array<uint8_t, DistanceSymbols> distanceLengths;
    distanceLengths.fill(FixedDistanceLength);
    int bd = FixedDistanceLookupBits;
    status = BuildDecodeTable(distanceLengths.data(), DistanceSymbols, 0, DistanceBases.data(),
                              DistanceExtraBits.data(), distances.first, bd);
    if (status > BuildIncomplete) return status;  // 30 of 32 codes: incomplete is expected

    return DecodeHuffmanData(literals.first, distances.first, bl, bd);
}

int Inflater::DecodeDynamicBlock() {
    int literalCount = FirstLengthSymbol + static_cast<int>(reader_.Take(5));
    int distanceCount = 1 + static_cast<int>(reader_.Take(5));
    int codeLengthCount = 4 + static_cast<int>(reader_.Take(4));
    if (literalCount > MaxLiteralCodes || distanceCount > MaxDistanceCodes) return BlockBadData;

    std::array<uint8_t, CodeLengthSymbols> codeLengthLengths{};
    for (int i = 0; i < codeLengthCount; ++i)
        codeLengthLengths[CodeLengthOrder[i]] = static_cast<uint8_t>(reader_.Take(3));

    std::array<uint8_t, CodeLengthWorkSize> lengths{};
    {
        DecodeTableChain codeLengthTable;
        int bb = CodeLengthLookupBits;
        int status = BuildDecodeTable(codeLengthLengths.data(), CodeLengthSymbols, CodeLengthSymbols,
                                      nullptr, nullptr, codeLengthTable.first, bb);
        if (status != BuildComplete) return status;
        status = ReadCodeLengths(codeLengthTable.first, bb, lengths.data(), literalCount + distanceCount);
        if (status != BlockOk) return status;
    }

    DecodeTableChain literals, distances;
    int bl = LiteralLookupBits;
    int status = BuildDecodeTable(lengths.data(), literalCount, FirstLengthSymbol, LengthBases.data(),
                                  LengthExtraBits.data(), literals.first, bl);
    if (status != BuildComplete) return status;
    int bd = DistanceLookupBits;
    status = BuildDecodeTable(lengths.data() + literalCount, distanceCount, 0, DistanceBases.data(),
                              DistanceExtraBits.data(), distances.first, bd);
    if (status != BuildComplete) return status;

    return DecodeHuffmanData(literals.first, distances.first, bl, bd);
}

// The literal/length and distance code lengths, coded with the code-length code.
int Inflater::ReadCodeLengths(const DecodeEntry* table, int lookupBits, uint8_t* lengths, int total) {
    if (table == nullptr) return BlockBadData;  // a code-length code without any code
    int previous = 0;
    for (int i = 0; i < total;) {
        reader_.Need(lookupBits);
        const DecodeEntry& entry = table[reader_.Peek(lookupBits)];
        if (entry.Op == OpInvalid) return BlockBadData;
        reader_.Drop(entry.Bits);
        int symbol = entry.Value;
        if (symbol < RepeatPrevious) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            previous = symbol;
            continue;
        }
        int repeat, value;
        if (symbol == RepeatPrevious) {
            repeat = 3 + static_cast<int>(reader_.Take(2));
            value = previous;
        } else if (symbol == RepeatZeroShort) {
            repeat = 3 + static_cast<int>(reader_.Take(3));
            value = previous = 0;
        } else {
            repeat = 11 + static_cast<int>(reader_.Take(7));
            value = previous = 0;
        }
        if (i + repeat > total) return BlockBadData;
        for (; repeat > 0; --repeat) lengths[i++] = static_cast<uint8_t>(value);
    }
    return BlockOk;
}

int Inflater::DecodeHuffmanData(const DecodeEntry* tl, const DecodeEntry* td, int bl, int bd) {
    if (tl == nullptr) return BlockBadData;  // a literal/length code without any code
    const bool fast = PackFirstLevels(tl, td, bl, bd);
    for (;;) {
        HuffmanResult result = HuffmanResult::MoreSymbols;
        if (fast && state_.InCount >= FastInputBytes) result = FastLoop(tl, td, bl, bd);
        if (result == HuffmanResult::MoreSymbols) {
            if (state_.OverranInput()) return BlockBadData;  // decoding filler bits
            result = DecodeSymbol(tl, td, bl, bd);
        }
        if (result == HuffmanResult::EndOfBlock) return BlockOk;
        if (result == HuffmanResult::BadData) return BlockBadData;
    }
}

// One symbol with the byte-wise reader: the lookahead and refills of a reader that fetches
// a byte only when the bits it holds do not cover the next lookup.
HuffmanResult Inflater::DecodeSymbol(const DecodeEntry* tl, const DecodeEntry* td, int bl, int bd) {
    auto decode = [this](const DecodeEntry* table, int lookupBits) -> const DecodeEntry* {
        reader_.Need(lookupBits);
        const DecodeEntry* t = table + reader_.Peek(lookupBits);
        while (t->Op > OpLiteral) {
            if (t->Op == OpInvalid) return nullptr;
            reader_.Drop(t->Bits);
            int e = t->Op - OpLiteral;
            reader_.Need(e);
            t = t->Next + reader_.Peek(e);
        }
        reader_.Drop(t->Bits);
        return t;
    };

    const DecodeEntry* t = decode(tl, bl);
    if (t == nullptr) return HuffmanResult::BadData;
    if (t->Op == OpLiteral) {
        history_.Put(static_cast<uint8_t>(t->Value));
        return HuffmanResult::MoreSymbols;
    }
    if (t->Op == OpEndOfBlock) return HuffmanResult::EndOfBlock;
    uint32_t length = t->Value + reader_.Take(t->Op);

    if (td == nullptr) return HuffmanResult::BadData;  // a length without any distance code
    t = decode(td, bd);
    if (t == nullptr) return HuffmanResult::BadData;
    uint32_t distance = t->Value + reader_.Take(t->Op);
    history_.Copy(distance, length);
    return HuffmanResult::MoreSymbols;
}

// The packed first levels for FastLoop; false when a table is wider than the room for them.
// Accepted code sets never are (a complete set's shortest code has at most 8 bits, so the
// builder keeps the requested widths); the guard leaves such tables to the plain path.
bool Inflater::PackFirstLevels(const DecodeEntry* tl, const DecodeEntry* td, int bl, int bd) {
    if (bl > LiteralLookupBits || bd > DistanceLookupBits) return false;
    std::transform(tl, tl + (size_t{1} << bl), packedLiterals_.begin(), Packed);
    if (td != nullptr) std::transform(td, td + (size_t{1} << bd), packedDistances_.begin(), Packed);
    return true;
}

// The next code's entry, its bits consumed: from the packed first level, or for a longer code
// through the builder's sub-tables; Op is OpInvalid for an invalid code.
inline PackedEntry Inflater::NextCode(const PackedEntry* packed, const DecodeEntry* table, uint64_t mask,
                                      uint64_t& bits, unsigned& count) {
    const uint64_t index = bits & mask;
    const PackedEntry entry = packed[index];
    if (entry.Op <= OpLiteral) {
        bits >>= entry.Bits;
        count -= entry.Bits;
        return entry;
    }
    const DecodeEntry* t = ResolveCode(table + index, bits, count);
    return t != nullptr ? Packed(*t) : PackedEntry{OpInvalid, 0, 0};
}

// Tops the bit buffer up to 56 or more bits from in, which must have eight bytes left.
inline void Refill(uint64_t& bits, unsigned& count, const uint8_t*& in) {
    bits |= LoadLittleEndian64(in) << count;
    in += (63 - count) >> 3;
    count |= 56;
}

// Symbols while at least FastInputBytes compressed bytes are in InBuffer: enough for the
// refill at the start of a symbol and the one before its distance.
HuffmanResult Inflater::FastLoop(const DecodeEntry* tl, const DecodeEntry* td, int bl, int bd) {
    const uint8_t* in = state_.InPos;
    const uint8_t* const inEnd = in + state_.InCount;
    uint64_t bits = reader_.Bits();
    unsigned count = reader_.Count();
    uint32_t w = history_.Position();
    uint8_t* const window = state_.Window.get();
    const uint64_t literalMask = LowBits(bl);
    const uint64_t distanceMask = LowBits(bd);
    const PackedEntry* const literals = packedLiterals_.data();
    const PackedEntry* const distances = packedDistances_.data();
    HuffmanResult result = HuffmanResult::MoreSymbols;

    while (inEnd - in >= FastInputBytes) {
        Refill(bits, count, in);
        // A literal found at the first level takes at most LiteralLookupBits (10): after
        // two such literals the 56 bits still hold a length code with its extra bits, so
        // up to three literals need no refill.
        int literalsTaken = 0;
        const PackedEntry* t = literals + (bits & literalMask);
        while (t->Op == OpLiteral) {
            bits >>= t->Bits;
            count -= t->Bits;
            window[w] = static_cast<uint8_t>(t->Value);
            if (++w == WindowSize) w = history_.Wrap();
            if (++literalsTaken == LiteralsPerRefill) break;
            t = literals + (bits & literalMask);
        }
        if (literalsTaken == LiteralsPerRefill) continue;
        const PackedEntry code = NextCode(literals, tl, literalMask, bits, count);
        if (code.Op == OpInvalid) {
            result = HuffmanResult::BadData;
            break;
        }
        if (code.Op == OpLiteral) {
            window[w] = static_cast<uint8_t>(code.Value);
            if (++w == WindowSize) w = history_.Wrap();
            continue;
        }
        if (code.Op == OpEndOfBlock) {
            result = HuffmanResult::EndOfBlock;
            break;
        }
        uint32_t length = code.Value + static_cast<uint32_t>(bits & LowBits(code.Op));
        bits >>= code.Op;
        count -= code.Op;

        if (td == nullptr) {
            result = HuffmanResult::BadData;
            break;
        }
        Refill(bits, count, in);  // a distance code and its extra bits: up to 28
        const PackedEntry far = NextCode(distances, td, distanceMask, bits, count);
        if (far.Op == OpInvalid) {
            result = HuffmanResult::BadData;
            break;
        }
        uint32_t distance = far.Value + static_cast<uint32_t>(bits & LowBits(far.Op));
        bits >>= far.Op;
        count -= far.Op;
        w = history_.CopyAt(w, distance, length);
    }

    reader_.Resume(bits, count, in);
    history_.SetPosition(w);
    return result;
}

}  // namespace

void DecodeDeflated(DecodeState& state) {
    Inflater inflater(state);
    inflater.Run();
}

}  // namespace decode
