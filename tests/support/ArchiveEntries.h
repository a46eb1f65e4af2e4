// A minimal reader of the test archives, independent of the component's own directory
// reader: the central directory gives each entry's name, method, flags, time, CRC and sizes,
// its local header where the data starts; the entry's compressed bytes (with the encryption
// header, if any) are cut out of the file. No spanning, no ZIP64: the test archives need none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ArchiveEntry {
    std::string name;
    uint16_t method = 0;
    uint16_t flags = 0;
    uint16_t dosTime = 0;  // the time half of the stored date and time
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    std::vector<uint8_t> data;  // the compressed bytes
};

// Raises std::runtime_error when the archive has no readable central directory or an entry
// is cut short.
std::vector<ArchiveEntry> ReadArchiveEntries(const std::string& path);

}  // namespace testsupport
