// The bit reader of Inflate: a buffer of one machine word (64 bits, or 32 in a 32-bit build,
// where a 64-bit buffer would take two registers and every shift several instructions) over
// the decoder input of DecodeState, bits taken from the least significant end.
//
// Need(n) fetches bytes only while fewer than n bits are held, like the byte-wise reader of
// the decoder plumbing (EnsureBits): past the end of the entry's data it shifts in copies of
// the last byte delivered. When a word's bytes wait in InBuffer it takes them with one load
// instead; that reads nothing the byte-wise reader would not read later from the same
// buffer, so refills still happen at the same points.
//
// The buffer may hold, above its count, a copy of the bits of the bytes that InPos points at
// (the rest of a word's load). Fetching those bytes again ORs the same bits in, so they
// do no harm; whoever moves InPos without going through the buffer calls ClearEmpty first.
#pragma once

#include "zip/decode/DecodeState.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace decode::inflate {

template <typename Word>
inline Word LowBits(unsigned n) {
    return static_cast<Word>((Word{1} << n) - 1);
}
inline uint64_t LowBits(unsigned n) { return LowBits<uint64_t>(n); }

template <typename Word>
inline Word LoadLittleEndian(const uint8_t* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = 0;
        for (int i = static_cast<int>(sizeof word) - 1; i >= 0; --i) word = static_cast<Word>((word << 8) | p[i]);
    }
    return word;
}

inline uint64_t LoadLittleEndian64(const uint8_t* p) { return LoadLittleEndian<uint64_t>(p); }

// The word of this build's bit buffers.
using NativeBitWord = std::conditional_t<(sizeof(void*) < 8), uint32_t, uint64_t>;

template <typename Word>
class BasicInflateBitReader {
public:
    static constexpr int FillBytes = sizeof(Word);  // bytes one load reads
    static constexpr unsigned WordBits = 8 * sizeof(Word);

    explicit BasicInflateBitReader(DecodeState& state) : state_(state) {}

    void Need(unsigned n) {
        if (count_ >= n) return;
        if (state_.InCount >= FillBytes) {
            FillFromBuffer();
            return;
        }
        do {
            bits_ |= static_cast<Word>(NextByteOrFiller()) << count_;
            count_ += 8;
        } while (count_ < n);
    }
    uint32_t Peek(unsigned n) const { return static_cast<uint32_t>(bits_ & LowBits<Word>(n)); }
    void Drop(unsigned n) {
        bits_ >>= n;
        count_ -= n;
    }
    uint32_t Take(unsigned n) {
        Need(n);
        uint32_t value = Peek(n);
        Drop(n);
        return value;
    }

    // The next byte of the entry, or the filler past its end (the last byte delivered).
    uint8_t NextByteOrFiller() {
        uint8_t b = static_cast<uint8_t>(state_.LastByte);
        if (state_.NextInputByte(b)) state_.LastByte = b;
        return static_cast<uint8_t>(state_.LastByte);
    }

    // n bytes at InPos were used without passing through the buffer (a stored block).
    void Consume(uint32_t n) {
        state_.InPos += n;
        state_.InCount = static_cast<uint16_t>(state_.InCount - n);
        state_.BytesLeft -= static_cast<int32_t>(n);
        state_.LastByte = state_.InPos[-1];
    }
    // Forgets the copy of the coming bytes above the count (the count must be 0).
    void ClearEmpty() { bits_ = 0; }

    Word Bits() const { return bits_; }
    unsigned Count() const { return count_; }
    // Takes back the state of a decoding loop that read from InBuffer up to in.
    void Resume(Word bits, unsigned count, const uint8_t* in) {
        bits_ = bits;
        count_ = count;
        if (in != state_.InPos) Consume(static_cast<uint32_t>(in - state_.InPos));
    }

private:
    void FillFromBuffer() {
        bits_ |= LoadLittleEndian<Word>(state_.InPos) << count_;
        unsigned bytes = (WordBits - 1 - count_) >> 3;
        count_ += bytes * 8;
        Consume(bytes);
    }

    DecodeState& state_;
    Word bits_ = 0;
    unsigned count_ = 0;
};

// The 64-bit reader, whose load width the other decoders' fast paths share.
using InflateBitReader = BasicInflateBitReader<uint64_t>;

}  // namespace decode::inflate
