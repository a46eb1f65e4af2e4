// Cutting a part from the spool and verifying it. The records are copied byte for byte; only
// the central directory, written here, knows where each local header now starts.
#include "PartFiles.h"

#include "PackErrors.h"
#include "platform/FileStream.h"
#include "zip/VCLUnZip.h"
#include "zip/ZipHeaderInfo.h"
#include "zipwrite/ZipWriteFormat.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int32_t CopyPieceSize = 1 << 20;

void CopyRange(TFileStream& from, uint64_t offset, uint64_t count, TFileStream& to, std::vector<uint8_t>& buffer) {
    from.Seek(static_cast<int64_t>(offset), soBeginning);
    while (count > 0) {
        const auto want = static_cast<int32_t>(std::min<uint64_t>(count, CopyPieceSize));
        if (from.Read(buffer.data(), want) != want) throw EWriteFailed(from.FileName() + ": cannot be read back");
        WriteAll(to, buffer.data(), static_cast<uint64_t>(want), to.FileName());
        count -= static_cast<uint64_t>(want);
    }
}

}  // namespace

uint64_t PartSize(const std::vector<TSpooledEntry>& entries, const std::vector<std::size_t>& part) {
    uint64_t size = zipformat::EndRecordSize;
    for (const std::size_t i : part) size += entries[i].RecordSize + zipwrite::CentralHeaderSize(entries[i].Record);
    return size;
}

void WritePart(const std::string& spoolPath, const std::vector<TSpooledEntry>& entries,
               const std::vector<std::size_t>& part, const std::string& path) {
    try {
        TFileStream spool(spoolPath, fmOpenRead);
        TFileStream out(path, fmCreate);
        std::vector<uint8_t> buffer(CopyPieceSize);
        std::string directory;
        uint64_t offset = 0;
        for (const std::size_t i : part) {
            zipwrite::TEntryRecord record = entries[i].Record;
            record.LocalHeaderOffset = static_cast<uint32_t>(offset);
            directory += zipwrite::CentralHeader(record);
            CopyRange(spool, entries[i].SpoolOffset, entries[i].RecordSize, out, buffer);
            offset += entries[i].RecordSize;
        }
        directory += zipwrite::EndRecord(static_cast<uint16_t>(part.size()), static_cast<uint32_t>(directory.size()),
                                         static_cast<uint32_t>(offset));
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
