// Unreduce: the decoder of compression methods 2 to 5 (Reduce with factors 1 to 4). Two
// stages: each byte arrives either as 8 plain bits or as an index into the follower set of
// the byte before it; the byte stream that results is run-length coded, where 144 (DLE)
// introduces a copy of up to 385 bytes from at most 4096 bytes back. The output collects in
// a 16384-byte history in Window; the follower sets take Window's upper half. There is no
// end marker: decoding stops once the entry's stated size has been produced.
//
// Damaged data ends the decoding at once, without handing over what is still in the
// history: a follower index past the end of its set (only damaged data sends one), and data
// that has run out long before the stated size was reached. The CRC comparison reports it.
//
// Speed: most bytes are decoded by FastExpand, which runs while at least eight compressed
// bytes sit in InBuffer. It holds a 64-bit bit buffer in a local, tops it up with one
// eight-byte load per byte decoded, and takes the flag bit and the byte or follower index
// with one look at the buffer. It never reaches past InBuffer, so it causes no refill; near
// the end of a buffer the decoder goes on byte by byte through the byte-fed reader of
// DecodeState, which refills (and pumps messages, reads the next part, or meets the end of
// the data) when it needs a byte the buffer no longer has.
#include "zip/decode/DecodeState.h"
#include "zip/decode/FastBitReader.h"
#include "zip/decode/InflateBits.h"
#include "zip/decode/SlidingHistory.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace decode {
namespace {

constexpr uint32_t HistorySize = 16384;
constexpr uint32_t FollowerSetsOffset = 16384;  // in Window, after the history
constexpr uint32_t FollowerSetCapacity = 64;
constexpr int SetSizeBits = 6;
constexpr uint8_t RunMarker = 144;              // DLE
constexpr uint32_t MinimumCopy = 3;

struct FactorConstants {
    uint8_t lengthMask;
    uint8_t distanceShift;
    uint8_t distanceMask;
};
constexpr FactorConstants Factors[] = {
    {0x7F, 7, 0x01},  // factor 1
    {0x3F, 6, 0x03},  // factor 2
    {0x1F, 5, 0x07},  // factor 3
    {0x0F, 4, 0x0F},  // factor 4
};
constexpr int MinFactor = 1;
constexpr int MaxFactor = 4;

// Bits of a follower index for a set of n bytes (1 to 63).
constexpr std::array<uint8_t, FollowerSetCapacity> MakeIndexWidths() {
    std::array<uint8_t, FollowerSetCapacity> widths{};
    for (uint32_t n = 1; n < FollowerSetCapacity; ++n) {
        uint8_t bits = 1;
        while ((1u << bits) < n) ++bits;
        widths[n] = bits;
    }
    return widths;
}
constexpr std::array<uint8_t, FollowerSetCapacity> IndexWidths = MakeIndexWidths();

enum class RunState { Literal, AfterMarker, LengthByte, DistanceByte };

class Unreducer {
public:
    Unreducer(DecodeState& state, const FactorConstants& factor)
        : state_(state), factor_(factor), history_(state, HistorySize),
          followers_(state.Window.get() + FollowerSetsOffset), left_(state.ExpectedSize) {}

    // Sets for the byte values from 255 down to 0: a 6-bit size, then the bytes.
    void ReadFollowerSets() {
        FastBitReader bits(state_);
        for (int value = 255; value >= 0; --value) {
            uint32_t size = bits.Take(SetSizeBits);
            setSizes_[value] = static_cast<uint8_t>(size);
            uint8_t* set = followers_ + value * FollowerSetCapacity;
            for (uint32_t i = 0; i < size; ++i) set[i] = static_cast<uint8_t>(bits.Take(8));
        }
    }

    // Produces the entry's bytes; false when the data proved damaged.
    bool Expand() {
        while (left_ > 0) {
            if (state_.InCount >= FastInputBytes) {
                if (!FastExpand()) return false;
                continue;
            }
            FastBitReader bits(state_);
            if (bits.OverranInput()) return false;
            uint8_t c;
            if (!NextByte(bits, c)) return false;
            RunByte(c);
            previous_ = c;
        }
        history_.Finish();
        return true;
    }

private:
    static constexpr int32_t FastInputBytes = inflate::InflateBitReader::FillBytes;
    static constexpr unsigned MaxByteBits = 9;  // a flag bit and 8 plain bits
    static constexpr unsigned StateBitsMax = 32;  // what the byte-fed reader's buffer holds

    // Bytes while FastInputBytes compressed bytes are in InBuffer. The bit buffer starts
    // with the bits the byte-fed reader holds and hands back what it has not used, giving
    // whole bytes back to InBuffer so that the byte-fed reader gets them again.
    bool FastExpand() {
        uint64_t bits = state_.BitBuffer & inflate::LowBits(state_.BitCount);
        unsigned count = state_.BitCount;
        const uint8_t* in = state_.InPos;
        const uint8_t* const inEnd = in + state_.InCount;
        // Plain bytes, the common case, are stored through locals; the rest of the run
        // stage goes through RunByte with the members brought up to date.
        uint8_t* const window = state_.Window.get();
        uint32_t w = history_.Position();
        int64_t left = left_;
        uint8_t previous = previous_;
        bool plain = run_ == RunState::Literal;
        bool damaged = false;
        while (left > 0 && inEnd - in >= FastInputBytes) {
            if (count < MaxByteBits) {
                bits |= inflate::LoadLittleEndian64(in) << count;
                in += (63 - count) >> 3;
                count |= 56;
            }
            uint8_t c;
            const uint32_t size = setSizes_[previous];
            if (size == 0) {
                c = static_cast<uint8_t>(bits);
                bits >>= 8;
                count -= 8;
            } else if (bits & 1) {
                c = static_cast<uint8_t>(bits >> 1);
                bits >>= 9;
                count -= 9;
            } else {
                const unsigned width = IndexWidths[size];
                const uint32_t index = static_cast<uint32_t>(bits >> 1) & ((1u << width) - 1);
                bits >>= 1 + width;
                count -= 1 + width;
                if (index >= size) {
                    damaged = true;
                    break;
                }
                c = followers_[previous * FollowerSetCapacity + index];
            }
            previous = c;
            if (plain && c != RunMarker) {
                window[w] = c;
                --left;
                if (++w == HistorySize) w = history_.Wrap();
                continue;
            }
            if (run_ == RunState::DistanceByte && CopyInPlace(window, w, c, left)) {
                run_ = RunState::Literal;
                plain = true;
                continue;
            }
            history_.SetPosition(w);
            left_ = left;
            RunByte(c);
            w = history_.Position();
            left = left_;
            plain = run_ == RunState::Literal;
        }
        history_.SetPosition(w);
        left_ = left;
        previous_ = previous;
        // Whole bytes beyond what the 32-bit reader may hold go back to InBuffer; they are
        // bytes this loop loaded, since the reader's own bits never exceed 32.
        const unsigned giveBack = count > StateBitsMax ? (count - StateBitsMax + 7) / 8 : 0;
        in -= giveBack;
        count -= giveBack * 8;
        const uint32_t used = static_cast<uint32_t>(in - state_.InPos);
        state_.InPos = in;
        state_.InCount = static_cast<uint16_t>(state_.InCount - used);
        state_.BytesLeft -= static_cast<int32_t>(used);
        state_.BitBuffer = static_cast<uint32_t>(bits & inflate::LowBits(count));
        state_.BitCount = static_cast<uint16_t>(count);
        return !damaged;
    }

    // Fast: the copy that c, the byte after the length, completes, when its source lies in
    // what this pass of the history has written and its destination ends at least eight
    // bytes before the history's end. It moves eight bytes at a time where the distance
    // allows; the last move may write a few bytes past the copy, into history that is
    // written again before it is handed over and lies too far back for any distance.
    // False (nothing done) for the copies that SlidingHistory::Copy must make.
    bool CopyInPlace(uint8_t* window, uint32_t& w, uint8_t c, int64_t& left) const {
        constexpr uint32_t Move = 8;
        const uint32_t count = length_ + MinimumCopy;
        const uint32_t distance = ((marker_ >> factor_.distanceShift) & factor_.distanceMask) * 256u + c + 1;
        if (distance > w || w + count + Move > HistorySize) return false;
        uint8_t* to = window + w;
        const uint8_t* from = to - distance;
        if (distance >= Move) {
            for (uint32_t i = 0; i < count; i += Move) std::memcpy(to + i, from + i, Move);
        } else {
            for (uint32_t i = 0; i < count; ++i) to[i] = from[i];
        }
        w += count;
        left -= static_cast<int32_t>(count);  // may go below zero: the size check refuses it
        return true;
    }

    bool NextByte(FastBitReader& bits, uint8_t& c) {
        uint32_t size = setSizes_[previous_];
        if (size == 0 || bits.Take(1) != 0) {
            c = static_cast<uint8_t>(bits.Take(8));
            return true;
        }
        uint32_t index = bits.Take(IndexWidths[size]);
        if (index >= size) return false;
        c = followers_[previous_ * FollowerSetCapacity + index];
        return true;
    }

    void RunByte(uint8_t c) {
        switch (run_) {
        case RunState::Literal:
            if (c == RunMarker) {
                run_ = RunState::AfterMarker;
            } else {
                PutByte(c);
            }
            break;
        case RunState::AfterMarker:
            if (c == 0) {
                PutByte(RunMarker);
                run_ = RunState::Literal;
            } else {
                marker_ = c;
                length_ = c & factor_.lengthMask;
                run_ = length_ == factor_.lengthMask ? RunState::LengthByte : RunState::DistanceByte;
            }
            break;
        case RunState::LengthByte:
            length_ += c;
            run_ = RunState::DistanceByte;
            break;
        case RunState::DistanceByte: {
            uint32_t count = length_ + MinimumCopy;
            uint32_t distance = ((marker_ >> factor_.distanceShift) & factor_.distanceMask) * 256u + c + 1;
            left_ -= static_cast<int32_t>(count);  // may go below zero: the size check refuses it
            history_.Copy(distance, count);
            run_ = RunState::Literal;
            break;
        }
        }
    }

    void PutByte(uint8_t b) {
        history_.Put(b);
        --left_;
    }

    DecodeState& state_;
    const FactorConstants& factor_;
    SlidingHistory history_;
    uint8_t* const followers_;
    std::array<uint8_t, 256> setSizes_{};
    int64_t left_;  // bytes still to produce
    uint8_t previous_ = 0;
    RunState run_ = RunState::Literal;
    uint8_t marker_ = 0;   // the byte after DLE
    uint32_t length_ = 0;
};

}  // namespace

void DecodeReduced(DecodeState& state, int factor) {
    if (factor < MinFactor || factor > MaxFactor) return;  // only methods 2 to 5 come here
    Unreducer unreducer(state, Factors[factor - MinFactor]);
    unreducer.ReadFollowerSets();
    if (!unreducer.Expand()) return;
    state.FlushOutput();
    state.CheckNothingPastStatedSize();
}

}  // namespace decode
