// Byte layout of the local header, the central record and the end records (PKWARE's APPNOTE,
// sections 4.3.7, 4.3.12, 4.3.14 to 4.3.16 and 4.5.3), little-endian. A value that reaches
// Zip64FromSize stands as 0xFFFFFFFF in its plain field and in full in the ZIP64 block.
#include "EntryRecords.h"

#include "ZipWriteFormat.h"
#include "zip/ExtraField.h"

#include <vector>

namespace zipwrite {

namespace {

bool IsLarge(uint64_t value) { return value >= Zip64FromSize; }

uint32_t Plain32(uint64_t value) {
    return IsLarge(value) ? zipformat::Zip64Placeholder32 : static_cast<uint32_t>(value);
}

// The ZIP64 values of a local header: both sizes, or none.
std::vector<uint64_t> LocalZip64Values(const TEntryRecord& entry) {
    if (!IsLarge(entry.UncompressedSize) && !IsLarge(entry.CompressedSize)) return {};
    return {entry.UncompressedSize, entry.CompressedSize};
}

// The ZIP64 values of a central record: those that do not fit, in the block's fixed order.
std::vector<uint64_t> CentralZip64Values(const TEntryRecord& entry) {
    std::vector<uint64_t> values;
    for (const uint64_t value : {entry.UncompressedSize, entry.CompressedSize, entry.LocalHeaderOffset})
        if (IsLarge(value)) values.push_back(value);
    return values;
}

std::size_t ExtraSize(const std::vector<uint64_t>& values) {
    return values.empty() ? 0 : ExtraBlockHeaderSize + values.size() * Zip64ValueSize;
}

std::string ExtraField(const std::vector<uint64_t>& values) {
    std::string out;
    if (values.empty()) return out;
    PutU16(out, zipformat::ExtraZip64);
    PutU16(out, static_cast<uint16_t>(values.size() * Zip64ValueSize));
    for (const uint64_t value : values) PutU64(out, value);
    return out;
}

uint16_t VersionFor(const std::vector<uint64_t>& zip64Values) {
    return zip64Values.empty() ? FormatVersion : Zip64FormatVersion;
}

// The fields that the local header and the central record share, from the flags on; in the
// local header both sizes go to the ZIP64 block together.
void PutCommonFields(std::string& out, const TEntryRecord& entry, bool bothSizesLarge, std::size_t extraSize) {
    PutU16(out, entry.Flags);
    PutU16(out, entry.Method);
    PutU32(out, entry.DosDateTime);
    PutU32(out, entry.Crc32);
    PutU32(out, bothSizesLarge ? zipformat::Zip64Placeholder32 : Plain32(entry.CompressedSize));
    PutU32(out, bothSizesLarge ? zipformat::Zip64Placeholder32 : Plain32(entry.UncompressedSize));
    PutU16(out, static_cast<uint16_t>(entry.Name.size()));
    PutU16(out, static_cast<uint16_t>(extraSize));
}

bool NeedsZip64End(uint64_t entryCount, uint64_t centralSize, uint64_t centralOffset) {
    return entryCount > LargestPlainEntryCount || IsLarge(centralSize) || IsLarge(centralOffset);
}

std::string Zip64EndRecord(uint64_t entryCount, uint64_t centralSize, uint64_t centralOffset) {
    std::string out;
    PutU32(out, Zip64EndSignature);
    PutU64(out, Zip64EndSize - Zip64EndSizeField);
    PutU16(out, MadeBy(Zip64FormatVersion));
    PutU16(out, Zip64FormatVersion);
    PutU32(out, 0);  // this disk
    PutU32(out, 0);  // disk where the central directory starts
    PutU64(out, entryCount);
    PutU64(out, entryCount);
    PutU64(out, centralSize);
    PutU64(out, centralOffset);
    return out;
}

std::string Zip64Locator(uint64_t zip64EndOffset) {
    std::string out;
    PutU32(out, zipformat::Zip64LocatorSignature);
    PutU32(out, 0);  // disk of the ZIP64 end record
    PutU64(out, zip64EndOffset);
    PutU32(out, 1);  // total number of disks
    return out;
}

}  // namespace

std::size_t LocalHeaderSize(const TEntryRecord& entry) {
    return zipformat::LocalRecordSize + entry.Name.size() + ExtraSize(LocalZip64Values(entry));
}

std::size_t CentralHeaderSize(const TEntryRecord& entry) {
    return zipformat::CentralRecordSize + entry.Name.size() + ExtraSize(CentralZip64Values(entry));
}

std::size_t EndRecordsSize(uint64_t entryCount, uint64_t centralSize, uint64_t centralOffset) {
    const bool zip64 = NeedsZip64End(entryCount, centralSize, centralOffset);
    return zipformat::EndRecordSize + (zip64 ? Zip64EndSize + zipformat::Zip64LocatorSize : 0);
}

std::string LocalHeader(const TEntryRecord& entry) {
    const std::vector<uint64_t> zip64 = LocalZip64Values(entry);
    std::string out;
    out.reserve(LocalHeaderSize(entry));
    PutU32(out, zipformat::LocalSignature);
    PutU16(out, VersionFor(zip64));
    PutCommonFields(out, entry, !zip64.empty(), ExtraSize(zip64));
    out += entry.Name;
    out += ExtraField(zip64);
    return out;
}

std::string CentralHeader(const TEntryRecord& entry) {
    const std::vector<uint64_t> zip64 = CentralZip64Values(entry);
    std::string out;
    out.reserve(CentralHeaderSize(entry));
    PutU32(out, zipformat::CentralSignature);
    PutU16(out, MadeBy(VersionFor(zip64)));
    PutU16(out, VersionFor(zip64));
    PutCommonFields(out, entry, false, ExtraSize(zip64));
    PutU16(out, 0);  // file comment length
    PutU16(out, 0);  // disk number start
    PutU16(out, 0);  // internal attributes
    PutU32(out, entry.DosAttributes);
    PutU32(out, Plain32(entry.LocalHeaderOffset));
    out += entry.Name;
    out += ExtraField(zip64);
    return out;
}

std::string EndRecords(uint64_t entryCount, uint64_t centralSize, uint64_t centralOffset) {
    std::string out;
    if (NeedsZip64End(entryCount, centralSize, centralOffset)) {
        out += Zip64EndRecord(entryCount, centralSize, centralOffset);
        out += Zip64Locator(centralOffset + centralSize);
    }
    const auto count = static_cast<uint16_t>(
        entryCount > LargestPlainEntryCount ? zipformat::Zip64Placeholder16 : entryCount);
    PutU32(out, zipformat::EndCentralSignature);
    PutU16(out, 0);  // this disk
    PutU16(out, 0);  // disk where the central directory starts
    PutU16(out, count);
    PutU16(out, count);
    PutU32(out, Plain32(centralSize));
    PutU32(out, Plain32(centralOffset));
    PutU16(out, 0);  // comment length
    return out;
}

}  // namespace zipwrite
