// Unshrink: the decoder of compression method 1 (Shrink), a dynamic LZW code of 9 to 13 bits
// per code, least significant bit first. Code 256 announces a control code: 1 widens the
// codes by one bit, 2 frees every string that is not the prefix of another (partial
// clearing). The string table and the stack on which a string is spelled out backwards
// live in the decoder state's Window; no memory is allocated while decoding.
//
// Damaged data cannot make the decoder leave its tables: a code size past 13 bits and a
// string that does not fit on the stack (a chain of codes that loops back on itself) both
// end the decoding at once, short of the entry's bytes, and the CRC comparison reports it.
#include "zip/decode/DecodeState.h"
#include "zip/decode/FastBitReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>

namespace decode {
namespace {

constexpr int InitialCodeSize = 9;
constexpr int MaxCodeSize = 13;
constexpr uint32_t ControlCode = 256;
constexpr uint32_t ControlWiden = 1;
constexpr uint32_t ControlPartialClear = 2;
constexpr uint32_t FirstFreeCode = 257;
constexpr uint32_t TableLimit = 8192;      // codes from here on are never entered
constexpr uint32_t CodeCount = TableLimit + 1;
constexpr uint32_t StackSize = 8192;
constexpr uint16_t FreeCode = 0xFFFF;      // the prefix of a code that is not in use

// The layout of Window while a shrunk entry is decoded.
struct ShrinkTables {
    uint16_t Prefix[CodeCount];  // the code of the string without its last byte
    uint8_t Suffix[CodeCount];   // the last byte of the string
    uint8_t Stack[StackSize];    // one string, last byte at the end
};
static_assert(sizeof(ShrinkTables) <= WindowBlockSize, "Shrink's tables must fit in Window");

class Unshrinker {
public:
    explicit Unshrinker(DecodeState& state)
        : state_(state), tables_(*new (state.Window.get()) ShrinkTables) {
        // Codes 0 to 255 are the single bytes; all others are free.
        std::fill(tables_.Prefix, tables_.Prefix + ControlCode, uint16_t{0});
        std::fill(tables_.Prefix + ControlCode, tables_.Prefix + CodeCount, FreeCode);
        for (uint32_t code = 0; code < ControlCode; ++code) tables_.Suffix[code] = static_cast<uint8_t>(code);
        std::fill(tables_.Suffix + ControlCode, tables_.Suffix + CodeCount, uint8_t{0});
    }

    // Decodes until the input runs out; false when the data proved damaged.
    bool Run() {
        FastBitReader bits(state_);
        uint32_t code;
        if (!ReadCode(bits, code)) return true;
        previous_ = code;
        lastByte_ = static_cast<uint8_t>(code);
        state_.PutOutputByte(lastByte_);
        for (;;) {
            if (!ReadCode(bits, code)) return true;
            while (code == ControlCode) {
                if (!RunControl(bits.Take(codeSize_))) return false;
                if (!ReadCode(bits, code)) return true;
            }
            uint32_t length = SpellString(code);
            if (length == 0) return false;
            Output(tables_.Stack + StackSize - length, length);
            EnterString();
            previous_ = code;
        }
    }

private:
    bool ReadCode(FastBitReader& bits, uint32_t& code) {
        code = bits.Take(codeSize_);
        return !bits.InputEnded();
    }

    bool RunControl(uint32_t control) {
        if (control == ControlWiden) {
            if (codeSize_ == MaxCodeSize) return false;  // no encoder goes past 13 bits
            ++codeSize_;
        } else if (control == ControlPartialClear) {
            PruneStringTable();
        }
        return true;  // other control codes are ignored
    }

    // Puts the string of code on the stack, last byte first, and returns its length; 0 when
    // it does not fit. A code not yet in use stands for the previous string followed by
    // that string's first byte.
    uint32_t SpellString(uint32_t code) {
        uint8_t* top = tables_.Stack + StackSize;
        uint8_t* const bottom = tables_.Stack;
        if (tables_.Prefix[code] == FreeCode) {
            *--top = lastByte_;
            code = previous_;
        }
        while (code >= FirstFreeCode) {
            if (top == bottom) return 0;
            if (tables_.Prefix[code] == FreeCode) {
                *--top = lastByte_;
                code = previous_;
            } else {
                *--top = tables_.Suffix[code];
                code = tables_.Prefix[code];
            }
        }
        if (top == bottom) return 0;
        lastByte_ = tables_.Suffix[code];
        *--top = lastByte_;
        return static_cast<uint32_t>(tables_.Stack + StackSize - top);
    }

    // Short strings go into the output buffer as one block while it has room to spare;
    // otherwise byte by byte, so that the buffer is written each time it fills.
    void Output(const uint8_t* string, uint32_t length) {
        if (state_.OutCount + length < OutBufferSize) {
            std::memcpy(state_.OutPos, string, length);
            state_.OutPos += length;
            state_.OutCount = static_cast<uint16_t>(state_.OutCount + length);
            return;
        }
        for (uint32_t i = 0; i < length; ++i) state_.PutOutputByte(string[i]);
    }

    // The previous string followed by the first byte of the current one becomes the next
    // free code.
    void EnterString() {
        if (nextFree_ >= TableLimit) return;
        tables_.Prefix[nextFree_] = static_cast<uint16_t>(previous_);
        tables_.Suffix[nextFree_] = lastByte_;
        do {
            ++nextFree_;
        } while (nextFree_ < TableLimit && tables_.Prefix[nextFree_] != FreeCode);
    }

    // Frees the codes from 257 up to the next free code that are no other code's prefix.
    // Only the codes of that range count as children: a code above it, left from an
    // earlier clearing, keeps no prefix alive.
    void PruneStringTable() {
        uint16_t* prefix = tables_.Prefix;
        std::array<bool, TableLimit> isPrefix{};
        for (uint32_t code = FirstFreeCode; code < nextFree_; ++code) {
            uint32_t parent = prefix[code];
            if (parent >= FirstFreeCode && parent < nextFree_) isPrefix[parent] = true;
        }
        for (uint32_t code = FirstFreeCode; code < nextFree_; ++code) {
            if (!isPrefix[code]) prefix[code] = FreeCode;
        }
        nextFree_ = FirstFreeCode;
        while (nextFree_ < TableLimit && prefix[nextFree_] != FreeCode) ++nextFree_;
    }

    DecodeState& state_;
    ShrinkTables& tables_;
    int codeSize_ = InitialCodeSize;
    uint32_t nextFree_ = FirstFreeCode;
    uint32_t previous_ = 0;
    uint8_t lastByte_ = 0;
};

}  // namespace

void DecodeShrunk(DecodeState& state) {
    if (Unshrinker(state).Run()) state.FlushOutput();
}

}  // namespace decode
