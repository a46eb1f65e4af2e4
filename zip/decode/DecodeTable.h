// Multi-level Huffman decode tables, shared by Inflate and Explode. A table of l lookup bits
// has 2^l entries indexed by the next l input bits (least significant first); longer codes
// go through link entries to sub-tables. All tables of one code set form a chain that
// ReleaseDecodeTable frees; DecodeTableChain owns one.
#pragma once

#include <array>
#include <cstdint>

namespace decode {

struct DecodeEntry {
    uint8_t Op;    // 0..13 extra bits follow; 15 end of block; 16 literal; 17..32 link; 99 invalid
    uint8_t Bits;  // code bits consumed at this level
    union {
        uint16_t Value;     // literal, base length or base distance
        DecodeEntry* Next;  // sub-table of a link entry
    };
};

constexpr uint8_t OpEndOfBlock = 15;
constexpr uint8_t OpLiteral = 16;
constexpr uint8_t OpInvalid = 99;

enum BuildStatus : int { BuildComplete = 0, BuildIncomplete = 1, BuildOversubscribed = 2, BuildOutOfMemory = 3 };

// lengths[0..n-1] (0 to 16 bits each, n <= 288); symbols below s are simple (literal, or end
// of block for 256 and up), the others take bases[i - s] and extras[i - s]. lookupBits is
// raised or lowered to the shortest and longest lengths and returned with the width used.
int BuildDecodeTable(const uint8_t* lengths, int n, int s, const uint16_t* bases,
                     const uint8_t* extras, DecodeEntry*& firstTable, int& lookupBits);
void ReleaseDecodeTable(DecodeEntry* firstTable);

// The most code bits the builder accepts, and a count of codes per length 0 to that.
constexpr int MaxCodeLength = 16;
using CodeLengthCounts = std::array<int, MaxCodeLength + 1>;

// The over-subscription check of a code set with codes from shortest to longest bits:
// BuildOversubscribed; or else the codes left unused are added to count[longest] (they
// become dummies of the longest length) and the set is BuildIncomplete or BuildComplete
// (a single code of one bit counts as complete). Inflate's packed tables check with it too.
int CheckCodeSet(CodeLengthCounts& count, int shortest, int longest);
// How many index bits a table entered at depth w gets for its first code, of length k, when
// codesLeftOfLengthK codes of that length (that one included) are still to be placed; at
// most limit. Inflate's packed tables open the same sub-tables as the builder with it.
int SubTableBits(const CodeLengthCounts& count, int k, int w, int limit, int codesLeftOfLengthK);

class DecodeTableChain {
public:
    DecodeTableChain() = default;
    ~DecodeTableChain() { ReleaseDecodeTable(first); }
    DecodeTableChain(const DecodeTableChain&) = delete;
    DecodeTableChain& operator=(const DecodeTableChain&) = delete;
    void Release() { ReleaseDecodeTable(first); first = nullptr; }
    DecodeEntry* first = nullptr;
};

}  // namespace decode
