// The archive directory of TVCLUnZip: finding the end record (and the ZIP64 end record),
// finding the central directory (also behind bytes in front of the archive) and walking it
// (across the parts of a multi-part set), the next-part handling, the sorted view, comments,
// and forgetting it all. The rebuild from the local headers is in LocalHeaderRebuild.cpp.
#include "zip/VCLUnZip.h"

#include "platform/Files.h"
#include "platform/Ui.h"
#include "platform/Volume.h"
#include "zip/UnZipTexts.h"
#include "zip/ZipExceptions.h"
#include "zip/ZipRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

using namespace zipformat;

namespace {

// A rebuild of a self-extracting program (".EXE", capitals only) skips its loader.
constexpr int64_t ExeRebuildStart = 14000;

class BusyCursor {
public:
    BusyCursor() { platform::SetBusyCursor(true); }
    ~BusyCursor() { platform::SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

size_t ExtensionStart(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t separator = path.find_last_of("\\/:");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string::npos;
    return dot;
}

std::string ExtensionOf(const std::string& path) {
    size_t dot = ExtensionStart(path);
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeExtension(const std::string& path, const std::string& extension) {
    return path.substr(0, ExtensionStart(path)) + extension;
}

// n in at least three digits with leading zeros: 1 -> "001".
std::string ThreeDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// The extension of part n of a file set: ".001", ".002" ...
std::string PartExtension(int n) {
    char text[16];
    std::snprintf(text, sizeof text, ".%03d", n);
    return text;
}

std::string FormatIndexError(int index) {
    char text[64];
    std::snprintf(text, sizeof text, unziptext::IndexOutOfRange, index);
    return text;
}

}  // namespace

// --- opening and reading -------------------------------------------------------------------

void TVCLUnZip::OpenZip() {
    if (!archiveStream_)
        archiveStream_ = std::make_unique<TLFNFileStream>(zipName_, fmOpenRead | fmShareDenyWrite);
    archiveStream_->SetReadObserver(ArchiveReadObserver);
    if (!entries_ || archiveStream_->DosFileTime() != archiveDate_) ReadZip();
}

void TVCLUnZip::CloseZip() {
    if (!KeepZipOpen) archiveStream_.reset();
}

void TVCLUnZip::ReadZip() {
    archiveDate_ = archiveStream_->DosFileTime();
    DropDirectory();
    rebuiltDirectory_ = false;
    prefixLength_ = 0;
    directoryShift_ = 0;
    entryCountDiffers_ = false;
    endCentral_.Clear();
    bool directoryFound = false;
    if (endCentral_.LocateEndOfCentral(*archiveStream_)) {
        if (endCentral_.Zip64OnOtherPart) {
            ClearZip();
            throw EUnsupportedZip(unziptext::Zip64NotSupported);
        }
        if (endCentral_.PartNumbersPossible()) {
            currentDisk_ = static_cast<int>(endCentral_.ThisDisk);
            SetMultiMode(endCentral_.ThisDisk > 0 ? MultiModeOfArchive() : mmNone);
            lastPartName_ = endCentral_.ThisDisk > 0 ? zipName_ : std::string();
            // An end record of no entries may still stand behind a directory (a writer that
            // counted wrong): a single archive is looked at all the same.
            if (endCentral_.TotalEntries > 0 || MultiMode() == mmNone) directoryFound = FindCentralDirectory();
            if (!directoryFound && endCentral_.TotalEntries > 0) RebuildOrFail();
        } else {
            // Part numbers that no archive can have: the end record is damaged, and the file
            // is read as a damaged single archive.
            RebuildOrFail();
        }
    } else {
        TIncompleteZipMode mode = IncompleteZipMode;
        if (OnInCompleteZip) OnInCompleteZip(*this, mode);
        IncompleteZipMode = mode;
        if (mode == izAssumeMulti) {
            ClearZip();
            throw EIncompleteZip(unziptext::IncompleteZipFile);
        }
        RebuildOrFail();
    }
    if (rebuiltDirectory_) {
        MergeCentralRecords();
    } else {
        entries_ = std::make_unique<TSortedZip>(dupError, true);
        sortedEntries_ = entries_.get();
        if (directoryFound) ReadCentralRecords();
    }
    if (endCentral_.ThisDisk > 0 && endCentral_.ZipCommentLength > 0) {
        if (static_cast<uint32_t>(currentDisk_) != endCentral_.ThisDisk)
            GetDisk(static_cast<int>(endCentral_.ThisDisk) + 1);
        LoadZipComment();
    }
    currentDisk_ = static_cast<int>(endCentral_.ThisDisk);
    Sort(sortMode_);
}

TMultiMode TVCLUnZip::MultiModeOfArchive() const {
    std::string root = zipName_.substr(0, 3);
    std::transform(root.begin(), root.end(), root.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (root.size() >= 2 && root[1] == ':' && platform::IsRemovableDrive(root)) return mmDiskSet;
    return mmFileSet;
}

// Positions the archive at the central directory: where the end record says or, in a single
// archive, where the directory's end and size place it. An archive with bytes in front of it
// (a self-extractor's program, a mail header) has every offset that many bytes later: when
// the first entry's local header is found there, that is prefixLength_; when it is found
// where its record says, only the directory's offset was wrong. False when no directory.
bool TVCLUnZip::FindCentralDirectory() {
    if (MultiMode() != mmNone) {
        if (endCentral_.CentralStartDisk != static_cast<uint32_t>(currentDisk_))
            GetDisk(static_cast<int>(endCentral_.CentralStartDisk) + 1);
        return CentralRecordAt(endCentral_.CentralOffset);
    }
    if (CentralRecordAt(endCentral_.CentralOffset)) return true;
    if (endCentral_.CentralSize > static_cast<uint64_t>(endCentral_.DirectoryEnd())) return false;
    const int64_t start = endCentral_.DirectoryEnd() - static_cast<int64_t>(endCentral_.CentralSize);
    if (!CentralRecordAt(static_cast<uint64_t>(start))) return false;
    directoryShift_ = start - static_cast<int64_t>(std::min<uint64_t>(endCentral_.CentralOffset, INT64_MAX));
    endCentral_.CentralOffset = static_cast<uint64_t>(start);
    if (directoryShift_ > 0 && !FirstLocalHeaderAt(0) && FirstLocalHeaderAt(directoryShift_))
        prefixLength_ = directoryShift_;
    return CentralRecordAt(endCentral_.CentralOffset);
}

// True when the local header of the directory's first record lies shift bytes after the
// offset that the record gives.
bool TVCLUnZip::FirstLocalHeaderAt(int64_t shift) {
    TZipHeaderInfo first;
    TStream* stream = archiveStream_.get();
    if (!first.ReadCentralHeader(stream)) return false;
    const uint64_t offset = SaturatingAdd(first.LocalHeaderOffset, static_cast<uint64_t>(shift));
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
    archiveStream_->Seek(static_cast<int64_t>(offset), soBeginning);
    uint8_t signature[4];
    const bool found = archiveStream_->Read(signature, 4) == 4 && GetU32(signature) == LocalSignature;
    CentralRecordAt(endCentral_.CentralOffset);
    return found;
}

// True, with the archive positioned there, when a central record begins at offset.
bool TVCLUnZip::CentralRecordAt(uint64_t offset) {
    if (offset > static_cast<uint64_t>(INT64_MAX)) return false;
    archiveStream_->Seek(static_cast<int64_t>(offset), soBeginning);
    uint8_t signature[4];
    if (archiveStream_->Read(signature, 4) == 4 && GetU32(signature) == CentralSignature) {
        archiveStream_->Seek(-4, soCurrent);
        return true;
    }
    return false;
}

int64_t TVCLUnZip::RebuildStart() const { return ExtensionOf(zipName_) == ".EXE" ? ExeRebuildStart : 0; }

void TVCLUnZip::RebuildOrFail() {
    bool rebuilt = false;
    {
        BusyCursor busy;
        rebuilt = RebuildFromLocalHeaders();
    }
    if (!rebuilt) {
        ClearZip();
        throw EBadZipFile(unziptext::NotAValidZipFile);
    }
}

// Reads the central records from the archive's position. The records of a multi-part set
// are the TotalEntries that its end record gives. A single archive's directory is read to
// its last record: when their count differs from the end record's, the directory is taken
// as it is (EntryCountDiffers says so) if it ends where the end record places its end, and
// the archive is damaged otherwise: the entries promised are not there, so none are made
// up in their place.
void TVCLUnZip::ReadCentralRecords() {
    const bool singlePart = MultiMode() == mmNone;
    TZipHeaderInfo::NextPartHandler nextPart;
    // A directory that runs on past the last part is cut short there.
    if (!singlePart)
        nextPart = [this](TZipHeaderInfo&, TStream*& stream) {
            if (static_cast<uint32_t>(currentDisk_) < endCentral_.ThisDisk) stream = GetDisk(currentDisk_ + 2);
        };
    uint64_t read = 0;
    for (; singlePart || read < endCentral_.TotalEntries; ++read) {
        auto item = std::make_unique<TZipHeaderInfo>();
        TStream* stream = archiveStream_.get();
        if (!item->ReadCentralHeader(stream, nextPart)) break;
        item->LocalHeaderOffset = SaturatingAdd(item->LocalHeaderOffset, static_cast<uint64_t>(prefixLength_));
        if (!singlePart && item->DiskNumberStart > endCentral_.ThisDisk) item->DataProblem = TDataProblem::NoSuchPart;
        TZipHeaderInfo& added = *item;
        entries_->AddOwned(item);
        if (endCentral_.ThisDisk > 0 && added.HasComment()) LoadEntryComment(added);
    }
    if (read == endCentral_.TotalEntries) return;
    if (singlePart && (read > endCentral_.TotalEntries || DirectoryEndsHere())) {
        entryCountDiffers_ = true;
        return;
    }
    ClearZip();
    throw EBadZipFile(unziptext::NotAValidZipFile);
}

// The walk over the records stopped where the directory ends: where its size or the end
// record (or the ZIP64 end record) says.
bool TVCLUnZip::DirectoryEndsHere() {
    const int64_t here = archiveStream_->Position();
    return here == endCentral_.DirectoryEnd() ||
           static_cast<uint64_t>(here) == SaturatingAdd(endCentral_.CentralOffset, endCentral_.CentralSize);
}

// After a rebuild: the central records that may stand where the local entries end complete
// the entries they describe; the rebuilt entries stand on their own.
void TVCLUnZip::MergeCentralRecords() {
    for (uint64_t i = 0; i < endCentral_.TotalEntries; ++i) {
        TZipHeaderInfo item;
        TStream* stream = archiveStream_.get();
        if (!item.ReadCentralHeader(stream)) return;
        MergeIntoRebuilt(item);
    }
}

void TVCLUnZip::MergeIntoRebuilt(const TZipHeaderInfo& item) {
    int index = 0;
    if (!entries_->Find(&item, index)) return;
    TZipHeaderInfo& entry = entries_->Item(index);
    const uint64_t ownOffset = entry.LocalHeaderOffset;
    entry.Assign(item);
    entry.LocalHeaderOffset = ownOffset;
}

// --- parts of a multi-part archive ---------------------------------------------------------

TStream* TVCLUnZip::GetDisk(int n) {
    archiveStream_.reset();
    std::string fileName = zipName_;
    for (;;) {
        if (OnGetNextDisk)
            OnGetNextDisk(*this, n, fileName);
        else
            DefaultNextDisk(n, fileName);
        if (CheckDiskLabels() && !fileName.empty() && !DiskLabelMatches(n)) continue;
        if (fileName.empty()) throw EUserCanceled(unziptext::CanceledNewDisk);
        if (platform::FileExists(fileName)) break;
    }
    archiveStream_ = std::make_unique<TLFNFileStream>(fileName, fmOpenRead);
    archiveStream_->SetReadObserver(ArchiveReadObserver);
    currentDisk_ = n - 1;
    archiveDate_ = archiveStream_->DosFileTime();
    zipName_ = fileName;
    return archiveStream_.get();
}

void TVCLUnZip::DefaultNextDisk(int NextDisk, std::string& FName) {
    if (MultiMode() == mmDiskSet) {
        platform::SetBusyCursor(false);
        const std::string text =
            unziptext::InsertDiskBefore + std::to_string(NextDisk) + unziptext::InsertDiskAfter;
        if (platform::ShowMessageBox(text, unziptext::InsertDiskCaption,
                                     platform::MessageButtons::OkCancel,
                                     platform::MessageKind::Confirmation) == platform::mrCancel)
            FName.clear();
        platform::SetBusyCursor(true);
        return;
    }
    // The last part of a file set is the one that was opened (zip names it .zip, not with
    // its number); the others are NAME.001, NAME.002 and so on.
    if (NextDisk == static_cast<int>(endCentral_.ThisDisk) + 1 && !lastPartName_.empty())
        FName = lastPartName_;
    else
        FName = ChangeExtension(FName, PartExtension(NextDisk));
    // Nobody can supply a missing part of a file set: asking again would name the same
    // file for ever, so give up as if the user had cancelled.
    if (!platform::FileExists(FName)) FName.clear();
}

bool TVCLUnZip::DiskLabelMatches(int n) {
    if (MultiMode() != mmDiskSet) return true;
    std::string root = zipName_.substr(0, 3);
    std::transform(root.begin(), root.end(), root.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const std::string label = platform::VolumeLabel(root).substr(0, 11);
    const std::string wanted = ThreeDigits(n);
    return label.size() >= wanted.size() &&
           label.compare(label.size() - wanted.size(), wanted.size(), wanted) == 0;
}

// --- the view, the entries, comments -------------------------------------------------------

void TVCLUnZip::Sort(TZipSortMode mode) {
    sortedEntries_ = entries_.get();
    sortedView_.reset();
    if (mode != ByNone && entries_) {
        auto view = std::make_unique<TSortedZip>(dupAccept, false, mode);
        for (int i = 0; i < entries_->Count(); ++i) view->Add(&entries_->Item(i));
        sortedView_ = std::move(view);
        sortedEntries_ = sortedView_.get();
    }
    sortMode_ = mode;
}

void TVCLUnZip::DropDirectory() {
    checkedParts_.clear();
    sortedEntries_ = nullptr;
    sortedView_.reset();
    entries_.reset();
}

void TVCLUnZip::ClearZip() {
    archiveStream_.reset();
    DropDirectory();
    endCentral_.Clear();
    rebuiltDirectory_ = false;
    archiveDate_ = 0;
    SetMultiMode(mmNone);
    lastPartName_.clear();
    zipName_.clear();
}

int TVCLUnZip::Count() const { return sortedEntries_ ? sortedEntries_->Count() : 0; }

void TVCLUnZip::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw EListError(FormatIndexError(index));
}

std::string TVCLUnZip::Filename(int index) const {
    CheckIndex(index);
    return sortedEntries_->Item(index).FileName();
}

std::string TVCLUnZip::FullName(int index) const {
    CheckIndex(index);
    return sortedEntries_->Item(index).FullName();
}

std::string TVCLUnZip::FileComment(int index) {
    CheckIndex(index);
    if (!sortedEntries_->Item(index).HasComment()) return {};
    if (const auto& loaded = sortedEntries_->Item(index).FileComment) return *loaded;
    OpenZip();  // may read the directory afresh when the archive changed
    CheckIndex(index);
    TZipHeaderInfo& entry = sortedEntries_->Item(index);
    if (!entry.FileComment) LoadEntryComment(entry);
    CloseZip();
    return entry.FileComment.value_or(std::string());
}

std::string TVCLUnZip::ZipComment() {
    if (endCentral_.ZipComment) return *endCentral_.ZipComment;
    if (zipName_.empty()) return {};
    OpenZip();
    if (endCentral_.ZipCommentLength > 0 && !endCentral_.ZipComment) LoadZipComment();
    CloseZip();
    return endCentral_.ZipComment.value_or(std::string());
}

// Reads the comment from the entry's central record; the stream keeps its position.
void TVCLUnZip::LoadEntryComment(TZipHeaderInfo& entry) {
    TStream& stream = *archiveStream_;
    const int64_t resume = stream.Position();
    stream.Seek(static_cast<int64_t>(entry.CentralHeaderOffset), soBeginning);
    uint8_t record[CentralRecordSize];
    if (stream.Read(record, CentralRecordSize) == CentralRecordSize &&
        GetU32(record) == CentralSignature) {
        stream.Seek(static_cast<int64_t>(GetU16(record + CentralNameLength)) +
                        GetU16(record + CentralExtraLength),
                    soCurrent);
        std::string text(entry.FileCommentLength, '\0');
        const int32_t got = stream.Read(text.data(), static_cast<int32_t>(text.size()));
        text.resize(static_cast<size_t>(std::max(got, 0)));
        entry.FileComment = std::move(text);
    }
    stream.Seek(resume, soBeginning);
}

// A comment cut short by the end of the file is what is there.
void TVCLUnZip::LoadZipComment() {
    TStream& stream = *archiveStream_;
    const int64_t resume = stream.Position();
    stream.Seek(endCentral_.ZipCommentPos, soBeginning);
    std::string text(endCentral_.ZipCommentLength, '\0');
    const int32_t got = stream.Read(text.data(), static_cast<int32_t>(text.size()));
    text.resize(static_cast<size_t>(std::max(got, 0)));
    endCentral_.ZipComment = std::move(text);
    stream.Seek(resume, soBeginning);
}
