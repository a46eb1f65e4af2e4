// Reading the ZIP records into TZipHeaderInfo and TEndCentral (the ZIP64 end record and the
// ZIP64 extra fields included), the date/time repair applied to every stored time; stored
// names become text by the rule of EntryName.h.
#include "zip/ZipHeaderInfo.h"

#include "zip/EntryName.h"
#include "zip/ExtraField.h"
#include "zip/ZipRecords.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace zipformat;

namespace {

// Each part of a packed MS-DOS date/time held as a plain number, so it can be checked and clamped
// on its own, with seconds in whole seconds and the year in full.
struct DosFields {
    uint32_t hour, minute, second, year, month, day;
};

// The low 16 bits are the time, the high 16 the date. The seconds are stored halved and the year
// counts from 1980. For example, a time half of 0x6000 gives hour 12, minute 0, second 0.
DosFields SplitDosDateTime(uint32_t value) {
    uint32_t time = value & 0xFFFF;
    uint32_t date = value >> 16;
    return {time >> 11, (time >> 5) & 0x3F, (time & 0x1F) * 2,
            (date >> 9) + 1980, (date >> 5) & 0x0F, date & 0x1F};
}

// Reverses SplitDosDateTime. Seconds are halved again, so an odd second (59 after a clamp) is
// packed as 29 and reads back as 58. The year must be 1980 or later, which SplitDosDateTime always
// gives.
uint32_t PackDosDateTime(const DosFields& f) {
    uint32_t time = (f.hour << 11) | (f.minute << 5) | (f.second / 2);
    uint32_t date = ((f.year - 1980) << 9) | (f.month << 5) | f.day;
    return (date << 16) | time;
}

// Lowers value to limit when above it; notes the change.
void ClampAbove(uint32_t& value, uint32_t limit, bool& clamped) {
    if (value > limit) {
        value = limit;
        clamped = true;
    }
}

// Month and day count from 1, so a stored 0 becomes 1 and is noted like a clamp.
void RaiseZero(uint32_t& value, bool& clamped) {
    if (value == 0) {
        value = 1;
        clamped = true;
    }
}

// Reads exactly count bytes unless the stream ends; returns the number read.
int32_t ReadUpTo(TStream& stream, uint8_t* buffer, int32_t count) {
    // A zero or negative count skips the stream and gives 0, so empty names and extra fields read
    // as complete.
    return count > 0 ? stream.Read(buffer, count) : 0;
}

// The string takes the full length even when the stream ends early; only the return value tells a
// short read apart.
bool ReadBytes(TStream& stream, uint16_t length, std::string& raw) {
    raw.assign(length, '\0');
    return ReadUpTo(stream, reinterpret_cast<uint8_t*>(raw.data()), length) == length;
}

// The values of a ZIP64 extra field, taken in their fixed order: each is there only for a
// record field that holds its placeholder. A field the block is too short for stays as it is.
class Zip64Values {
public:
    // at_ is a cursor into the block. A value is consumed only when its field holds the
    // placeholder, so the values present are packed with no gaps and are read in the order Replace
    // is called.
    explicit Zip64Values(std::string_view block) : block_(block) {}

    template <typename T>
    void Replace(T& value, uint64_t placeholder, size_t width) {
        // at_ only grows after this check, so block_.size() - at_ never wraps below zero.
        if (value != placeholder || block_.size() - at_ < width) return;
        const auto* bytes = reinterpret_cast<const uint8_t*>(block_.data() + at_);
        // Width 8 reads a 64-bit value and width 4 a 32-bit one; the disk number is the only
        // 4-byte value.
        value = static_cast<T>(width == 8 ? GetU64(bytes) : GetU32(bytes));
        at_ += width;
    }

private:
    std::string_view block_;
    size_t at_ = 0;
};

// A field of the end record that holds its placeholder takes the ZIP64 end record's value.
template <typename T>
void TakeWherePlaceholder(T& field, uint64_t placeholder, uint64_t value) {
    // The value is cast to the field's own type.
    if (field == placeholder) field = static_cast<T>(value);
}

}  // namespace

// --- ZIP64 extra fields -------------------------------------------------------------------

namespace {

// The calls follow the field order of the ZIP64 block. If only the compressed size holds the
// placeholder, it takes the block's first 8 bytes and the other fields keep their 32-bit values.
void TakeCentralZip64Values(TZipHeaderInfo& item) {
    const std::optional<std::string_view> block = FindExtraBlock(item.ExtraField, ExtraZip64);
    if (!block) return;
    Zip64Values values(*block);
    values.Replace(item.UncompressedSize, Zip64Placeholder32, 8);
    values.Replace(item.CompressedSize, Zip64Placeholder32, 8);
    values.Replace(item.LocalHeaderOffset, Zip64Placeholder32, 8);
    values.Replace(item.DiskNumberStart, Zip64Placeholder16, 4);
}

// A local header's ZIP64 field holds both sizes whenever it is there (APPNOTE 4.5.3).
void TakeLocalZip64Values(TZipHeaderInfo& item) {
    const std::optional<std::string_view> block = FindExtraBlock(item.ExtraField, ExtraZip64);
    if (!block || (item.UncompressedSize != Zip64Placeholder32 && item.CompressedSize != Zip64Placeholder32))
        return;
    // Both sizes are set to the placeholder so both Replace calls consume, the uncompressed size
    // taking bytes 0–7 and the compressed size bytes 8–15. Otherwise a header with only the
    // compressed size at the placeholder would take the uncompressed value.
    item.UncompressedSize = Zip64Placeholder32;
    item.CompressedSize = Zip64Placeholder32;
    Zip64Values values(*block);
    values.Replace(item.UncompressedSize, Zip64Placeholder32, 8);
    values.Replace(item.CompressedSize, Zip64Placeholder32, 8);
}

}  // namespace

// When every field is in range, the stored value is returned untouched. A stored 0 becomes
// 1980-01-01 00:00:00, which packs as 0x00210000.
uint32_t RepairDateTime(uint32_t dosDateTime) {
    DosFields f = SplitDosDateTime(dosDateTime);
    bool clamped = false;
    // The day is raised from 0 but not lowered, and the hour is clamped to 24.
    ClampAbove(f.hour, 24, clamped);
    ClampAbove(f.minute, 59, clamped);
    ClampAbove(f.second, 59, clamped);
    ClampAbove(f.year, 2099, clamped);
    RaiseZero(f.month, clamped);
    ClampAbove(f.month, 12, clamped);
    RaiseZero(f.day, clamped);
    return clamped ? PackDosDateTime(f) : dosDateTime;
}

// --- TZipHeaderInfo ----------------------------------------------------------------------

void TZipHeaderInfo::ClearHeader() {
    // Resets to the values of a fresh entry: no name, no comment, no data problem, not selected.
    VersionMadeBy = 20;
    VersionNeeded = 20;
    BitFlag = 0;
    CompressionMethod = MethodDeflated;
    FileDateTime = 0;
    CRC32 = 0xFFFFFFFF;
    CompressedSize = 0;
    UncompressedSize = 0;
    ExtraFieldLength = 0;
    ExtraField.clear();
    FileCommentLength = 0;
    DiskNumberStart = 0;
    InternalAttributes = 1;
    ExternalAttributes = 0x20;
    LocalHeaderOffset = 0;
    CentralHeaderOffset = 0;
    fileName_.clear();
    directory_.clear();
    FileNameLength = 0;
    FileComment.reset();
    DataProblem = TDataProblem::None;
    Selected = false;
}

void TZipHeaderInfo::Assign(const TZipHeaderInfo& source) {
    if (&source == this) return;
    std::optional<std::string> comment;
    // The comment is taken before the copy and put back after it, so a loaded comment is carried
    // over only when the source's comment length is not zero.
    if (source.FileCommentLength != 0 && source.FileComment) comment = source.FileComment;
    *this = source;
    FileComment = std::move(comment);
}

bool TZipHeaderInfo::IsEncrypted() const { return (BitFlag & FlagEncrypted) != 0; }
bool TZipHeaderInfo::HasDataDescriptor() const { return (BitFlag & FlagDataDescriptor) != 0; }

bool TZipHeaderInfo::HasUnsupportedEncryption() const {
    // An entry counts as having unsupported encryption when its method is the AES marker, or when
    // it is encrypted and the strong-encryption flag is set.
    return CompressionMethod == MethodAesMarker || (IsEncrypted() && (BitFlag & FlagStrongEncryption) != 0);
}

bool TZipHeaderInfo::IsMsDosFolder() const {
    // The high byte of VersionMadeBy is the host system. The folder bit of the external attributes
    // is trusted only for hosts that use MS-DOS attributes.
    const uint8_t host = static_cast<uint8_t>(VersionMadeBy >> 8);
    const bool msDosAttributes = host == HostMsDos || host == HostOs2Hpfs || host == HostWindowsNtfs ||
                                 host == HostWindowsVfat;
    return msDosAttributes && (ExternalAttributes & MsDosFolderAttribute) != 0;
}

bool TZipHeaderInfo::IsSymbolicLink() const {
    // Unix hosts keep the file type in the upper 16 bits of the external attributes.
    return ((ExternalAttributes >> 16) & UnixFileTypeMask) == UnixSymbolicLink;
}

void TZipHeaderInfo::UpdateNameLength() {
    FileNameLength = static_cast<uint16_t>(directory_.size() + fileName_.size());
}

void TZipHeaderInfo::SetFileName(const std::string& name) {
    fileName_ = name;
    UpdateNameLength();
}

void TZipHeaderInfo::SetDirectory(const std::string& directory) {
    directory_ = directory;
    // A non-empty directory always ends in a backslash, so directory_ + fileName_ is the full
    // stored path.
    if (!directory_.empty() && directory_.back() != '\\') directory_ += '\\';
    UpdateNameLength();
}

void TZipHeaderInfo::SetStoredPath(const std::string& path) {
    // The split is at the last backslash or colon. "a\b\c.txt" gives directory "a\b\" and name
    // "c.txt", while "c:f" gives directory "c:\" and name "f".
    size_t split = path.find_last_of("\\:");
    if (split == std::string::npos) {
        SetDirectory("");
        SetFileName(path);
    } else {
        SetDirectory(path.substr(0, split + 1));
        SetFileName(path.substr(split + 1));
    }
}

// On any failure the stream is put back at the record's start and false is returned, so a caller
// can stop its walk there. The stream is taken by reference because nextPart may switch it to the
// next part.
bool TZipHeaderInfo::ReadCentralHeader(TStream*& stream, const NextPartHandler& nextPart) {
    const int64_t start = stream->Position();
    uint8_t record[CentralRecordSize];
    int32_t got = ReadUpTo(*stream, record, CentralRecordSize);
    // Nothing read, or a record that begins with the signature but is cut short, is taken as the
    // end of a part; the rest of the record is then read from the next part.
    const bool cutAtPartEnd =
        got == 0 || (got >= 4 && got < CentralRecordSize && GetU32(record) == CentralSignature);
    if (cutAtPartEnd && nextPart) {
        nextPart(*this, stream);
        got += ReadUpTo(*stream, record + got, CentralRecordSize - got);
    }
    if (got < CentralRecordSize || GetU32(record) != CentralSignature) {
        stream->Seek(start, soBeginning);
        return false;
    }
    std::string rawName;
    if (!ReadBytes(*stream, GetU16(record + CentralNameLength), rawName)) {
        stream->Seek(start, soBeginning);
        return false;
    }
    const uint16_t extraLength = GetU16(record + CentralExtraLength);
    const uint16_t commentLength = GetU16(record + CentralCommentLength);
    std::string extraField;
    if (!ReadBytes(*stream, extraLength, extraField)) {
        stream->Seek(start, soBeginning);
        return false;
    }
    // The comment is skipped here; FileComment is reset below and LoadEntryComment reads the text
    // on demand.
    stream->Seek(commentLength, soCurrent);

    VersionMadeBy = GetU16(record + CentralVersionMadeBy);
    VersionNeeded = GetU16(record + CentralVersionNeeded);
    BitFlag = GetU16(record + CentralBitFlag);
    CompressionMethod = GetU16(record + CentralMethod);
    FileDateTime = RepairDateTime(GetU32(record + CentralDateTime));
    CRC32 = GetU32(record + CentralCRC32);
    CompressedSize = GetU32(record + CentralCompressedSize);
    UncompressedSize = GetU32(record + CentralUncompressedSize);
    ExtraFieldLength = extraLength;
    ExtraField = std::move(extraField);
    FileCommentLength = commentLength;
    DiskNumberStart = GetU16(record + CentralDiskNumberStart);
    InternalAttributes = GetU16(record + CentralInternalAttributes);
    ExternalAttributes = GetU32(record + CentralExternalAttributes);
    // These are the 32-bit values. TakeCentralZip64Values then replaces the placeholders, so it
    // must run after ExtraField is set.
    LocalHeaderOffset = GetU32(record + CentralLocalHeaderOffset);
    CentralHeaderOffset = static_cast<uint64_t>(start);
    TakeCentralZip64Values(*this);
    // The name conversion uses BitFlag, VersionMadeBy and ExtraField, so those must be set first.
    SetStoredPath(StoredNameToText(rawName, BitFlag, VersionMadeBy, ExtraField));
    // For example, "docs" with the folder attribute becomes directory "docs\" with an empty name.
    if (IsMsDosFolder() && !fileName_.empty()) {
        // MS-DOS tools store folders without the trailing slash: the whole name is the folder.
        const std::string folder = FullName();
        SetFileName("");
        SetDirectory(folder);
    }
    FileComment.reset();
    DataProblem = TDataProblem::None;
    Selected = false;
    return true;
}

bool TZipHeaderInfo::ReadLocalHeader(TStream& stream) {
    const int64_t start = stream.Position();
    uint8_t record[LocalRecordSize];
    std::string rawName;
    std::string extraField;
    if (ReadUpTo(stream, record, LocalRecordSize) < LocalRecordSize ||
        GetU32(record) != LocalSignature ||
        !ReadBytes(stream, GetU16(record + LocalNameLength), rawName) ||
        !ReadBytes(stream, GetU16(record + LocalExtraLength), extraField)) {
        stream.Seek(start, soBeginning);
        return false;
    }
    // A local header has no made-by version, comment, disk number or attributes, so those fields
    // are zeroed. The offset is where this header starts.
    VersionMadeBy = 0;
    VersionNeeded = GetU16(record + LocalVersionNeeded);
    BitFlag = GetU16(record + LocalBitFlag);
    CompressionMethod = GetU16(record + LocalMethod);
    FileDateTime = RepairDateTime(GetU32(record + LocalDateTime));
    CRC32 = GetU32(record + LocalCRC32);
    CompressedSize = GetU32(record + LocalCompressedSize);
    UncompressedSize = GetU32(record + LocalUncompressedSize);
    ExtraFieldLength = GetU16(record + LocalExtraLength);
    ExtraField = std::move(extraField);
    TakeLocalZip64Values(*this);
    FileCommentLength = 0;
    DiskNumberStart = 0;
    InternalAttributes = 0;
    ExternalAttributes = 0;
    LocalHeaderOffset = static_cast<uint64_t>(start);
    CentralHeaderOffset = 0;
    SetStoredPath(StoredNameToText(rawName, BitFlag));
    FileComment.reset();
    DataProblem = TDataProblem::None;
    Selected = false;
    return true;
}

// --- TEndCentral --------------------------------------------------------------------------

void TEndCentral::Clear() {
    Signature = EndCentralSignature;
    ThisDisk = 0;
    CentralStartDisk = 0;
    EntriesThisDisk = 0;
    TotalEntries = 0;
    CentralSize = 0;
    CentralOffset = 0;
    ZipCommentLength = 0;
    ZipComment.reset();
    ZipCommentPos = 0;
    CommentsChanged = false;
    RecordPosition = 0;
    Zip64RecordPosition = -1;
    Zip64OnOtherPart = false;
    CommentTruncated = false;
}

void TEndCentral::Assign(const TEndCentral& source) { *this = source; }

// The block read covers the search window and, in front of it, room for the ZIP64 locator
// of an end record at the window's start.
bool TEndCentral::LocateEndOfCentral(TStream& stream) {
    const int64_t size = stream.Size();
    if (size < EndRecordSize) return false;
    // The block is the whole file when the file is smaller than the window plus the locator.
    const int32_t block = static_cast<int32_t>(std::min<int64_t>(size, EndSearchWindow + Zip64LocatorSize));
    std::vector<uint8_t> bytes(static_cast<size_t>(block));
    const int64_t blockStart = size - block;
    stream.Seek(blockStart, soBeginning);
    if (stream.Read(bytes.data(), block) < block) return false;
    // Candidates lie only inside the window; bytes in front of it are read only so that a locator
    // there can be checked.
    const int32_t firstCandidate = std::max(0, block - EndSearchWindow);
    // The scan runs backwards from the last place a whole record fits, so the signature nearest
    // the file's end wins. The first-byte test avoids most 32-bit reads.
    for (int32_t i = block - EndRecordSize; i >= firstCandidate; --i) {
        const uint8_t* record = bytes.data() + i;
        if (record[0] != 'P' || GetU32(record) != EndCentralSignature) continue;
        ThisDisk = GetU16(record + EndThisDisk);
        CentralStartDisk = GetU16(record + EndCentralStartDisk);
        EntriesThisDisk = GetU16(record + EndEntriesThisDisk);
        TotalEntries = GetU16(record + EndTotalEntries);
        CentralSize = GetU32(record + EndCentralSize);
        CentralOffset = GetU32(record + EndCentralOffset);
        ZipCommentLength = GetU16(record + EndCommentLength);
        RecordPosition = blockStart + i;
        ZipCommentPos = RecordPosition + EndRecordSize;
        // This is set when the stated comment runs past the end of the file.
        CommentTruncated = ZipCommentPos + ZipCommentLength > size;
        // The bound on i keeps the locator's bytes inside the block.
        if (i >= Zip64LocatorSize && GetU32(record - Zip64LocatorSize) == Zip64LocatorSignature)
            TakeZip64EndRecord(stream, RecordPosition - Zip64LocatorSize, record - Zip64LocatorSize);
        return true;
    }
    return false;
}

bool TEndCentral::PartNumbersPossible() const {
    // The end record is accepted only when its part number is at most MaxPartNumber and the
    // directory does not start on a later part than the end record.
    return ThisDisk <= MaxPartNumber && CentralStartDisk <= ThisDisk;
}

// The ZIP64 end record is looked for where the locator says and, for an archive with bytes
// in front of it, right before the locator (where writers put it). Its values stand in for
// the end record's fields that hold their placeholder (APPNOTE 4.4.1.4); found in neither
// place, the end record's own fields stand.
void TEndCentral::TakeZip64EndRecord(TStream& stream, int64_t locatorPosition, const uint8_t* locator) {
    const uint64_t recordDisk = GetU32(locator + Zip64LocatorRecordDisk);
    const uint64_t partCount = GetU32(locator + Zip64LocatorPartCount);
    // With several parts, the ZIP64 end record must be on the last one. For example, a count of 3
    // with record disk 2 passes, but record disk 1 sets Zip64OnOtherPart and takes no values.
    if (partCount > 1 && recordDisk + 1 != partCount) {
        Zip64OnOtherPart = true;
        return;
    }
    const uint64_t stated = GetU64(locator + Zip64LocatorRecordOffset);
    const int64_t beforeLocator = locatorPosition - Zip64EndRecordSize;
    // The stated offset is tried first and the place right before the locator second. A stated
    // offset too large for int64_t is clamped and then rejected by the bound below.
    for (const int64_t at : {static_cast<int64_t>(std::min<uint64_t>(stated, INT64_MAX)), beforeLocator}) {
        // A ZIP64 end record must end no later than where the locator begins.
        if (at < 0 || at > beforeLocator) continue;
        uint8_t record[Zip64EndRecordSize];
        stream.Seek(at, soBeginning);
        if (stream.Read(record, Zip64EndRecordSize) != Zip64EndRecordSize || GetU32(record) != Zip64EndSignature)
            continue;
        // Only fields still holding their placeholder change. If no record is found in either
        // place, Zip64RecordPosition keeps the -1 that Clear gave it.
        TakeWherePlaceholder(ThisDisk, Zip64Placeholder16, GetU32(record + Zip64EndThisDisk));
        TakeWherePlaceholder(CentralStartDisk, Zip64Placeholder16, GetU32(record + Zip64EndCentralStartDisk));
        TakeWherePlaceholder(EntriesThisDisk, Zip64Placeholder16, GetU64(record + Zip64EndEntriesThisDisk));
        TakeWherePlaceholder(TotalEntries, Zip64Placeholder16, GetU64(record + Zip64EndTotalEntries));
        TakeWherePlaceholder(CentralSize, Zip64Placeholder32, GetU64(record + Zip64EndCentralSize));
        TakeWherePlaceholder(CentralOffset, Zip64Placeholder32, GetU64(record + Zip64EndCentralOffset));
        Zip64RecordPosition = at;
        return;
    }
}
