// The two ways AddToCRC computes CRC-32 (Crypt.cpp picks one; the tests compare both):
// eight bytes per step through the sliced tables, anywhere; and, for long buffers, the
// processor's carry-less multiplication (x86 PCLMULQDQ), folding the data 64 bytes at a time
// into four 128-bit lanes, the lanes into one, and the last 128 bits through the table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace decode {

// Shortest buffer the carry-less path takes.
constexpr size_t CarrylessMinimumLength = 64;

uint32_t AddToCRCSliced(uint32_t crc, const uint8_t* data, size_t n);

bool HaveCarrylessMultiply();
// The register after n bytes (n >= CarrylessMinimumLength); only when HaveCarrylessMultiply().
uint32_t AddToCRCCarryless(uint32_t crc, const uint8_t* data, size_t n);

}  // namespace decode
