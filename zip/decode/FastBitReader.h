// The byte-fed bit reader of Shrink and Reduce (DecodeState::TakeBits) for their inner
// loops: while the input buffer holds a full top-up and the entry has that many bytes left,
// the refill happens here in place, taking the very bytes RefillBitBuffer would take; near
// the end of a buffer or of the entry, DecodeState's own reader does the work, with its
// refill from the archive and its end-of-data rule.
#pragma once

#include "zip/decode/DecodeState.h"

#include <cstdint>

namespace decode {

inline constexpr int TopUpBelowBits = 25;  // the reader tops up while it holds fewer bits
inline constexpr int TopUpMaxBytes = 4;    // so one top-up takes at most 4 bytes

inline uint32_t TakeBitsFast(DecodeState& state, int n) {
    if (n > state.BitCount) {
        if (state.InCount < TopUpMaxBytes || state.BytesLeft < TopUpMaxBytes) return state.TakeBits(n);
        while (state.BitCount < TopUpBelowBits) {
            state.BitBuffer |= static_cast<uint32_t>(*state.InPos++) << state.BitCount;
            state.BitCount = static_cast<uint16_t>(state.BitCount + 8);
            --state.InCount;
            --state.BytesLeft;
        }
        state.InputEnded = false;
    }
    uint32_t value = state.BitBuffer & ((1u << n) - 1);
    state.BitBuffer >>= n;
    state.BitCount = static_cast<uint16_t>(state.BitCount - n);
    return value;
}

}  // namespace decode
