// Reading the three ZIP records into TZipHeaderInfo and TEndCentral, the date/time repair
// applied to every stored time; stored names become text by the rule of EntryName.h.
#include "zip/ZipHeaderInfo.h"

#include "zip/ZipRecords.h"

#include <algorithm>
#include <vector>

using namespace zipformat;

namespace {

struct DosFields {
    uint32_t hour, minute, second, year, month, day;
};

DosFields SplitDosDateTime(uint32_t value) {
    uint32_t time = value & 0xFFFF;
    uint32_t date = value >> 16;
    return {time >> 11, (time >> 5) & 0x3F, (time & 0x1F) * 2,
            (date >> 9) + 1980, (date >> 5) & 0x0F, date & 0x1F};
}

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

void RaiseZero(uint32_t& value, bool& clamped) {
    if (value == 0) {
        value = 1;
        clamped = true;
    }
}

// Reads exactly count bytes unless the stream ends; returns the number read.
int32_t ReadUpTo(TStream& stream, uint8_t* buffer, int32_t count) {
    return count > 0 ? stream.Read(buffer, count) : 0;
}

bool ReadBytes(TStream& stream, uint16_t length, std::string& raw) {
    raw.assign(length, '\0');
    return ReadUpTo(stream, reinterpret_cast<uint8_t*>(raw.data()), length) == length;
}

}  // namespace

uint32_t RepairDateTime(uint32_t dosDateTime) {
    DosFields f = SplitDosDateTime(dosDateTime);
    bool clamped = false;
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
    Selected = false;
}

void TZipHeaderInfo::Assign(const TZipHeaderInfo& source) {
    if (&source == this) return;
    std::optional<std::string> comment;
    if (source.FileCommentLength != 0 && source.FileComment) comment = source.FileComment;
    *this = source;
    FileComment = std::move(comment);
}

bool TZipHeaderInfo::IsEncrypted() const { return (BitFlag & FlagEncrypted) != 0; }
bool TZipHeaderInfo::HasDataDescriptor() const { return (BitFlag & FlagDataDescriptor) != 0; }

bool TZipHeaderInfo::HasUnsupportedEncryption() const {
    return CompressionMethod == MethodAesMarker || (IsEncrypted() && (BitFlag & FlagStrongEncryption) != 0);
}

bool TZipHeaderInfo::IsMsDosFolder() const {
    const uint8_t host = static_cast<uint8_t>(VersionMadeBy >> 8);
    const bool msDosAttributes = host == HostMsDos || host == HostOs2Hpfs || host == HostWindowsNtfs ||
                                 host == HostWindowsVfat;
    return msDosAttributes && (ExternalAttributes & MsDosFolderAttribute) != 0;
}

bool TZipHeaderInfo::IsSymbolicLink() const {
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
    if (!directory_.empty() && directory_.back() != '\\') directory_ += '\\';
    UpdateNameLength();
}

void TZipHeaderInfo::SetStoredPath(const std::string& path) {
    size_t split = path.find_last_of("\\:");
    if (split == std::string::npos) {
        SetDirectory("");
        SetFileName(path);
    } else {
        SetDirectory(path.substr(0, split + 1));
        SetFileName(path.substr(split + 1));
    }
}

bool TZipHeaderInfo::ReadCentralHeader(TStream*& stream, const NextPartHandler& nextPart) {
    const int64_t start = stream->Position();
    uint8_t record[CentralRecordSize];
    int32_t got = ReadUpTo(*stream, record, CentralRecordSize);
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
    LocalHeaderOffset = GetU32(record + CentralLocalHeaderOffset);
    CentralHeaderOffset = static_cast<uint32_t>(start);
    SetStoredPath(StoredNameToText(rawName, BitFlag, VersionMadeBy, ExtraField));
    if (IsMsDosFolder() && !fileName_.empty()) {
        // MS-DOS tools store folders without the trailing slash: the whole name is the folder.
        const std::string folder = FullName();
        SetFileName("");
        SetDirectory(folder);
    }
    FileComment.reset();
    Selected = false;
    return true;
}

bool TZipHeaderInfo::ReadLocalHeader(TStream& stream) {
    const int64_t start = stream.Position();
    uint8_t record[LocalRecordSize];
    std::string rawName;
    if (ReadUpTo(stream, record, LocalRecordSize) < LocalRecordSize ||
        GetU32(record) != LocalSignature ||
        !ReadBytes(stream, GetU16(record + LocalNameLength), rawName)) {
        stream.Seek(start, soBeginning);
        return false;
    }
    VersionMadeBy = 0;
    VersionNeeded = GetU16(record + LocalVersionNeeded);
    BitFlag = GetU16(record + LocalBitFlag);
    CompressionMethod = GetU16(record + LocalMethod);
    FileDateTime = RepairDateTime(GetU32(record + LocalDateTime));
    CRC32 = GetU32(record + LocalCRC32);
    CompressedSize = GetU32(record + LocalCompressedSize);
    UncompressedSize = GetU32(record + LocalUncompressedSize);
    ExtraFieldLength = GetU16(record + LocalExtraLength);
    ExtraField.clear();  // the caller skips the local extra field
    FileCommentLength = 0;
    DiskNumberStart = 0;
    InternalAttributes = 0;
    ExternalAttributes = 0;
    LocalHeaderOffset = static_cast<uint32_t>(start);
    CentralHeaderOffset = 0;
    SetStoredPath(StoredNameToText(rawName, BitFlag));
    FileComment.reset();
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
    Zip64LocatorFound = false;
}

void TEndCentral::Assign(const TEndCentral& source) { *this = source; }

bool TEndCentral::LocateEndOfCentral(TStream& stream) {
    const int64_t size = stream.Size();
    if (size < EndRecordSize) return false;
    const int32_t window = static_cast<int32_t>(std::min<int64_t>(size, EndSearchWindow));
    std::vector<uint8_t> block(static_cast<size_t>(window));
    stream.Seek(size - window, soBeginning);
    if (stream.Read(block.data(), window) < window) return false;
    for (int32_t i = window - EndRecordSize; i >= 0; --i) {
        const uint8_t* record = block.data() + i;
        if (record[0] != 'P' || GetU32(record) != EndCentralSignature) continue;
        ThisDisk = GetU16(record + EndThisDisk);
        CentralStartDisk = GetU16(record + EndCentralStartDisk);
        EntriesThisDisk = GetU16(record + EndEntriesThisDisk);
        TotalEntries = GetU16(record + EndTotalEntries);
        CentralSize = GetU32(record + EndCentralSize);
        CentralOffset = GetU32(record + EndCentralOffset);
        ZipCommentLength = GetU16(record + EndCommentLength);
        ZipCommentPos = static_cast<int32_t>(size - ZipCommentLength);
        Zip64LocatorFound =
            i >= Zip64LocatorSize && GetU32(record - Zip64LocatorSize) == Zip64LocatorSignature;
        return true;
    }
    return false;
}

bool TEndCentral::IsZip64() const {
    return Zip64LocatorFound || ThisDisk == Zip64Placeholder16 || CentralStartDisk == Zip64Placeholder16 ||
           EntriesThisDisk == Zip64Placeholder16 || TotalEntries == Zip64Placeholder16 ||
           CentralSize == Zip64Placeholder32 || CentralOffset == Zip64Placeholder32;
}
