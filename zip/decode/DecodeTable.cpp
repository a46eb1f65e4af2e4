// Builds the multi-level decode tables of a Huffman code given by its code lengths, as
// Inflate and Explode use them. Codes are canonical (shorter codes first, and within a length
// in symbol order) and arrive least significant bit first, so the builder walks the codes in
// bit-reversed order and replicates each entry over every index whose low bits match it.
// Codes longer than the current table's width continue in sub-tables reached through link
// entries. The unused codes of an incomplete set are filled with invalid entries, so that no
// lookup ever meets an empty slot.
#include "zip/decode/DecodeTable.h"

#include "platform/Ui.h"

#include <array>
#include <new>

namespace decode {
namespace {

constexpr int MaxSymbols = 288;     // most symbols in one code set
constexpr int MaxTableLevels = 16;  // at most one table level per code bit

using LengthCounts = CodeLengthCounts;

void ReportOutOfMemory() {
    platform::ShowMessageBox("*** inflate out of memory ***", "Error", platform::MessageButtons::Ok,
                             platform::MessageKind::Error);
}

// The entry for the code of sorted position p: an invalid code past the real symbols (the
// filler codes of an incomplete set), else a simple symbol or a base with extra bits.
DecodeEntry MakeEntry(const int* sorted, int sortedCount, int p, int s, const uint16_t* bases,
                      const uint8_t* extras) {
    DecodeEntry entry{};
    if (p >= sortedCount) {
        entry.Op = OpInvalid;
        entry.Value = 0;
    } else if (sorted[p] < s) {
        entry.Op = sorted[p] < 256 ? OpLiteral : OpEndOfBlock;
        entry.Value = static_cast<uint16_t>(sorted[p]);
    } else {
        entry.Op = extras[sorted[p] - s];
        entry.Value = bases[sorted[p] - s];
    }
    return entry;
}

}  // namespace

// How many index bits a new table entered at depth w needs for the codes of length k: k - w
// when the codes of length k fill such a table; otherwise it is widened one bit at a time
// until the codes of the next length fill what is left. Never more than limit bits: a table
// opened on the way to a longer code is limit bits wide, and the code goes on in a
// sub-table of it. (A table wider than limit, or one stopped a bit short of it, would leave
// slots that no code and no link fills.)
int CheckCodeSet(LengthCounts& count, int shortest, int longest) {
    int unused = 1 << shortest;
    for (int j = shortest; j < longest; ++j) {
        unused -= count[j];
        if (unused < 0) return BuildOversubscribed;
        unused <<= 1;
    }
    unused -= count[longest];
    if (unused < 0) return BuildOversubscribed;
    count[longest] += unused;
    return (unused != 0 && longest != 1) ? BuildIncomplete : BuildComplete;
}

int SubTableBits(const LengthCounts& count, int k, int w, int limit, int codesLeftOfLengthK) {
    int j = k - w;
    if (j >= limit) return limit;
    int free = 1 << j;
    if (free <= codesLeftOfLengthK) return j;
    free -= codesLeftOfLengthK;
    while (j < limit) {
        ++j;
        if (j == limit) break;
        free <<= 1;
        if (free <= count[w + j]) break;
        free -= count[w + j];
    }
    return j;
}

void ReleaseDecodeTable(DecodeEntry* firstTable) {
    while (firstTable != nullptr) {
        DecodeEntry* allocation = firstTable - 1;  // the front slot links to the next table
        DecodeEntry* next = allocation->Next;
        delete[] allocation;
        firstTable = next;
    }
}

int BuildDecodeTable(const uint8_t* lengths, int n, int s, const uint16_t* bases,
                     const uint8_t* extras, DecodeEntry*& firstTable, int& lookupBits) {
    firstTable = nullptr;

    LengthCounts count{};
    for (int i = 0; i < n; ++i) ++count[lengths[i]];
    if (count[0] == n) {
        lookupBits = 0;
        return BuildComplete;
    }

    int shortest = 1;
    while (count[shortest] == 0) ++shortest;
    int longest = MaxCodeLength;
    while (count[longest] == 0) --longest;
    int l = lookupBits;
    if (l < shortest) l = shortest;
    if (l > longest) l = longest;
    lookupBits = l;

    const int codeSet = CheckCodeSet(count, shortest, longest);
    if (codeSet == BuildOversubscribed) return codeSet;

    // Symbols with a code, sorted by length and within a length by symbol.
    std::array<int, MaxCodeLength + 2> offset{};
    for (int j = 1; j < longest; ++j) offset[j + 1] = offset[j] + count[j];
    std::array<int, MaxSymbols> sorted{};
    int sortedCount = 0;
    for (int i = 0; i < n; ++i)
        if (lengths[i] != 0) {
            sorted[offset[lengths[i]]++] = i;
            ++sortedCount;
        }

    std::array<DecodeEntry*, MaxTableLevels> table{};  // the table of each level
    std::array<unsigned, MaxTableLevels> prefix{};     // the code prefix that entered each level
    DecodeEntry** linkToNextAllocation = &firstTable;
    unsigned code = 0;  // the current code, bit-reversed
    int level = -1;
    int w = -l;         // code bits decoded by the levels above the current table
    int tableSize = 0;
    int p = 0;

    for (int k = shortest; k <= longest; ++k) {
        for (int left = count[k]; left > 0; --left) {
            while (k > w + l) {  // the code does not end in the current table: open a new one
                ++level;
                w += l;
                int limit = std::min(longest - w, l);
                int bits = SubTableBits(count, k, w, limit, left);
                tableSize = 1 << bits;
                DecodeEntry* allocation = new (std::nothrow) DecodeEntry[tableSize + 1];
                if (allocation == nullptr) {
                    ReleaseDecodeTable(firstTable);
                    firstTable = nullptr;
                    ReportOutOfMemory();
                    return BuildOutOfMemory;
                }
                allocation[0].Op = 0;
                allocation[0].Bits = 0;
                allocation[0].Next = nullptr;
                *linkToNextAllocation = allocation + 1;
                linkToNextAllocation = &allocation[0].Next;
                table[level] = allocation + 1;
                if (level > 0) {
                    prefix[level] = code;
                    DecodeEntry link{};
                    link.Bits = static_cast<uint8_t>(l);
                    link.Op = static_cast<uint8_t>(16 + bits);
                    link.Next = table[level];
                    table[level - 1][code >> (w - l)] = link;
                }
            }

            DecodeEntry entry = MakeEntry(sorted.data(), sortedCount, p, s, bases, extras);
            entry.Bits = static_cast<uint8_t>(k - w);
            ++p;
            for (unsigned j = code >> w; j < static_cast<unsigned>(tableSize); j += 1u << (k - w))
                table[level][j] = entry;

            // The next code of length k in bit-reversed order.
            unsigned bit = 1u << (k - 1);
            while (code & bit) {
                code ^= bit;
                bit >>= 1;
            }
            code ^= bit;

            // Back to the table that the next code belongs to.
            while ((code & ((1u << w) - 1)) != prefix[level]) {
                --level;
                w -= l;
            }
        }
    }

    return codeSet;
}

}  // namespace decode
