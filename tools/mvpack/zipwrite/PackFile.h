// One file made into the stored bytes of an encrypted archive entry: read in pieces, its
// CRC-32 taken, compressed with Deflate at zlib's best level (kept stored when that does not
// shrink it) and encrypted under the password. Files are packed independently of each other,
// so several can be packed at once on different threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zipwrite {

struct TPackedFile {
    uint16_t Method = 0;  // zipformat::MethodDeflated or MethodStored
    uint32_t Crc32 = 0;
    uint64_t UncompressedSize = 0;
    std::vector<uint8_t> Bytes;  // the encryption header, then the encrypted data
};

// Raises the file stream's exceptions (naming the file) when it cannot be read, and
// std::runtime_error when it grows past the 4 GiB that an entry can hold or changes while
// it is being read.
TPackedFile PackFile(const std::string& path, const std::string& password);

}  // namespace zipwrite
