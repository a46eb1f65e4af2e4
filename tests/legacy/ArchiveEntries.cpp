// A minimal reader of the test archives (see ArchiveEntries.h): end record, central
// directory, local headers. No spanning, no ZIP64, no data descriptors: the shared legacy
// archives need none of them.
#include "ArchiveEntries.h"

#include "platform/FileStream.h"

#include <stdexcept>

namespace {

// The signatures are the little-endian values that Read32 assembles from the record's first four
// bytes; the sizes are the fixed part of each record, before its variable-length name, extra and
// comment fields.
constexpr uint32_t EndRecordSignature = 0x06054b50;
constexpr uint32_t CentralHeaderSignature = 0x02014b50;
constexpr uint32_t LocalHeaderSignature = 0x04034b50;
constexpr size_t EndRecordSize = 22;
constexpr size_t CentralHeaderSize = 46;
constexpr size_t LocalHeaderSize = 30;

// Each field read in this file goes through here, so a field that would pass the end of the file
// throws instead of reading out of bounds.
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    if (at + 2 > b.size()) throw std::runtime_error("archive cut short");
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Low half first, matching the little-endian layout; both halves are bounds checked.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return Read16(b, at) | static_cast<uint32_t>(Read16(b, at + 2)) << 16;
}

// Scans backwards from the last offset where a whole end record fits, so the last signature match
// wins; e.g. a 100-byte file is tried from offset 78 down to 0, and a file under 22 bytes is not
// scanned and throws.
size_t FindEndRecord(const std::vector<uint8_t>& file) {
    for (size_t at = file.size() >= EndRecordSize ? file.size() - EndRecordSize + 1 : 0; at-- > 0;) {
        if (Read32(file, at) == EndRecordSignature) return at;
    }
    throw std::runtime_error("no end record");
}

// The data starts after the local header's own name and extra fields, whose lengths are read here
// (offsets 26 and 28) instead of being taken from the central header.
std::vector<uint8_t> EntryData(const std::vector<uint8_t>& file, size_t localHeader, uint32_t size) {
    if (Read32(file, localHeader) != LocalHeaderSignature) throw std::runtime_error("bad local header");
    size_t start = localHeader + LocalHeaderSize + Read16(file, localHeader + 26) + Read16(file, localHeader + 28);
    if (start + size > file.size()) throw std::runtime_error("entry data cut short");
    return {file.begin() + static_cast<ptrdiff_t>(start), file.begin() + static_cast<ptrdiff_t>(start + size)};
}

}  // namespace

// An empty file gives an empty vector without calling Read; any read shorter than the stated size
// throws.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
    if (!bytes.empty() && file.Read(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size())) {
        throw std::runtime_error("short read of " + path);
    }
    return bytes;
}

// Offset 10 of the end record holds the number of entries, offset 16 the offset of the central
// directory.
std::vector<ArchiveEntry> ReadArchiveEntries(const std::string& path) {
    std::vector<uint8_t> file = ReadWholeFile(path);
    size_t end = FindEndRecord(file);
    uint16_t count = Read16(file, end + 10);
    size_t at = Read32(file, end + 16);
    std::vector<ArchiveEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        // If the stated count runs past the real headers, the next read finds no signature and the
        // whole call throws.
        if (Read32(file, at) != CentralHeaderSignature) throw std::runtime_error("bad central header");
        ArchiveEntry entry;
        entry.flags = Read16(file, at + 8);
        entry.method = Read16(file, at + 10);
        entry.crc = Read32(file, at + 16);
        uint32_t compressedSize = Read32(file, at + 20);
        entry.uncompressedSize = Read32(file, at + 24);
        uint16_t nameLength = Read16(file, at + 28);
        uint16_t extraLength = Read16(file, at + 30);
        uint16_t commentLength = Read16(file, at + 32);
        // Needed because assign copies raw memory, which skips Read16's bounds check.
        if (at + CentralHeaderSize + nameLength > file.size()) throw std::runtime_error("name cut short");
        entry.name.assign(reinterpret_cast<const char*>(&file[at + CentralHeaderSize]), nameLength);
        // Offset 42 is the local header's offset; the compressed size from the central header
        // decides how many bytes are cut out.
        entry.data = EntryData(file, Read32(file, at + 42), compressedSize);
        entries.push_back(std::move(entry));
        // The next central header starts after this one's name, extra and comment fields.
        at += CentralHeaderSize + nameLength + extraLength + commentLength;
    }
    return entries;
}

// Joined with a backslash, so callers also pass relative paths with backslashes, e.g.
// "legacy\\HWSHRINK.ZIP".
std::string TestDataPath(const std::string& relative) { return std::string(MORVANE_TESTDATA) + "\\" + relative; }
