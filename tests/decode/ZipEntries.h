// Reads the test archives for the decoder tests: the central directory gives each entry's
// method, flags, CRC, sizes and time; the local header gives where its data starts. The
// entry's compressed bytes (with the encryption header, if any) are cut out of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace decode_test {

constexpr uint16_t MethodStored = 0;
constexpr uint16_t MethodDeflated = 8;
constexpr uint16_t FlagEncrypted = 0x0001;
constexpr uint16_t FlagDataDescriptor = 0x0008;

struct ZipEntry {
    std::string name;
    uint16_t method = 0;
    uint16_t flags = 0;
    uint16_t dosTime = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    std::vector<uint8_t> data;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Raises std::runtime_error when the archive has no readable central directory.
std::vector<ZipEntry> ReadZipEntries(const std::string& path);

// Files of the shared test data and of the fixtures made at build time, by their path
// below those folders ("modern/PKZ204EX.ZIP").
std::string TestDataFile(const std::string& relative);
std::string FixtureFile(const std::string& relative);

}  // namespace decode_test
