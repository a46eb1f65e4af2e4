// The records that describe an entry of an archive being written: its local header in front
// of the data, its central directory record, and the end record that closes the directory.
// Sizes and CRC always stand in the local header (no data descriptor is written).
#pragma once

#include <cstdint>
#include <string>

namespace zipwrite {

struct TEntryRecord {
    std::string Name;              // stored name: '/' between folders, a folder ends with '/'
    uint16_t Flags = 0;            // zipformat::FlagEncrypted, FlagUtf8Names
    uint16_t Method = 0;           // zipformat::MethodStored or MethodDeflated
    uint32_t DosDateTime = 0;      // date in the high half
    uint32_t Crc32 = 0;
    uint32_t CompressedSize = 0;   // the stored bytes, encryption header included
    uint32_t UncompressedSize = 0;
    uint8_t DosAttributes = 0;     // the low byte of the external attributes
    uint32_t LocalHeaderOffset = 0;
};

// 30 bytes and the name.
std::string LocalHeader(const TEntryRecord& entry);
// 46 bytes and the name.
std::string CentralHeader(const TEntryRecord& entry);
// 22 bytes, no comment; the archive is one part of its own (disk 0).
std::string EndRecord(uint16_t entryCount, uint32_t centralSize, uint32_t centralOffset);

std::size_t LocalHeaderSize(const TEntryRecord& entry);
std::size_t CentralHeaderSize(const TEntryRecord& entry);

}  // namespace zipwrite
