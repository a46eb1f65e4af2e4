// The numbers of the ZIP format that the reader uses, in one place: record signatures, sizes
// and field offsets (PKWARE's APPNOTE), the flag bits, and little-endian field access.
#pragma once

#include <cstdint>

namespace zipformat {

// End of central directory record: 22 bytes, then the archive comment.
constexpr uint32_t EndCentralSignature = 0x06054b50;
constexpr int EndRecordSize = 22;
constexpr int EndThisDisk = 4;
constexpr int EndCentralStartDisk = 6;
constexpr int EndEntriesThisDisk = 8;
constexpr int EndTotalEntries = 10;
constexpr int EndCentralSize = 12;
constexpr int EndCentralOffset = 16;
constexpr int EndCommentLength = 20;
// The end record is searched for in the last bytes of the file that can hold it: the record
// itself and the longest comment after it.
constexpr int MaxCommentLength = 0xFFFF;
constexpr int EndSearchWindow = EndRecordSize + MaxCommentLength;

// Central directory record: 46 bytes, then name, extra field and file comment.
constexpr uint32_t CentralSignature = 0x02014b50;
constexpr int CentralRecordSize = 46;
constexpr int CentralVersionMadeBy = 4;
constexpr int CentralVersionNeeded = 6;
constexpr int CentralBitFlag = 8;
constexpr int CentralMethod = 10;
constexpr int CentralDateTime = 12;
constexpr int CentralCRC32 = 16;
constexpr int CentralCompressedSize = 20;
constexpr int CentralUncompressedSize = 24;
constexpr int CentralNameLength = 28;
constexpr int CentralExtraLength = 30;
constexpr int CentralCommentLength = 32;
constexpr int CentralDiskNumberStart = 34;
constexpr int CentralInternalAttributes = 36;
constexpr int CentralExternalAttributes = 38;
constexpr int CentralLocalHeaderOffset = 42;

// Local file header: 30 bytes, then name and extra field.
constexpr uint32_t LocalSignature = 0x04034b50;
constexpr int LocalRecordSize = 30;
constexpr int LocalVersionNeeded = 4;
constexpr int LocalBitFlag = 6;
constexpr int LocalMethod = 8;
constexpr int LocalDateTime = 10;
constexpr int LocalCRC32 = 14;
constexpr int LocalCompressedSize = 18;
constexpr int LocalUncompressedSize = 22;
constexpr int LocalNameLength = 26;
constexpr int LocalExtraLength = 28;

// ZIP64 (APPNOTE 4.3.14, 4.3.15): a locator of 20 bytes right before the end record points
// to the ZIP64 end record, which holds the counts, the directory's size and its offset in
// 64 bits. A field of the end record that is too small holds its placeholder, as do the
// sizes, offset and part number of a central or local record whose real value is in the
// record's ZIP64 extra field (0x0001).
constexpr uint32_t Zip64LocatorSignature = 0x07064b50;
constexpr int Zip64LocatorSize = 20;
constexpr int Zip64LocatorRecordDisk = 4;
constexpr int Zip64LocatorRecordOffset = 8;
constexpr int Zip64LocatorPartCount = 16;
constexpr uint32_t Zip64EndSignature = 0x06064b50;
constexpr int Zip64EndRecordSize = 56;  // without the extensible data that may follow
constexpr int Zip64EndThisDisk = 16;
constexpr int Zip64EndCentralStartDisk = 20;
constexpr int Zip64EndEntriesThisDisk = 24;
constexpr int Zip64EndTotalEntries = 32;
constexpr int Zip64EndCentralSize = 40;
constexpr int Zip64EndCentralOffset = 48;
constexpr uint16_t Zip64Placeholder16 = 0xFFFF;
constexpr uint32_t Zip64Placeholder32 = 0xFFFFFFFF;
// The highest part number (counted from 0) that a multi-part archive can have here: the
// next-part event counts parts from 1 in an int, and the part after the last must count too.
// A part number above it, or a directory or entry on a part after the last, is damage.
constexpr uint32_t MaxPartNumber = 0x7FFFFFFD;

// CRC-32 and the two sizes after the data of an entry with flag bit 3, after an optional
// signature; the sizes take 8 bytes each when the entry's local header has a ZIP64 field.
constexpr int DataDescriptorSize = 16;  // with the signature and 4-byte sizes
constexpr int ShortestDataDescriptor = 12;  // without the signature, 4-byte sizes
constexpr int Zip64DataDescriptorSize = 24;  // with the signature and 8-byte sizes
constexpr uint32_t DataDescriptorSignature = 0x08074b50;  // optional: writers may leave it out
// The traditional encryption header in front of an encrypted entry's data.
constexpr int EncryptionHeaderSize = 12;

// General purpose flag bits.
constexpr uint16_t FlagEncrypted = 0x0001;
constexpr uint16_t FlagDataDescriptor = 0x0008;
constexpr uint16_t FlagStrongEncryption = 0x0040;  // PKWARE's certificate or password encryption
constexpr uint16_t FlagUtf8Names = 0x0800;

// Compression methods that have a decoder.
constexpr uint16_t MethodStored = 0;
constexpr uint16_t MethodShrunk = 1;
constexpr uint16_t MethodReducedFirst = 2;  // methods 2 to 5: Reduce with factors 1 to 4
constexpr uint16_t MethodReducedLast = 5;
constexpr uint16_t MethodImploded = 6;
constexpr uint16_t MethodDeflated = 8;
// Not a compression method: the marker of AES encryption (the real method is in an extra field).
constexpr uint16_t MethodAesMarker = 99;

inline bool HasDecoder(uint16_t method) {
    return method <= MethodImploded || method == MethodDeflated;
}

// The system that made an entry: the high byte of "version made by". These four keep the
// MS-DOS attributes (read-only 0x01 ... folder 0x10, archive 0x20) in the low byte of the
// external attributes: MS-DOS and OS/2 on FAT, OS/2 on HPFS, Windows on NTFS and on VFAT.
constexpr uint8_t HostMsDos = 0;
constexpr uint8_t HostOs2Hpfs = 6;
constexpr uint8_t HostWindowsNtfs = 10;
constexpr uint8_t HostWindowsVfat = 14;
constexpr uint32_t MsDosFolderAttribute = 0x10;
// Unix and macOS (Darwin): a Unix mode in the high half of the external attributes, and
// names written as the file system holds them, which today means UTF-8.
constexpr uint8_t HostUnix = 3;
constexpr uint8_t HostMacOs = 19;

// A Unix mode in the high 16 bits of the external attributes: the file type, then the
// permissions.
constexpr uint32_t UnixFileTypeMask = 0170000;
constexpr uint32_t UnixSymbolicLink = 0120000;
constexpr uint32_t UnixRegularFile = 0100000;
constexpr uint32_t UnixPlainFilePermissions = 0644;

inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t GetU64(const uint8_t* p) {
    return static_cast<uint64_t>(GetU32(p)) | (static_cast<uint64_t>(GetU32(p + 4)) << 32);
}

// Sizes and offsets read from an archive are added without wrapping around: a sum that would
// pass the largest 64-bit value stays there, far beyond any file.
inline uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace zipformat
