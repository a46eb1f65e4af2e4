// Runs one of the pre-Deflate decoders over an entry's compressed bytes held in memory, the
// way the per-entry extraction does: a fresh entry reset, the decoder for the method, and
// the end of the entry on a normal return or on the size check's exception.
#pragma once

#include "zip/ZipRecords.h"

#include <cstdint>
#include <optional>
#include <vector>

using zipformat::MethodShrunk;
using zipformat::MethodReducedFirst;  // factor 1; methods 2 to 5 are factors 1 to 4
using zipformat::MethodReducedLast;
using zipformat::MethodImploded;

constexpr uint16_t ImplodeLargeDictionary = 0x0002;
constexpr uint16_t ImplodeLiteralTree = 0x0004;

struct DecodeRequest {
    uint16_t method = MethodShrunk;
    uint16_t flags = 0;
    std::vector<uint8_t> data;
    uint32_t uncompressedSize = 0;
    // What the previous entry left in the decoder's work area (copies from before the
    // start of an entry must not show it).
    std::optional<uint8_t> windowFill;
};

struct DecodeResult {
    std::vector<uint8_t> output;
    std::vector<int32_t> writes;  // the chunks written, in order
    uint32_t crc = 0;             // of what was written
    bool refusedAsTooBig = false; // the size check stopped the entry
};

DecodeResult RunDecoder(const DecodeRequest& request);
