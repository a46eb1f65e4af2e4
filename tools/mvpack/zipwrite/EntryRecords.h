// The records that describe an entry of an archive being written: its local header in front
// of the data, its central directory record, and the end records that close the directory.
// Sizes and CRC always stand in the local header (no data descriptor is written). ZIP64
// fields appear only where a value does not fit its plain field: an archive that fits the
// plain format gets no ZIP64 record at all.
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
    uint64_t CompressedSize = 0;   // the stored bytes, encryption header included
    uint64_t UncompressedSize = 0;
    uint8_t DosAttributes = 0;     // the low byte of the external attributes
    uint64_t LocalHeaderOffset = 0;
};

// 30 bytes and the name; with a ZIP64 block holding both sizes when either reaches 4 GiB.
std::string LocalHeader(const TEntryRecord& entry);
// 46 bytes and the name; with a ZIP64 block holding the sizes and the offset that reach 4 GiB.
std::string CentralHeader(const TEntryRecord& entry);
// The end record (22 bytes, no comment; the archive is one part of its own, disk 0), preceded
// by the ZIP64 end record and its locator when the directory has more than 65535 entries or
// its size or offset reaches 4 GiB. The directory ends where these records begin.
std::string EndRecords(uint64_t entryCount, uint64_t centralSize, uint64_t centralOffset);

std::size_t LocalHeaderSize(const TEntryRecord& entry);
std::size_t CentralHeaderSize(const TEntryRecord& entry);
std::size_t EndRecordsSize(uint64_t entryCount, uint64_t centralSize, uint64_t centralOffset);

}  // namespace zipwrite
