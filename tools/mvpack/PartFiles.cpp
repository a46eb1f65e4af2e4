// Cutting a part from the spool and verifying it. Sealed bytes are copied as they are; bytes
// that the spool or the payload file holds unencrypted get their encryption header and are
// encrypted on the way. Only the part knows where each local header starts: the central
// directory is written here, with ZIP64 fields where the part passes 4 GiB.
#include "PartFiles.h"

#include "PackErrors.h"
#include "platform/FileStream.h"
#include "zip/VCLUnZip.h"
#include "zip/ZipHeaderInfo.h"
#include "zipwrite/Encryption.h"
#include "zipwrite/PackFile.h"
#include "zipwrite/ZipWriteFormat.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int32_t CopyPieceSize = 1 << 20;

// Copies count bytes of from, starting at offset, to to; with an encryptor, encrypted. Gives
// the CRC-32 of the bytes read, and false when from ends early.
bool CopyRange(TFileStream& from, uint64_t offset, uint64_t count, TFileStream& to,
               zipwrite::TraditionalEncryptor* encryptor, uint32_t& crc32) {
    std::vector<uint8_t> buffer(static_cast<std::size_t>(std::min<uint64_t>(count, CopyPieceSize)));
    from.Seek(static_cast<int64_t>(offset), soBeginning);
    crc32 = 0;
    while (count > 0) {
        StopIfInterrupted();
        const auto want = static_cast<int32_t>(std::min<uint64_t>(count, CopyPieceSize));
        if (from.Read(buffer.data(), want) != want) return false;
        crc32 = zipwrite::AddCrc32(crc32, buffer.data(), static_cast<std::size_t>(want));
        if (encryptor != nullptr) encryptor->EncryptBuffer(buffer.data(), static_cast<std::size_t>(want));
        WriteAll(to, buffer.data(), static_cast<uint64_t>(want), to.FileName());
        count -= static_cast<uint64_t>(want);
    }
    return true;
}

[[noreturn]] void CannotReadBack(const TFileStream& spool) {
    throw EWriteFailed(spool.FileName() + ": cannot be read back");
}

// A file stored from the payload folder: every byte again, with the CRC found when it was
// packed, and not one more.
void CopySourceFile(const TSpooledEntry& entry, TFileStream& out, zipwrite::TraditionalEncryptor& encryptor) {
    const std::string changed = entry.SourcePath + ": the file changed while it was being packed";
    uint32_t crc32 = 0;
    try {
        TFileStream file(entry.SourcePath, fmOpenRead | fmShareDenyWrite);
        uint8_t extra;
        if (!CopyRange(file, 0, entry.Record.UncompressedSize, out, &encryptor, crc32) || file.Read(&extra, 1) != 0 ||
            crc32 != entry.Record.Crc32)
            throw EBadInput(changed);
    } catch (const EStreamError& e) {  // the file is gone or cannot be read
        throw EBadInput(e.what());
    }
}

// The entry's local header and stored bytes.
void WriteEntry(const TSpooledEntry& entry, uint64_t offset, TFileStream& spool, TFileStream& out,
                const std::string& password) {
    zipwrite::TEntryRecord record = entry.Record;
    record.LocalHeaderOffset = offset;
    const std::string header = zipwrite::LocalHeader(record);
    WriteAll(out, header.data(), header.size(), out.FileName());
    if (entry.Data == TEntryData::None) return;
    uint32_t crc32 = 0;
    const uint64_t dataSize = record.CompressedSize - zipformat::EncryptionHeaderSize;
    if (entry.Data == TEntryData::Sealed) {
        if (!CopyRange(spool, entry.SpoolOffset, record.CompressedSize, out, nullptr, crc32)) CannotReadBack(spool);
        return;
    }
    zipwrite::TraditionalEncryptor encryptor(password);
    uint8_t encryptionHeader[zipformat::EncryptionHeaderSize];
    encryptor.EncryptHeader(encryptionHeader, record.Crc32);
    WriteAll(out, encryptionHeader, sizeof encryptionHeader, out.FileName());
    if (entry.Data == TEntryData::SourceFile) return CopySourceFile(entry, out, encryptor);
    if (!CopyRange(spool, entry.SpoolOffset, dataSize, out, &encryptor, crc32)) CannotReadBack(spool);
}

}  // namespace

TPartLayout LayOutPart(const std::vector<TSpooledEntry>& entries, const std::vector<std::size_t>& part) {
    TPartLayout layout;
    uint64_t offset = 0;
    for (const std::size_t i : part) {
        layout.LocalHeaderOffsets.push_back(offset);
        zipwrite::TEntryRecord record = entries[i].Record;
        record.LocalHeaderOffset = offset;
        layout.CentralSize += zipwrite::CentralHeaderSize(record);
        offset += entries[i].RecordSize;
    }
    layout.CentralOffset = offset;
    layout.Size = offset + layout.CentralSize +
                  zipwrite::EndRecordsSize(part.size(), layout.CentralSize, layout.CentralOffset);
    return layout;
}

uint64_t PartSize(const std::vector<TSpooledEntry>& entries, const std::vector<std::size_t>& part) {
    return LayOutPart(entries, part).Size;
}

void WritePart(const std::string& spoolPath, const std::vector<TSpooledEntry>& entries,
               const std::vector<std::size_t>& part, const std::string& password, const std::string& path) {
    const TPartLayout layout = LayOutPart(entries, part);
    try {
        TFileStream spool(spoolPath, fmOpenRead);
        TFileStream out(path, fmCreate);
        std::string directory;
        for (std::size_t k = 0; k < part.size(); ++k) {
            const TSpooledEntry& entry = entries[part[k]];
            WriteEntry(entry, layout.LocalHeaderOffsets[k], spool, out, password);
            zipwrite::TEntryRecord record = entry.Record;
            record.LocalHeaderOffset = layout.LocalHeaderOffsets[k];
            directory += zipwrite::CentralHeader(record);
        }
        directory += zipwrite::EndRecords(part.size(), layout.CentralSize, layout.CentralOffset);
        WriteAll(out, directory.data(), directory.size(), path);
    } catch (const EStreamError& e) {
        throw EWriteFailed(e.what());
    }
}

namespace {

// One reader of a part in test mode; several share the part's entries through a claim on
// each, so that the reading back runs on all cores too.
struct PartReader {
    TVCLUnZip zip;
    std::vector<std::string> problems;
    int verified = 0;

    PartReader(const std::string& path, const std::string& password, std::vector<std::atomic<bool>>& claimed) {
        zip.DoProcessMessages = false;
        zip.IncompleteZipMode = izAssumeBad;
        zip.TestMode = true;
        zip.DoAll = true;
        zip.RecreateDirs = false;  // folder entries are not selected: the count is of files
        zip.OverwriteMode = Always;
        zip.Password = password;
        zip.ClaimEntry = [&claimed](int index) {
            return index >= static_cast<int>(claimed.size()) || !claimed[index].exchange(true);
        };
        zip.OnBadCRC = [this](TVCLUnZip& z, uint32_t, uint32_t, int index) {
            problems.push_back(z.FullName(index) + ": CRC mismatch");
        };
        zip.OnSkippingFile = [this](TVCLUnZip&, TSkipReason, const std::string& name, int) {
            problems.push_back(name + ": skipped");
        };
        zip.OnBadPassword = [this](TVCLUnZip& z, int index, std::string&) {
            problems.push_back(z.FullName(index) + ": the password does not fit");
        };
        zip.OnFilePercentDone = [](TVCLUnZip&, int) { StopIfInterrupted(); };
        zip.SetZipName(path);
    }

    void Run() {
        try {
            verified = zip.UnZip();
        } catch (const Exception& e) {
            problems.push_back(e.what());
        }
    }
};

// The names and the number of entries that the first reader found against those written.
void CompareDirectory(const TVCLUnZip& zip, const std::vector<TSpooledEntry>& entries,
                      const std::vector<std::size_t>& part, std::vector<std::string>& problems) {
    if (zip.Count() != static_cast<int>(part.size()))
        problems.push_back(std::to_string(zip.Count()) + " entries read back, " + std::to_string(part.size()) +
                           " written");
    for (std::size_t k = 0; k < part.size() && k < static_cast<std::size_t>(zip.Count()); ++k) {
        const zipwrite::TEntryRecord& record = entries[part[k]].Record;
        const std::string expected = StoredNameToText(record.Name, record.Flags);
        const std::string found = zip.FullName(static_cast<int>(k));
        if (found != expected) problems.push_back(expected + ": read back as " + found);
    }
}

}  // namespace

void VerifyPart(const std::string& path, const std::string& displayName, const std::vector<TSpooledEntry>& entries,
                const std::vector<std::size_t>& part, const std::string& password, unsigned threads) {
    std::vector<std::atomic<bool>> claimed(part.size());
    std::vector<std::unique_ptr<PartReader>> readers;
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        readers.push_back(std::make_unique<PartReader>(path, password, claimed));
    {
        std::vector<std::jthread> others;
        for (std::size_t i = 1; i < readers.size(); ++i) others.emplace_back([&reader = *readers[i]] { reader.Run(); });
        readers[0]->Run();
    }
    StopIfInterrupted();  // the readers stopped at the interruption, and their problems are none
    std::vector<std::string> problems;
    CompareDirectory(readers[0]->zip, entries, part, problems);
    int verified = 0;
    for (const auto& reader : readers) {
        problems.insert(problems.end(), reader->problems.begin(), reader->problems.end());
        verified += reader->verified;
    }
    const auto files = static_cast<int>(
        std::count_if(part.begin(), part.end(), [&](std::size_t i) { return !entries[i].IsFolder; }));
    if (problems.empty() && verified != files)
        problems.push_back(std::to_string(verified) + " of " + std::to_string(files) + " files verified");
    if (!problems.empty()) throw EWriteFailed(displayName + " does not verify: " + problems.front());
}
