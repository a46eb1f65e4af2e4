// The history of Inflate: a linear area in DecodeState's Window, so that a match copy never
// meets a wrap point and may copy in whole 16-byte pieces.
//
// Layout of the area (InflateAreaSize bytes):
//   [0, HistorySize)                      the 32768 bytes before the decode area
//   [HistorySize, HistorySize + DecodeAreaSize)   where decoded bytes go, out moving up
//   then CopySlop bytes                   what a copy may write past its end
// Each time HistorySize bytes have been decoded since the last hand-over, those bytes are
// handed to the output, at the same symbols as from a circular history; the output's chunks
// (OutputChunkSize bytes) that they complete are written straight from the area, so no byte
// passes through OutBuffer and progress, the size check and its exception come when they did.
// When the decode area has been handed over entirely, its last HistorySize bytes (which hold
// the part of a chunk not yet written) and what follows them slide down to the start with
// one move.
//
// The first HistorySize bytes are the circular history's bytes at the start of an entry (its
// position 0 is the area's HistorySize): a distance reaching before the entry's first byte
// reads whatever the area holds there (zeros in a fresh work area), never anything outside it.
#pragma once

#include "zip/decode/DecodeState.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace decode::inflate {

class InflateHistory {
public:
    static constexpr uint32_t HistorySize = static_cast<uint32_t>(decode::WindowSize);
    static constexpr uint32_t DecodeAreaSize = InflateDecodeAreaHistories * HistorySize;
    // The longest match (258) plus what a copy may write past its end (32), rounded up.
    static constexpr uint32_t CopySlop = 512;
    static constexpr int32_t OutputChunkSize = OutBufferSize;
    static_assert(OutputChunkSize <= static_cast<int32_t>(HistorySize), "a chunk's unwritten part survives a slide");
    static_assert(HistorySize + DecodeAreaSize + CopySlop <= static_cast<uint32_t>(InflateAreaSize),
                  "the linear history fits in Window");

    explicit InflateHistory(DecodeState& state)
        : state_(state),
          base_(state.Window.get()),
          out_(base_ + HistorySize),
          handed_(out_),
          handoff_(handed_ + HistorySize),
          written_(handed_) {}

    // For decoding loops that hold the output position themselves: they write below
    // HandOffPoint() (a match may pass it), then give the position back with SetOut.
    uint8_t* Out() const { return out_; }
    uint8_t* HandOffPoint() const { return handoff_; }
    void SetOut(uint8_t* out) {
        out_ = out;
        if (out_ >= handoff_) HandOver();
    }

    void Put(uint8_t b) {
        *out_++ = b;
        if (out_ == handoff_) HandOver();
    }
    // Takes up to n bytes from data, as many as fit before the next hand-over; returns how
    // many it took.
    uint32_t PutBlock(const uint8_t* data, uint32_t n) {
        uint32_t piece = std::min(n, static_cast<uint32_t>(handoff_ - out_));
        std::memcpy(out_, data, piece);
        SetOut(out_ + piece);
        return piece;
    }
    void Copy(uint32_t distance, uint32_t length) { SetOut(CopyMatch(out_, distance, length)); }

    // After the last block: the rest, in chunks.
    void Finish() {
        WriteChunksUpTo(out_);
        if (out_ > written_) state_.WriteOutputChunk(written_, static_cast<int32_t>(out_ - written_));
        written_ = out_;
    }

    // Copies length (at most 258) bytes from distance (1 to 32768) back of out, forward one
    // byte at a time in meaning (an overlapping copy repeats what it has just written);
    // returns out + length. May write up to 32 bytes past that end, inside the slop.
    static uint8_t* CopyMatch(uint8_t* out, uint32_t distance, uint32_t length) {
        uint8_t* const end = out + length;
        const uint8_t* src = out - distance;
        if (distance >= 16) {
            // Most matches are short: two pieces without a test, then the rest.
            Move<16>(out, src);
            Move<16>(out + 16, src + 16);
            out += 32;
            src += 32;
            while (out < end) {
                Move<16>(out, src);
                out += 16;
                src += 16;
            }
        } else if (distance >= 8) {
            do {
                Move<8>(out, src);
                out += 8;
                src += 8;
            } while (out < end);
        } else if (distance == 1) {
            uint64_t run = 0x0101010101010101u * src[0];
            do {
                std::memcpy(out, &run, sizeof run);
                out += 8;
            } while (out < end);
        } else {
            CopyShortPeriod(out, src, length);
        }
        return end;
    }

private:
    // The hand-over of the HistorySize bytes decoded since the last one (the caller has
    // decoded at least that many), and the slide when the decode area is used up.
    void HandOver() {
        handed_ += HistorySize;
        WriteChunksUpTo(handed_);
        if (handed_ == base_ + HistorySize + DecodeAreaSize) {
            uint8_t* keep = handed_ - HistorySize;
            std::memmove(base_, keep, static_cast<size_t>(out_ - keep));
            out_ -= DecodeAreaSize;
            handed_ -= DecodeAreaSize;
            written_ -= DecodeAreaSize;
        }
        handoff_ = handed_ + HistorySize;
    }

    // The whole chunks between written_ and end.
    void WriteChunksUpTo(const uint8_t* end) {
        while (end - written_ >= OutputChunkSize) {
            state_.WriteOutputChunk(written_, OutputChunkSize);
            written_ += OutputChunkSize;
        }
    }

    // Source 2 to 7 bytes behind: the first eight bytes one at a time, after which the
    // output repeats with a period that is a multiple of the distance and at least eight.
    static void CopyShortPeriod(uint8_t* out, const uint8_t* src, uint32_t length) {
        for (int i = 0; i < 8; ++i) out[i] = src[i];
        const uint32_t distance = static_cast<uint32_t>(out - src);
        const uint32_t period = distance * (8 / distance + (8 % distance != 0));
        for (uint32_t i = 8; i < length; i += 8) Move<8>(out + i, out + i - period);
    }

    template <int N>
    static void Move(uint8_t* dst, const uint8_t* src) {
        uint8_t piece[N];
        std::memcpy(piece, src, N);
        std::memcpy(dst, piece, N);
    }

    DecodeState& state_;
    uint8_t* const base_;
    uint8_t* out_;      // the next byte to decode
    uint8_t* handed_;   // the first byte not yet handed to the output
    uint8_t* handoff_;  // handed_ + HistorySize: where the next hand-over is due
    const uint8_t* written_;  // the first byte not yet written to the output
};

}  // namespace decode::inflate
