// The archive reader of ArchiveEntries.h: end record, central directory, local headers.
#include "tests/support/ArchiveEntries.h"

#include "tests/support/TestFiles.h"
#include "zip/ZipRecords.h"

#include <stdexcept>

using namespace zipformat;

namespace testsupport {
namespace {

// Reads two bytes little-endian: bytes 0x50, 0x4B at `at` give 0x4B50. It throws "archive cut
// short" when fewer than two bytes remain, and every other read here goes through it, so no offset
// taken from the archive can read past the end.
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    if (at + 2 > b.size()) throw std::runtime_error("archive cut short");
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Low half first, then high half. Each half checks its own bounds.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return Read16(b, at) | static_cast<uint32_t>(Read16(b, at + 2)) << 16;
}

size_t FindEndRecord(const std::vector<uint8_t>& file) {
    const size_t recordSize = EndRecordSize;
    // The scan starts at the last offset where a whole end record still fits and walks back to
    // zero, so the last signature in the file wins. For a 30-byte file and a 22-byte record, the
    // first offset tested is 8. A file shorter than one record skips the loop and throws.
    for (size_t at = file.size() >= recordSize ? file.size() - recordSize + 1 : 0; at-- > 0;) {
        if (Read32(file, at) == EndCentralSignature) return at;
    }
    throw std::runtime_error("no end of central directory");
}

std::vector<uint8_t> EntryData(const std::vector<uint8_t>& file, size_t localHeader, uint32_t size) {
    if (Read32(file, localHeader) != LocalSignature) throw std::runtime_error("bad local header");
    // The data follows the local header's own name and extra field. Their lengths are read here,
    // not taken from the central directory.
    const size_t start = localHeader + LocalRecordSize + Read16(file, localHeader + LocalNameLength) +
                         Read16(file, localHeader + LocalExtraLength);
    if (start + size > file.size()) throw std::runtime_error("entry data cut short");
    return {file.begin() + static_cast<ptrdiff_t>(start), file.begin() + static_cast<ptrdiff_t>(start + size)};
}

}  // namespace

std::vector<ArchiveEntry> ReadArchiveEntries(const std::string& path) {
    const std::vector<uint8_t> file = ReadFileByteVector(path);
    const size_t end = FindEndRecord(file);
    // The entry count is 16 bits, so an archive holds at most 65535 entries here.
    const uint16_t count = Read16(file, end + EndTotalEntries);
    size_t at = Read32(file, end + EndCentralOffset);
    std::vector<ArchiveEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        if (Read32(file, at) != CentralSignature) throw std::runtime_error("bad central header");
        ArchiveEntry entry;
        entry.flags = Read16(file, at + CentralBitFlag);
        entry.method = Read16(file, at + CentralMethod);
        entry.dosTime = Read16(file, at + CentralDateTime);
        entry.crc = Read32(file, at + CentralCRC32);
        entry.compressedSize = Read32(file, at + CentralCompressedSize);
        entry.uncompressedSize = Read32(file, at + CentralUncompressedSize);
        const uint16_t nameLength = Read16(file, at + CentralNameLength);
        const uint16_t extraLength = Read16(file, at + CentralExtraLength);
        const uint16_t commentLength = Read16(file, at + CentralCommentLength);
        if (at + CentralRecordSize + nameLength > file.size()) throw std::runtime_error("name cut short");
        entry.name.assign(reinterpret_cast<const char*>(&file[at + CentralRecordSize]), nameLength);
        // The number of bytes cut out is the central directory's compressed size, so any
        // encryption header is included.
        entry.data = EntryData(file, Read32(file, at + CentralLocalHeaderOffset), entry.compressedSize);
        entries.push_back(std::move(entry));
        // This skips the name, extra field and comment to reach the next central header.
        at += CentralRecordSize + nameLength + extraLength + commentLength;
    }
    return entries;
}

}  // namespace testsupport
