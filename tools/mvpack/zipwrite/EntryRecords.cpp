// Byte layout of the local header, the central record and the end record (PKWARE's APPNOTE,
// sections 4.3.7, 4.3.12 and 4.3.16), little-endian.
#include "EntryRecords.h"

#include "ZipWriteFormat.h"

namespace zipwrite {

namespace {

// The fields that the local header and the central record share, from the flags on.
void PutCommonFields(std::string& out, const TEntryRecord& entry) {
    PutU16(out, entry.Flags);
    PutU16(out, entry.Method);
    PutU32(out, entry.DosDateTime);
    PutU32(out, entry.Crc32);
    PutU32(out, entry.CompressedSize);
    PutU32(out, entry.UncompressedSize);
    PutU16(out, static_cast<uint16_t>(entry.Name.size()));
    PutU16(out, 0);  // extra field length
}

}  // namespace

std::size_t LocalHeaderSize(const TEntryRecord& entry) { return zipformat::LocalRecordSize + entry.Name.size(); }

std::size_t CentralHeaderSize(const TEntryRecord& entry) {
    return zipformat::CentralRecordSize + entry.Name.size();
}

std::string LocalHeader(const TEntryRecord& entry) {
    std::string out;
    out.reserve(LocalHeaderSize(entry));
    PutU32(out, zipformat::LocalSignature);
    PutU16(out, VersionNeeded);
    PutCommonFields(out, entry);
    out += entry.Name;
    return out;
}

std::string CentralHeader(const TEntryRecord& entry) {
    std::string out;
    out.reserve(CentralHeaderSize(entry));
    PutU32(out, zipformat::CentralSignature);
    PutU16(out, VersionMadeBy);
    PutU16(out, VersionNeeded);
    PutCommonFields(out, entry);
    PutU16(out, 0);  // file comment length
    PutU16(out, 0);  // disk number start
    PutU16(out, 0);  // internal attributes
    PutU32(out, entry.DosAttributes);
    PutU32(out, entry.LocalHeaderOffset);
    out += entry.Name;
    return out;
}

std::string EndRecord(uint16_t entryCount, uint32_t centralSize, uint32_t centralOffset) {
    std::string out;
    out.reserve(zipformat::EndRecordSize);
    PutU32(out, zipformat::EndCentralSignature);
    PutU16(out, 0);  // this disk
    PutU16(out, 0);  // disk where the central directory starts
    PutU16(out, entryCount);
    PutU16(out, entryCount);
    PutU32(out, centralSize);
    PutU32(out, centralOffset);
    PutU16(out, 0);  // comment length
    return out;
}

}  // namespace zipwrite
