// The bit reader of Inflate: a 64-bit buffer over the decoder input of DecodeState, bits taken
// from the least significant end.
//
// Need(n) fetches bytes only while fewer than n bits are held, like the byte-wise reader of
// the decoder plumbing (EnsureBits): past the end of the entry's data it shifts in copies of
// the last byte delivered. When eight or more bytes wait in InBuffer it takes them with one
// load instead; that reads nothing the byte-wise reader would not read later from the same
// buffer, so refills still happen at the same points.
//
// The buffer may hold, above its count, a copy of the bits of the bytes that InPos points at
// (the rest of an eight-byte load). Fetching those bytes again ORs the same bits in, so they
// do no harm; whoever moves InPos without going through the buffer calls ClearEmpty first.
#pragma once

#include "zip/decode/DecodeState.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace decode::inflate {

inline uint64_t LowBits(unsigned n) { return (uint64_t{1} << n) - 1; }

inline uint64_t LoadLittleEndian64(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = 0;
        for (int i = 7; i >= 0; --i) word = (word << 8) | p[i];
    }
    return word;
}

class InflateBitReader {
public:
    static constexpr int FillBytes = 8;  // bytes one load reads

    explicit InflateBitReader(DecodeState& state) : state_(state) {}

    void Need(unsigned n) {
        if (count_ >= n) return;
        if (state_.InCount >= FillBytes) {
            FillFromBuffer();
            return;
        }
        do {
            bits_ |= static_cast<uint64_t>(NextByteOrFiller()) << count_;
            count_ += 8;
        } while (count_ < n);
    }
    uint32_t Peek(unsigned n) const { return static_cast<uint32_t>(bits_ & LowBits(n)); }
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

    uint64_t Bits() const { return bits_; }
    unsigned Count() const { return count_; }
    // Takes back the state of a decoding loop that read from InBuffer up to in.
    void Resume(uint64_t bits, unsigned count, const uint8_t* in) {
        bits_ = bits;
        count_ = count;
        if (in != state_.InPos) Consume(static_cast<uint32_t>(in - state_.InPos));
    }

private:
    void FillFromBuffer() {
        bits_ |= LoadLittleEndian64(state_.InPos) << count_;
        unsigned bytes = (63 - count_) >> 3;
        count_ += bytes * 8;
        Consume(bytes);
    }

    DecodeState& state_;
    uint64_t bits_ = 0;
    unsigned count_ = 0;
};

}  // namespace decode::inflate
