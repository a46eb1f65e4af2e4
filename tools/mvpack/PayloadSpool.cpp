// The spool writer: the consumer of the packing pool. Folders become entries without data
// and without encryption; files become encrypted entries with their packed bytes.
#include "PayloadSpool.h"

#include "PackErrors.h"
#include "PackingPool.h"
#include "StoredNames.h"
#include "platform/FileStream.h"
#include "zip/ZipRecords.h"

#include <algorithm>

namespace {

zipwrite::TEntryRecord RecordOf(const TPayloadItem& item) {
    zipwrite::TEntryRecord record;
    record.Name = item.StoredName;
    if (!IsAsciiName(item.StoredName)) record.Flags |= zipformat::FlagUtf8Names;
    record.Method = zipformat::MethodStored;
    record.DosDateTime = item.Facts.DosDateTime;
    record.DosAttributes = item.Facts.DosAttributes;
    return record;
}

void AddPacked(zipwrite::TEntryRecord& record, const zipwrite::TPackedFile& packed) {
    record.Flags |= zipformat::FlagEncrypted;
    record.Method = packed.Method;
    record.Crc32 = packed.Crc32;
    record.CompressedSize = static_cast<uint32_t>(packed.Bytes.size());
    record.UncompressedSize = static_cast<uint32_t>(packed.UncompressedSize);
}

}  // namespace

void WriteAll(TStream& stream, const void* data, uint64_t count, const std::string& fileName) {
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
    std::unique_ptr<TFileStream> spool;
    try {
        spool = std::make_unique<TFileStream>(spoolPath, fmCreate);
    } catch (const EStreamError& e) {
        throw EWriteFailed(e.what());
    }
    PackingPool pool(items, password, threads);
    std::vector<TSpooledEntry> entries;
    entries.reserve(items.size());
    uint64_t offset = 0;
    uint64_t bytesDone = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        TSpooledEntry entry;
        entry.Record = RecordOf(items[i]);
        entry.IsFolder = items[i].IsFolder;
        entry.SpoolOffset = offset;
        zipwrite::TPackedFile packed;
        if (!entry.IsFolder) {
            packed = pool.Take(i);
            AddPacked(entry.Record, packed);
            bytesDone += packed.UncompressedSize;
        }
        const std::string header = zipwrite::LocalHeader(entry.Record);
        WriteAll(*spool, header.data(), header.size(), spoolPath);
        WriteAll(*spool, packed.Bytes.data(), packed.Bytes.size(), spoolPath);
        entry.RecordSize = header.size() + packed.Bytes.size();
        offset += entry.RecordSize;
        entries.push_back(std::move(entry));
        if (progress) progress(items[i], entries.back(), bytesDone);
    }
    return entries;
}
