// Extraction of entries into files: folders recreated or not, folder entries, the three
// overwrite modes, RootDir, data descriptors, selection, progress, attributes and times,
// TestMode, and the bytes of real archives against their originals.
#include "TestSupport.h"
#include "platform/FileStream.h"
#include "zip/VCLUnZip.h"
#include "zip/ZipExceptions.h"

#include <gtest/gtest.h>

#include <map>

using namespace testsupport;
using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// A component writing into a fresh folder, with a record of its events.
class Extract : public ::testing::Test {
protected:
    // ResetMessageBoxes clears the message boxes recorded by the previous test. The handlers
    // record names, skip reasons and bad-CRC indexes, and Always keeps overwrite prompts out of
    // the tests that do not set a mode.
    void SetUp() override {
        ResetMessageBoxes();
        unzip.SetDestDir(dest.Path());
        unzip.DoAll = true;
        unzip.OverwriteMode = Always;
        unzip.OnStartUnZip = [this](TVCLUnZip&, int, const std::string& name, bool&) {
            started.push_back(name);
        };
        unzip.OnEndUnZip = [this](TVCLUnZip&, int, const std::string& name) {
            ended.push_back(name);
        };
        unzip.OnSkippingFile = [this](TVCLUnZip&, TSkipReason reason, const std::string& name,
                                      int) { skipped.push_back({reason, name}); };
        unzip.OnBadCRC = [this](TVCLUnZip&, uint32_t, uint32_t, int index) {
            badCRC.push_back(index);
        };
    }
    // Returns UnZip's count of extracted entries.
    int Run(const std::string& archive) {
        unzip.SetZipName(archive);
        return unzip.UnZip();
    }
    // Gives the destination path as a string with '\' separators, the form the component reports.
    std::string In(const std::string& relative) const { return dest / relative; }
    // Lists every file and folder under dest, relative to it, with '/' separators and a trailing
    // '/' on folders. The list is sorted so that comparisons do not depend on the iteration order.
    std::vector<std::string> FilesUnderDest() const {
        std::vector<std::string> found;
        for (const auto& item : fs::recursive_directory_iterator(Native(dest.Path())))
            found.push_back(fs::relative(item.path(), Native(dest.Path())).generic_string() +
                            (item.is_directory() ? "/" : ""));
        std::sort(found.begin(), found.end());
        return found;
    }

    TempFolder dest;
    TVCLUnZip unzip;
    std::vector<std::string> started, ended;
    std::vector<std::pair<TSkipReason, std::string>> skipped;
    std::vector<int> badCRC;
};

const std::string Hello = "Hello, Morvane!\r\n";

// The count of 7 includes the three folder entries: these reach OnStartUnZip with a trailing '\'
// but never OnEndUnZip, which leaves 4 names in `ended`.
TEST_F(Extract, RecreatesStoredFolders) {
    unzip.RecreateDirs = true;
    EXPECT_EQ(Run(FixturePath("plain.zip")), 7);
    EXPECT_EQ(FilesUnderDest(),
              (std::vector<std::string>{"data/", "data/empty.txt", "data/numbers.txt", "data/sub/",
                                        "data/sub/noise.bin", "empty-folder/", "hello.txt"}));
    EXPECT_EQ(ReadFileBytes(In("hello.txt")), Hello);
    EXPECT_EQ(ReadFileBytes(In("data\\numbers.txt")).size(), 108000u);
    EXPECT_EQ(ReadFileBytes(In("data\\empty.txt")), "");
    // folder entries: OnStartUnZip with the folder, never OnEndUnZip
    EXPECT_NE(std::find(started.begin(), started.end(), In("data\\sub\\")), started.end());
    EXPECT_NE(std::find(started.begin(), started.end(), In("empty-folder\\")), started.end());
    EXPECT_EQ(ended.size(), 4u);
    EXPECT_EQ(ended[0], In("hello.txt"));
}

// Without RecreateDirs, the stored folders are dropped, so entries with the same file name would
// meet in DestDir.
TEST_F(Extract, WithoutRecreateDirsEverythingGoesIntoDestDir) {
    EXPECT_EQ(Run(FixturePath("plain.zip")), 4);  // folder entries are not counted
    EXPECT_EQ(FilesUnderDest(), (std::vector<std::string>{"empty.txt", "hello.txt", "noise.bin",
                                                          "numbers.txt"}));
}

// "DATA" matches the stored "data" whatever the case. hello.txt, which lies outside the root,
// still lands at the top, and no data folder is made.
TEST_F(Extract, RootDirIsDroppedFromStoredFolders) {
    unzip.RecreateDirs = true;
    unzip.SetRootDir("DATA");
    Run(FixturePath("plain.zip"));
    EXPECT_TRUE(IsFile(In("sub\\noise.bin")));
    EXPECT_TRUE(IsFile(In("numbers.txt")));
    EXPECT_TRUE(IsFile(In("hello.txt")));
    EXPECT_FALSE(IsFolder(In("data")));
}

// Two missing folder levels of DestDir are created.
TEST_F(Extract, DestDirIsCreatedWhenMissing) {
    unzip.SetDestDir(dest / "new\\deeper");
    EXPECT_EQ(Run(FixturePath("samename.zip")), 2);
    EXPECT_TRUE(IsFile(dest / "new\\deeper\\same.txt"));
}

// expectSkip tells whether b\same.txt is expected to be reported as skipExisting.
struct OverwriteCase {
    const char* what;
    TUZOverwriteMode mode;
    int answer;  // the prompt handler: -1 none, 0 no, 1 yes, 2 yes under another name
    int expectedCount;
    const char* expectedContent;
    bool expectSkip;
};

// Each case uses its own component and folder; this local `unzip` hides the fixture's member and
// its recording handlers.
TEST_F(Extract, OverwriteModes) {
    // samename.zip holds a\same.txt and b\same.txt: without folders they meet in DestDir.
    const OverwriteCase cases[] = {
        {"Always replaces", Always, -1, 2, "second of the two, longer\n", false},
        {"Never keeps the first", Never, -1, 1, "first of the two\n", true},
        {"Prompt answered no", Prompt, 0, 1, "first of the two\n", true},
        {"Prompt answered yes", Prompt, 1, 2, "second of the two, longer\n", false},
        {"Prompt with another name", Prompt, 2, 2, "first of the two\n", false},
    };
    for (const OverwriteCase& c : cases) {
        TempFolder folder;
        TVCLUnZip unzip;
        unzip.SetDestDir(folder.Path());
        unzip.DoAll = true;
        unzip.OverwriteMode = c.mode;
        bool skippedExisting = false;
        unzip.OnSkippingFile = [&](TVCLUnZip&, TSkipReason reason, const std::string& name, int) {
            // The flag is assigned, not combined, so the last skip reported decides it.
            skippedExisting = reason == skipExisting && name == "b\\same.txt";
        };
        int prompts = 0;
        // Rows without an answer install no handler; those rows use Always or Never, which never
        // prompt.
        if (c.answer >= 0)
            unzip.OnPromptForOverwrite = [&](TVCLUnZip&, bool& overwrite, int index,
                                             std::string& name) {
                ++prompts;
                // Index 1 is b\same.txt, the second entry, which finds a\same.txt already written
                // under the same path.
                EXPECT_EQ(index, 1);
                EXPECT_EQ(name, folder / "same.txt");
                overwrite = c.answer > 0;
                // Answer 2 also sets overwrite to true, so the entry goes to renamed.txt and the
                // first file is kept.
                if (c.answer == 2) name = folder / "renamed.txt";
            };
        unzip.SetZipName(FixturePath("samename.zip"));
        EXPECT_EQ(unzip.UnZip(), c.expectedCount) << c.what;
        EXPECT_EQ(ReadFileBytes(folder / "same.txt"), c.expectedContent) << c.what;
        EXPECT_EQ(skippedExisting, c.expectSkip) << c.what;
        EXPECT_EQ(prompts, c.mode == Prompt ? 1 : 0) << c.what;
        if (c.answer == 2) {
            EXPECT_EQ(ReadFileBytes(folder / "renamed.txt"), "second of the two, longer\n");
        }
    }
}

// With OverwriteMode left at its default and no prompt handler, the component asks through a
// message box that names the file. "No" keeps the first copy (count 1) and "Yes" replaces it
// (count 2).
TEST_F(Extract, PromptWithoutHandlerAsksWithTheFileName) {
    for (platform::MessageResult answer : {platform::mrNo, platform::mrYes}) {
        ResetMessageBoxes();
        AnswerMessageBoxesWith(answer);
        TempFolder folder;
        TVCLUnZip prompting;
        prompting.SetDestDir(folder.Path());
        prompting.DoAll = true;
        prompting.SetZipName(FixturePath("samename.zip"));
        EXPECT_EQ(prompting.UnZip(), answer == platform::mrYes ? 2 : 1);
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].text, "Replace existing file same.txt?");
        EXPECT_EQ(ShownMessages()[0].caption, "File Exists Alert");
    }
}

// The entries of pipe.zip carry their sizes and CRCs in data descriptors; all three must check out
// with no bad CRC.
TEST_F(Extract, DataDescriptors) {
    unzip.RecreateDirs = true;
    EXPECT_EQ(Run(FixturePath("pipe.zip")), 3);
    EXPECT_EQ(ReadFileBytes(In("hello.txt")), Hello);
    EXPECT_EQ(ReadFileBytes(In("data\\sub\\noise.bin")).size(), 5000u);
    EXPECT_TRUE(badCRC.empty());
    EXPECT_EQ(Run(TestDataPath("modern\\zr_data_descriptor.zip")), 1);
}

// Compares each extracted file byte for byte with its original.
TEST_F(Extract, BytesMatchTheOriginals) {
    EXPECT_EQ(Run(TestDataPath("legacy\\sd-deflate.zip")), 7);
    for (const char* name :
         {"gpl3.txt", "cmake.bin", "one.txt", "empty.txt", "rand.bin", "zeros.bin", "abab.txt"})
        EXPECT_EQ(ReadFileBytes(In(name)), ReadFileBytes(TestDataPath(std::string("originals\\") + name)))
            << name;
}

// "*.TXT" matches the lower-case .txt names, including those in subfolders. OnStartUnZipInfo gets
// the count and the total uncompressed size: 17 bytes of hello.txt, 0 and 108000.
TEST_F(Extract, SelectionByFilesList) {
    unzip.DoAll = false;
    unzip.FilesList = {"*.TXT"};
    int numFiles = -1;
    int64_t totalBytes = -1;
    unzip.OnStartUnZipInfo = [&](TVCLUnZip&, int files, int64_t bytes, bool&) {
        numFiles = files;
        totalBytes = bytes;
    };
    EXPECT_EQ(Run(FixturePath("plain.zip")), 3);
    EXPECT_EQ(numFiles, 3);
    EXPECT_EQ(totalBytes, 17 + 0 + 108000);
    EXPECT_EQ(FilesUnderDest(), (std::vector<std::string>{"empty.txt", "hello.txt", "numbers.txt"}));
}

// With DoAll false and an empty FilesList, nothing is selected, yet OnStartUnZipInfo is still
// called, with 0 files. Setting `stop` there ends the run before any file is written.
TEST_F(Extract, NothingSelectedOrStoppedExtractsNothing) {
    unzip.DoAll = false;
    int numFiles = -1;
    unzip.OnStartUnZipInfo = [&](TVCLUnZip&, int files, int64_t, bool&) { numFiles = files; };
    EXPECT_EQ(Run(FixturePath("plain.zip")), 0);
    EXPECT_EQ(numFiles, 0);

    unzip.DoAll = true;
    unzip.OnStartUnZipInfo = [&](TVCLUnZip&, int, int64_t, bool& stop) { stop = true; };
    EXPECT_EQ(Run(FixturePath("samename.zip")), 0);
    EXPECT_TRUE(FilesUnderDest().empty());
}

// Setting `skip` in OnStartUnZip leaves the old file untouched and never calls OnEndUnZip. This
// handler replaces the fixture's, so `started` stays empty.
TEST_F(Extract, SkipInOnStartUnZipLeavesAnExistingFileAlone) {
    WriteFileBytes(In("hello.txt"), "old");
    unzip.OnStartUnZip = [](TVCLUnZip&, int, const std::string&, bool& skip) { skip = true; };
    unzip.SetZipName(FixturePath("plain.zip"));
    unzip.FilesList = {"hello.txt"};
    unzip.DoAll = false;
    EXPECT_EQ(unzip.UnZip(), 1);  // a skipped entry is not taken from the count
    EXPECT_EQ(ReadFileBytes(In("hello.txt")), "old");
    EXPECT_TRUE(ended.empty());
}

// OnBadCRC names only entry 0. Its output file is removed, while the other entries' files stay.
TEST_F(Extract, BadCRCDeletesTheFile) {
    EXPECT_EQ(Run(FixturePath("damaged-flipped.zip")), 3);
    EXPECT_EQ(badCRC, std::vector<int>{0});
    EXPECT_FALSE(IsFile(In("hello.txt")));
    EXPECT_TRUE(IsFile(In("noise.bin")));
}

// The total percentage never goes down and ends at 100. Per-file values never exceed 100, and the
// last one is 100.
TEST_F(Extract, ProgressReachesOneHundred) {
    std::vector<int> total, perFile;
    unzip.OnTotalPercentDone = [&](TVCLUnZip&, int percent) { total.push_back(percent); };
    unzip.OnFilePercentDone = [&](TVCLUnZip&, int percent) { perFile.push_back(percent); };
    Run(FixturePath("plain.zip"));
    ASSERT_FALSE(total.empty());
    EXPECT_TRUE(std::is_sorted(total.begin(), total.end()));
    EXPECT_EQ(total.back(), 100);
    for (int p : perFile) EXPECT_LE(p, 100);
    EXPECT_EQ(perFile.back(), 100);
}

// 0x21 sets the MS-DOS read-only (0x01) and archive (0x20) attribute bits. The seconds are even
// because MS-DOS times store seconds in steps of two, so the times can be compared exactly. The
// missing "out" folder is created.
TEST_F(Extract, AttributesAndTime) {
    TinyEntry readOnly{"locked.txt", "cannot touch this"};
    readOnly.externalAttributes = 0x21;
    readOnly.dosDateTime = DosTime(2012, 3, 4, 5, 6, 8);
    TinyEntry normal{"normal.txt", "plain"};
    normal.dosDateTime = DosTime(2015, 7, 8, 9, 10, 12);
    WriteFileBytes(dest / "in.zip", BuildStoredZip({readOnly, normal}));
    unzip.SetDestDir(dest / "out");
    EXPECT_EQ(Run(dest / "in.zip"), 2);
    const auto perms = fs::status(Native(dest / "out\\locked.txt")).permissions();
    EXPECT_EQ(perms & fs::perms::owner_write, fs::perms::none);
    TFileStream file(dest / "out\\normal.txt", fmOpenRead);
    EXPECT_EQ(file.DosFileTime(), normal.dosDateTime);
    TFileStream locked(dest / "out\\locked.txt", fmOpenRead);
    EXPECT_EQ(locked.DosFileTime(), readOnly.dosDateTime) << "the time is set before the file is made read-only";
}

// A method number the component does not extract brings one "Zip Error" message box and one
// skipUnknownMethod report, with no OnStartUnZip call and no file written.
TEST_F(Extract, UnknownMethodIsShownAndSkipped) {
    TinyEntry odd{"odd.bin", "data"};
    odd.method = 14;
    WriteFileBytes(dest / "odd.zip", BuildStoredZip({odd}));
    unzip.SetDestDir(dest / "out");
    EXPECT_EQ(Run(dest / "odd.zip"), 0);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, "Unknown Compression Method");
    EXPECT_EQ(ShownMessages()[0].caption, "Zip Error");
    EXPECT_TRUE(badCRC.empty());
    EXPECT_EQ(skipped, (std::vector<std::pair<TSkipReason, std::string>>{{skipUnknownMethod, "odd.bin"}}));
    EXPECT_TRUE(started.empty()) << "no file is started for it";
    EXPECT_FALSE(IsFile(dest / "out\\odd.bin"));
}

// The copy of the archive sits in dest, so FilesUnderDest shows what the run wrote besides it:
// nothing. The bad CRC and the end events are still reported, with paths under a folder that is
// never created.
TEST_F(Extract, TestModeWritesNothingButReportsAsUsual) {
    unzip.TestMode = true;
    unzip.RecreateDirs = true;
    unzip.SetDestDir(dest / "never");
    WriteFileBytes(dest / "copy.zip", ReadFileBytes(FixturePath("damaged-flipped.zip")));
    EXPECT_EQ(Run(dest / "copy.zip"), 6);
    EXPECT_EQ(badCRC, std::vector<int>{0});
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[0], dest / "never\\data\\empty.txt");
    EXPECT_FALSE(IsFolder(dest / "never"));
    EXPECT_EQ(FilesUnderDest(), std::vector<std::string>{"copy.zip"});
}

// Two components over one archive, each declining what the other claims (as mvunzip's
// workers do): every entry is extracted and reported once, and the two results add up.
TEST_F(Extract, ClaimEntryLeavesDeclinedEntriesToAnotherComponent) {
    // Five stored entries, each with distinct content.
    WriteFileBytes(dest / "in.zip", BuildStoredZip({{"a.txt", "a"}, {"b.txt", "bb"}, {"c.txt", "ccc"},
                                                    {"d.txt", "dddd"}, {"e.txt", "eeeee"}}));
    unzip.SetDestDir(dest / "out");
    // ClaimEntry is asked per index; this component takes 0, 2 and 4.
    unzip.ClaimEntry = [](int index) { return index % 2 == 0; };
    EXPECT_EQ(Run(dest / "in.zip"), 3);
    EXPECT_EQ(ended, (std::vector<std::string>{dest / "out\\a.txt", dest / "out\\c.txt",
                                               dest / "out\\e.txt"}));
    // Declined entries never reach OnStartUnZip.
    EXPECT_EQ(started.size(), 3u);

    TVCLUnZip other;
    other.SetDestDir(dest / "out");
    other.DoAll = true;
    other.OverwriteMode = Never;  // it must not meet the files of the first
    std::vector<int> otherEnded;
    other.OnEndUnZip = [&](TVCLUnZip&, int index, const std::string&) { otherEnded.push_back(index); };
    // The second component claims the odd indexes 1 and 3, the ones the first declined.
    other.ClaimEntry = [](int index) { return index % 2 == 1; };
    other.SetZipName(dest / "in.zip");
    EXPECT_EQ(other.UnZip(), 2);
    EXPECT_EQ(otherEnded, (std::vector<int>{1, 3}));
    // Declined entries are not reported as skipped either.
    EXPECT_TRUE(skipped.empty());
    // Each of the five entries exists once under out, written by one of the two components.
    EXPECT_EQ(FilesUnderDest(), (std::vector<std::string>{"in.zip", "out/", "out/a.txt", "out/b.txt",
                                                          "out/c.txt", "out/d.txt", "out/e.txt"}));
}

}  // namespace
