// Cutting a part from the spool and verifying it. The records are copied byte for byte; only
// the central directory, written here, knows where each local header now starts.
#include "PartFiles.h"

#include "PackErrors.h"
#include "platform/FileStream.h"
#include "zip/VCLUnZip.h"
#include "zipwrite/ZipWriteFormat.h"

#include <algorithm>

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

std::string WithBackslashes(std::string name) {
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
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

void VerifyPart(const std::string& path, const std::string& displayName, const std::vector<TSpooledEntry>& entries,
                const std::vector<std::size_t>& part, const std::string& password) {
    std::vector<std::string> problems;
    TVCLUnZip zip;
    zip.DoProcessMessages = false;
    zip.IncompleteZipMode = izAssumeBad;
    zip.TestMode = true;
    zip.DoAll = true;
    zip.RecreateDirs = false;  // folder entries are not selected: the count is of files
    zip.OverwriteMode = Always;
    zip.Password = password;
    zip.OnBadCRC = [&](TVCLUnZip& z, uint32_t, uint32_t, int index) {
        problems.push_back(z.FullName(index) + ": CRC mismatch");
    };
    zip.OnSkippingFile = [&](TVCLUnZip&, TSkipReason, const std::string& name, int) {
        problems.push_back(name + ": skipped");
    };
    zip.OnBadPassword = [&](TVCLUnZip& z, int index, std::string&) {
        problems.push_back(z.FullName(index) + ": the password does not fit");
    };
    int verified = 0;
    int files = 0;
    try {
        zip.SetZipName(path);
        verified = zip.UnZip();
        if (zip.Count() != static_cast<int>(part.size()))
            problems.push_back(std::to_string(zip.Count()) + " entries read back, " + std::to_string(part.size()) +
                               " written");
        for (std::size_t k = 0; k < part.size() && k < static_cast<std::size_t>(zip.Count()); ++k) {
            const std::string expected = WithBackslashes(entries[part[k]].Record.Name);
            if (zip.FullName(static_cast<int>(k)) != expected)
                problems.push_back(expected + ": read back as " + zip.FullName(static_cast<int>(k)));
            if (!entries[part[k]].IsFolder) ++files;
        }
    } catch (const Exception& e) {
        problems.push_back(e.what());
    }
    if (problems.empty() && verified != files)
        problems.push_back(std::to_string(verified) + " of " + std::to_string(files) + " files verified");
    if (!problems.empty()) throw EWriteFailed(displayName + " does not verify: " + problems.front());
}
