// File placement on the real file system: targets below InstallDir and the system folder,
// the system folder's time rule and forced libraries, created folders, preserved files,
// excluded environments, read-only targets, failed moves, and hostile entry names that must
// not reach outside their folder.
#include "PlacementFixture.h"

#include <algorithm>
#include <cctype>

#include "platform/FileMoves.h"
#include "platform/RestartDeletions.h"

namespace {

using FilePlacementTest = PlacementFixture;

// Replacing a file that already exists below InstallDir moves the staged copy rather than copying
// it, so the staging path is gone afterwards. The target enters UninstallList, and PlacedFiles
// holds exactly the same list. BIN already exists before placing, which is why CreateDirs stays
// empty.
TEST_F(FilePlacementTest, PlacesAFileBelowInstallDirAndListsIt) {
    Stage("BIN\\prog.exe", "new");
    Write(Installed("BIN\\prog.exe"), "old");
    Place("BIN\\prog.exe");

    EXPECT_EQ(Read(Installed("BIN\\prog.exe")), "new");
    EXPECT_FALSE(platform::FileExists(state_.StagingDir + "\\BIN\\prog.exe"));
    EXPECT_EQ(state_.UninstallList, std::vector<std::string>{Installed("BIN\\prog.exe")});
    EXPECT_EQ(state_.PlacedFiles, state_.UninstallList);
    EXPECT_EQ(profile().CreateDirs.Count, 0) << "an existing folder is not recorded";
    EXPECT_EQ(state_.NotUpdatedFiles, "");
}

// Upper-cases only the bytes 'a' to 'z' and leaves every other byte as it is, so the expected
// CreateDirs entry does not depend on the locale; "x\\A\\b" becomes "X\\A\\B".
std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Placing into the new folder A\b also makes the parent A, yet only A\b itself is recorded. The
// second Place finds A\b already made and adds nothing.
TEST_F(FilePlacementTest, RecordsOnlyTheTargetFolderItCreatedInUpperCase) {
    Stage("A\\b\\one.txt", "1");
    Stage("A\\b\\two.txt", "2");
    Place("A\\b\\one.txt");
    Place("A\\b\\two.txt");

    EXPECT_EQ(Read(Installed("A\\b\\two.txt")), "2");
    ASSERT_EQ(profile().CreateDirs.Count, 1) << "neither the parent A nor the folder a second time";
    EXPECT_EQ(profile().CreateDirs[0], AsciiUpper(Installed("A\\b")));
}

TEST_F(FilePlacementTest, CreatedFolderAlreadyListedInAnyCaseIsNotListedAgain) {
    std::string listed = Installed("New");
    // The cast to unsigned char keeps std::tolower defined for bytes above 127. The entry is
    // stored in lower case, so the check for an existing entry must ignore case for the count to
    // stay 1.
    for (char& c : listed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    profile().CreateDirs.Add(listed);
    Stage("New\\x.txt", "x");
    Place("New\\x.txt");

    EXPECT_EQ(Read(Installed("New\\x.txt")), "x");
    EXPECT_EQ(profile().CreateDirs.Count, 1);
}

// The lower-case "system\\" prefix routes the entry to the system folder with the prefix dropped,
// so "system\\sub\\x.dll" lands at InSystem("sub\\x.dll"). Such files are not listed for
// uninstallation, but the folder made for them is still recorded, upper-cased as "\\SUB".
TEST_F(FilePlacementTest, SystemEntryGoesToTheSystemFolderAndIsNotListed) {
    Stage("system\\sub\\x.dll", "lib");
    Place("system\\sub\\x.dll");

    EXPECT_EQ(Read(InSystem("sub\\x.dll")), "lib");
    EXPECT_TRUE(state_.UninstallList.empty());
    ASSERT_EQ(profile().CreateDirs.Count, 1);
    EXPECT_EQ(profile().CreateDirs[0].substr(profile().CreateDirs[0].size() - 4), "\\SUB");
}

// stagedTime and targetTime are the file times given to the staged and the existing copy; replaced
// is the outcome each case expects.
struct SystemTimeCase {
    const char* description;
    const char* name;
    uint32_t stagedTime;
    uint32_t targetTime;
    bool replaced;
};

// An existing system file is replaced only by a staged copy that is strictly newer, and two
// seconds newer is enough. ZI4.DLL and zi4tools.dll are replaced even when older or equal. A file
// that is kept is never reported in NotUpdatedFiles.
TEST_F(FilePlacementTest, ExistingSystemFileGivesWayOnlyToANewerOneOrAForcedLibrary) {
    const SystemTimeCase cases[] = {
        {"same time stays", "X.DLL", kOlder, kOlder, false},
        {"older staged copy stays out", "X.DLL", kOlder, kDayLater, false},
        {"two seconds later replaces", "X.DLL", kTwoSecondsLater, kOlder, true},
        {"a day later replaces", "X.DLL", kDayLater, kOlder, true},
        {"forced ZI4.DLL, older", "ZI4.DLL", kOlder, kDayLater, true},
        {"forced zi4tools.dll, same time", "zi4tools.dll", kOlder, kOlder, true},
    };
    for (const SystemTimeCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Only the run state is reset between cases. The file in the system folder persists, which
        // is why it is deleted at the end of each case so the next Write starts from nothing.
        state_ = TRunState{};
        Write(InSystem(c.name), "existing", c.targetTime);
        // The upper-case "SYSTEM\\" prefix routes the same way as the lower-case one in the
        // earlier test.
        Stage(std::string("SYSTEM\\") + c.name, "staged", c.stagedTime);
        Place(std::string("SYSTEM\\") + c.name);
        EXPECT_EQ(Read(InSystem(c.name)), c.replaced ? "staged" : "existing");
        EXPECT_EQ(state_.NotUpdatedFiles, "");
        EXPECT_TRUE(state_.UninstallList.empty());
        platform::DeleteFile(InSystem(c.name));
    }
}

// The preserved name is stored in upper case while the file is in lower case, so matching ignores
// case. The user's copy is kept, the staged one is deleted, and the target is listed for
// uninstallation but kept out of PlacedFiles.
TEST_F(FilePlacementTest, ExistingPreservedFileStaysUntouchedAndIsListed) {
    profile().PreservedFiles.Add("RA4RIZAV.INI");
    Write(Installed("ra4rizav.ini"), "user settings");
    const std::string staged = Stage("ra4rizav.ini", "defaults");
    Place("ra4rizav.ini");

    EXPECT_EQ(Read(Installed("ra4rizav.ini")), "user settings");
    EXPECT_FALSE(platform::FileExists(staged));
    EXPECT_EQ(state_.UninstallList, std::vector<std::string>{Installed("ra4rizav.ini")});
    EXPECT_TRUE(state_.PlacedFiles.empty()) << "the user's file is not the run's to delete";
}

// Preservation matches whole entry names only. "DATA\\RA4RIZAV.INI" ends with the preserved name
// but is overwritten. The missing top-level file is created from its defaults, and both targets
// appear in both lists.
TEST_F(FilePlacementTest, MissingPreservedFileIsCreatedAndOnlyWholeNamesArePreserved) {
    profile().PreservedFiles.Add("RA4RIZAV.INI");
    Write(Installed("DATA\\RA4RIZAV.INI"), "old data");
    Stage("ra4rizav.ini", "defaults");
    Stage("DATA\\RA4RIZAV.INI", "new data");
    Place("ra4rizav.ini");
    Place("DATA\\RA4RIZAV.INI");

    EXPECT_EQ(Read(Installed("ra4rizav.ini")), "defaults");
    EXPECT_EQ(Read(Installed("DATA\\RA4RIZAV.INI")), "new data");
    EXPECT_EQ(state_.UninstallList.size(), 2u);
    EXPECT_EQ(state_.PlacedFiles, state_.UninstallList);
}

// "vb6" matches the entry's first folder "VB6" regardless of case. The file stays in staging, no
// VB6 folder is made, and nothing is listed.
TEST_F(FilePlacementTest, ExcludedEnvironmentStaysInTheStagingFolder) {
    profile().ExcludedEnvironments = std::vector<std::string>{"vb6"};
    const std::string staged = Stage("VB6\\LIB\\X.DLL", "vb");
    Place("VB6\\LIB\\X.DLL");

    EXPECT_TRUE(platform::FileExists(staged));
    EXPECT_FALSE(platform::DirectoryExists(Installed("VB6")));
    EXPECT_TRUE(state_.UninstallList.empty());
}

TEST_F(FilePlacementTest, ReadOnlyTargetIsReplacedWithoutAQuestion) {
    Write(Installed("help.chm"), "old");
    // Marks the existing target read-only. Placing must still replace it, and questions_ must stay
    // empty, meaning no prompt went through the answer callback.
    ASSERT_TRUE(platform::FileSetAttr(Installed("help.chm"), 0x01));
    Stage("help.chm", "new");
    Place("help.chm");

    EXPECT_EQ(Read(Installed("help.chm")), "new");
    EXPECT_TRUE(questions_.empty());
}

// A file named BLOCK stands where the target folder must go, so both moves fail. An ordinary
// file's failure is appended to NotUpdatedFiles, and a preserved, missing file's failure to
// NotCreatedFiles, each as the quoted path followed by ", ". Both staged copies are deleted
// anyway.
TEST_F(FilePlacementTest, FailedMoveIsReportedAndTheStagedFileDeleted) {
    Write(Installed("BLOCK"), "a file where a folder should be");
    profile().PreservedFiles.Add("BLOCK\\user.ini");
    const std::string stagedProgram = Stage("BLOCK\\prog.exe", "p");
    const std::string stagedSettings = Stage("BLOCK\\user.ini", "u");
    Place("BLOCK\\prog.exe");
    Place("BLOCK\\user.ini");

    EXPECT_EQ(state_.NotUpdatedFiles, "\"" + Installed("BLOCK\\prog.exe") + "\", ");
    EXPECT_EQ(state_.NotCreatedFiles, "\"" + Installed("BLOCK\\user.ini") + "\", ");
    EXPECT_FALSE(platform::FileExists(stagedProgram));
    EXPECT_FALSE(platform::FileExists(stagedSettings));
    EXPECT_TRUE(state_.UninstallList.empty());
}

struct HostileCase {
    const char* fullName;    // as stored in the archive
    const char* stagedName;  // where extraction wrote it below the staging folder
    bool system;             // lands below the system folder
};

// A name climbing out of its folder must neither replace nor create anything outside
// InstallDir (or the system folder): it is placed where its cleaned name says.
TEST_F(FilePlacementTest, HostileNamesStayInsideTheirFolder) {
    // Leading ".." steps are dropped inside the target folder, including after the SYSTEM prefix,
    // and so is a drive prefix; "..\\..\\x.dll" ends up as Installed("x.dll").
    const HostileCase cases[] = {
        {"..\\..\\x.dll", "x.dll", false},
        {"..\\..\\..\\..\\..\\..\\x.dll", "x.dll", false},
        {"SYSTEM\\..\\..\\x.dll", "SYSTEM\\x.dll", true},
        {"SYSTEM\\..\\..\\..\\x.dll", "SYSTEM\\x.dll", true},
        {"C:\\x.dll", "x.dll", false},
    };
    const std::string outside[] = {folder_ / "x.dll", folder_ / "Programs\\x.dll", folder_ / "Windows\\x.dll"};
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.fullName);
        state_ = TRunState{};
        // The three files outside are rewritten before every case, so a case that wrote one would
        // fail its own check rather than a later case's.
        for (const std::string& path : outside) Write(path, "outside");
        Stage(c.stagedName, "payload", kDayLater);
        Place(c.fullName);

        for (const std::string& path : outside) EXPECT_EQ(Read(path), "outside") << path;
        EXPECT_EQ(Read(c.system ? InSystem("x.dll") : Installed("x.dll")), "payload");
        // Both possible targets are deleted so that the next case starts with neither present.
        platform::DeleteFile(InSystem("x.dll"));
        platform::DeleteFile(Installed("x.dll"));
    }
}

// Compares exact strings against the platform's pending list, so the path must be spelled as it
// was registered.
bool IsDeletedAtRestart(const std::string& path) {
    const std::vector<std::string> pending = platform::PathsDeletedAtRestart();
    return std::find(pending.begin(), pending.end(), path) != pending.end();
}

// An uninstallation left a file in use and its folders to be deleted at the restart; placing
// the file again takes those deletions back, and only those.
TEST_F(FilePlacementTest, PlacedFileTakesBackItsDeletionAtRestart) {
    const std::string target = Installed("BIN\\prog.exe");
    const std::string other = Installed("OTHER\\old.txt");
    Write(target, "old");
    // Registers the target, its folder, InstallDir and an unrelated file for deletion at restart.
    // The test is skipped if the platform refuses any of them.
    for (const std::string& path : {target, Installed("BIN"), profile().InstallDir, other}) {
        if (!platform::DeleteAtRestart(path)) GTEST_SKIP() << "no deletions at restart on this system";
    }
    // Staged in a different case from the registered target, so taking the deletions back must
    // ignore case.
    Stage("bin\\PROG.EXE", "new");
    Place("bin\\PROG.EXE");
    // The unrelated file's status is read first, then its deletion is cancelled so the test leaves
    // nothing pending, and only then is it checked.
    const bool otherStays = IsDeletedAtRestart(other);
    platform::CancelDeletionAtRestart(other);

    EXPECT_EQ(Read(target), "new");
    EXPECT_FALSE(IsDeletedAtRestart(target));
    EXPECT_FALSE(IsDeletedAtRestart(Installed("BIN")));
    EXPECT_FALSE(IsDeletedAtRestart(profile().InstallDir));
    EXPECT_TRUE(otherStays);
}

// With the deletions at restart read once before a part, a new target that none of them
// takes is written in place at once; one that a deletion takes, a system file, a file that
// an earlier one stands in the way of and a name that a folder holds go through the staging
// folder, and placing the first still takes its deletion back.
TEST_F(FilePlacementTest, OnlyNewTargetsThatNothingStandsInTheWayOfAreWrittenInPlace) {
    const std::string taken = Installed("BIN\\prog.exe");
    const std::string fresh = Installed("DOC\\guide.txt");
    const std::string existing = Installed("old.txt");
    const std::string folderInTheWay = Installed("data.txt");
    Write(existing, "old");
    platform::ForceDirectories(folderInTheWay);
    // May fail on this system; the BIN branch below runs only if the deletion was registered.
    const bool deletions = platform::DeleteAtRestart(Installed("BIN"));
    TPlacementJournal journal;
    ASSERT_TRUE(journal.Start(Installed("~test.journal"), {}));
    journal.RecordTargets({taken, fresh, existing, folderInTheWay});
    ASSERT_TRUE(journal.WriteBatch());
    FilePlacement placement(profile(), state_, [this](const std::string& text) { return Answer(text); }, &journal);
    // Hands over the pending deletions read once. DirectTargetOf then returns the full target path
    // for a file that can be written in place, making its folder, or "" when it must go through
    // staging.
    placement.KnowDeletionsAtRestart(platform::PathsDeletedAtRestart());

    EXPECT_EQ(placement.DirectTargetOf("DOC\\guide.txt"), fresh);
    EXPECT_TRUE(platform::DirectoryExists(Installed("DOC"))) << "the target's folder is made";
    EXPECT_EQ(placement.DirectTargetOf("old.txt"), "");
    EXPECT_EQ(placement.DirectTargetOf("data.txt"), "");
    EXPECT_EQ(placement.DirectTargetOf("system\\x.dll"), "");
    if (deletions) {
        EXPECT_EQ(placement.DirectTargetOf("BIN\\prog.exe"), "");
        Stage("BIN\\prog.exe", "new");
        placement.PlaceFile("BIN\\prog.exe");
        EXPECT_EQ(Read(taken), "new");
        EXPECT_FALSE(IsDeletedAtRestart(Installed("BIN")));
    }
    journal.Complete();
}

// "..\\.." cleans to no name and "DATA\\" names a folder; neither places a file nor reports a
// failure.
TEST_F(FilePlacementTest, NamesExtractionDoesNotWriteAreIgnored) {
    Place("..\\..");
    Place("DATA\\");
    EXPECT_TRUE(state_.UninstallList.empty());
    EXPECT_EQ(state_.NotUpdatedFiles, "");
}

}  // namespace
