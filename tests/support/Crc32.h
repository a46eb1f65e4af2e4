// The CRC-32 of test bytes, through the decoders' own CRC function, to compare with what an
// archive states or a decoder reports.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

uint32_t Crc32(const std::vector<uint8_t>& bytes);

}  // namespace testsupport
