// The spool writer: the consumer of the packing pool. Folders become entries without data
// and without encryption; a file of one piece arrives sealed; the pieces of a larger file are
// written as they come and summed up, and when Deflate did not shrink it, its place in the
// spool is given back to the next entry (it will be stored from the file itself).
#include "PayloadSpool.h"

#include "PackErrors.h"
#include "PackingPool.h"
#include "StoredNames.h"
#include "platform/FileStream.h"
#include "zip/ZipRecords.h"

#include <algorithm>
#include <memory>

namespace {

// Every entry starts out stored, with the item's name, DOS time and attributes; the UTF-8 name
// flag is set only when the stored name is not plain ASCII. Folders keep this record unchanged.
zipwrite::TEntryRecord RecordOf(const TPayloadItem& item) {
    zipwrite::TEntryRecord record;
    record.Name = item.StoredName;
    if (!IsAsciiName(item.StoredName)) record.Flags |= zipformat::FlagUtf8Names;
    record.Method = zipformat::MethodStored;
    record.DosDateTime = item.Facts.DosDateTime;
    record.DosAttributes = item.Facts.DosAttributes;
    return record;
}

// Flags are ORed in, so a UTF-8 flag from RecordOf stays. The compressed size counts the
// encryption header: a dataSize of 1000 gives EncryptionHeaderSize plus 1000.
void SetPacked(zipwrite::TEntryRecord& record, uint16_t method, uint32_t crc32, uint64_t dataSize,
               uint64_t uncompressedSize) {
    record.Flags |= zipformat::FlagEncrypted;
    record.Method = method;
    record.Crc32 = crc32;
    record.CompressedSize = zipformat::EncryptionHeaderSize + dataSize;
    record.UncompressedSize = uncompressedSize;
}

// Tracks the write position itself, so each entry's SpoolOffset can be read before its bytes are
// written.
class Spool {
public:
    explicit Spool(const std::string& path) : path_(path) {
        try {
            file_ = std::make_unique<TFileStream>(path, fmCreate);
        } catch (const EStreamError& e) {
            // A spool that cannot be created is reported like a failed write, as EWriteFailed.
            throw EWriteFailed(e.what());
        }
    }
    uint64_t Offset() const { return offset_; }
    void Write(const std::vector<uint8_t>& bytes) {
        WriteAll(*file_, bytes.data(), bytes.size(), path_);
        offset_ += bytes.size();
    }
    // Later bytes go to offset again.
    void Rewind(uint64_t offset) {
        file_->Seek(static_cast<int64_t>(offset), soBeginning);
        offset_ = offset;
    }

private:
    const std::string path_;
    std::unique_ptr<TFileStream> file_;
    uint64_t offset_ = 0;
};

// The pieces of a file of several pieces, from the first one taken on.
void SpoolPieces(TPoolPiece piece, PackingPool& pool, Spool& spool, TSpooledEntry& entry,
                 const std::function<void(uint64_t)>& pieceDone) {
    // Pieces arrive in the file's order because Take hands them out in path order. The loop ends
    // with the piece marked Last, reporting each piece's Size on the way.
    zipwrite::PieceSum sum;
    for (;;) {
        sum.Add(piece.Deflated);
        spool.Write(piece.Deflated.Bytes);
        pieceDone(piece.Deflated.Size);
        if (piece.Last) break;
        piece = pool.Take();
    }
    // If Deflate shrank the file, the spooled stream becomes the data. Otherwise the entry is
    // stored from the source file with equal sizes, and the spool is rewound to the entry's start
    // so the next entry overwrites the deflated bytes.
    if (sum.Shrinks()) {
        entry.Data = TEntryData::Deflated;
        SetPacked(entry.Record, zipformat::MethodDeflated, sum.Crc32(), sum.DeflatedSize(), sum.Size());
    } else {
        entry.Data = TEntryData::SourceFile;
        SetPacked(entry.Record, zipformat::MethodStored, sum.Crc32(), sum.Size(), sum.Size());
        spool.Rewind(entry.SpoolOffset);
    }
}

}  // namespace

void WriteAll(TStream& stream, const void* data, uint64_t count, const std::string& fileName) {
    // Chunks of at most 1 << 24 bytes keep each size within the int32_t that Write takes; 40 MiB
    // goes out as 16, 16 and 8 MiB. Any short write raises at once.
    constexpr uint64_t piece = 1 << 24;
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
        const auto size = static_cast<int32_t>(std::min(count, piece));
        if (stream.Write(bytes, size) != size)
            throw EWriteFailed(fileName + ": cannot be written (is the disk full?)");
        bytes += size;
        count -= static_cast<uint64_t>(size);
    }
}

std::vector<TSpooledEntry> SpoolPayload(const std::vector<TPayloadItem>& items, const std::string& password,
                                        const std::string& spoolPath, unsigned threads,
                                        const SpoolProgress& progress) {
    // The spool is declared before the pool, so the pool is destroyed first: its workers are
    // joined before the spool closes, also when an exception leaves here.
    Spool spool(spoolPath);
    PackingPool pool(items, password, threads);
    std::vector<TSpooledEntry> entries;
    // Reserving for every item means push_back never reallocates, so the entry pointer passed to
    // progress stays valid for the whole loop.
    entries.reserve(items.size());
    uint64_t bytesDone = 0;
    for (const TPayloadItem& item : items) {
        TSpooledEntry entry;
        entry.Record = RecordOf(item);
        entry.IsFolder = item.IsFolder;
        entry.SourcePath = item.SourcePath;
        entry.SpoolOffset = spool.Offset();
        if (!entry.IsFolder) {
            // This Take belongs to this item: the pool yields pieces in path order and gives
            // folders none.
            TPoolPiece piece = pool.Take();
            if (piece.Sealed) {
                entry.Data = TEntryData::Sealed;
                const zipwrite::TPackedFile& sealed = *piece.Sealed;
                SetPacked(entry.Record, sealed.Method, sealed.Crc32,
                          sealed.Bytes.size() - zipformat::EncryptionHeaderSize, sealed.UncompressedSize);
                spool.Write(sealed.Bytes);
                // A sealed file counts its whole uncompressed size at once; larger files count
                // piece by piece through the callback.
                bytesDone += sealed.UncompressedSize;
            } else {
                SpoolPieces(std::move(piece), pool, spool, entry, [&](uint64_t size) {
                    bytesDone += size;
                    if (progress) progress(item, nullptr, bytesDone);
                });
            }
        }
        // A folder adds only its local header. A file adds header plus CompressedSize, which
        // includes the encryption header even for SourceFile data held outside the spool.
        entry.RecordSize = zipwrite::LocalHeaderSize(entry.Record) + (entry.IsFolder ? 0 : entry.Record.CompressedSize);
        entries.push_back(std::move(entry));
        if (progress) progress(item, &entries.back(), bytesDone);
    }
    return entries;
}
