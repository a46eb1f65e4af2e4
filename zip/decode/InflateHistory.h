// The 32768-byte circular history of Inflate in DecodeState's Window: literals and match
// copies are written at the position w, and each time w reaches the end the whole history is
// handed to the output and w starts again at 0.
//
// A match copies forward one byte at a time in meaning (an overlapping copy repeats the
// bytes it has just written); CopyWithin gets the same result with eight-byte moves where
// source and destination are at least eight bytes apart, and with a fill for runs of one
// byte. Copies are split where the source or the destination meets the end of the history.
// A distance may reach before the entry's first byte: the copy then reads whatever the
// history holds, and never anything outside it.
#pragma once

#include "zip/decode/DecodeState.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace decode::inflate {

class InflateHistory {
public:
    explicit InflateHistory(DecodeState& state) : state_(state), window_(state.Window.get()) {}

    uint32_t Position() const { return w_; }
    void SetPosition(uint32_t w) { w_ = w; }

    void Put(uint8_t b) {
        window_[w_] = b;
        if (++w_ == WindowSize) w_ = Wrap();
    }
    // Takes up to n bytes from data, as many as fit before the end of the history; returns
    // how many it took.
    uint32_t PutBlock(const uint8_t* data, uint32_t n) {
        uint32_t piece = std::min(n, WindowSize - w_);
        std::memcpy(window_ + w_, data, piece);
        w_ += piece;
        if (w_ == WindowSize) w_ = Wrap();
        return piece;
    }
    void Copy(uint32_t distance, uint32_t length) { w_ = CopyAt(w_, distance, length); }

    // Copies length bytes from distance (1 to 32768) back of position w; returns the new
    // position. For decoding loops that hold the position themselves.
    uint32_t CopyAt(uint32_t w, uint32_t distance, uint32_t length) {
        uint32_t d = (w - distance) & (WindowSize - 1);
        if (w + length < WindowSize && d + length <= WindowSize) {  // the common case: one piece
            CopyWithin(w, d, length);
            return w + length;
        }
        return CopyInPieces(w, d, length);
    }

    // The history is full: hand it to the output; returns the new position, 0.
    uint32_t Wrap() {
        state_.CopyWindowToOutput(WindowSize);
        return 0;
    }
    // After the last block: the bytes since the last wrap, then whatever is pending.
    void Finish() {
        state_.CopyWindowToOutput(static_cast<int32_t>(w_));
        state_.FlushOutput();
    }

private:
    static constexpr uint32_t WindowSize = static_cast<uint32_t>(decode::WindowSize);

    // A copy that ends the history or whose source crosses its end: the pieces up to each.
    uint32_t CopyInPieces(uint32_t w, uint32_t d, uint32_t length) {
        for (;;) {
            d &= WindowSize - 1;
            uint32_t piece = std::min(WindowSize - std::max(d, w), length);
            CopyWithin(w, d, piece);
            w += piece;
            d += piece;
            length -= piece;
            if (w == WindowSize) w = Wrap();
            if (length == 0) return w;
        }
    }

    // A forward copy inside the history, neither range crossing its end.
    void CopyWithin(uint32_t w, uint32_t d, uint32_t length) {
        uint8_t* dst = window_ + w;
        const uint8_t* src = window_ + d;
        if (d < w) {
            uint32_t gap = w - d;
            if (gap >= 8) {
                CopyApart(dst, src, length);
            } else {
                CopyRepeating(dst, gap, length);
            }
        } else if (d > w) {
            if (d - w >= length) {
                CopyApart(dst, src, length);
            } else {
                for (uint32_t i = 0; i < length; ++i) dst[i] = src[i];  // overlapping, source ahead
            }
        }
        // d == w: a distance of 32768 copies each byte onto itself.
    }

    // dst at least eight bytes after src, or the two ranges apart: eight-byte moves, the
    // last one ending exactly at the end (it may rewrite bytes already written, with the
    // same values).
    static void CopyApart(uint8_t* dst, const uint8_t* src, uint32_t length) {
        if (length >= 8) {
            uint32_t i = 0;
            for (; i + 8 < length; i += 8) Move<8>(dst + i, src + i);
            Move<8>(dst + length - 8, src + length - 8);
        } else if (length >= 4) {
            Move<4>(dst, src);
            Move<4>(dst + length - 4, src + length - 4);
        } else {
            for (uint32_t i = 0; i < length; ++i) dst[i] = src[i];
        }
    }

    // Source gap (1 to 7) bytes behind dst: the output repeats with that period. After the
    // first period-or-more bytes, it is copied from a multiple of the period at least eight
    // bytes back.
    static void CopyRepeating(uint8_t* dst, uint32_t gap, uint32_t length) {
        if (gap == 1) {
            std::memset(dst, dst[-1], length);
            return;
        }
        uint32_t period = gap * ((8 + gap - 1) / gap);
        uint32_t head = std::min(length, period);
        const uint8_t* src = dst - gap;
        for (uint32_t i = 0; i < head; ++i) dst[i] = src[i];
        if (length > period) CopyApart(dst + period, dst, length - period);
    }

    template <int N>
    static void Move(uint8_t* dst, const uint8_t* src) {
        uint8_t piece[N];
        std::memcpy(piece, src, N);
        std::memcpy(dst, piece, N);
    }

    DecodeState& state_;
    uint8_t* window_;
    uint32_t w_ = 0;
};

}  // namespace decode::inflate
