// Reading archive directories: real archives of other tools, damaged copies (rebuilt from
// their local headers, or refused), comments, multi-part file sets, names, and the settings
// that decide when a directory is read and forgotten.
#include "TestSupport.h"
#include "zip/VCLUnZip.h"
#include "zip/ZipExceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

using namespace testsupport;
using namespace ziptest;

namespace {

// What reading (and test-extracting) an archive gave.
struct Outcome {
    // Left empty when the run ended without an exception.
    std::string error;  // exception message, empty when none
    // Number of entries in the directory, read after the run even when UnZip threw.
    int count = 0;
    // UnZip's return value; it stays 0 when the read fails.
    int extracted = 0;
    // Number of OnBadCRC calls during the run.
    int badCRC = 0;
    // RebuiltDirectory() after the run: true when the entries came from the local headers instead
    // of a central directory.
    bool rebuilt = false;
    // Each reason passed to OnSkippingFile, in the order reported.
    std::vector<TSkipReason> skipped;
};

// Runs a test-mode extraction of every entry and catches the component's Exception, so that Count
// and RebuiltDirectory can still be read after a failed read. The default izAssumeMulti makes a
// file without an end record fail with "Incomplete Zip File"; izAssumeBad rebuilds it from its
// local headers instead.
Outcome TestArchive(const std::string& path, TIncompleteZipMode mode = izAssumeMulti) {
    TVCLUnZip unzip;
    // Nothing is written, but events and counts are reported as in a real extraction.
    unzip.TestMode = true;
    unzip.DoAll = true;
    // Folder entries are counted only with RecreateDirs, so `extracted` matches `count` for
    // archives that hold folders.
    unzip.RecreateDirs = true;
    unzip.IncompleteZipMode = mode;
    Outcome outcome;
    // The handlers capture `outcome` by reference; both the handlers and `outcome` live only as
    // long as this call.
    unzip.OnBadCRC = [&](TVCLUnZip&, uint32_t, uint32_t, int) { ++outcome.badCRC; };
    unzip.OnSkippingFile = [&](TVCLUnZip&, TSkipReason reason, const std::string&, int) {
        outcome.skipped.push_back(reason);
    };
    unzip.SetZipName(path);
    // The catch covers both the directory read and the extraction, because UnZip reads the
    // directory when it first needs it.
    try {
        outcome.extracted = unzip.UnZip();
    } catch (const Exception& e) {
        outcome.error = e.Message();
    }
    // After a failed read the component forgets the archive, so Count is 0 there (see
    // FailedReadForgetsTheArchive).
    outcome.count = unzip.Count();
    outcome.rebuilt = unzip.RebuiltDirectory();
    return outcome;
}

// One expected row: error is "" when none is expected, matching Outcome::error.
struct ArchiveCase {
    const char* file;
    const char* error;
    int count;
    int extracted;
    bool rebuilt;
};

// Every archive must read with no bad CRC and have all its entries extracted. An archive with only
// a comment gives 0 entries and no error. zr_invalid_offset is the only rebuilt row.
TEST(Directory, ArchivesOfOtherTools) {
    const ArchiveCase cases[] = {
        {"modern\\PKZ204EX.ZIP", "", 15, 15, false},
        {"modern\\SCRNC102.ZIP", "", 16, 16, false},
        {"modern\\hw_info-zip.zip", "", 4, 4, false},
        {"modern\\zr_data_descriptor.zip", "", 1, 1, false},
        {"modern\\zr_files_and_dirs.zip", "", 3, 3, false},
        {"modern\\zr_non_utf8.zip", "", 2, 2, false},
        {"modern\\zr_chinese.zip", "", 1, 1, false},
        {"modern\\hw_empty-with-a-comment.zip", "", 0, 0, false},
        {"modern\\zr_comment_garbage.zip", "", 0, 0, false},
        {"modern\\zr_misaligned_comment.zip", "", 0, 0, false},
        // Central directory offsets that point nowhere: rebuilt from the local headers;
        // unless a ZIP64 locator places its end record on another part, which is not read.
        {"modern\\zr_invalid_offset.zip", "", 4, 4, true},
        {"modern\\zr_invalid_offset2.zip", "ZIP64 archives are not supported", 0, 0, false},
        {"legacy\\sd-deflate.zip", "", 7, 7, false},
    };
    // Each expectation streams the file name, so a failure names its row.
    for (const ArchiveCase& c : cases) {
        const Outcome o = TestArchive(TestDataPath(c.file));
        EXPECT_EQ(o.error, c.error) << c.file;
        EXPECT_EQ(o.count, c.count) << c.file;
        EXPECT_EQ(o.extracted, c.extracted) << c.file;
        EXPECT_EQ(o.badCRC, 0) << c.file;
        EXPECT_EQ(o.rebuilt, c.rebuilt) << c.file;
    }
}

// Under the default izAssumeMulti, a copy without an end record, or with its end cut off, is
// refused rather than rebuilt. Copies whose directory offset or count is wrong still read without
// a rebuild.
TEST(Directory, DamagedCopies) {
    const ArchiveCase cases[] = {
        {"damaged-no-end.zip", "Incomplete Zip File", 0, 0, false},
        {"damaged-truncated.zip", "Incomplete Zip File", 0, 0, false},
        // The directory is found where its end and size place it.
        {"damaged-bad-offset.zip", "", 7, 7, false},
        // The directory is read as it is: its records, not the end record's count.
        {"damaged-short-central.zip", "", 7, 7, false},
    };
    for (const ArchiveCase& c : cases) {
        const Outcome o = TestArchive(FixturePath(c.file));
        EXPECT_EQ(o.error, c.error) << c.file;
        EXPECT_EQ(o.count, c.count) << c.file;
        EXPECT_EQ(o.extracted, c.extracted) << c.file;
        EXPECT_EQ(o.rebuilt, c.rebuilt) << c.file;
    }
}

// The same copy that DamagedCopies refuses is rebuilt once izAssumeBad is passed.
TEST(Directory, AssumeBadRebuildsAnArchiveWithoutEndRecord) {
    const Outcome whole = TestArchive(FixturePath("damaged-no-end.zip"), izAssumeBad);
    EXPECT_EQ(whole.error, "");
    EXPECT_TRUE(whole.rebuilt);
    EXPECT_EQ(whole.count, 7);
    EXPECT_EQ(whole.extracted, 7);

    // The truncated copy loses the data of its last entry: the rebuild lists it, and its
    // extraction reports it cut short instead of running out of data.
    const Outcome cut = TestArchive(FixturePath("damaged-truncated.zip"), izAssumeBad);
    EXPECT_EQ(cut.error, "");
    EXPECT_EQ(cut.count, 6);
    // Only the cut entry is skipped, and its one reason is skipCutShort.
    EXPECT_EQ(cut.skipped, std::vector<TSkipReason>{skipCutShort});
}

// OnInCompleteZip is asked once, with the current mode. The mode it writes back decides how the
// run goes on, and it stays in IncompleteZipMode afterwards.
TEST(Directory, OnInCompleteZipMayChangeTheMode) {
    TVCLUnZip unzip;
    unzip.TestMode = true;
    unzip.DoAll = true;
    int asked = 0;
    // The mode is passed by reference; assigning izAssumeBad turns the refusal into a rebuild.
    unzip.OnInCompleteZip = [&](TVCLUnZip&, TIncompleteZipMode& mode) {
        ++asked;
        EXPECT_EQ(mode, izAssumeMulti);
        mode = izAssumeBad;
    };
    unzip.SetZipName(FixturePath("damaged-no-end.zip"));
    EXPECT_EQ(unzip.UnZip(), 4);  // the three folder entries are not selected
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(unzip.IncompleteZipMode, izAssumeBad);
}

// After a failed read, both ZipName and Count are cleared, whichever exception ended the read.
TEST(Directory, FailedReadForgetsTheArchive) {
    TempFolder folder;
    std::string archive = BuildStoredZip({{"a.txt", "a"}, {"b.txt", "b"}});
    // rfind finds the last central-header signature, which belongs to the second record; setting
    // its fourth byte to 9 breaks that signature.
    archive[archive.rfind(std::string("PK\x01\x02", 4)) + 3] = 9;  // the second record is damaged
    WriteFileBytes(folder / "damaged.zip", archive);
    TVCLUnZip unzip;
    unzip.SetZipName(folder / "damaged.zip");
    EXPECT_THROW(unzip.UnZip(), EBadZipFile);
    EXPECT_EQ(unzip.ZipName(), "");
    EXPECT_EQ(unzip.Count(), 0);
    unzip.SetZipName(FixturePath("damaged-no-end.zip"));
    EXPECT_THROW(unzip.UnZip(), EIncompleteZip);
    EXPECT_EQ(unzip.ZipName(), "");
}

// This file holds an end-record signature in 10 bytes, fewer than the 22 of an end record.
// izAssumeMulti reports it as incomplete, and the izAssumeBad rebuild fails with "Not a valid zip
// file!".
TEST(Directory, TinyFileHasNoEndRecord) {
    TempFolder folder;
    WriteFileBytes(folder / "tiny.zip", "PK\x05\x06 short");
    EXPECT_EQ(TestArchive(folder / "tiny.zip").error, "Incomplete Zip File");
    EXPECT_EQ(TestArchive(folder / "tiny.zip", izAssumeBad).error, "Not a valid zip file!");
}

// The same body, an archive behind 100 bytes of padding, is stored under three names. Only the
// name ending in upper-case ".EXE" fails to rebuild; a lower-case ".exe" and a name that merely
// contains ".exe" each find their one entry.
TEST(Directory, RebuildOfAnExeInCapitalsStartsAt14000) {
    TempFolder folder;
    std::string archive = BuildStoredZip({{"inside.txt", "text"}});
    // Drops the last 22 bytes, the size of an end record without a comment.
    archive.resize(archive.size() - 22);  // no end record
    const std::string body = std::string(100, 'x') + archive;
    WriteFileBytes(folder / "setup.EXE", body);
    WriteFileBytes(folder / "setup.exe.zip", body);
    WriteFileBytes(folder / "lower.exe", body);
    EXPECT_EQ(TestArchive(folder / "setup.EXE", izAssumeBad).error, "Not a valid zip file!");
    EXPECT_EQ(TestArchive(folder / "lower.exe", izAssumeBad).count, 1);
    EXPECT_EQ(TestArchive(folder / "setup.exe.zip", izAssumeBad).count, 1);
}

// FullName gives the stored path as text, with '/' turned into '\'. Filename gives only the last
// part of the path.
TEST(Directory, NamesBecomeTextWithBackslashes) {
    TVCLUnZip unzip;
    unzip.TestMode = true;
    unzip.DoAll = true;
    // Without flag bit 11 an MS-DOS host's name is in the OEM code page, unless the Unicode
    // Path field of that very name gives it in UTF-8 (as here).
    unzip.SetZipName(TestDataPath("modern\\zr_chinese.zip"));
    // UnZip is called for its directory read; TestMode keeps it from writing.
    unzip.UnZip();
    ASSERT_EQ(unzip.Count(), 1);
    EXPECT_EQ(unzip.FullName(0), "\u4E03\u4E2A\u623F\u95F4.txt");

    TempFolder folder;
    TinyEntry utf8{"\xE4\xB8\x83/\xE6\x88\xBF.txt", "x"};
    // 0x0800 is flag bit 11, which marks the name as UTF-8.
    utf8.flags = 0x0800;
    // The second entry has no flag bit 11 and no Unicode Path field, so its name bytes go through
    // the OEM code page.
    WriteFileBytes(folder / "utf8.zip", BuildStoredZip({utf8, {"\x81/\x94.txt", "y"}}));
    unzip.SetZipName(folder / "utf8.zip");
    unzip.UnZip();
    // A UTF-8 name keeps its bytes; only the separator changes.
    EXPECT_EQ(unzip.FullName(0), "\xE4\xB8\x83\\\xE6\x88\xBF.txt");
    EXPECT_EQ(unzip.FullName(1), "\u00FC\\\u00F6.txt");

    unzip.SetZipName(FixturePath("plain.zip"));
    unzip.UnZip();
    EXPECT_EQ(unzip.FullName(4), "data\\sub\\noise.bin");
    EXPECT_EQ(unzip.Filename(4), "noise.bin");
    // A folder entry's name ends in a separator, so nothing follows it.
    EXPECT_EQ(unzip.Filename(3), "");  // the folder entry data\sub\ .
}

// comments.zip holds two entries, so -1 and 2 both lie just outside it. Filename, FullName and
// FileComment each throw EListError with the same message for these indexes.
TEST(Directory, IndexesOutsideTheDirectory) {
    TVCLUnZip unzip;
    unzip.TestMode = true;
    unzip.SetZipName(FixturePath("comments.zip"));
    unzip.UnZip();
    for (int index : {-1, 2}) {
        const std::string expected = "Index " + std::to_string(index) + " is out of range";
        // The three calls are wrapped in std::function so that one loop can try each of them. The
        // lambdas capture `index` by reference, and `index` lives through the inner loop.
        for (const std::function<void()>& call :
             {std::function<void()>([&] { unzip.Filename(index); }),
              std::function<void()>([&] { unzip.FullName(index); }),
              std::function<void()>([&] { unzip.FileComment(index); })}) {
            try {
                call();
                // This line runs only when the call returned. An exception of another type leaves
                // the test and fails it.
                ADD_FAILURE() << "no error for " << index;
            } catch (const EListError& e) {
                EXPECT_EQ(e.Message(), expected);
            }
        }
    }
}

// ZipComment and FileComment read the directory themselves: no UnZip runs before the first checks.
TEST(Directory, Comments) {
    TVCLUnZip unzip;
    unzip.TestMode = true;
    unzip.SetZipName(FixturePath("comments.zip"));
    EXPECT_EQ(unzip.ZipComment(), "The archive comment of the test set");
    EXPECT_EQ(unzip.FileComment(0), "A comment on hello");
    EXPECT_EQ(unzip.FileComment(1), "A comment on numbers");

    unzip.SetZipName(FixturePath("plain.zip"));
    unzip.UnZip();
    EXPECT_EQ(unzip.ZipComment(), "");
    EXPECT_EQ(unzip.FileComment(0), "");

    // The archive comment is found even though the archive has no entries.
    unzip.SetZipName(TestDataPath("modern\\hw_empty-with-a-comment.zip"));
    EXPECT_FALSE(unzip.ZipComment().empty());
}

// A name that differs only in case keeps both the directory and the first spelling of ZipName. Any
// other name drops the directory, so Count is 0 until the next read.
TEST(Directory, ZipNameDecidesWhenTheDirectoryIsForgotten) {
    TVCLUnZip unzip;
    unzip.TestMode = true;
    const std::string name = FixturePath("plain.zip");
    unzip.SetZipName(name);
    EXPECT_EQ(unzip.Count(), 0);  // not read before an operation needs it
    unzip.UnZip();
    EXPECT_EQ(unzip.Count(), 7);
    std::string otherCase = name;
    // 9 is the length of "plain.zip", the end of the fixture path.
    otherCase.replace(otherCase.size() - 9, 9, "PLAIN.ZIP");
    unzip.SetZipName(otherCase);
    EXPECT_EQ(unzip.Count(), 7);
    EXPECT_EQ(unzip.ZipName(), name);
    unzip.SetZipName(FixturePath("comments.zip"));
    EXPECT_EQ(unzip.Count(), 0);
}

// A second UnZip on the same archive returns the same SortedEntries object, so the directory is
// not read again.
TEST(Directory, SecondRunReusesTheDirectoryAndKeepZipOpenTheFile) {
    TVCLUnZip unzip;
    unzip.TestMode = true;
    unzip.DoAll = true;
    unzip.KeepZipOpen = true;
    unzip.SetZipName(FixturePath("samename.zip"));
    EXPECT_EQ(unzip.UnZip(), 2);
    const TSortedZip* directory = unzip.SortedEntries();
    EXPECT_EQ(unzip.UnZip(), 2);
    EXPECT_EQ(unzip.SortedEntries(), directory);
}

// SetDestDir strips a trailing '\', even from a drive root. SetRootDir adds one, except to an
// empty root. After SetThisVersion(5), ThisVersion still reports 217.
TEST(Directory, FolderSettings) {
    TVCLUnZip unzip;
    unzip.SetDestDir("C:\\out\\");
    EXPECT_EQ(unzip.DestDir(), "C:\\out");
    unzip.SetDestDir("C:\\");
    EXPECT_EQ(unzip.DestDir(), "C:");
    unzip.SetRootDir("data");
    EXPECT_EQ(unzip.RootDir(), "data\\");
    unzip.SetRootDir("");
    EXPECT_EQ(unzip.RootDir(), "");
    unzip.SetThisVersion(5);
    EXPECT_EQ(unzip.ThisVersion(), 217);
}

// --- multi-part file sets ----------------------------------------------------------------

class FileSet : public ::testing::Test {
protected:
    // Every test starts on split.zip, writing into a fresh folder. The handler records each disk
    // number asked for and lets DefaultNextDisk choose the part's file name.
    void SetUp() override {
        unzip.SetDestDir(dest.Path());
        unzip.SetZipName(FixturePath("split.zip"));
        unzip.RecreateDirs = true;
        unzip.OverwriteMode = Always;
        unzip.OnGetNextDisk = [this](TVCLUnZip& sender, int nextDisk, std::string& fileName) {
            asked.push_back(nextDisk);
            sender.DefaultNextDisk(nextDisk, fileName);
        };
    }
    TempFolder dest;
    TVCLUnZip unzip;
    std::vector<int> asked;
};

// hello.txt lies on disk 1: one request, after which ZipName names split.001.
TEST_F(FileSet, EntryOnPartOneAsksForDiskOne) {
    unzip.FilesList = {"hello.txt"};
    EXPECT_EQ(unzip.UnZip(), 1);
    EXPECT_EQ(asked, std::vector<int>{1});
    EXPECT_EQ(unzip.ZipName(), FixturePath("split.001"));
    EXPECT_EQ(ReadFileBytes(dest / "hello.txt"), "Hello, Morvane!\r\n");
}

// ByName sorts the view, yet entries are extracted in archive order, asking for disks 1 to 4 in
// turn. The view is sorted by name again after the run.
TEST_F(FileSet, EveryEntryAcrossThePartsInArchiveOrder) {
    unzip.DoAll = true;
    unzip.SetSortMode(ByName);
    std::vector<std::string> written;
    unzip.OnEndUnZip = [&](TVCLUnZip& sender, int index, const std::string&) {
        written.push_back(sender.FullName(index));
    };
    EXPECT_EQ(unzip.UnZip(), 3);
    EXPECT_EQ(written, (std::vector<std::string>{"hello.txt", "big.bin", "data\\numbers.txt"}));
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ReadFileBytes(dest / "big.bin").size(), 200000u);
    // afterwards the view is in name order again
    EXPECT_EQ(unzip.FullName(0), "big.bin");
}

// split.002 is left out of the copied set. The component's own handler then ends the run with
// EUserCanceled, and hello.txt, written before the missing part was needed, stays on disk.
TEST_F(FileSet, MissingPartEndsTheRunAsCancelled) {
    TempFolder set;
    for (const char* part : {"split.001", "split.003", "split.zip"})
        WriteFileBytes(set / part, ReadFileBytes(FixturePath(part)));
    unzip.SetZipName(set / "split.zip");
    unzip.OnGetNextDisk = nullptr;
    unzip.Loaded();  // puts the component's own handler back
    unzip.DoAll = true;
    try {
        unzip.UnZip();
        FAIL() << "split.002 is missing";
    } catch (const EUserCanceled& e) {
        EXPECT_EQ(e.Message(), "User canceled loading new disk.");
    }
    EXPECT_EQ(ReadFileBytes(dest / "hello.txt"), "Hello, Morvane!\r\n");
}

}  // namespace
