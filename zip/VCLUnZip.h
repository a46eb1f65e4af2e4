// TVCLUnZip, the extraction component: the caller names an archive, a destination folder,
// a password and a few switches, calls UnZip and follows the work through events. The
// component reads the archive directory when an operation needs it (ZipDirectory.cpp),
// selects entries, extracts each (ExtractEntry.cpp) through the decoders, and serves those
// decoders as their DecodeHost: message pumping, next parts of a spanned set, progress.
#pragma once

#include "zip/BufferStream.h"
#include "zip/SortedZip.h"
#include "zip/ZipHeaderInfo.h"
#include "zip/decode/DecodeState.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum TUZOverwriteMode { Prompt, Always, Never };
enum TIncompleteZipMode { izAssumeMulti, izAssumeBad };
enum TMultiMode { mmNone = 0, mmDiskSet = 1, mmFileSet = 2 };
// Why an entry is not extracted. skipUnsafeName: its stored file name would not make a file
// of its own inside the destination folder ("..", "." and the like); skipEmptyName: its stored
// name is empty, so there is no file to write; skipUnsupportedEncryption: strong encryption
// or AES; skipUnknownMethod: no decoder for its compression method; skipLargerThanStated: its
// data decodes to more than its stated size (and what fits does not match the CRC). Only in a
// directory rebuilt from the local headers: skipSizesUnknown: the local header leaves its sizes
// to a data descriptor and none was found after the data; skipCutShort: the archive ends
// inside its data. skipOverlapping: its bytes overlap another entry's (a possible zip bomb);
// skipNoSuchPart: its directory record places it on a part after the last.
enum TSkipReason {
    skipPassword = 0,
    skipExisting = 1,
    skipUnsafeName = 2,
    skipEmptyName = 3,
    skipUnsupportedEncryption = 4,
    skipUnknownMethod = 5,
    skipLargerThanStated = 6,
    skipSizesUnknown = 7,
    skipCutShort = 8,
    skipOverlapping = 9,
    skipNoSuchPart = 10
};

class TVCLUnZip : public decode::DecodeHost {
public:
    static constexpr int ComponentVersion = 217;

    using TStartUnzipInfo =
        std::function<void(TVCLUnZip& Sender, int NumFiles, int64_t TotalBytes, bool& StopNow)>;
    using TFilePercentDone = std::function<void(TVCLUnZip& Sender, int Percent)>;
    using TTotalPercentDone = std::function<void(TVCLUnZip& Sender, int Percent)>;
    using TStartUnZipEvent =
        std::function<void(TVCLUnZip& Sender, int FileIndex, const std::string& FName, bool& Skip)>;
    using TEndUnZipEvent =
        std::function<void(TVCLUnZip& Sender, int FileIndex, const std::string& FName)>;
    using TPromptForOverwrite = std::function<void(TVCLUnZip& Sender, bool& OverWriteIt,
                                                   int FileIndex, std::string& FName)>;
    using TSkippingFile = std::function<void(TVCLUnZip& Sender, TSkipReason Reason,
                                             const std::string& FName, int FileIndex)>;
    using TBadPassword =
        std::function<void(TVCLUnZip& Sender, int FileIndex, std::string& NewPassword)>;
    using TBadCRC = std::function<void(TVCLUnZip& Sender, uint32_t CalcCRC, uint32_t StoredCRC,
                                       int FileIndex)>;
    using TIncompleteZip =
        std::function<void(TVCLUnZip& Sender, TIncompleteZipMode& IncompleteMode)>;
    using TGetNextDisk =
        std::function<void(TVCLUnZip& Sender, int NextDisk, std::string& FName)>;
    using TCreateError = std::function<void(TVCLUnZip& Sender, int FileIndex, const std::string& FName,
                                            const std::string& Message, bool& GoOn)>;

    TVCLUnZip();
    ~TVCLUnZip() override;
    TVCLUnZip(const TVCLUnZip&) = delete;
    TVCLUnZip& operator=(const TVCLUnZip&) = delete;

    // --- settings ---------------------------------------------------------------------
    int ThisVersion() const { return ComponentVersion; }
    void SetThisVersion(int) {}  // the version is the component's own
    const std::string& ZipName() const { return zipName_; }
    // A new name (letter case aside) forgets the archive; a name ending in "?" asks for
    // the file (EUserCanceled on Cancel).
    virtual void SetZipName(const std::string& name);
    const std::string& DestDir() const { return destDir_; }
    // Stored without a trailing backslash; "?" asks for the folder (EUserCanceled on Cancel).
    void SetDestDir(const std::string& folder);
    const std::string& RootDir() const { return rootDir_; }
    void SetRootDir(const std::string& folder);  // stored with a trailing backslash
    TZipSortMode SortMode() const { return sortMode_; }
    void SetSortMode(TZipSortMode mode) { sortMode_ = mode; }  // the view follows at Sort/ReadZip
    virtual bool CheckDiskLabels() const { return checkDiskLabels_; }
    virtual void SetCheckDiskLabels(bool check) { checkDiskLabels_ = check; }
    virtual TMultiMode MultiMode() const { return multiMode_; }
    virtual void SetMultiMode(TMultiMode mode) { multiMode_ = mode; }

    bool RecreateDirs = false;
    TUZOverwriteMode OverwriteMode = Prompt;
    std::vector<std::string> FilesList;  // wildcard patterns used when DoAll is off
    bool DoAll = false;
    TIncompleteZipMode IncompleteZipMode = izAssumeMulti;
    bool KeepZipOpen = false;
    bool DoProcessMessages = true;
    bool RetainAttributes = true;
    // Decode, check and report every entry as usual, but write nothing: no folder, no file,
    // no overwrite question, no attributes or time. Event paths are those it would have had.
    bool TestMode = false;
    // Decrypt a large encrypted entry on a second core while it is decoded (when the
    // machine has one); a caller that runs several components at once turns it off.
    bool DecryptOnSecondCore = true;
    // Told of every read from an archive file (TReadObserver, zip/BufferStream.h) that the
    // component opens, or finds open, from the next UnZip or directory read on; null: nobody.
    // The caller owns it and keeps it until it sets this back to null.
    TReadObserver* ArchiveReadObserver = nullptr;
    std::string Password;

    // --- events -----------------------------------------------------------------------
    TStartUnzipInfo OnStartUnZipInfo;
    TFilePercentDone OnFilePercentDone;
    TTotalPercentDone OnTotalPercentDone;
    TStartUnZipEvent OnStartUnZip;
    TEndUnZipEvent OnEndUnZip;
    TPromptForOverwrite OnPromptForOverwrite;
    TSkippingFile OnSkippingFile;
    TBadPassword OnBadPassword;
    TBadCRC OnBadCRC;
    TIncompleteZip OnInCompleteZip;
    TGetNextDisk OnGetNextDisk;  // DefaultNextDisk unless the caller assigns another
    // The file (or the folder of a folder entry) FName cannot be created; Message says why.
    // GoOn false, as it comes: the create error ends the run, as it does without a handler.
    // GoOn true: the entry counts as not extracted and the run goes on with the next one.
    TCreateError OnCreateError;

    // For a program that runs several components side by side over one archive, each on a
    // thread of its own: when set, the run asks it before each entry it would extract, in
    // index order. An entry it declines is left to another component: it is not extracted,
    // reported or counted here. Unset (the default), every entry is this component's.
    std::function<bool(int FileIndex)> ClaimEntry;
    // For a program that writes some entries straight to where they belong rather than below
    // DestDir: when set, asked before each file entry is extracted, with the path it would be
    // written to. It may give another path, in a folder that exists, and then returns true;
    // every later step and event of the entry uses that path. Unset (the default), or
    // returning false, the entry goes below DestDir.
    std::function<bool(int FileIndex, std::string& DestFile)> RedirectOutput;

    // --- operations -------------------------------------------------------------------
    // Extracts the selected entries; returns the number extracted.
    int UnZip();
    // After the settings were loaded from elsewhere: the version, and the default
    // next-part handler when none is assigned.
    void Loaded();
    // Entries of the directory held, 0 while none is (this never reads the directory).
    int Count() const;
    std::string Filename(int index) const;  // EListError "Index %d is out of range"
    std::string FullName(int index) const;
    std::string FileComment(int index);
    std::string ZipComment();
    void Sort(TZipSortMode mode);
    void ClearZip();
    // The entries in the order callers number them.
    const TSortedZip* SortedEntries() const { return sortedEntries_; }
    const TEndCentral& EndCentral() const { return endCentral_; }
    int CurrentDisk() const { return currentDisk_; }
    bool RebuiltDirectory() const { return rebuiltDirectory_; }
    // Bytes in front of the archive (a self-extractor's program, a mail header) by which
    // every offset that it gives is moved; 0 for an archive that starts where its file does.
    int64_t PrefixLength() const { return prefixLength_; }
    // How far from where the end record says the central directory was found: the prefix
    // length, or with a prefix length of 0 an end record whose directory offset is wrong.
    int64_t DirectoryShift() const { return directoryShift_; }
    // The central directory was read, but holds another number of records than the end
    // record gives (EndCentral().TotalEntries); the entries are the records.
    bool EntryCountDiffers() const { return entryCountDiffers_; }

    // --- directory reading (ZipDirectory.cpp) -------------------------------------------
    void OpenZip();
    void CloseZip();
    void ReadZip();
    bool RebuildFromLocalHeaders();
    TStream* GetDisk(int n);  // n counts parts from 1
    bool DiskLabelMatches(int n);
    void DefaultNextDisk(int NextDisk, std::string& FName);

protected:
    // The destination of one entry's bytes; TestMode writes into a sink instead.
    virtual std::unique_ptr<TS_BufferStream> CreateOutputStream(const std::string& fileName);

    // DecodeHost
    void BeforeRefill() override;
    TStream* NextPart() override;
    void ChunkWritten(int32_t count, int64_t bytesWritten) override;

private:
    // ZipDirectory.cpp
    void DropDirectory();
    bool FindCentralDirectory();
    bool CentralRecordAt(uint64_t offset);
    bool FirstLocalHeaderAt(int64_t shift);
    int64_t RebuildStart() const;
    void RebuildOrFail();
    void ReadCentralRecords();
    bool DirectoryEndsHere();
    void MergeCentralRecords();
    void MergeIntoRebuilt(const TZipHeaderInfo& item);
    void LoadEntryComment(TZipHeaderInfo& entry);
    void LoadZipComment();
    void CheckIndex(int index) const;
    TMultiMode MultiModeOfArchive() const;

    // VCLUnZip.cpp: the run
    int RunExtraction();
    void SelectEntries();
    void ExtractSelected();

    // EntryOverlaps.cpp
    void CheckPartForOverlaps(const TZipHeaderInfo& entry);
    uint32_t PartOf(const TZipHeaderInfo& entry) const;
    uint64_t EntryRangeEnd(const TZipHeaderInfo& entry);

    // ExtractEntry.cpp
    void ExtractEntry(int index);
    void SwitchToPartOf(const TZipHeaderInfo& entry);
    void SeekToEntryData();
    void ExtractFolderEntry(int index, const std::string& destPath);
    bool PasswordFits(int index);
    void SkipUnknownMethod(int index);
    bool MayReplace(int index, std::string& destFile);
    std::unique_ptr<TS_BufferStream> CreateOutput(int index, const std::string& destFile);
    bool GoOnAfterCreateError(int index, const std::string& path, const std::string& message);
    bool DecodeToOutput(TS_BufferStream& output);
    void DecodeEntryData();
    void FinishFile(TS_BufferStream& output);
    void CheckCRC(int index, const std::string& destFile, bool ranPastSize,
                  std::unique_ptr<TS_BufferStream> output);
    void SkipEntry(TSkipReason reason, int index);

    static constexpr std::chrono::milliseconds MessagePumpInterval{10};
    std::chrono::steady_clock::time_point lastMessagePump_{};  // BeforeRefill's last look at the queue
    std::string zipName_;
    std::string destDir_;
    std::string rootDir_;
    // The destination folder that the entry before found or made, during a run: the entries
    // of one folder come one after another, and their folder is looked for once.
    std::string folderInPlace_;
    TZipSortMode sortMode_ = ByNone;
    bool checkDiskLabels_ = true;
    TMultiMode multiMode_ = mmNone;

    // The directory: entries in archive order, and the view through which they are numbered
    // (the same list for ByNone, else a second, non-owning list).
    std::unique_ptr<TSortedZip> entries_;
    std::unique_ptr<TSortedZip> sortedView_;
    TSortedZip* sortedEntries_ = nullptr;
    TEndCentral endCentral_;
    std::unique_ptr<TLFNFileStream> archiveStream_;
    uint32_t archiveDate_ = 0;  // file time of the part whose directory was read
    int currentDisk_ = 0;
    std::string lastPartName_;  // the part of a multi-part set whose end record was read
    bool rebuiltDirectory_ = false;
    int64_t prefixLength_ = 0;
    int64_t directoryShift_ = 0;
    bool entryCountDiffers_ = false;
    // The parts whose entries were checked for overlaps since the directory was read.
    std::vector<uint32_t> checkedParts_;

    // The run and the entry being extracted.
    TZipHeaderInfo currentEntry_;
    std::unique_ptr<decode::DecodeState> decode_;
    int extractedCount_ = 0;
    bool retryEntry_ = false;
    int64_t totalBytes_ = 0;
    int64_t totalDone_ = 0;
};
