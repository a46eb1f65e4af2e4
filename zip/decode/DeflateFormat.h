// The constants of the Deflate format (RFC 1951) that the Inflate decoder needs: block types,
// code counts, the fixed code, the order of the code-length code lengths, and the base values
// and extra-bit counts of lengths and distances.
#pragma once

#include <array>
#include <cstdint>

namespace decode::deflate {

enum BlockType : uint32_t { StoredBlock = 0, FixedBlock = 1, DynamicBlock = 2, ReservedBlock = 3 };

constexpr int LiteralSymbols = 288;      // literal/length alphabet of the fixed code
constexpr int DistanceSymbols = 30;      // distance alphabet
constexpr int MaxLiteralCodes = 286;     // most literal/length lengths a dynamic block may send
constexpr int MaxDistanceCodes = 30;     // most distance lengths a dynamic block may send
constexpr int CodeLengthSymbols = 19;    // alphabet of the code-length code
constexpr int FirstLengthSymbol = 257;   // literal/length symbols below this are simple
constexpr int EndOfBlockSymbol = 256;

constexpr int RepeatPrevious = 16;       // code-length symbol: 3 + 2 bits copies of the previous
constexpr int RepeatZeroShort = 17;      // 3 + 3 bits zeros
constexpr int RepeatZeroLong = 18;       // 11 + 7 bits zeros

constexpr std::array<uint8_t, CodeLengthSymbols> CodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Symbols 257 to 287. The last two are not part of the format: an extra-bit count of 99
// makes them invalid codes when a fixed block sends them.
constexpr std::array<uint16_t, 31> LengthBases = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
    35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0, 0};
constexpr std::array<uint8_t, 31> LengthExtraBits = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
    3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 99, 99};

constexpr std::array<uint16_t, DistanceSymbols> DistanceBases = {
    1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, DistanceSymbols> DistanceExtraBits = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Code lengths of the fixed literal/length code.
constexpr std::array<uint8_t, LiteralSymbols> FixedLiteralLengths = [] {
    std::array<uint8_t, LiteralSymbols> lengths{};
    for (int i = 0; i < LiteralSymbols; ++i)
        lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    return lengths;
}();
constexpr uint8_t FixedDistanceLength = 5;

}  // namespace decode::deflate
