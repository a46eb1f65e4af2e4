// TVCLUnZip's settings and its extraction run: creation, the archive name and folders, the
// selection of entries, the run that extracts them, and the decoders' host services
// (message pumping, the next part of a spanned set, progress events).
#include "zip/VCLUnZip.h"
#include "zip/AsciiCase.h"

#include "platform/Files.h"
#include "platform/Ui.h"
#include "zip/UnZipTexts.h"
#include "zip/Wildcard.h"
#include "zip/ZipExceptions.h"
#include "zip/ZipRecords.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

bool SameTextNoCase(const std::string& a, const std::string& b) {
    return LowerAscii(a) == LowerAscii(b);
}

std::string FolderOf(const std::string& path) {
    size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// Accepts every byte and keeps nothing: the destination of TestMode.
class NullStream : public TStream {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t count) override {
        position_ += count;
        size_ = std::max(size_, position_);
        return count;
    }
    int64_t Seek(int64_t offset, int origin) override {
        const int64_t base = origin == soCurrent ? position_ : origin == soEnd ? size_ : 0;
        position_ = base + offset;
        return position_;
    }

private:
    int64_t position_ = 0;
    int64_t size_ = 0;
};

// The sink comes first among the bases, so it exists before the buffer that writes into it.
struct NullStreamHolder {
    NullStream sink;
};

class SinkBufferStream : private NullStreamHolder, public TS_BufferStream {
public:
    SinkBufferStream() : TS_BufferStream(sink) {}
};

}  // namespace

TVCLUnZip::TVCLUnZip() {
    OnGetNextDisk = [this](TVCLUnZip&, int nextDisk, std::string& fileName) {
        DefaultNextDisk(nextDisk, fileName);
    };
}

TVCLUnZip::~TVCLUnZip() { ClearZip(); }

void TVCLUnZip::Loaded() {
    if (!OnGetNextDisk)
        OnGetNextDisk = [this](TVCLUnZip&, int nextDisk, std::string& fileName) {
            DefaultNextDisk(nextDisk, fileName);
        };
}

// --- settings ------------------------------------------------------------------------------

void TVCLUnZip::SetZipName(const std::string& name) {
    if (SameTextNoCase(name, zipName_)) return;
    std::string chosen = name;
    if (!name.empty() && name.back() == '?') {
        const std::string folder = FolderOf(name);
        const std::string start =
            platform::DirectoryExists(folder) ? folder : unziptext::DefaultOpenFolder;
        if (!platform::SelectOpenFile(unziptext::OpenZipTitle, unziptext::OpenZipFilter, start,
                                      chosen))
            throw EUserCanceled(unziptext::CanceledZipName);
    }
    zipName_ = chosen;
    DropDirectory();
    archiveDate_ = 0;
    endCentral_.Clear();
    archiveStream_.reset();
    rebuiltDirectory_ = false;
}

void TVCLUnZip::SetDestDir(const std::string& folder) {
    std::string value = folder;
    if (folder == "?") {
        const std::string start = platform::DirectoryExists(destDir_ + "\\")
                                      ? destDir_
                                      : platform::GetCurrentDir();
        if (!platform::SelectFolder(start, value)) throw EUserCanceled(unziptext::CanceledDestDir);
    }
    if (!value.empty() && value.back() == '\\') value.pop_back();
    destDir_ = value;
}

void TVCLUnZip::SetRootDir(const std::string& folder) {
    rootDir_ = folder;
    if (!rootDir_.empty() && rootDir_.back() != '\\') rootDir_ += '\\';
}

// --- the run -------------------------------------------------------------------------------

int TVCLUnZip::UnZip() {
    OpenZip();
    const int extracted = RunExtraction();
    CloseZip();
    return extracted;
}

int TVCLUnZip::RunExtraction() {
    // The decoder buffers live for this run only; a view sorted for the run is put back.
    struct RunScope {
        TVCLUnZip& owner;
        bool restoreSort = false;
        TZipSortMode savedMode = ByNone;
        ~RunScope() {
            owner.decode_.reset();
            if (restoreSort) owner.Sort(savedMode);
        }
    } scope{*this};

    decode_ = std::make_unique<decode::DecodeState>();
    decode_->Host = this;
    decode_->DecryptOnSecondCore = DecryptOnSecondCore && std::thread::hardware_concurrency() > 1;
    if (!destDir_.empty() && !TestMode && !platform::DirectoryExists(destDir_))
        platform::ForceDirectories(destDir_);
    folderInPlace_.clear();
    if (endCentral_.ThisDisk > 0 && sortMode_ != ByNone) {
        // The parts of a multi-part archive are visited in order.
        scope.savedMode = sortMode_;
        scope.restoreSort = true;
        Sort(ByNone);
    }
    totalBytes_ = 0;
    totalDone_ = 0;
    extractedCount_ = Count();
    SelectEntries();
    bool stopNow = false;
    if (OnStartUnZipInfo) OnStartUnZipInfo(*this, extractedCount_, totalBytes_, stopNow);
    if (stopNow) return 0;
    if (extractedCount_ > 0) ExtractSelected();
    return extractedCount_;
}

void TVCLUnZip::SelectEntries() {
    for (int i = 0; i < Count(); ++i) {
        TZipHeaderInfo& entry = sortedEntries_->Item(i);
        entry.Selected = DoAll;
        // A folder entry has a folder and no file name; an entry without any name is not one
        // and stays selected, so that the run reports it.
        const bool folderEntry = entry.FileName().empty() && !entry.Directory().empty();
        if (folderEntry && !RecreateDirs) {
            entry.Selected = false;
            --extractedCount_;
            continue;
        }
        if (!entry.Selected) {
            const std::string path = LowerAscii(entry.FullName());
            entry.Selected = std::any_of(FilesList.begin(), FilesList.end(),
                                         [&](const std::string& pattern) {
                                             return IsMatch(LowerAscii(pattern), path);
                                         });
        }
        if (entry.Selected)
            totalBytes_ = static_cast<int64_t>(std::min<uint64_t>(
                zipformat::SaturatingAdd(static_cast<uint64_t>(totalBytes_), entry.UncompressedSize), INT64_MAX));
        else
            --extractedCount_;
    }
}

void TVCLUnZip::ExtractSelected() {
    for (int i = 0; i < Count(); ++i) {
        const bool selected = sortedEntries_->Item(i).Selected;
        if (!DoAll && !selected) continue;
        if (ClaimEntry && !ClaimEntry(i)) {
            if (selected) --extractedCount_;  // another component counts it
            continue;
        }
        do {
            ExtractEntry(i);
        } while (retryEntry_);
    }
}

std::unique_ptr<TS_BufferStream> TVCLUnZip::CreateOutputStream(const std::string& fileName) {
    if (TestMode) return std::make_unique<SinkBufferStream>();
    return std::make_unique<TLFNFileStream>(fileName, fmCreate);
}

// --- services to the decoders --------------------------------------------------------------

// The queue is looked at before a refill once a few milliseconds have passed since the last
// look: often enough that the windows answer and repaint at once, rarely enough that a
// payload of thousands of small entries (a refill each) does not pay a look at every one.
void TVCLUnZip::BeforeRefill() {
    if (!DoProcessMessages) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastMessagePump_ < MessagePumpInterval) return;
    lastMessagePump_ = now;
    platform::ProcessMessages();
}

// Data that runs on past the last part is cut short there.
TStream* TVCLUnZip::NextPart() {
    if (endCentral_.ThisDisk == 0 || !OnGetNextDisk) return nullptr;
    if (static_cast<uint32_t>(currentDisk_) >= endCentral_.ThisDisk) return nullptr;
    return GetDisk(currentDisk_ + 2);
}

void TVCLUnZip::ChunkWritten(int32_t count, int64_t bytesWritten) {
    if (OnFilePercentDone)
        OnFilePercentDone(*this, decode::Percent(bytesWritten, static_cast<int64_t>(currentEntry_.UncompressedSize)));
    if (OnTotalPercentDone) {
        totalDone_ += count;
        OnTotalPercentDone(*this, decode::Percent(totalDone_, totalBytes_));
    }
}
