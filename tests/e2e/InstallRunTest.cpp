// Whole installations of the product build: a fresh one and its report, files, system file,
// uninstall log and shortcuts; one into the default destination, which also runs on a
// 32-bit Windows machine; a second one over it; a file in use; a damaged payload, a payload
// cut short and a log that cannot be written, all rolled back; a TEMP folder of the user's in the destination;
// a program stored hidden; a payload with an MS-DOS folder entry; the override switches; a
// destination that refuses new files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "AnsiBytes.h"
#include "InstallRun.h"
#include "platform/Files.h"
#include "platform/ShellLinks.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;
using testsupport::IsFile;
using testsupport::IsFolder;
using testsupport::ReadFileBytes;

constexpr const char* ProgressWindowClass = "TInstF3";
constexpr int RetryButton = 4;
constexpr int IgnoreButton = 2;  // the Retry/Cancel box's Cancel button, captioned Ignore
constexpr const char* ShippedSettings = "[Settings]\r\nShipped=1\r\n";
constexpr const char* ProblemsAdvice =
    "These problems may lead to an unproper work of Morvane.\r\n"
    "We recommend to you to reload your computer and repeat the installation of the Morvane system.";
constexpr const char* ShortcutsSentence =
    "Shortcuts of the Morvane system are placed in the \"Morvane for ZI4\" program group of the Start Menu "
    "of all users.";

class InstallRunTest : public InstallRun {
protected:
    InstallRunTest() { folder.CopyPayload("product.dat", "setup.dat"); }

    // While the run waits for an answer: the progress window sits right under the main
    // window, as wide as it, and shows its status text.
    void ExpectProgressWindowShowing(const std::string& status) {
        const auto main = folder.Program().VisibleWindows(MainWindowClass);
        const auto progress = folder.Program().VisibleWindows(ProgressWindowClass);
        ASSERT_EQ(main.size(), 1u);
        ASSERT_EQ(progress.size(), 1u) << "the progress window is visible";
        const driver::WindowBounds above = driver::Bounds(main.front());
        const driver::WindowBounds below = driver::Bounds(progress.front());
        EXPECT_EQ(below.Left, above.Left);
        EXPECT_EQ(below.Width, above.Width);
        EXPECT_EQ(below.Top, above.Top + above.Height);
        EXPECT_TRUE(driver::ChildWithText(progress.front(), "TLabel", status)) << status;
    }

    // The run's failure path: the data-read error naming setup.dat while the progress window
    // shows status; once it is answered, the program ends.
    void EndAtDataReadErrorWhileShowing(const std::string& status) {
        const Window box = ExpectBox(
            "Error", "Data-read error. It seems likely that the setup.dat file is corrupted. Installation will be terminated.");
        ASSERT_TRUE(box);
        ExpectProgressWindowShowing(status);
        driver::AnswerMessageBox(box, driver::IdOk);
        EXPECT_TRUE(folder.EndsNormally());
    }

    // A run on another payload (as setup.dat) that fails while the progress window shows
    // status: by default while the files are copied.
    void EndAtDataReadErrorWithPayload(const std::string& payload,
                                       const std::string& status = "Morvane Install: copying of files...") {
        platform::DeleteFile(folder.Path() + "\\setup.dat");
        folder.CopyPayload(payload, "setup.dat");
        WriteOverrides();
        folder.Start();
        EndAtDataReadErrorWhileShowing(status);
    }

    // The log of a fresh installation of the product payload into installDir.
    std::vector<std::string> FreshLog() const {
        return {LogHeader,
                Installed("TEACHER\\a"),
                Installed("VAZidAzave.ini"),
                Installed("ZI4Morvane.exe"),
                Installed("QLBackupMaker.exe"),
                Installed("RA4RIZAV.INI"),
                Installed("TEACHER\\NOTES.TXT"),
                Installed("VB6\\VBTOOLS.TXT"),
                Installed("DELPHI3\\D3TOOLS.TXT"),
                Installed("Morvane.chm"),
                InGroup("ZI4 Morvane.lnk"),
                InGroup("QL BackupMaker.lnk"),
                InGroup("Morvane Info.lnk"),
                Installed("UNINST\\XarboUninstall.lnk"),
                InGroup("Morvane Uninstall.lnk")};
    }
    // Both uninstall shortcuts start the uninstaller found in the system folder, with the log,
    // when the system's shell opens them: under WOW64 they name the 32-bit system folder by
    // its real path, where the 64-bit shell finds it.
    void ExpectUninstallShortcutsStartTheUninstaller() {
        const MachineFolders machine = ThisMachine();
        const std::string logArgument = "\"" + Installed(std::string("UNINST\\") + LogName) + "\"";
        for (const std::string& link : {InGroup("Morvane Uninstall.lnk"), Installed("UNINST\\XarboUninstall.lnk")}) {
            const auto uninstall = platform::ReadShellLink(link);
            ASSERT_TRUE(uninstall) << link;
            EXPECT_EQ(uninstall->Target, machine.shellSystemDir + "\\remvalo.exe");
            EXPECT_EQ(uninstall->Arguments, logArgument);
            EXPECT_EQ(uninstall->WorkDir, machine.shellSystemDir);
            EXPECT_TRUE(ExistsForTheShell(uninstall->Target)) << uninstall->Target;
        }
    }
    void InstallOnce() {
        WriteOverrides();
        folder.Start();
        EXPECT_EQ(AnswerReport(), SuccessReport);
    }
};

// A destination with a letter outside ASCII that the system's code page has: one byte of
// the ANSI code page in the override file and the log, UTF-16 in the shortcuts.
TEST_F(InstallRunTest, FreshInstallationPlacesFilesLogAndShortcutsAndReportsSuccess) {
    installDir = folder.Path() + (codePage == CyrillicCodePage ? "\\Morvane \u0451" : "\\Morvan\u00E9");
    InstallOnce();

    EXPECT_EQ(ReadFileBytes(Installed("RA4RIZAV.INI")), ShippedSettings);
    EXPECT_TRUE(IsFile(Installed("TEACHER\\NOTES.TXT")));
    EXPECT_FALSE(IsFolder(Installed("TEMP"))) << "the staging folder is removed";
    EXPECT_TRUE(IsFile(InSystem(SystemEntryName)));
    EXPECT_FALSE(IsFolder(Installed("SYSTEM")));
    EXPECT_EQ(LogLines(), FreshLog());

    const auto program = platform::ReadShellLink(InGroup("ZI4 Morvane.lnk"));
    ASSERT_TRUE(program);
    EXPECT_EQ(program->Target, Installed("ZI4Morvane.exe"));
    EXPECT_EQ(program->WorkDir, installDir);
    ExpectUninstallShortcutsStartTheUninstaller();
}

// The second run finds the first one's log edited as an uninstaller or an older version
// might have left it: another header, a line of its own, a line in other letter case, a
// line missing.
TEST_F(InstallRunTest, SecondInstallationMergesTheLogKeepsSettingsAndReplacesReadOnlyFiles) {
    InstallOnce();
    std::vector<std::string> earlier = FreshLog();
    earlier[0] = "an older header|";
    earlier[3] = Installed("zi4morvane.EXE");
    std::erase(earlier, Installed("Morvane.chm"));
    earlier.push_back("C:\\Earlier\\file.txt");
    std::string text;
    for (const std::string& line : earlier) text += line + "\r\n";
    testsupport::WriteFileBytes(Installed(std::string("UNINST\\") + LogName), text);
    testsupport::WriteFileBytes(Installed("RA4RIZAV.INI"), "[Settings]\r\nMine=1\r\n");
    testsupport::WriteFileBytes(Installed("ZI4Morvane.exe"), "an old program");
    ASSERT_TRUE(platform::FileSetAttr(Installed("ZI4Morvane.exe"), 0x01));

    folder.Start();
    EXPECT_EQ(AnswerReport(), SuccessReport) << "a read-only file is replaced without a question";

    std::vector<std::string> merged = earlier;
    merged[0] = LogHeader;
    merged.push_back(Installed("Morvane.chm"));
    EXPECT_EQ(LogLines(), merged);
    EXPECT_EQ(ReadFileBytes(Installed("RA4RIZAV.INI")), "[Settings]\r\nMine=1\r\n");
    EXPECT_NE(ReadFileBytes(Installed("ZI4Morvane.exe")), "an old program");
}

TEST_F(InstallRunTest, FileInUseIsRetriedThenIgnoredAndReported) {
    const std::string locked = Installed("ZI4Morvane.exe");
    ASSERT_TRUE(platform::ForceDirectories(installDir));
    testsupport::WriteFileBytes(locked, "the program in use");
    WriteOverrides();
    std::string report;
    {
        std::ifstream inUse(testsupport::Native(locked));  // no sharing for deletion
        ASSERT_TRUE(inUse);
        folder.Start();
        const std::string question = "Could not update the \"" + locked +
                                     "\" file. It seems likely that the file is used by one of the executing "
                                     "applications. Close all applications, except the install program, and press "
                                     "the \"Repeat\" button. If file updating fails again press the \"Next\" button.";
        const Window first = ExpectBox("Warning", question);
        ASSERT_TRUE(first);
        ExpectProgressWindowShowing("Morvane Install: copying of files...");
        driver::AnswerMessageBox(first, RetryButton);
        folder.WaitUntilGone(first);
        const Window second = ExpectBox("Warning", question);
        ASSERT_TRUE(second) << "Retry fails again while the file is in use";
        driver::AnswerMessageBox(second, IgnoreButton);
        folder.WaitUntilGone(second);
        report = AnswerReport();
    }
    EXPECT_EQ(report, std::string("The Morvane system is installed.\r\n") + ShortcutsSentence +
                          "\r\nCould not update the following files: \r\n\"" + locked + "\".\r\n" + ProblemsAdvice);
    EXPECT_EQ(ReadFileBytes(locked), "the program in use");
    EXPECT_TRUE(IsFile(Installed("Morvane.chm"))) << "the run goes on after Ignore";
}

// A file where the program group's folder belongs: the group cannot be created, and the
// report names the group instead of the shortcuts that failed with it.
TEST_F(InstallRunTest, ProgramGroupThatCannotBeCreatedIsReportedInsteadOfItsShortcuts) {
    testsupport::WriteFileBytes(groupDir, "not a folder");
    WriteOverrides();
    folder.Start();
    EXPECT_EQ(AnswerReport(), std::string("The Morvane system is installed.\r\n"
                                          "Could not create the \"Morvane for ZI4\" program group.\r\n") +
                                  ProblemsAdvice);
    EXPECT_TRUE(IsFile(Installed("UNINST\\XarboUninstall.lnk")));
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(log.back(), Installed("UNINST\\XarboUninstall.lnk")) << "no shortcut of the group is listed";
}

// Without a destination in the override file: the default destination under the Program
// Files folder that the machine gives a 32-bit program, and the SYSTEM entry in its 32-bit
// system folder. This test also runs on a 32-bit Windows machine (a WINEARCH=win32 prefix).
class DefaultDestinationTest : public InstallRunTest {
protected:
    DefaultDestinationTest() {
        installDir = ThisMachine().programFiles + "\\ZI4Morvane";
        RemoveInstallation();
    }
    ~DefaultDestinationTest() override {
        folder.Stop();
        RemoveInstallation();
    }
    void RemoveInstallation() const {
        std::error_code ignored;
        std::filesystem::remove_all(testsupport::Native(installDir), ignored);
    }
};

TEST_F(DefaultDestinationTest, InstallsIntoTheMachinesProgramFilesAndSystemFolder) {
    const MachineFolders machine = ThisMachine();
    folder.WriteFile("setup.ini", "[Main]\r\nAutoRun=1\r\n");
    folder.Start();
    EXPECT_EQ(AnswerReport(), SuccessReport);

    EXPECT_EQ(LogLines(), FreshLog()) << "installed into " << installDir;
    EXPECT_TRUE(IsFile(OnMachineDisk("windows/" + machine.systemFolderName + "/" + SystemEntryName)));
    if (machine.wow64) {
        EXPECT_FALSE(IsFile(OnMachineDisk(std::string("windows/system32/") + SystemEntryName)))
            << "not in the 64-bit system folder";
    }
    ExpectUninstallShortcutsStartTheUninstaller();
    const auto program = platform::ReadShellLink(InGroup("ZI4 Morvane.lnk"));
    ASSERT_TRUE(program);
    EXPECT_TRUE(ExistsForTheShell(program->Target)) << program->Target;
}

TEST_F(InstallRunTest, DamagedPayloadIsReportedAndWhatWasPlacedIsRemoved) {
    ASSERT_NO_FATAL_FAILURE(EndAtDataReadErrorWithPayload("product-damaged.dat"));

    EXPECT_FALSE(IsFolder(installDir)) << "the destination, made for the run, goes with everything in it";
    EXPECT_FALSE(IsFile(InSystem(SystemEntryName))) << "the system folder's new file goes too";
    EXPECT_FALSE(IsFolder(groupDir));
}

// An entry in the middle that fails its CRC, or is under another password, fails the run as
// a damaged last entry does; with someone at the screen, the data-read error says so.
TEST_F(InstallRunTest, AnEntryInTheMiddleThatIsNotPlacedIntactFailsTheRun) {
    for (const char* payload : {"product-middle.dat", "product-otherpw.dat"}) {
        SCOPED_TRACE(payload);
        ASSERT_NO_FATAL_FAILURE(EndAtDataReadErrorWithPayload(payload));
        EXPECT_FALSE(IsFolder(installDir));
        EXPECT_FALSE(IsFile(InSystem(SystemEntryName)));
    }
}

// A program stored hidden is installed hidden, and stays: it is no plain file, so it gets no
// shortcut (nothing is reported for that), but it is never deleted as an empty target.
TEST_F(InstallRunTest, AProgramStoredHiddenStaysInstalledWithoutItsShortcut) {
    platform::DeleteFile(folder.Path() + "\\setup.dat");
    folder.CopyPayload("product-hidden.dat", "setup.dat");
    InstallOnce();

    ASSERT_TRUE(IsFile(Installed("ZI4Morvane.exe"))) << "the hidden program is still there";
    EXPECT_EQ(platform::FileSizeOf(Installed("ZI4Morvane.exe")), -1) << "installed hidden, as stored";
    EXPECT_FALSE(IsFile(InGroup("ZI4 Morvane.lnk")));
    std::vector<std::string> log = FreshLog();
    std::erase(log, InGroup("ZI4 Morvane.lnk"));
    EXPECT_EQ(LogLines(), log);
}

// The relative paths of everything below the destination, in a stable order.
std::vector<std::string> TreeBelow(const std::string& folder) {
    std::vector<std::string> paths;
    const std::filesystem::path root = testsupport::Native(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        paths.push_back(entry.path().lexically_relative(root).generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A payload cut short just before the local header of its last entry (a download that
// stopped) has no directory: the run reads nothing, shows the data-read error and leaves the
// destination as the failure path does.
TEST_F(InstallRunTest, PayloadCutShortBeforeItsLastEntryIsReportedAndNothingStays) {
    // Without its directory the part fails as it is opened, before any file is copied.
    ASSERT_NO_FATAL_FAILURE(EndAtDataReadErrorWithPayload("product-cut.dat", "Morvane Install: data reading..."));

    EXPECT_FALSE(IsFolder(installDir)) << "placed files, staging and created folders are gone";
    EXPECT_FALSE(IsFolder(groupDir));
}

// A destination that holds a TEMP folder of the user's, with a file named like a payload
// entry: the run stages into a folder of its own and leaves the user's as it was.
TEST_F(InstallRunTest, TheUsersTempFolderInTheDestinationIsLeftAlone) {
    ASSERT_TRUE(platform::ForceDirectories(Installed("TEMP\\notes")));
    testsupport::WriteFileBytes(Installed("TEMP\\ZI4Morvane.exe"), "the user's own file");
    testsupport::WriteFileBytes(Installed("TEMP\\notes\\mine.txt"), "mine");
    InstallOnce();

    EXPECT_EQ(ReadFileBytes(Installed("TEMP\\ZI4Morvane.exe")), "the user's own file");
    EXPECT_EQ(ReadFileBytes(Installed("TEMP\\notes\\mine.txt")), "mine");
    EXPECT_NE(ReadFileBytes(Installed("ZI4Morvane.exe")), "the user's own file");
    EXPECT_FALSE(IsFolder(Installed("TEMP2"))) << "the run's own staging folder is removed";
    EXPECT_EQ(LogLines(), FreshLog());
}

// The finishing step fails when the uninstall log cannot be written (a folder holds its
// name): the data-read error names the last part, and every file, shortcut and folder that
// the run made goes again. The user's TEMP folder stays through the failure path as well.
TEST_F(InstallRunTest, UninstallLogThatCannotBeWrittenTakesTheFailurePath) {
    ASSERT_TRUE(platform::ForceDirectories(Installed(std::string("UNINST\\") + LogName)));
    ASSERT_TRUE(platform::ForceDirectories(Installed("TEMP")));
    testsupport::WriteFileBytes(Installed("TEMP\\mine.txt"), "mine");
    WriteOverrides();
    folder.Start();
    ASSERT_NO_FATAL_FAILURE(EndAtDataReadErrorWhileShowing("Morvane Install: creating of shortcuts..."));

    EXPECT_EQ(TreeBelow(installDir), (std::vector<std::string>{"TEMP", "TEMP/mine.txt", "UNINST",
                                                               std::string("UNINST/") + LogName}))
        << "placed files, shortcuts, staging and created folders are gone";
    EXPECT_FALSE(IsFolder(groupDir)) << "the shortcuts were made before the log, and went with their group";
    EXPECT_FALSE(IsFile(InSystem(SystemEntryName))) << "the system folder's new file goes too";
}

// A payload as an MS-DOS archiver packs it: the folder entry TEACHER has no trailing slash
// and is a folder by its attribute alone, so its file below installs as from the usual payload.
TEST_F(InstallRunTest, PayloadWithAnMsDosFolderEntryWithoutSlashInstalls) {
    platform::DeleteFile(folder.Path() + "\\setup.dat");
    folder.CopyPayload("product-dosfolder.dat", "setup.dat");
    InstallOnce();
    EXPECT_TRUE(IsFile(Installed("TEACHER\\NOTES.TXT")));
    EXPECT_TRUE(IsFile(InSystem(SystemEntryName)));
    EXPECT_FALSE(IsFolder(Installed("TEMP"))) << "the staging folder is removed";
    EXPECT_EQ(LogLines(), FreshLog()) << "the folder entry is no file of the log";
}

TEST_F(InstallRunTest, OverridesLeaveOutTheStartMenuAndAnExcludedFolder) {
    WriteOverrides("[Links]\r\nStartMenu=0\r\nDesktop=1\r\n[ExcludeDir]\r\n1=vb6\r\n");
    folder.Start();
    EXPECT_EQ(AnswerReport(), "The Morvane system is installed successfully.");

    EXPECT_FALSE(IsFolder(Installed("VB6")));
    EXPECT_TRUE(IsFile(Installed("DELPHI3\\D3TOOLS.TXT")));
    EXPECT_FALSE(IsFolder(Installed("TEMP")));
    EXPECT_FALSE(IsFolder(groupDir));
    EXPECT_TRUE(IsFile(Installed("UNINST\\XarboUninstall.lnk"))) << "a shortcut outside the Start Menu is made";
}

TEST_F(InstallRunTest, WithoutFinalMessageACleanRunEndsSilently) {
    WriteOverrides("FinalMessage=0\r\n");
    folder.Start();
    EXPECT_TRUE(folder.EndsNormally()) << "no box waits for an answer";
    EXPECT_TRUE(IsFile(Installed("Morvane.chm")));
    EXPECT_EQ(LogLines(), FreshLog());
}

// Run as root, Wine's folders accept new files whatever their permissions; the system's
// process folder refuses them to everyone.
TEST_F(InstallRunTest, DestinationThatRefusesNewFilesIsReadOnly) {
    const std::string refusing = "Z:\\proc";
    ASSERT_TRUE(platform::DirectoryExists(refusing));
    folder.WriteFile("setup.ini", "[Main]\r\nInstallDir=" + refusing + "\r\nAutoRun=1\r\n");
    folder.Start();
    const Window box =
        ExpectBox("Error", "The \"Z:\\proc\" directory is read-only. Choose other directory for Morvane.");
    ASSERT_TRUE(box);
    driver::AnswerMessageBox(box, driver::IdOk);
    folder.WaitUntilGone(box);
    EXPECT_TRUE(folder.VisibleMainWindow()) << "the command ends; the main window stays";
}

}  // namespace
