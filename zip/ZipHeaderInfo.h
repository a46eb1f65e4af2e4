// TZipHeaderInfo, one entry of an archive as its central (or local) record describes it, and
// TEndCentral, the end-of-central-directory record (with the ZIP64 end record, when there is
// one). Both read themselves from a stream; sizes, offsets and counts are 64-bit, taken from
// the ZIP64 fields where the 32-bit ones hold their placeholder; every date/time read passes
// through RepairDateTime. Names are kept with backslashes as
// separators and as UTF-8 text, split into Directory and FileName; a folder entry has an
// empty FileName, also one that MS-DOS marked by its attributes instead of a trailing slash.
#pragma once

#include "platform/Stream.h"
#include "zip/EntryName.h"
#include "zip/ObjectList.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Clamps the fields of an MS-DOS date/time (time in the low half) that are out of range;
// a value with nothing out of range is returned bit for bit.
uint32_t RepairDateTime(uint32_t dosDateTime);

// Why an entry's data cannot be read. From the rebuild from the local headers: its sizes
// are not known (flag bit 3 and no data descriptor found after it), or the archive ends
// inside its data (CutShort). From the central directory of a multi-part archive: the part
// it starts on comes after the last (NoSuchPart). Found before an extraction run reads the
// data: its bytes (local header, data, descriptor) overlap another entry's (Overlaps).
enum class TDataProblem : uint8_t { None, SizesUnknown, CutShort, NoSuchPart, Overlaps };

class TZipHeaderInfo : public TObject {
public:
    // Switches the reader to the next part when a central record is cut at the end of one.
    using NextPartHandler = std::function<void(TZipHeaderInfo& item, TStream*& stream)>;

    TZipHeaderInfo() { ClearHeader(); }
    void ClearHeader();
    // Copies every field, Selected included; the comment only when the source has one loaded.
    void Assign(const TZipHeaderInfo& source);

    // Reads the central record at the stream's position (the stream may be replaced by the
    // next part). False, with the position restored, when no whole record is there.
    bool ReadCentralHeader(TStream*& stream, const NextPartHandler& nextPart = {});
    // Reads the local header with its name and extra field at the stream's position; the
    // stream is left at the entry's data. False, with the position restored, when no whole
    // local header is there.
    bool ReadLocalHeader(TStream& stream);

    bool IsEncrypted() const;
    bool HasDataDescriptor() const;
    bool HasComment() const { return FileCommentLength != 0; }
    // Encrypted by other means than the traditional cipher: PKWARE's strong encryption or AES.
    bool HasUnsupportedEncryption() const;
    // A folder of an MS-DOS or Windows system by its attributes, whatever its name ends with.
    bool IsMsDosFolder() const;
    // A symbolic link by the Unix mode its archiver stored.
    bool IsSymbolicLink() const;

    const std::string& FileName() const { return fileName_; }
    const std::string& Directory() const { return directory_; }
    std::string FullName() const { return directory_ + fileName_; }
    void SetFileName(const std::string& name);
    // A non-empty folder gets a trailing backslash.
    void SetDirectory(const std::string& directory);
    // Splits a stored path at its last backslash or colon into Directory and FileName.
    void SetStoredPath(const std::string& path);

    uint16_t VersionMadeBy;
    uint16_t VersionNeeded;
    uint16_t BitFlag;
    uint16_t CompressionMethod;
    uint32_t FileDateTime;  // MS-DOS: time in the low half, date in the high half
    uint32_t CRC32;
    uint64_t CompressedSize;
    uint64_t UncompressedSize;
    uint16_t FileNameLength;  // length of Directory plus FileName
    uint16_t ExtraFieldLength;
    uint16_t FileCommentLength;
    uint32_t DiskNumberStart;  // 0-based part number
    uint16_t InternalAttributes;
    uint32_t ExternalAttributes;
    uint64_t LocalHeaderOffset;
    uint64_t CentralHeaderOffset;  // 0 for an entry built from its local header
    std::optional<std::string> FileComment;  // once loaded
    // The central record's extra field as stored (ExtraField.h); for an entry built from its
    // local header, the local header's.
    std::string ExtraField;
    TDataProblem DataProblem;
    bool Selected;

private:
    void UpdateNameLength();

    std::string fileName_;
    std::string directory_;
};

class TEndCentral {
public:
    TEndCentral() { Clear(); }
    // Zeroes every field but the signature and drops the comment.
    void Clear();
    void Assign(const TEndCentral& source);
    // Finds the end record in the last 65,557 bytes of the stream (the record and the
    // longest comment; the occurrence nearest the end wins) and takes its fields. When a
    // ZIP64 locator stands before it and the ZIP64 end record is found (where the locator
    // says, or right before the locator), the fields that hold their placeholder are taken
    // from that record.
    bool LocateEndOfCentral(TStream& stream);
    // The part numbers can exist: the last part's is within MaxPartNumber, and the directory
    // starts on a part no later than the last.
    bool PartNumbersPossible() const;
    // The directory ends where the ZIP64 end record begins, or else the end record.
    int64_t DirectoryEnd() const { return Zip64RecordPosition >= 0 ? Zip64RecordPosition : RecordPosition; }

    uint32_t Signature;
    uint32_t ThisDisk;  // above 0: the last part of a multi-part archive
    uint32_t CentralStartDisk;
    uint64_t EntriesThisDisk;
    uint64_t TotalEntries;
    uint64_t CentralSize;
    uint64_t CentralOffset;
    uint16_t ZipCommentLength;
    std::optional<std::string> ZipComment;  // once loaded
    int64_t ZipCommentPos;  // right after the end record
    bool CommentsChanged;
    int64_t RecordPosition;  // where the end record begins
    // Where the ZIP64 end record begins, or -1 when the archive has none.
    int64_t Zip64RecordPosition;
    // A ZIP64 locator stands before the end record, but its end record is on another part.
    bool Zip64OnOtherPart;
    // The comment length runs past the end of the file: only the bytes there are the comment.
    bool CommentTruncated;

private:
    void TakeZip64EndRecord(TStream& stream, int64_t locatorPosition, const uint8_t* locator);
};
