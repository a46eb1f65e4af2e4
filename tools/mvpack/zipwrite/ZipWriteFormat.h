// The numbers that a writer of ZIP archives adds to those the reader knows (zip/ZipRecords.h):
// the versions it states, where ZIP64 begins, and little-endian field output.
#pragma once

#include "zip/ZipRecords.h"

#include <cstdint>
#include <string>

namespace zipwrite {

// Version made by: the high byte names the host system (0, MS-DOS and Windows, so that the
// low byte of the external attributes holds MS-DOS attribute bits), the low byte the version
// of the format that the record uses: 2.0 (Deflate, folders and traditional encryption), or
// 4.5 where the record carries ZIP64 fields. A record states the same version as needed.
constexpr uint16_t HostDos = 0;
constexpr uint16_t FormatVersion = 20;
constexpr uint16_t Zip64FormatVersion = 45;
constexpr uint16_t MadeBy(uint16_t version) { return static_cast<uint16_t>(HostDos << 8 | version); }
constexpr uint16_t VersionMadeBy = MadeBy(FormatVersion);

// ZIP64 (APPNOTE 4.3.14, 4.3.15, 4.5.3). A size or offset field of 32 bits holds values below
// 0xFFFFFFFF: that value itself says "in the ZIP64 field". An entry count of 16 bits holds up
// to 65535 entries: readers take 0xFFFF as the count when no ZIP64 end record follows.
constexpr uint64_t Zip64FromSize = 0xFFFFFFFFu;
constexpr uint64_t LargestPlainEntryCount = 0xFFFF;
constexpr uint32_t Zip64EndSignature = 0x06064b50;
constexpr int Zip64EndSize = 56;  // with the 12 bytes that its own size field leaves out
constexpr int Zip64EndSizeField = 12;
constexpr int ExtraBlockHeaderSize = 4;  // id and length
constexpr int Zip64ValueSize = 8;

constexpr std::size_t LargestNameLength = 0xFFFF;

inline void PutU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void PutU32(std::string& out, uint32_t value) {
    PutU16(out, static_cast<uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

inline void PutU64(std::string& out, uint64_t value) {
    PutU32(out, static_cast<uint32_t>(value & 0xFFFFFFFFu));
    PutU32(out, static_cast<uint32_t>(value >> 32));
}

}  // namespace zipwrite
