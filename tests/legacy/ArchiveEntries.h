// A minimal reader of the test archives: the central directory gives each entry's method,
// flags, sizes, CRC and local header; the entry's compressed bytes are cut out of the file.
// Enough for the decoder tests; the component's own directory reader is tested elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArchiveEntry {
    std::string name;
    uint16_t method = 0;
    uint16_t flags = 0;
    uint32_t crc = 0;
    uint32_t uncompressedSize = 0;
    std::vector<uint8_t> data;  // the compressed bytes
};

std::vector<uint8_t> ReadWholeFile(const std::string& path);
// Raises std::runtime_error when the archive has no readable central directory.
std::vector<ArchiveEntry> ReadArchiveEntries(const std::string& path);

// A file of the shared test data, by its path below the test data folder ("legacy\x.zip").
std::string TestDataPath(const std::string& relative);
