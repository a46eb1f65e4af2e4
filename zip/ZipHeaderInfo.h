// TZipHeaderInfo, one entry of an archive as its central (or local) record describes it, and
// TEndCentral, the end-of-central-directory record. Both read themselves from a stream;
// every date/time read passes through RepairDateTime. Names are kept with backslashes as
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
    // Reads the local header and its name at the stream's position; the stream is left
    // after the name. False, with the position restored, when no local header is there.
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
    uint32_t CompressedSize;
    uint32_t UncompressedSize;
    uint16_t FileNameLength;  // length of Directory plus FileName
    uint16_t ExtraFieldLength;
    uint16_t FileCommentLength;
    uint16_t DiskNumberStart;  // 0-based part number
    uint16_t InternalAttributes;
    uint32_t ExternalAttributes;
    uint32_t LocalHeaderOffset;
    uint32_t CentralHeaderOffset;  // 0 for an entry built from its local header
    std::optional<std::string> FileComment;  // once loaded
    std::string ExtraField;  // the central record's extra field as stored (ExtraField.h)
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
    // Finds the end record in the last 65528 bytes of the stream (the occurrence nearest
    // the end wins) and takes its fields.
    bool LocateEndOfCentral(TStream& stream);
    // The record belongs to a ZIP64 archive: a ZIP64 locator stands before it, or one of its
    // fields holds the value that sends the reader to the ZIP64 end record.
    bool IsZip64() const;

    uint32_t Signature;
    uint16_t ThisDisk;  // above 0: the last part of a multi-part archive
    uint16_t CentralStartDisk;
    uint16_t EntriesThisDisk;
    uint16_t TotalEntries;
    uint32_t CentralSize;
    uint32_t CentralOffset;
    uint16_t ZipCommentLength;
    std::optional<std::string> ZipComment;  // once loaded
    int32_t ZipCommentPos;
    bool CommentsChanged;
    bool Zip64LocatorFound;  // a ZIP64 end locator right before the record
};
