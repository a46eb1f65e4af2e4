// Unshrink: the decoder of compression method 1 (Shrink), a dynamic LZW code of 9 to 13 bits
// per code, least significant bit first. Code 256 announces a control code: 1 widens the
// codes by one bit, 2 frees every string that is not the prefix of another (partial
// clearing). The string table lives in the decoder state's Window; no memory is allocated
// while decoding.
//
// A code's string is spelled from its last byte back to its first by following the prefix
// chain. It is written straight into OutBuffer, backwards from where its last byte goes:
// the table keeps beside each code the length its string had when the code was entered,
// and the walk checks it (pruning may give a prefix a new string since). When the length
// turns out wrong, or the string would reach the end of OutBuffer, its length is counted
// first and the string written in the pieces before and after the buffer is written out.
//
// Damaged data cannot make the decoder leave its tables: a code size past 13 bits and a
// string longer than 8192 bytes (a chain of codes that loops back on itself) both end the
// decoding at once, short of the entry's bytes, and the CRC comparison reports it.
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
constexpr uint32_t MaxStringLength = 8192;  // longer strings only come from damaged data
constexpr uint16_t FreeCode = 0xFFFF;      // the prefix of a code that is not in use
constexpr uint8_t UnknownLength = 255;     // a length hint of 255 or more: count the string

// The layout of Window while a shrunk entry is decoded.
struct ShrinkTables {
    uint16_t Prefix[CodeCount];  // the code of the string without its last byte
    uint8_t Suffix[CodeCount];   // the last byte of the string
    uint8_t Length[CodeCount];   // the string's length when the code was entered (a hint)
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
        std::fill(tables_.Length, tables_.Length + ControlCode, uint8_t{1});
        std::fill(tables_.Length + ControlCode, tables_.Length + CodeCount, UnknownLength);
    }

    // Decodes until the input runs out; false when the data proved damaged.
    bool Run() {
        FastBitReader bits(state_);
        uint32_t code;
        if (!ReadCode(bits, code)) return true;
        previous_ = code;
        previousLength_ = 1;
        lastByte_ = static_cast<uint8_t>(code);
        state_.PutOutputByte(lastByte_);
        for (;;) {
            if (!ReadCode(bits, code)) return true;
            while (code == ControlCode) {
                if (!RunControl(bits.Take(codeSize_))) return false;
                if (!ReadCode(bits, code)) return true;
            }
            if (!OutputString(code)) return false;
            EnterString();
            previous_ = code;
            previousLength_ = stringLength_;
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

    // Where the walk over a string starts: a code not yet in use stands for the previous
    // string followed by that string's first byte (lastByte_).
    struct WalkStart {
        uint32_t code;
        bool extraLastByte;  // the string ends with lastByte_, then comes code's string
    };
    WalkStart StartOf(uint32_t code) const {
        if (tables_.Prefix[code] == FreeCode) return {previous_, true};
        return {code, false};
    }

    // One step back along a string: the byte at the current end and the code of the rest.
    // Past a free code in the chain the string goes on with the previous string.
    uint8_t StepBack(uint32_t& code) const {
        if (tables_.Prefix[code] == FreeCode) {
            code = previous_;
            return lastByte_;
        }
        const uint8_t b = tables_.Suffix[code];
        code = tables_.Prefix[code];
        return b;
    }

    // The length of the string of code; 0 when it is longer than MaxStringLength.
    uint32_t CountString(uint32_t code) const {
        WalkStart start = StartOf(code);
        uint32_t length = start.extraLastByte ? 1 : 0;
        code = start.code;
        while (code >= FirstFreeCode) {
            if (++length >= MaxStringLength) return 0;
            StepBack(code);
        }
        return length + 1;
    }

    // Writes the bytes of the string of code (length bytes long) from position first up to,
    // not including, position end, backwards from dest + (end - first). Returns the first
    // byte of the string.
    uint8_t WriteStringPiece(uint32_t code, uint32_t length, uint32_t first, uint32_t end, uint8_t* dest) const {
        WalkStart start = StartOf(code);
        code = start.code;
        uint8_t* p = dest + (end - first);
        uint32_t position = length;  // one past the byte the next step gives
        if (start.extraLastByte && --position < end) {
            *--p = lastByte_;
            if (position == first) return 0;
        }
        while (code >= FirstFreeCode) {
            const uint8_t b = StepBack(code);
            if (--position < end) {
                *--p = b;
                if (position == first) return 0;  // the rest is not wanted
            }
        }
        *--p = tables_.Suffix[code];
        return tables_.Suffix[code];
    }

    // Fast: the string goes straight into OutBuffer, backwards from the end its length hint
    // gives; false when the walk shows the hint wrong (nothing counts as written then).
    bool WriteByHint(uint32_t code, uint32_t length) {
        WalkStart start = StartOf(code);
        code = start.code;
        uint8_t* const begin = state_.OutPos;
        uint8_t* p = begin + length;
        if (start.extraLastByte) *--p = lastByte_;
        while (code >= FirstFreeCode) {
            if (p == begin) return false;
            *--p = StepBack(code);
        }
        if (p != begin + 1) return false;
        *begin = tables_.Suffix[code];
        Advance(length);
        lastByte_ = *begin;
        return true;
    }

    void Advance(uint32_t length) {
        state_.OutPos += length;
        state_.OutCount = static_cast<uint16_t>(state_.OutCount + length);
    }

    // Writes the string of code to the output; false when it is too long (damaged data).
    // OutBuffer is written out each time it fills, also in the middle of a string.
    bool OutputString(uint32_t code) {
        const uint32_t hint = StartOf(code).extraLastByte ? previousLength_ + 1 : tables_.Length[code];
        if (hint < UnknownLength && state_.OutCount + hint < OutBufferSize && WriteByHint(code, hint)) {
            stringLength_ = hint;
            return true;
        }
        const uint32_t length = CountString(code);
        if (length == 0) return false;
        const uint32_t room = OutBufferSize - state_.OutCount;
        uint8_t firstByte;
        if (length < room) {
            firstByte = WriteStringPiece(code, length, 0, length, state_.OutPos);
            Advance(length);
        } else {
            // The bytes up to the end of the buffer, the buffer out, then the rest.
            firstByte = WriteStringPiece(code, length, 0, room, state_.OutPos);
            Advance(room);
            state_.FlushOutput();
            if (length > room) {
                WriteStringPiece(code, length, room, length, state_.OutPos);
                Advance(length - room);
            }
        }
        lastByte_ = firstByte;
        stringLength_ = length;
        return true;
    }

    // The previous string followed by the first byte of the current one becomes the next
    // free code.
    void EnterString() {
        if (nextFree_ >= TableLimit) return;
        tables_.Prefix[nextFree_] = static_cast<uint16_t>(previous_);
        tables_.Suffix[nextFree_] = lastByte_;
        tables_.Length[nextFree_] = static_cast<uint8_t>(std::min<uint32_t>(previousLength_ + 1, UnknownLength));
        do {
            ++nextFree_;
        } while (nextFree_ < TableLimit && tables_.Prefix[nextFree_] != FreeCode);
    }

    // Frees the codes from 257 up to the next free code that are no other code's prefix.
    // Only the codes of that range count as children: a code above it, left from an
    // earlier clearing, keeps no prefix alive. Every code of the range is in use (its
    // prefix is below 8192), so bit 15 of its prefix is free to mark it; the first and
    // last passes run straight through the table, which the compiler vectorises.
    void PruneStringTable() {
        constexpr uint16_t Mark = 0x8000;
        uint16_t* prefix = tables_.Prefix;
        const uint32_t end = nextFree_;
        for (uint32_t code = FirstFreeCode; code < end; ++code) prefix[code] |= Mark;
        for (uint32_t code = FirstFreeCode; code < end; ++code) {
            uint32_t parent = prefix[code] & ~Mark;
            if (parent >= FirstFreeCode && parent < end) prefix[parent] &= ~Mark;
        }
        for (uint32_t code = FirstFreeCode; code < end; ++code)  // a marked prefix becomes FreeCode
            prefix[code] = static_cast<uint16_t>(prefix[code] | (0u - (prefix[code] >> 15)));
        nextFree_ = FirstFreeCode;
        while (nextFree_ < TableLimit && prefix[nextFree_] != FreeCode) ++nextFree_;
    }

    DecodeState& state_;
    ShrinkTables& tables_;
    int codeSize_ = InitialCodeSize;
    uint32_t nextFree_ = FirstFreeCode;
    uint32_t previous_ = 0;
    uint32_t previousLength_ = 0;  // the length of the previous code's string as written
    uint32_t stringLength_ = 0;    // the length of the string just written
    uint8_t lastByte_ = 0;
};

}  // namespace

void DecodeShrunk(DecodeState& state) {
    if (Unshrinker(state).Run()) state.FlushOutput();
}

}  // namespace decode
