// See Crc32.h.
#include "tests/support/Crc32.h"

#include "zip/decode/Crypt.h"

namespace testsupport {

// Seeds with all ones and inverts the result, as CRC-32 requires.
uint32_t Crc32(const std::vector<uint8_t>& bytes) {
    return ~decode::AddToCRC(0xFFFFFFFF, bytes.data(), bytes.size());
}

}  // namespace testsupport
