// The circular history that Explode and Unreduce write their output into: literals and
// match copies go to Window, and each time the history fills up it is handed to the output
// in one block. Copies that reach before the first byte of the entry produce zeros until
// the history has wrapped once, since Window still holds whatever the previous entry left.
#pragma once

#include "zip/decode/DecodeState.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace decode {

class SlidingHistory {
public:
    // size must be a power of two no larger than Window's history.
    SlidingHistory(DecodeState& state, uint32_t size)
        : state_(state), window_(state.Window.get()), size_(size), mask_(size - 1) {}

    void Put(uint8_t b) {
        window_[position_] = b;
        if (++position_ == size_) Wrap();
    }

    // Copies length bytes from distance bytes back (1 to size - 1), in pieces that end at
    // the history's end or at the wrap of the source.
    void Copy(uint32_t distance, uint32_t length) {
        uint32_t source = (position_ - distance) & mask_;
        while (length > 0) {
            uint32_t piece = std::min(size_ - std::max(source, position_), length);
            CopyPiece(source, piece);
            position_ += piece;
            source = (source + piece) & mask_;
            length -= piece;
            if (position_ == size_) Wrap();
        }
    }

    // Hands the bytes since the last wrap to the output.
    void Finish() { state_.CopyWindowToOutput(static_cast<int32_t>(position_)); }

    // For decoding loops that hold the position in a local while they store bytes.
    uint32_t Position() const { return position_; }
    void SetPosition(uint32_t position) { position_ = position; }
    // The history is full: hand it to the output; returns the new position, 0.
    uint32_t Wrap() {
        state_.CopyWindowToOutput(static_cast<int32_t>(size_));
        position_ = 0;
        firstPass_ = false;
        return 0;
    }

private:

    void CopyPiece(uint32_t source, uint32_t piece) {
        uint8_t* to = window_ + position_;
        if (firstPass_ && position_ <= source) {
            std::memset(to, 0, piece);  // before the start of this entry's output
        } else if (source > position_ || position_ - source >= piece) {
            // The source does not run into the bytes this piece writes.
            if (piece <= ShortCopy && source + ShortCopy <= size_ && position_ + ShortCopy <= size_ &&
                (source > position_ ? source - position_ : position_ - source) >= ShortCopy) {
                // Fast: a short copy as one fixed-size move in place of a call; the bytes it
                // writes past the piece are rewritten before the history is handed over.
                uint8_t bytes[ShortCopy];
                std::memcpy(bytes, window_ + source, ShortCopy);
                std::memcpy(to, bytes, ShortCopy);
            } else {
                std::memmove(to, window_ + source, piece);
            }
        } else {
            // Overlap: the copy repeats the last (position - source) bytes.
            const uint8_t* from = window_ + source;
            for (uint32_t i = 0; i < piece; ++i) to[i] = from[i];
        }
    }

    static constexpr uint32_t ShortCopy = 16;

    DecodeState& state_;
    uint8_t* window_;
    const uint32_t size_;
    const uint32_t mask_;
    uint32_t position_ = 0;
    bool firstPass_ = true;
};

}  // namespace decode
