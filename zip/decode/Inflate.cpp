// Inflate: the decoder of compression method 8 (Deflate, RFC 1951).
//
// Decoded bytes go into the linear history of InflateHistory, which hands each 32768 bytes
// to the output as they are complete, and the rest at the end. A dynamic block builds its
// decode tables (PackedDecodeTable.h) into arrays the decoder owns; the fixed code's tables
// are built once. Damaged data ends the entry silently; the caller's CRC comparison reports
// it.
//
// Speed: most symbols are decoded by the fast loop, which runs while at least sixteen
// compressed bytes sit in InBuffer and the next hand-over is not yet due. One 32-bit table
// load gives a code's bits, its extra bits and its value. The loop keeps the bit buffer, its
// count and the output position in locals, tops the bit buffer up with one word-sized load
// (to 56 or more bits in a 64-bit build: up to three literals per refill, one more refill
// before a distance), and copies matches in 16-byte pieces. Where the processor has BMI2
// (checked at run time), a copy of the loop compiled for it extracts bit fields with its
// shifts and masks. The loop never reaches past InBuffer, so it causes no refill; near the
// end of a buffer the decoder continues symbol by symbol through the byte-wise reader, with
// the same tables, which refills (and pumps messages, reads the next part, or meets the end
// of the data) exactly when a byte-at-a-time reader would.
#include "zip/decode/DecodeState.h"
#include "zip/decode/DeflateFormat.h"
#include "zip/decode/InflateBits.h"
#include "zip/decode/InflateHistory.h"
#include "zip/decode/PackedDecodeTable.h"

#include <algorithm>
#include <array>

namespace decode {
namespace {

using namespace deflate;
using namespace inflate;

// First-level widths of dynamic tables: wide enough that nearly every code resolves at the
// first level, small enough that the tables stay in the first-level cache.
constexpr int LiteralLookupBits = packed::LiteralTableBits;
constexpr int DistanceLookupBits = packed::DistanceTableBits;
static_assert(3 * LiteralLookupBits + 15 + 5 <= 56, "FastLoop: three literals and a length per refill");
constexpr int CodeLengthWorkSize = MaxLiteralCodes + MaxDistanceCodes;  // 316
constexpr size_t CodeLengthTableSize = size_t{1} << packed::CodeLengthLookupBits;

// Status of a block: as the table builder's, plus bad data.
enum BlockStatus : int { BlockOk = 0, BlockBadData = 1, BlockBadFormat = 2, BlockOutOfMemory = 3 };

// What a stretch of Huffman decoding ended with; MoreSymbols: the block goes on.
enum class HuffmanResult { MoreSymbols, EndOfBlock, BadData };

// Compressed bytes that the fast loop needs in InBuffer to start a turn: a turn refills at
// most twice with a 64-bit word (each reading 8 bytes and moving on at most 7) or three times
// with a 32-bit one (4 and 3), so it reads at most 15 bytes from where it began.
constexpr int FastInputBytes = 16;

// The fast loop's state, taken from and given back to the reader and the history.
template <typename Word>
struct FastCursor {
    Word bits;
    unsigned count;
    const uint8_t* in;
    const uint8_t* inLimit;  // the loop starts a turn only up to it
    uint8_t* out;
    uint8_t* outLimit;       // and only below it: the next hand-over
};

struct FastTables {
    const uint32_t* literals;   // packed::LiteralTableBits wide
    const uint32_t* distances;  // packed::DistanceTableBits wide
};
constexpr uint32_t LiteralIndexMask = (1u << packed::LiteralTableBits) - 1;
constexpr uint32_t DistanceIndexMask = (1u << packed::DistanceTableBits) - 1;

// The fast loop's bit count: only its low byte counts (0 to the word's bits - 1); the bits
// above are whatever whole entries subtracted there. Dropping an entry's bits subtracts the
// whole entry, whose low byte is its drop count and never more than the count, so no borrow
// reaches the low byte; shifts take the low bits as the processor does.
inline unsigned CountOf(unsigned count) { return count & 0xFF; }

// Tops the bit buffer up to the word's bits - 7 or more (56 or 24) from in, which must have
// a word's bytes left.
template <typename Word>
inline void Refill(Word& bits, unsigned& count, const uint8_t*& in) {
    constexpr unsigned WordBits = 8 * sizeof(Word);
    bits |= LoadLittleEndian<Word>(in) << (count & (WordBits - 1));
    in += (~count & (WordBits - 1)) >> 3;  // WordBits - 1 - count, over 8: the whole bytes that fit
    count |= WordBits - 8;
}

template <typename Word>
inline void Drop(Word& bits, unsigned& count, uint32_t entry) {
    bits >>= entry & (8 * sizeof(Word) - 1);  // packed::DropCount(entry): below the word's bits
    count -= entry;
}

template <typename Word>
inline void PutLiteral(Word& bits, unsigned& count, uint8_t*& out, uint32_t entry) {
    Drop(bits, count, entry);
    *out++ = static_cast<uint8_t>(entry >> packed::ValueShift);
}

// The value of a length or distance entry: its base plus the extra bits above its code.
template <typename Word>
inline uint32_t BasePlusExtra(Word bits, uint32_t entry) {
    const uint32_t extra = static_cast<uint32_t>(bits & LowBits<Word>(packed::DropCount(entry))) >> packed::CodeBits(entry);
    return (entry >> packed::ValueShift) + extra;  // no literal flag above the base
}

// The entry of a sub-table that the link entry (its bits dropped already) leads to.
template <typename Word>
inline uint32_t FollowLink(const uint32_t* table, uint32_t link, Word bits) {
    return table[packed::Value(link) + static_cast<uint32_t>(bits & LowBits<Word>(packed::CodeBits(link)))];
}

// Symbols while the cursor is inside its limits. Each turn begins with a refilled buffer
// and the next literal/length entry looked up (so that the lookup overlaps the copy before
// it). With a 64-bit buffer (56 bits or more after a refill): a literal found at the first
// level takes at most LiteralLookupBits (10) bits, and after two of them the buffer still
// holds a length code with its extra bits (20), so up to three literals need no refill; a
// distance code with its extra bits (28) gets a refill of its own. With a 32-bit buffer (24
// bits or more): one literal, or one length code with its extra bits, per refill, and one
// more refill when a distance code and its extra bits pass what is left.
template <typename Word>
__attribute__((always_inline)) inline HuffmanResult FastLoopBody(FastCursor<Word>& c, const FastTables& t) {
    using namespace packed;
    constexpr bool wide = sizeof(Word) == 8;
    // Locals, not the structures' fields: stores of decoded bytes could alias those.
    Word bits = c.bits;
    unsigned count = c.count;
    const uint8_t* in = c.in;
    uint8_t* out = c.out;
    const uint8_t* const inLimit = c.inLimit;
    uint8_t* const outLimit = c.outLimit;
    const uint32_t* const literals = t.literals;
    const uint32_t* const distances = t.distances;
    HuffmanResult result = HuffmanResult::MoreSymbols;

    Refill(bits, count, in);
    uint32_t entry = literals[static_cast<uint32_t>(bits) & LiteralIndexMask];
    while (in <= inLimit && out < outLimit) {
        if (entry & LiteralFlag) {
            PutLiteral(bits, count, out, entry);
            if constexpr (wide) {
                entry = literals[static_cast<uint32_t>(bits) & LiteralIndexMask];
                if (entry & LiteralFlag) {
                    PutLiteral(bits, count, out, entry);
                    entry = literals[static_cast<uint32_t>(bits) & LiteralIndexMask];
                    if (entry & LiteralFlag) {
                        PutLiteral(bits, count, out, entry);
                        Refill(bits, count, in);
                        entry = literals[static_cast<uint32_t>(bits) & LiteralIndexMask];
                        continue;
                    }
                }
            } else {
                Refill(bits, count, in);
                entry = literals[static_cast<uint32_t>(bits) & LiteralIndexMask];
                continue;
            }
        }
        if (entry & SpecialFlags) {
            if (entry & LinkFlag) {
                Drop(bits, count, entry);
                entry = FollowLink(literals, entry, bits);
                if (entry & LiteralFlag) {
                    PutLiteral(bits, count, out, entry);
                    Refill(bits, count, in);
                    entry = literals[static_cast<uint32_t>(bits) & LiteralIndexMask];
                    continue;
                }
            }
            if (entry & EndOfBlockFlag) {
                Drop(bits, count, entry);
                result = HuffmanResult::EndOfBlock;
                break;
            }
            if (entry & SpecialFlags) {  // an invalid code
                result = HuffmanResult::BadData;
                break;
            }
        }
        const uint32_t length = BasePlusExtra(bits, entry);
        Drop(bits, count, entry);

        Refill(bits, count, in);
        entry = distances[static_cast<uint32_t>(bits) & DistanceIndexMask];
        if (entry & SpecialFlags) {
            if (entry & LinkFlag) {
                Drop(bits, count, entry);
                entry = FollowLink(distances, entry, bits);
            }
            if (entry & SpecialFlags) {  // an invalid code, or no distance code at all
                result = HuffmanResult::BadData;
                break;
            }
        }
        if constexpr (!wide) {
            if (DropCount(entry) > CountOf(count)) Refill(bits, count, in);  // adds bits above the code's
        }
        const uint32_t distance = BasePlusExtra(bits, entry);
        Drop(bits, count, entry);
        Refill(bits, count, in);
        entry = literals[static_cast<uint32_t>(bits) & LiteralIndexMask];
        out = InflateHistory::CopyMatch(out, distance, length);
    }

    c.bits = bits;
    c.count = CountOf(count);
    c.in = in;
    c.out = out;
    return result;
}

template <typename Word>
HuffmanResult FastLoopPlain(FastCursor<Word>& c, const FastTables& t) {
    return FastLoopBody(c, t);
}

#if defined(__x86_64__) || defined(__i386__)
// The same loop where the processor has BMI2: the variable shifts and the masks of the bit
// fields become single instructions (shrx, bzhi) that leave the flags alone.
template <typename Word>
__attribute__((target("bmi2"))) HuffmanResult FastLoopBmi2(FastCursor<Word>& c, const FastTables& t) {
    return FastLoopBody(c, t);
}

template <typename Word>
HuffmanResult FastLoop(FastCursor<Word>& c, const FastTables& t) {
    static const bool bmi2 = __builtin_cpu_supports("bmi2");
    return bmi2 ? FastLoopBmi2(c, t) : FastLoopPlain(c, t);
}
#else
template <typename Word>
HuffmanResult FastLoop(FastCursor<Word>& c, const FastTables& t) {
    return FastLoopPlain(c, t);
}
#endif

// The tables of one block: for the byte-wise reader with their lookup widths, and for the
// fast loop (the same arrays for a dynamic block; wider copies for a fixed one).
struct BlockTables {
    const uint32_t* literals;
    int literalBits;
    const uint32_t* distances;
    int distanceBits;  // 0: the block has no distance code
    FastTables fast;
};

template <typename Word>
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
    int ReadCodeLengths(const uint32_t* table, int lookupBits, uint8_t* lengths, int total);
    int DecodeHuffmanData(const BlockTables& tables);
    uint32_t DecodeCode(const uint32_t* table, int lookupBits);
    HuffmanResult DecodeSymbol(const BlockTables& tables);
    HuffmanResult RunFastLoop(const FastTables& fast);

    DecodeState& state_;
    BasicInflateBitReader<Word> reader_;
    InflateHistory history_;
    std::array<uint32_t, packed::LiteralTableCapacity> literals_;
    std::array<uint32_t, packed::DistanceTableCapacity> distances_;
};

template <typename Word>
int Inflater<Word>::CopyStoredBlock() {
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

template <typename Word>
int Inflater<Word>::DecodeFixedBlock() {
    const packed::FixedPackedTables* fixed = packed::FixedTables();
    if (fixed == nullptr) return BlockOutOfMemory;
    BlockTables tables{fixed->literals, fixed->literalBits, fixed->distances, fixed->distanceBits,
                       {fixed->fastLiterals, fixed->fastDistances}};
    return DecodeHuffmanData(tables);
}

template <typename Word>
int Inflater<Word>::DecodeDynamicBlock() {
    int literalCount = FirstLengthSymbol + static_cast<int>(reader_.Take(5));
    int distanceCount = 1 + static_cast<int>(reader_.Take(5));
    int codeLengthCount = 4 + static_cast<int>(reader_.Take(4));
    if (literalCount > MaxLiteralCodes || distanceCount > MaxDistanceCodes) return BlockBadData;

    std::array<uint8_t, CodeLengthSymbols> codeLengthLengths{};
    for (int i = 0; i < codeLengthCount; ++i)
        codeLengthLengths[CodeLengthOrder[i]] = static_cast<uint8_t>(reader_.Take(3));

    std::array<uint8_t, CodeLengthWorkSize> lengths{};
    {
        std::array<uint32_t, CodeLengthTableSize> codeLengthTable;
        int bb = packed::CodeLengthLookupBits;
        int status = packed::BuildPackedTable(codeLengthLengths.data(), CodeLengthSymbols, CodeLengthSymbols, nullptr,
                                              nullptr, packed::CodeLengthLookupBits, codeLengthTable.data(),
                                              codeLengthTable.size(), bb);
        if (status != BuildComplete) return status;
        status = ReadCodeLengths(codeLengthTable.data(), bb, lengths.data(), literalCount + distanceCount);
        if (status != BlockOk) return status;
    }

    int bl = LiteralLookupBits;
    int status = packed::BuildPackedTable(lengths.data(), literalCount, FirstLengthSymbol, LengthBases.data(),
                                          LengthExtraBits.data(), packed::LiteralTableBits, literals_.data(),
                                          literals_.size(), bl);
    if (status != BuildComplete) return status;
    int bd = DistanceLookupBits;
    status = packed::BuildPackedTable(lengths.data() + literalCount, distanceCount, 0, DistanceBases.data(),
                                      DistanceExtraBits.data(), packed::DistanceTableBits, distances_.data(),
                                      distances_.size(), bd);
    if (status != BuildComplete) return status;

    if (bl == 0) return BlockBadData;  // a literal/length code without any code
    BlockTables tables{literals_.data(), bl, distances_.data(), bd, {literals_.data(), distances_.data()}};
    return DecodeHuffmanData(tables);
}

// The literal/length and distance code lengths, coded with the code-length code.
template <typename Word>
int Inflater<Word>::ReadCodeLengths(const uint32_t* table, int lookupBits, uint8_t* lengths, int total) {
    if (lookupBits == 0) return BlockBadData;  // a code-length code without any code
    int previous = 0;
    for (int i = 0; i < total;) {
        reader_.Need(static_cast<unsigned>(lookupBits));
        const uint32_t entry = table[reader_.Peek(static_cast<unsigned>(lookupBits))];
        if (entry & packed::InvalidFlag) return BlockBadData;
        reader_.Drop(packed::CodeBits(entry));
        int symbol = static_cast<int>(packed::Value(entry));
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

template <typename Word>
int Inflater<Word>::DecodeHuffmanData(const BlockTables& tables) {
    for (;;) {
        HuffmanResult result = HuffmanResult::MoreSymbols;
        if (state_.InCount >= FastInputBytes) result = RunFastLoop(tables.fast);
        if (result == HuffmanResult::MoreSymbols) {
            if (state_.OverranInput()) return BlockBadData;  // decoding filler bits
            result = DecodeSymbol(tables);
        }
        if (result == HuffmanResult::EndOfBlock) return BlockOk;
        if (result == HuffmanResult::BadData) return BlockBadData;
    }
}

// One code with the byte-wise reader, which fetches a byte only when the bits it holds do
// not cover the next lookup: its entry, the code's bits dropped (not its extra bits), or an
// invalid entry with nothing dropped.
template <typename Word>
uint32_t Inflater<Word>::DecodeCode(const uint32_t* table, int lookupBits) {
    reader_.Need(static_cast<unsigned>(lookupBits));
    uint32_t entry = table[reader_.Peek(static_cast<unsigned>(lookupBits))];
    if (entry & packed::LinkFlag) {
        reader_.Drop(packed::DropCount(entry));
        const uint32_t subBits = packed::CodeBits(entry);
        reader_.Need(subBits);
        entry = table[packed::Value(entry) + reader_.Peek(subBits)];
    }
    if (!(entry & packed::InvalidFlag)) reader_.Drop(packed::CodeBits(entry));
    return entry;
}

// One symbol with the byte-wise reader.
template <typename Word>
HuffmanResult Inflater<Word>::DecodeSymbol(const BlockTables& tables) {
    uint32_t entry = DecodeCode(tables.literals, tables.literalBits);
    if (entry & packed::InvalidFlag) return HuffmanResult::BadData;
    if (entry & packed::LiteralFlag) {
        history_.Put(static_cast<uint8_t>(entry >> packed::ValueShift));
        return HuffmanResult::MoreSymbols;
    }
    if (entry & packed::EndOfBlockFlag) return HuffmanResult::EndOfBlock;
    uint32_t length = packed::Value(entry) + reader_.Take(packed::ExtraBitCount(entry));

    if (tables.distanceBits == 0) return HuffmanResult::BadData;  // a length without any distance code
    entry = DecodeCode(tables.distances, tables.distanceBits);
    if (entry & packed::InvalidFlag) return HuffmanResult::BadData;
    uint32_t distance = packed::Value(entry) + reader_.Take(packed::ExtraBitCount(entry));
    history_.Copy(distance, length);
    return HuffmanResult::MoreSymbols;
}

// The fast loop from the reader's and the history's state, up to sixteen bytes before the
// end of InBuffer or the next hand-over, and their state back.
template <typename Word>
HuffmanResult Inflater<Word>::RunFastLoop(const FastTables& fast) {
    FastCursor<Word> c{reader_.Bits(), reader_.Count(), state_.InPos, state_.InPos + state_.InCount - FastInputBytes,
                       history_.Out(), history_.HandOffPoint()};
    HuffmanResult result = FastLoop(c, fast);
    reader_.Resume(c.bits, c.count, c.in);
    history_.SetOut(c.out);
    return result;
}

}  // namespace

void DecodeDeflated(DecodeState& state) {
    Inflater<NativeBitWord> inflater(state);
    inflater.Run();
}

void DecodeDeflatedWith32BitBuffer(DecodeState& state) {
    Inflater<uint32_t> inflater(state);
    inflater.Run();
}

}  // namespace decode
