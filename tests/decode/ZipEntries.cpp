// The archive reader of the decoder tests; see ZipEntries.h.
#include "ZipEntries.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace decode_test {
namespace {

// The two signatures are compared with values read by Get32, so they are written in little-endian
// order. The sizes are the fixed parts of the end record, the central header and the local header;
// each header's variable name, extra and comment fields follow its fixed part.
constexpr uint32_t EndOfCentralSignature = 0x06054B50;
constexpr uint32_t CentralHeaderSignature = 0x02014B50;
constexpr size_t EndOfCentralSize = 22;
constexpr size_t CentralHeaderSize = 46;
constexpr size_t LocalHeaderSize = 30;

// Any read that would pass the end of the file throws instead of reading out of bounds. Bytes are
// little-endian: for example, 0x34 then 0x12 gives 0x1234.
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
    if (at + 2 > b.size()) throw std::runtime_error("archive cut short");
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
// The low half comes first, so the bytes 50 4B 05 06 read as 0x06054B50, the end-record signature.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return Get16(b, at) | static_cast<uint32_t>(Get16(b, at + 2)) << 16;
}

// Scans backward from the last position where a whole 22-byte record fits, so the match nearest
// the end wins. For a 100-byte file, the first position checked is 78. A file shorter than 22
// bytes starts at 0, runs the loop zero times and throws.
size_t FindEndOfCentral(const std::vector<uint8_t>& b) {
    for (size_t at = b.size() >= EndOfCentralSize ? b.size() - EndOfCentralSize + 1 : 0; at-- > 0;)
        if (Get32(b, at) == EndOfCentralSignature) return at;
    throw std::runtime_error("no end of central directory");
}

}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The entry count is read at offset 10 of the end record and the directory's start at offset 16.
// Each central header is checked for its signature before its fields are read.
std::vector<ZipEntry> ReadZipEntries(const std::string& path) {
    std::vector<uint8_t> file = ReadFileBytes(path);
    size_t end = FindEndOfCentral(file);
    uint16_t count = Get16(file, end + 10);
    size_t at = Get32(file, end + 16);
    std::vector<ZipEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        if (Get32(file, at) != CentralHeaderSignature) throw std::runtime_error("bad central header");
        ZipEntry entry;
        entry.flags = Get16(file, at + 8);
        entry.method = Get16(file, at + 10);
        entry.dosTime = Get16(file, at + 12);
        entry.crc = Get32(file, at + 16);
        entry.compressedSize = Get32(file, at + 20);
        entry.uncompressedSize = Get32(file, at + 24);
        uint16_t nameLength = Get16(file, at + 28);
        uint16_t extraLength = Get16(file, at + 30);
        uint16_t commentLength = Get16(file, at + 32);
        uint32_t localOffset = Get32(file, at + 42);
        entry.name.assign(file.begin() + static_cast<std::ptrdiff_t>(at + CentralHeaderSize),
                          file.begin() + static_cast<std::ptrdiff_t>(at + CentralHeaderSize + nameLength));
        // The local header's own name and extra lengths, at +26 and +28, give where the data
        // starts, because they can differ from the central header's.
        size_t dataStart = localOffset + LocalHeaderSize + Get16(file, localOffset + 26) +
                           Get16(file, localOffset + 28);
        if (dataStart + entry.compressedSize > file.size()) throw std::runtime_error("entry cut short");
        entry.data.assign(file.begin() + static_cast<std::ptrdiff_t>(dataStart),
                          file.begin() + static_cast<std::ptrdiff_t>(dataStart + entry.compressedSize));
        entries.push_back(std::move(entry));
        // Steps to the next central header by the fixed part plus this header's three variable
        // fields.
        at += CentralHeaderSize + nameLength + extraLength + commentLength;
    }
    return entries;
}

// Both join a build-time folder macro and the relative path with a forward slash.
std::string TestDataFile(const std::string& relative) { return std::string(MORVANE_TESTDATA) + "/" + relative; }
std::string FixtureFile(const std::string& relative) { return std::string(MORVANE_FIXTURES) + "/" + relative; }

}  // namespace decode_test
