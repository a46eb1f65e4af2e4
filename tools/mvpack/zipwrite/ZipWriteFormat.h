// The numbers that a writer of ZIP archives adds to those the reader knows (zip/ZipRecords.h):
// the versions it states, and little-endian field output.
#pragma once

#include "zip/ZipRecords.h"

#include <cstdint>
#include <string>

namespace zipwrite {

// Version made by: the high byte names the host system (0, MS-DOS and Windows, so that the
// low byte of the external attributes holds MS-DOS attribute bits), the low byte the version
// of the format (2.0: Deflate, folders and traditional encryption).
constexpr uint16_t HostDos = 0;
constexpr uint16_t FormatVersion = 20;
constexpr uint16_t VersionMadeBy = HostDos << 8 | FormatVersion;
constexpr uint16_t VersionNeeded = FormatVersion;

// The largest values of the 16- and 32-bit fields (this writer makes no ZIP64 records).
constexpr uint64_t LargestSize = 0xFFFFFFFFu;
constexpr uint32_t LargestEntryCount = 0xFFFF;
constexpr std::size_t LargestNameLength = 0xFFFF;

inline void PutU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void PutU32(std::string& out, uint32_t value) {
    PutU16(out, static_cast<uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace zipwrite
