// The shared part of the pre-Deflate decoders' fuzzers: turns a fuzzer input into one entry
// to decode and runs a decoder over it.
//
// An input that starts with a local file header (as the seed archives do) gives its own
// flags, method and stated size, and the data behind the header is the compressed data.
// Any other input chooses them in its first four bytes: the parameter byte (the Implode
// flags in bits 1 and 2, the Reduce factor in the low two bits), then the stated size in
// 24 bits; the rest is the compressed data. The output goes to a sink that only counts.
#pragma once

#include "platform/MemoryStream.h"
#include "zip/ZipExceptions.h"
#include "zip/decode/DecodeState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace legacyfuzz {

constexpr uint32_t LocalHeaderSignature = 0x04034b50;
constexpr size_t LocalHeaderSize = 30;
constexpr size_t ParameterBytes = 4;
constexpr uint32_t MaxStatedSize = 16u << 20;  // keeps every run short

struct FuzzEntry {
    uint16_t flags = 0;
    uint16_t method = 0;  // 0 when the input did not name one
    uint32_t uncompressedSize = 0;
    std::vector<uint8_t> data;
};

inline uint32_t Little(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

inline FuzzEntry ParseInput(const uint8_t* input, size_t size) {
    FuzzEntry entry;
    if (size >= LocalHeaderSize && Little(input, 4) == LocalHeaderSignature) {
        entry.flags = static_cast<uint16_t>(Little(input + 6, 2));
        entry.method = static_cast<uint16_t>(Little(input + 8, 2));
        entry.uncompressedSize = Little(input + 22, 4);
        size_t start = std::min(size, LocalHeaderSize + Little(input + 26, 2) + Little(input + 28, 2));
        size_t length = std::min<size_t>(size - start, Little(input + 18, 4));
        entry.data.assign(input + start, input + start + length);
    } else if (size >= ParameterBytes) {
        entry.flags = input[0];
        entry.uncompressedSize = Little(input + 1, 3);
        entry.data.assign(input + ParameterBytes, input + size);
    }
    entry.uncompressedSize = std::min(entry.uncompressedSize, MaxStatedSize);
    return entry;
}

// The destination: counts the bytes, keeps none.
class CountingSink : public TStream {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t count) override {
        written += count;
        return count;
    }
    int64_t Seek(int64_t, int) override { return written; }
    int64_t written = 0;
};

// What a run wrote: its byte count and the CRC register.
struct Outcome {
    int64_t written;
    uint32_t crc;
};

// Runs decode over the entry as the per-entry extraction would; the decoder must return (or
// stop at the size check) having written no more than the stated size.
template <typename Decoder>
Outcome Run(const FuzzEntry& entry, decode::DecodeState& state, Decoder decode) {
    TMemoryStream input(entry.data);
    CountingSink output;
    state.ResetForEntry(&input, &output, static_cast<uint32_t>(entry.data.size()), entry.uncompressedSize, false);
    try {
        decode(state);
    } catch (const EBiggerThanUncompressed&) {
    }
    if (output.written > entry.uncompressedSize) __builtin_trap();
    return {output.written, state.RunningCRC};
}

template <typename Decoder>
void Run(const FuzzEntry& entry, Decoder decode) {
    static decode::DecodeState state;  // one work area, as in an extraction run
    Run(entry, state, decode);
}

}  // namespace legacyfuzz
