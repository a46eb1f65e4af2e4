// The texts and numbers an installation run settles before it starts: placeholder
// expansion in the profile, the post-install parameters from Params, the progress bar's
// arithmetic and the list of excluded environment folders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RunPreparation.h"
#include "profile/Placeholders.h"

namespace {

// Fixture that resets the shared profile and sets the install and source folders, whose values the
// expansions below expect.
class RunPreparationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Profile() is shared by every test, so it is reset here to keep one test's settings from
        // reaching the next.
        Profile() = TProductProfile{};
        Profile().InstallDir = "C:\\ZI4Morvane";
        Profile().SourceDir = "D:\\dist";
    }
    TProductProfile& profile() { return Profile(); }
};

// Placeholder names are matched in any case. A bare drive becomes "D:\" without doubling a
// following backslash: "%STARTDIR%\x" gives "D:\x", while "%startdir%x" gives "D:\x" too. Text
// inserted from the value, such as "E:\%STARTDIR%", is not expanded again. An unterminated
// placeholder is left as it is.
TEST(ExpandStartDir, InsertsTheSourceFolderAndGivesABareDriveItsBackslash) {
    EXPECT_EQ(ExpandStartDir("%STARTDIR%\\x", "D:"), "D:\\x");
    EXPECT_EQ(ExpandStartDir("%startdir%\\x", "D:\\dist"), "D:\\dist\\x");
    EXPECT_EQ(ExpandStartDir("%StartDir%;%STARTDIR%", "E:\\%STARTDIR%"), "E:\\%STARTDIR%;E:\\%STARTDIR%");
    EXPECT_EQ(ExpandStartDir("%STARTDIR%;%startdir%x", "D:"), "D:\\;D:\\x");
    EXPECT_EQ(ExpandStartDir("%STARTDIR without end", "D:"), "%STARTDIR without end");
}

// Every shortcut field except Name is expanded, and so are the post-install program, its working
// folder, the folders to create and the file type folder.
TEST_F(RunPreparationTest, ExpandsInstallDirWhereTheRunUsesItButNotInShortcutNames) {
    profile().PostInstallProgram = "%installdir%\\ZI4Morvane.exe";
    profile().PostInstallWorkDir = "%InstallDir%";
    profile().CreateDirs.Add("%INSTALLDIR%\\TEACHER");
    profile().Shortcuts.Add({"%InstallDir%\\a.exe", "/x %InstallDir%", "%InstallDir%", "%InstallDir%\\UNINST",
                             "%InstallDir% name"});
    profile().FileTypes.Add({"qlv", "%InstallDir%", "VAZidAzave.exe", "QLV-data", 1});
    ExpandRunTexts(profile());

    EXPECT_EQ(profile().PostInstallProgram, "C:\\ZI4Morvane\\ZI4Morvane.exe");
    EXPECT_EQ(profile().PostInstallWorkDir, "C:\\ZI4Morvane");
    EXPECT_EQ(profile().CreateDirs[0], "C:\\ZI4Morvane\\TEACHER");
    const TLink& link = profile().Shortcuts[0];
    EXPECT_EQ(link.Target, "C:\\ZI4Morvane\\a.exe");
    EXPECT_EQ(link.Arguments, "/x C:\\ZI4Morvane");
    EXPECT_EQ(link.WorkDir, "C:\\ZI4Morvane");
    EXPECT_EQ(link.Folder, "C:\\ZI4Morvane\\UNINST");
    EXPECT_EQ(link.Name, "%InstallDir% name");
    EXPECT_EQ(profile().FileTypes[0].Folder, "C:\\ZI4Morvane");
}

// The Params text, the profile's own post-install parameters, and the PostInstallParams expected
// after expansion.
struct ParamsCase {
    const char* params;
    const char* postInstallParams;
    const char* expected;
};

class PostInstallParamsTest : public RunPreparationTest, public ::testing::WithParamInterface<ParamsCase> {};

TEST_P(PostInstallParamsTest, ParamsReplaceTheProfilesParametersUnlessEmpty) {
    profile().Params = GetParam().params;
    profile().PostInstallParams = GetParam().postInstallParams;
    ExpandRunTexts(profile());
    EXPECT_EQ(profile().PostInstallParams, GetParam().expected);
}

// Empty Params keeps the profile's parameters, with their own placeholders expanded. Params of
// only spaces and tabs also keeps them. Otherwise Params is trimmed, has both %STARTDIR% (from
// SourceDir) and %installdir% expanded, and replaces them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostInstallParamsTest,
    ::testing::Values(ParamsCase{"", "%InstallDir%\\readme.txt", "C:\\ZI4Morvane\\readme.txt"},
                      ParamsCase{"   \t", "/keep", "/keep"},
                      ParamsCase{" %STARTDIR%\\x %installdir% ", "/keep", "D:\\dist\\x C:\\ZI4Morvane"}));

// The maximum is 2 parts × 100 + 5 shortcuts × 5 = 225. The position behaves as (part - 1) × 100 +
// step within the part: (2, 40) gives 100 + 40 = 140, and (1, 100) gives 0 + 100 = 100.
TEST_F(RunPreparationTest, ProgressGivesEachPart100StepsAndEachShortcut5) {
    profile().ArchiveCount = 2;
    for (int i = 0; i < 5; ++i) profile().Shortcuts.Add({});
    EXPECT_EQ(ProgressMaximum(profile()), 225);
    EXPECT_EQ(ProgressPosition(2, 40), 140);
    EXPECT_EQ(ProgressPosition(1, 100), 100);
}

// The marks line up with EnvironmentIds, and an unchecked mark excludes that environment. With
// DELPHI3 checked, VB6 and CB4 are excluded. "vb6" in ExcludeDirEntries adds nothing beyond its
// mark, while "extras" always comes out as EXTRAS.
TEST_F(RunPreparationTest, ExcludesUncheckedEnvironmentsAndOtherFoldersUpperCased) {
    profile().EnvironmentCount = 3;
    for (const char* id : {"DELPHI3", "VB6", "CB4"}) profile().EnvironmentIds.Add(id);
    profile().ExcludeDirEntries.Add("vb6");      // names an environment: counts through its mark
    profile().ExcludeDirEntries.Add("extras");   // names none: always left out
    EXPECT_EQ(ExcludedEnvironmentsFor(profile(), {true, false, false}),
              (std::vector<std::string>{"VB6", "CB4", "EXTRAS"}));
    EXPECT_EQ(ExcludedEnvironmentsFor(profile(), {true, true, true}), std::vector<std::string>{"EXTRAS"});

    // With no environments counted, no entry is matched to a mark, so "vb6" and "extras" are both
    // excluded, upper-cased. DELPHI3 and CB4 are not excluded.
    profile().EnvironmentCount = 0;
    EXPECT_EQ(ExcludedEnvironmentsFor(profile(), {}), (std::vector<std::string>{"VB6", "EXTRAS"}));
}

}  // namespace
