// The byte-fed bit reader of Shrink and Reduce (DecodeState::TakeBits) for their inner
// loops. It works on its own copy of the reader's fields, so that they stay in registers
// while the decoder stores bytes; while the input buffer holds a full top-up and the entry
// has that many bytes left, it refills in place, taking the very bytes RefillBitBuffer would
// take. Near the end of a buffer or of the entry, DecodeState's own reader does the work,
// with its refill from the archive and its end-of-data rule. The copy goes back to the
// state whenever the state's reader runs and when the reader goes out of scope.
#pragma once

#include "zip/decode/DecodeState.h"

#include <cstdint>

namespace decode {

class FastBitReader {
public:
    explicit FastBitReader(DecodeState& state) : state_(state) { Load(); }
    ~FastBitReader() { Store(); }
    FastBitReader(const FastBitReader&) = delete;
    FastBitReader& operator=(const FastBitReader&) = delete;

    // The next n bits (1 to 13), least significant first; past the end of the data the
    // missing bits read as 0 and InputEnded tells it.
    uint32_t Take(int n) {
        if (n > static_cast<int>(count_)) {
            if (inCount_ < TopUpMaxBytes || bytesLeft_ < TopUpMaxBytes) return TakeFromState(n);
            while (count_ < TopUpBelowBits) {
                buffer_ |= static_cast<uint32_t>(*inPos_++) << count_;
                count_ += 8;
                --inCount_;
                --bytesLeft_;
            }
            inputEnded_ = false;
        }
        uint32_t value = buffer_ & ((1u << n) - 1);
        buffer_ >>= n;
        count_ -= static_cast<uint32_t>(n);
        return value;
    }

    // Set when the last refill could not get a single byte.
    bool InputEnded() const { return inputEnded_; }
    // True once far more bytes were asked for than the entry holds (see DecodeState).
    bool OverranInput() const { return bytesLeft_ < -DecodeState::InputOverrunLimit; }

private:
    static constexpr uint32_t TopUpBelowBits = 25;  // the reader tops up while it holds fewer bits
    static constexpr int32_t TopUpMaxBytes = 4;     // so one top-up takes at most 4 bytes

    uint32_t TakeFromState(int n) {
        Store();
        uint32_t value = state_.TakeBits(n);
        Load();
        return value;
    }

    void Load() {
        buffer_ = state_.BitBuffer;
        count_ = state_.BitCount;
        inPos_ = state_.InPos;
        inCount_ = state_.InCount;
        bytesLeft_ = state_.BytesLeft;
        inputEnded_ = state_.InputEnded;
    }

    void Store() {
        state_.BitBuffer = buffer_;
        state_.BitCount = static_cast<uint16_t>(count_);
        state_.InPos = inPos_;
        state_.InCount = static_cast<uint16_t>(inCount_);
        state_.BytesLeft = bytesLeft_;
        state_.InputEnded = inputEnded_;
    }

    DecodeState& state_;
    uint32_t buffer_ = 0;
    uint32_t count_ = 0;
    const uint8_t* inPos_ = nullptr;
    int32_t inCount_ = 0;
    int64_t bytesLeft_ = 0;
    bool inputEnded_ = false;
};

}  // namespace decode
