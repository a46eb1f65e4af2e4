// Names derived from the setup program's path, the placeholders, the drive fallbacks and
// the build date pattern.
#include <gtest/gtest.h>

#include <set>

#include "profile/DateFormat.h"
#include "profile/DriveSearch.h"
#include "profile/InstallRules.h"
#include "profile/PayloadNames.h"
#include "profile/Placeholders.h"
#include "profile/Profile.h"

namespace {

TEST(PayloadNames, PartSuffixFollowsTheDatExtension) {
    // Part 1 has no suffix; each later part appends its number right after the .dat extension.
    EXPECT_EQ(PartSuffix(1), "");
    EXPECT_EQ(PartSuffix(2), "2");
    EXPECT_EQ(PartSuffix(12), "12");
    EXPECT_EQ(PayloadPartPath("D:\\dist", "setup.dat", 1), "D:\\dist\\setup.dat");
    EXPECT_EQ(PayloadPartPath("D:\\dist", "setup.dat", 3), "D:\\dist\\setup.dat3");
    // A bare drive as folder still gets a backslash before the file name.
    EXPECT_EQ(PayloadPartPath("D:", "setup.dat", 2), "D:\\setup.dat2");
}

struct ProgramPathCase {
    const char* programPath;
    const char* sourceDir;
    const char* archiveName;
    const char* overrideFile;
};

class ProgramPathTest : public ::testing::TestWithParam<ProgramPathCase> {};

// The source folder is the path up to its last backslash; the payload and override names swap only
// the final extension of the program file for .dat or .ini, so a dot inside a folder name is left
// alone, and a name without extension gets one added.
TEST_P(ProgramPathTest, DerivesFolderPayloadAndOverrideNames) {
    const ProgramPathCase& c = GetParam();
    EXPECT_EQ(SourceDirOf(c.programPath), c.sourceDir);
    EXPECT_EQ(ArchiveNameFor(c.programPath), c.archiveName);
    EXPECT_EQ(OverrideFilePathFor(c.programPath), c.overrideFile);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramPathTest,
    ::testing::Values(
        ProgramPathCase{"D:\\dist\\setup.exe", "D:\\dist", "setup.dat", "D:\\dist\\setup.ini"},
        ProgramPathCase{"D:\\setup.exe", "D:", "setup.dat", "D:\\setup.ini"},
        ProgramPathCase{"C:\\a.b\\setup", "C:\\a.b", "setup.dat", "C:\\a.b\\setup.ini"},
        ProgramPathCase{"C:\\x\\my.setup.EXE", "C:\\x", "my.setup.dat", "C:\\x\\my.setup.ini"},
        ProgramPathCase{"\\\\server\\share\\Install.exe", "\\\\server\\share", "Install.dat",
                        "\\\\server\\share\\Install.ini"}));

TEST(Placeholders, InstallDirMatchesAnyLetterCaseAndIsNotExpandedTwice) {
    // The replacement value itself holds the placeholder, which shows that substituted text is not
    // scanned again.
    Profile().InstallDir = "C:\\%installdir%";
    EXPECT_EQ(ExpandInstallDir("%INSTALLDIR%\\a;%installdir%\\b"), "C:\\%installdir%\\a;C:\\%installdir%\\b");
    EXPECT_EQ(ExpandInstallDir("%InStAlLdIr%"), "C:\\%installdir%");
    EXPECT_EQ(ExpandInstallDir("%INSTALLDIR without end"), "%INSTALLDIR without end");
    EXPECT_EQ(ExpandInstallDir("no placeholder"), "no placeholder");
    // Profile() is state shared by every test, so the value is cleared for the tests that follow.
    Profile().InstallDir.clear();
}

TEST(Placeholders, ReplaceFirstLeavesLaterOccurrences) {
    // ProgramFilesDirPlaceholder is matched regardless of letter case, but only the first
    // occurrence is replaced.
    EXPECT_EQ(ReplaceFirst("%programfilesdir%\\Tools", ProgramFilesDirPlaceholder, "C:\\Program Files"),
              "C:\\Program Files\\Tools");
    EXPECT_EQ(ReplaceFirst("%PROGRAMFILESDIR%\\%PROGRAMFILESDIR%", ProgramFilesDirPlaceholder, "C:"),
              "C:\\%PROGRAMFILESDIR%");
}

// A machine whose folders are the given set; records every folder asked about.
struct FakeDrives {
    // Folders are stored with a trailing backslash, matching the form in which the search asks for
    // them.
    std::set<std::string> folders;
    std::vector<std::string> asked;
    FolderExistsTest Test() {
        return [this](const std::string& folder) {
            asked.push_back(folder);
            return folders.count(folder) > 0;
        };
    }
};

TEST(DriveSearch, TakesTheFirstProgramFilesFolderFromDriveC) {
    FakeDrives drives{{"E:\\Program Files\\", "F:\\Program Files\\", "A:\\Program Files\\"}, {}};
    // With no known value, drives are probed from C onward; E precedes F so it wins, the result
    // loses its trailing backslash, and A is never asked about.
    EXPECT_EQ(FindProgramFilesOnDrives("", drives.Test()), "E:\\Program Files");
    EXPECT_EQ(drives.asked.front(), "C:\\Program Files\\");
}

TEST(DriveSearch, FallsBackToTheFirstExistingDriveAsABareDrive) {
    FakeDrives drives{{"C:\\", "D:\\"}, {}};
    const std::string programFiles = FindProgramFilesOnDrives("", drives.Test());
    // No drive has a Program Files folder, so the search yields empty text and the fallback takes
    // the first existing drive root, here C, without its backslash.
    EXPECT_EQ(programFiles, "");
    EXPECT_EQ(FindFirstDrive(programFiles, drives.Test()), "C:");
}

TEST(DriveSearch, NeverProbesFloppyDrivesAndKeepsAKnownValue) {
    FakeDrives drives{{"A:\\", "B:\\", "A:\\Program Files\\"}, {}};
    EXPECT_EQ(FindFirstDrive(FindProgramFilesOnDrives("", drives.Test()), drives.Test()), "");
    // Only A and B exist, so every probe fails: 24 drive letters, C through Z, each asked twice,
    // once for Program Files and once for the bare root, gives 48.
    EXPECT_EQ(drives.asked.size(), 48u);
    for (const std::string& folder : drives.asked) {
        EXPECT_NE(folder[0], 'A');
        EXPECT_NE(folder[0], 'B');
    }
    drives.asked.clear();
    // A known, non-empty value is returned by both searches as it is, and no drive is probed.
    EXPECT_EQ(FindProgramFilesOnDrives("X:\\Apps", drives.Test()), "X:\\Apps");
    EXPECT_EQ(FindFirstDrive("X:\\Apps", drives.Test()), "X:\\Apps");
    EXPECT_TRUE(drives.asked.empty());
}

TEST(InstallRules, DestinationLosesOneClosingBackslash) {
    // Exactly one closing backslash is removed, even from a drive root; a doubled one keeps the
    // second, and text without one is unchanged.
    EXPECT_EQ(WithoutClosingBackslash("C:\\Tools\\"), "C:\\Tools");
    EXPECT_EQ(WithoutClosingBackslash("C:\\"), "C:");
    EXPECT_EQ(WithoutClosingBackslash("C:\\Tools\\\\"), "C:\\Tools\\");
    EXPECT_EQ(WithoutClosingBackslash("C:\\Tools"), "C:\\Tools");
    EXPECT_EQ(WithoutClosingBackslash(""), "");
}

TEST(DateFormat, BuildDatePattern) {
    // d/dd, m/mm and yy/yyyy are accepted in either letter case; a day beyond the month's end or
    // year zero gives nullopt instead of text.
    EXPECT_EQ(FormatDate("dd.mm.yyyy", {2007, 3, 5}), "05.03.2007");
    EXPECT_EQ(FormatDate("d.m.yy", {2007, 11, 25}), "25.11.07");
    EXPECT_EQ(FormatDate("DD/MM/YYYY", {1999, 12, 31}), "31/12/1999");
    EXPECT_EQ(FormatDate("dd.mm.yyyy", {2007, 2, 30}), std::nullopt);
    EXPECT_EQ(FormatDate("dd.mm.yyyy", {0, 1, 1}), std::nullopt);
}

}  // namespace
