// The end of a run: the final report in each of its shapes, the data-read error, the
// failure path's rollback on the real file system, and DeleteTree, which leaves a read-only
// file and the folders that hold it.
#include "engine/Completion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/RunFiles.h"
#include "platform/Files.h"
#include "profile/ProductValues.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestNames.h"

namespace {

using testsupport::IsFile;
using testsupport::IsFolder;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Windows file attribute bits: read-only, and hidden plus system together. DeleteTree must spare a
// file with the first, but not one with the second.
constexpr uint32_t kReadOnly = 0x01;
constexpr uint32_t kHiddenSystem = 0x02 | 0x04;

// The report joins its sentences and lists with CR LF, so the expected texts below are built from
// the same pieces.
const std::string kCrLf = "\r\n";
const std::string kSuccess = "The Morvane system is installed successfully.";
const std::string kShortcuts =
    "Shortcuts of the Morvane system are placed in the \"Morvane for ZI4\" program group of the Start Menu "
    "of all users.";
// A run with any reported problem opens with this sentence instead of kSuccess, and kAdvice always
// ends it.
const std::string kInstalled = "The Morvane system is installed.";
const std::string kAdvice =
    "These problems may lead to an unproper work of Morvane.\r\nWe recommend to you to reload your computer "
    "and repeat the installation of the Morvane system.";
// It begins with its own CR LF and follows kShortcuts directly, and only in the one case that
// starts the post-install program.
const std::string kNote = "\r\nThe setup program now starts the program that completes the installation.";
// It ends with its own CR LF, so the expected texts put kAdvice right after it.
const std::string kGroupFailure = "Could not create the \"Morvane for ZI4\" program group.\r\n";

// The profile of this build with its five shortcuts and every switch on, as a run ends.
TProductProfile BuildProfile() {
    TProductProfile profile;
    product_values::StoreMessages(profile);
    product_values::StoreIdentity(profile);
    // Five shortcuts with StartMenu on make kShortcuts appear. The "StartMenu off" and "without
    // shortcuts" cases each turn one of these off, and the sentence disappears.
    profile.Shortcuts.Count = 5;
    profile.StartMenu = true;
    profile.FinalMessage = true;
    profile.Run = true;
    return profile;
}

// `text` is what FinalReportText must return. `problems` is what RunHasProblems must return, and
// `shown` is what ShowsFinalReport must return. `startsProgram` is compared with the conjunction
// checked in the test body.
struct ReportCase {
    const char* name;
    // Changes the profile and the state; existingProgram names a file that exists.
    std::function<void(TProductProfile&, TRunState&, const std::string& existingProgram)> arrange;
    std::string text;
    bool problems;
    bool shown;
    bool startsProgram;
};

std::vector<ReportCase> ReportCases() {
    // Lists always appear in this order: files not updated, files not created, shortcuts not
    // created. Each list is a heading, then the quoted items separated by ", ", ending with "."
    // and CR LF; for example, items a and b give "\"a\", \"b\".".
    return {
        {"clean", [](auto&, auto&, auto&) {}, kSuccess + kCrLf + kShortcuts, false, true, false},
        {"clean with FinalMessage off", [](auto& p, auto&, auto&) { p.FinalMessage = false; },
         kSuccess + kCrLf + kShortcuts, false, false, false},
        {"clean with a post-install program",
         [](auto& p, auto&, auto& program) { p.PostInstallProgram = program; },
         kSuccess + kCrLf + kShortcuts + kNote, false, true, true},
        {"post-install program missing",
         [](auto& p, auto&, auto& program) { p.PostInstallProgram = program + ".missing"; },
         kSuccess + kCrLf + kShortcuts, false, true, false},
        {"post-install program with Run off",
         [](auto& p, auto&, auto& program) {
             p.PostInstallProgram = program;
             p.Run = false;
         },
         kSuccess + kCrLf + kShortcuts, false, true, false},
        {"post-install program after a problem",
         [](auto& p, auto& s, auto& program) {
             // The program exists and Run is on, but the problem makes startsProgram false and
             // leaves kNote out of the text.
             p.PostInstallProgram = program;
             s.NotUpdatedFiles = ReportItem("C:\\P\\a.exe");
         },
         kInstalled + kCrLf + kShortcuts + kCrLf + "Could not update the following files: \r\n\"C:\\P\\a.exe\"." +
             kCrLf + kAdvice,
         true, true, false},
        {"one file not updated with FinalMessage off",
         [](auto& p, auto& s, auto&) {
             // With FinalMessage off, a clean run shows no report, but here one problem makes the
             // report show anyway.
             p.FinalMessage = false;
             s.NotUpdatedFiles = ReportItem("C:\\P\\a.exe");
         },
         kInstalled + kCrLf + kShortcuts + kCrLf + "Could not update the following files: \r\n\"C:\\P\\a.exe\"." +
             kCrLf + kAdvice,
         true, true, false},
        {"two files not updated",
         [](auto&, auto& s, auto&) { s.NotUpdatedFiles = ReportItem("a") + ReportItem("b"); },
         kInstalled + kCrLf + kShortcuts + kCrLf + "Could not update the following files: \r\n\"a\", \"b\"." + kCrLf +
             kAdvice,
         true, true, false},
        {"only a shortcut failed",
         [](auto&, auto& s, auto&) { s.FailedShortcuts = ReportItem("C:\\Desktop\\ZI4 Morvane"); },
         kInstalled + kCrLf + kShortcuts + kCrLf + "Could not create the following shortcuts: \r\n" +
             "\"C:\\Desktop\\ZI4 Morvane\"." + kCrLf + kAdvice,
         true, true, false},
        {"every list in order",
         [](auto&, auto& s, auto&) {
             s.FailedShortcuts = ReportItem("s");
             s.NotCreatedFiles = ReportItem("c");
             s.NotUpdatedFiles = ReportItem("u");
         },
         kInstalled + kCrLf + kShortcuts + kCrLf + "Could not update the following files: \r\n\"u\".\r\n" +
             "Could not create the following files: \r\n\"c\".\r\n" +
             "Could not create the following shortcuts: \r\n\"s\".\r\n" + kAdvice,
         true, true, false},
        {"group failure replaces the shortcuts sentence and list",
         [](auto&, auto& s, auto&) {
             // FailedShortcuts is set, yet neither the shortcuts sentence nor the shortcut list
             // appears; the group failure text takes their place before kAdvice.
             s.GroupFailure = kGroupFailure;
             s.FailedShortcuts = ReportItem("s");
             s.NotCreatedFiles = ReportItem("c");
             s.NotUpdatedFiles = ReportItem("u");
         },
         kInstalled + kCrLf + "Could not update the following files: \r\n\"u\".\r\n" +
             "Could not create the following files: \r\n\"c\".\r\n" + kGroupFailure + kAdvice,
         true, true, false},
        {"group failure alone", [](auto&, auto& s, auto&) { s.GroupFailure = kGroupFailure; },
         kInstalled + kCrLf + kGroupFailure + kAdvice, true, true, false},
        {"clean with StartMenu off", [](auto& p, auto&, auto&) { p.StartMenu = false; }, kSuccess, false, true, false},
        {"problem with StartMenu off",
         [](auto& p, auto& s, auto&) {
             p.StartMenu = false;
             s.NotCreatedFiles = ReportItem("c");
         },
         kInstalled + kCrLf + "Could not create the following files: \r\n\"c\".\r\n" + kAdvice, true, true, false},
        {"clean without shortcuts", [](auto& p, auto&, auto&) { p.Shortcuts.Count = 0; }, kSuccess, false, true, false},
        {"group name without its backslash, cut to 100 characters",
         [](auto& p, auto&, auto&) {
             // The name is a backslash, 100 'g' characters and "cut", 104 characters in all.
             // Through the %2:s placeholder, the report shows "[" + 100 'g' + "]": the backslash
             // is dropped and the name is cut at 100 characters.
             p.GroupName = "\\" + std::string(100, 'g') + "cut";
             p.ShortcutsPlacedMessage = "[%2:s]";
         },
         kSuccess + kCrLf + "[" + std::string(100, 'g') + "]", false, true, false},
    };
}

// Each case gets a fresh folder, so the post-install program written there exists only for that
// case.
class FinalReportTest : public ::testing::TestWithParam<ReportCase> {
protected:
    testsupport::TempFolder folder_;
};

TEST_P(FinalReportTest, TextAndWhatFollows) {
    const ReportCase& c = GetParam();
    const std::string program = folder_ / "complete.exe";
    // The file only has to exist; the "missing" case appends ".missing" to name a path that does
    // not exist.
    WriteFileBytes(program, "MZ");
    TProductProfile profile = BuildProfile();
    TRunState state;
    c.arrange(profile, state, program);

    EXPECT_EQ(FinalReportText(profile, state), c.text);
    EXPECT_EQ(RunHasProblems(state), c.problems);
    EXPECT_EQ(ShowsFinalReport(profile, state), c.shown);
    // Because the check is a conjunction, any case with problems expects false, whatever
    // PostInstallProgramApplies gives.
    EXPECT_EQ(!RunHasProblems(state) && PostInstallProgramApplies(profile), c.startsProgram);
}

// testsupport::Identifier turns each case's descriptive name into the parameterised test's name.
INSTANTIATE_TEST_SUITE_P(Completion, FinalReportTest, ::testing::ValuesIn(ReportCases()),
                         [](const auto& info) { return testsupport::Identifier(info.param.name); });

TEST(DataReadError, NamesThePartThatWasBeingRead) {
    TProductProfile profile = BuildProfile();
    profile.ArchiveName = "setup.dat";
    const std::string before = "Data-read error. It seems likely that the ";
    const std::string after = " file is corrupted. Installation will be terminated.";
    // Part 1 is named by the archive name alone; part 3 gets its number appended, as "setup.dat3".
    EXPECT_EQ(DataReadErrorText(profile, 1), before + "setup.dat" + after);
    EXPECT_EQ(DataReadErrorText(profile, 3), before + "setup.dat3" + after);
}

// TEMP, or the first free name after it; a file takes a name as much as a folder does.
TEST(CreateStagingFolder, MakesTheFirstFreeNameOfTempTemp2Temp3) {
    struct Case {
        const char* description;
        std::vector<std::string> folders;  // there before the run
        // Plain files placed in InstallDir; each takes its name from the candidates just as a
        // folder would.
        std::vector<std::string> files;
        const char* made;
    };
    const std::vector<Case> cases = {
        {"nothing there", {}, {}, "TEMP"},
        {"the user's TEMP", {"TEMP"}, {}, "TEMP2"},
        {"a file TEMP and a folder TEMP2", {"TEMP2"}, {"TEMP"}, "TEMP3"},
        {"a gap after TEMP", {"TEMP", "TEMP3"}, {}, "TEMP2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // A fresh folder for each case, so names made by one case cannot take a candidate from the
        // next.
        testsupport::TempFolder folder;
        TProductProfile profile;
        profile.InstallDir = folder / "Morvane";
        platform::ForceDirectories(profile.InstallDir);
        for (const std::string& name : c.folders) platform::ForceDirectories(profile.InstallDir + "\\" + name);
        for (const std::string& name : c.files) WriteFileBytes(profile.InstallDir + "\\" + name, "mine");
        // In the "gap" case, TEMP is taken and TEMP2 is free, so TEMP2 is made even though TEMP3
        // exists: the first free name wins, not the one after the highest.
        const std::string made = CreateStagingFolder(profile);
        EXPECT_EQ(made, profile.InstallDir + "\\" + c.made);
        EXPECT_TRUE(IsFolder(made));
        // A user's file that holds a candidate name is left with its contents as they were.
        for (const std::string& name : c.files) EXPECT_EQ(ReadFileBytes(profile.InstallDir + "\\" + name), "mine");
    }
}

TEST(CreateStagingFolder, GivesNothingWhereNoFolderCanBeMade) {
    testsupport::TempFolder folder;
    TProductProfile profile;
    profile.InstallDir = folder / "missing";  // one level only: the destination is not there
    // An empty string is the failure result, and InstallDir is not created along the way.
    EXPECT_EQ(CreateStagingFolder(profile), "");
    EXPECT_FALSE(IsFolder(profile.InstallDir));
}

TEST(DeleteTree, RemovesEverythingButReadOnlyFilesAndTheFoldersHoldingThem) {
    testsupport::TempFolder folder;
    const std::string root = folder / "TEMP";
    const std::vector<std::string> files{"a.exe", "SYSTEM\\b.dll", "DOC\\deep\\c.txt", "DOC\\deep\\keep.ini",
                                         "DOC\\hidden.sys"};
    for (const std::string& file : files) {
        const std::string path = root + "\\" + file;
        // Each file's parent folders are made first by cutting the path at its last backslash, so
        // "DOC\\deep\\c.txt" needs DOC\\deep.
        platform::ForceDirectories(path.substr(0, path.rfind('\\')));
        WriteFileBytes(path, "x");
    }
    platform::ForceDirectories(root + "\\EMPTY");
    // Hidden plus system must not stop the deletion; of these attributes only read-only does.
    platform::FileSetAttr(root + "\\DOC\\hidden.sys", kHiddenSystem);
    platform::FileSetAttr(root + "\\DOC\\deep\\keep.ini", kReadOnly);

    DeleteTree(root);

    // keep.ini stays, so DOC\\deep and DOC, which hold it, stay as well; SYSTEM and EMPTY, holding
    // nothing kept, go.
    EXPECT_TRUE(IsFile(root + "\\DOC\\deep\\keep.ini"));
    for (const std::string& gone : {root + "\\a.exe", root + "\\DOC\\deep\\c.txt", root + "\\DOC\\hidden.sys"})
        EXPECT_FALSE(IsFile(gone)) << gone;
    for (const std::string& gone : {root + "\\SYSTEM", root + "\\EMPTY"}) EXPECT_FALSE(IsFolder(gone)) << gone;

    // Once the attribute is cleared, a second call over the partly emptied tree removes the root
    // as well.
    platform::FileSetAttr(root + "\\DOC\\deep\\keep.ini", 0);
    DeleteTree(root);
    EXPECT_FALSE(IsFolder(root));
}

}  // namespace
