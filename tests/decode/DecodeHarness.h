// Runs a decoder over compressed bytes held in memory, the way the per-entry extraction
// does: the password check of an encrypted entry, the entry reset, the decoder, and the end
// of the entry on a normal return or on the size check's exception. The host records what
// the decoders report and serves the later parts of a spanned set.
#pragma once

#include "platform/MemoryStream.h"
#include "zip/decode/DecodeState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace decode_test {

class TestHost : public decode::DecodeHost {
public:
    void BeforeRefill() override { ++refills; }
    TStream* NextPart() override {
        partAsked.push_back({refills, chunks.size()});
        return partsTaken < parts.size() ? parts[partsTaken++].get() : nullptr;
    }
    void ChunkWritten(int32_t count, int64_t bytesWritten) override {
        chunks.push_back(count);
        totals.push_back(bytesWritten);
    }
    void AddPart(std::vector<uint8_t> bytes) {
        parts.push_back(std::make_unique<TMemoryStream>(std::move(bytes)));
    }

    std::vector<std::unique_ptr<TMemoryStream>> parts;  // the parts after the first
    size_t partsTaken = 0;
    int refills = 0;
    std::vector<int32_t> chunks;  // each chunk written
    std::vector<int64_t> totals;  // the entry's bytes written after each chunk
    // When each next part was asked for: the refills and the chunks written until then.
    std::vector<std::pair<int, size_t>> partAsked;
};

using Decoder = void (*)(decode::DecodeState&);

struct EntrySpec {
    Decoder decoder = decode::DecodeDeflated;
    std::vector<uint8_t> data;                  // the bytes in the first part, from the entry's start
    std::optional<uint32_t> compressedSize;     // as the directory states it; default: all of data
    uint32_t uncompressedSize = 0x7FFFFFFF;
    std::optional<std::string> password;        // encrypted: data starts with the 12-byte header
    TestHost* host = nullptr;
    TStream* output = nullptr;                  // default: a memory stream of the outcome
    decode::DecodeState* state = nullptr;       // default: a fresh one
};

struct DecodeOutcome {
    std::vector<uint8_t> output;          // when written to the default output
    uint32_t crc = 0;                     // the complement of RunningCRC
    bool biggerThanUncompressed = false;  // the size check ended the entry
    uint8_t checkByte = 0;                // of an encrypted entry
};

// Exceptions other than the size check's pass to the caller.
DecodeOutcome RunDecoder(const EntrySpec& spec);

// Shorthands for Deflate data without encryption.
DecodeOutcome Inflate(const std::vector<uint8_t>& data, uint32_t uncompressedSize = 0x7FFFFFFF);

// The encrypting direction of the traditional cipher: a 12-byte header whose last byte is
// checkByte, followed by the encrypted data.
std::vector<uint8_t> Encrypt(const std::string& password, uint8_t checkByte, const std::vector<uint8_t>& data);

// Reproducible bytes for tests: text-like when compressible, else uniform.
std::vector<uint8_t> TestBytes(size_t n, uint32_t seed, bool compressible);

}  // namespace decode_test
