// The uninstaller remvalo.exe end to end: installations made by setup.exe and removed again,
// answered through the uninstaller's message boxes; logs altered by hand, a text that is no
// log, a bad command line; and, in a Russian prefix of its own, Cyrillic paths in a log in
// code page 1251.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "InstallRun.h"
#include "engine/UninstallLog.h"
#include "platform/AnsiText.h"
#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;
using testsupport::IsFile;
using testsupport::IsFolder;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

constexpr const char* Title = "Uninstall Morvane for ZI4";
constexpr const char* Question = "Do you want to uninstall Morvane for ZI4?";
constexpr const char* Completed = "Morvane for ZI4 has uninstalled completely.";
constexpr const char* NotRemovedHeading = "Morvane for ZI4 has uninstalled but the following files have not removed:";
constexpr int RetryButton = 4;
constexpr int IgnoreButton = 2;  // the Retry/Cancel box's Cancel button, captioned Ignore
constexpr int ExitAllRemoved = 0, ExitSomethingLeft = 1, ExitNotStarted = 2, ExitDeclined = 3;
constexpr auto PollInterval = std::chrono::milliseconds(50);

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Every file and folder below a folder, relative, sorted.
std::vector<std::string> TreeOf(const std::string& folder) {
    std::vector<std::string> entries;
    const std::filesystem::path root = testsupport::Native(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// remvalo.exe of this build, started from the test's folder (its working folder there).
class Uninstaller {
public:
    explicit Uninstaller(const std::string& folder) : path_(folder + "\\remvalo.exe") {
        std::filesystem::copy_file(testsupport::Native(MORVANE_REMVALO_EXE), testsupport::Native(path_),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void Start(const std::string& arguments) {
        program_ = std::make_unique<driver::TProgram>(path_, arguments);
        answered_.clear();
    }

    // The next message box not answered yet; fails the test when none comes.
    Window NextBox() {
        const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
        while (std::chrono::steady_clock::now() < deadline && program_->Running()) {
            for (Window box : program_->VisibleWindows(MessageBoxClass)) {
                if (std::find(answered_.begin(), answered_.end(), box) == answered_.end()) return box;
            }
            std::this_thread::sleep_for(PollInterval);
        }
        ADD_FAILURE() << "no message box of the uninstaller";
        return nullptr;
    }
    // Expects the box's caption and text, checks that it belongs to no window, and presses the button.
    void Answer(const std::string& caption, const std::string& text, int button) {
        const Window box = NextBox();
        if (!box) return;
        EXPECT_EQ(driver::Text(box), caption);
        EXPECT_EQ(driver::MessageBoxText(box), text);
        EXPECT_FALSE(driver::HasOwner(box)) << "a box of no hidden window";
        EXPECT_TRUE(SetupFolder::WaitFor([box] { return driver::IsForeground(box); })) << "the box comes to the front";
        answered_.push_back(box);
        driver::AnswerMessageBox(box, button);
    }
    // The exit code; a program that shows a window meanwhile fails the test.
    int ExitCode(bool windowsAllowed = true) {
        const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (const auto code = program_->WaitForExit(PollInterval)) return static_cast<int>(*code);
            if (!windowsAllowed) {
                EXPECT_TRUE(program_->VisibleWindows(MessageBoxClass).empty()) << "a silent run shows a box";
            }
        }
        ADD_FAILURE() << "the uninstaller did not end";
        return -1;
    }

private:
    std::string path_;
    std::unique_ptr<driver::TProgram> program_;
    std::vector<Window> answered_;
};

class UninstallTest : public InstallRun {
protected:
    UninstallTest() : remvalo(folder.Path()) { folder.CopyPayload("product.dat", "setup.dat"); }

    void Install(const std::string& overrides = std::string()) {
        WriteOverrides(overrides);
        folder.Start();
        ASSERT_EQ(AnswerReport(), SuccessReport);
    }
    std::string LogPath() const { return Installed(std::string("UNINST\\") + LogName); }
    // The log path as the uninstall shortcuts pass it.
    std::string LogArgument() const { return Quoted(LogPath()); }
    // Starts the uninstaller on the log and answers its question.
    void StartAndAnswer(int answer) {
        remvalo.Start(LogArgument());
        remvalo.Answer(Title, Question, answer);
    }
    void ExpectEverythingGoneButTheSystemFiles() {
        EXPECT_FALSE(IsFolder(installDir)) << "InstallDir is gone";
        EXPECT_FALSE(IsFolder(groupDir)) << "the program group is gone";
        EXPECT_TRUE(IsFile(InSystem(SystemEntryName))) << "the system folder's files stay";
        EXPECT_TRUE(IsFile(uninstaller));
    }

    Uninstaller remvalo;
};

TEST_F(UninstallTest, YesRemovesTheInstalledTreeItsLogAndTheProgramGroup) {
    Install();
    ASSERT_TRUE(IsFile(InGroup("Morvane Uninstall.lnk")));
    StartAndAnswer(driver::IdYes);
    remvalo.Answer(Title, Completed, driver::IdOk);
    EXPECT_EQ(remvalo.ExitCode(), ExitAllRemoved);
    ExpectEverythingGoneButTheSystemFiles();
}

TEST_F(UninstallTest, FileTheUserAddedKeepsItsFolderAndTheInstallationFolder) {
    Install();
    WriteFileBytes(Installed("TEACHER\\my lesson.txt"), "mine");
    StartAndAnswer(driver::IdYes);
    remvalo.Answer(Title, Completed, driver::IdOk);
    EXPECT_EQ(remvalo.ExitCode(), ExitAllRemoved) << "every listed file is gone";
    EXPECT_EQ(TreeOf(installDir), (std::vector<std::string>{"TEACHER", "TEACHER/my lesson.txt"}));
    EXPECT_EQ(ReadFileBytes(Installed("TEACHER\\my lesson.txt")), "mine");
    EXPECT_FALSE(IsFolder(groupDir));
}

TEST_F(UninstallTest, NoLeavesEverything) {
    Install();
    const std::vector<std::string> installed = TreeOf(installDir);
    const std::vector<std::string> group = TreeOf(groupDir);
    StartAndAnswer(driver::IdNo);
    EXPECT_EQ(remvalo.ExitCode(), ExitDeclined);
    EXPECT_EQ(TreeOf(installDir), installed);
    EXPECT_EQ(TreeOf(groupDir), group);
}

TEST_F(UninstallTest, FileInUseIsRetriedThenIgnoredAndListed) {
    Install();
    const std::string locked = Installed("ZI4Morvane.exe");
    {
        std::ifstream inUse(testsupport::Native(locked));  // no sharing for deletion
        ASSERT_TRUE(inUse);
        StartAndAnswer(driver::IdYes);
        const std::string question =
            "Could not remove the \"" + locked +
            "\" file. It seems likely that the file is used by one of the executing applications. Close all "
            "applications, except the uninstall program, and press the \"Retry\" button. If removing fails again "
            "press the \"Ignore\" button.";
        remvalo.Answer(Title, question, RetryButton);
        remvalo.Answer(Title, question, IgnoreButton);
        remvalo.Answer(Title, std::string(NotRemovedHeading) + "\r\n" + locked, driver::IdOk);
        EXPECT_EQ(remvalo.ExitCode(), ExitSomethingLeft);
    }
    EXPECT_EQ(TreeOf(installDir), std::vector<std::string>{"ZI4Morvane.exe"}) << "the log is gone, the file stays";
    EXPECT_FALSE(IsFolder(groupDir));
}

// /S before the log: no box at all; a read-only listed file goes like any other.
TEST_F(UninstallTest, SilentRunRemovesReadOnlyFilesWithoutABox) {
    Install();
    ASSERT_TRUE(platform::FileSetAttr(Installed("QLBackupMaker.exe"), 0x01));
    ASSERT_TRUE(platform::IsReadOnlyFile(Installed("QLBackupMaker.exe")));
    remvalo.Start("/S " + LogArgument());
    EXPECT_EQ(remvalo.ExitCode(false), ExitAllRemoved);
    ExpectEverythingGoneButTheSystemFiles();
}

// The second installation leaves out another environment folder: the merged log lists both.
TEST_F(UninstallTest, LogOfTwoInstallationsRemovesWhatBothPlaced) {
    Install("[ExcludeDir]\r\n1=vb6\r\n");
    Install("[ExcludeDir]\r\n1=delphi3\r\n");
    ASSERT_TRUE(IsFile(Installed("VB6\\VBTOOLS.TXT")));
    ASSERT_TRUE(IsFile(Installed("DELPHI3\\D3TOOLS.TXT")));
    StartAndAnswer(driver::IdYes);
    remvalo.Answer(Title, Completed, driver::IdOk);
    EXPECT_EQ(remvalo.ExitCode(), ExitAllRemoved);
    ExpectEverythingGoneButTheSystemFiles();
}

// A log altered by hand: none of its hostile lines is acted on; each is listed as not
// removed, and the one file the log may name goes.
TEST_F(UninstallTest, HostileLinesDeleteNothing) {
    const std::string outside = folder.Path() + "\\outside.txt";
    const std::string relative = "victim.txt";  // in the uninstaller's working folder
    const std::string systemFile = InSystem(SystemEntryName);
    const std::vector<std::string> kept{outside, folder.Path() + "\\" + relative, systemFile,
                                        Installed("TEACHER\\NOTES.TXT")};
    ASSERT_TRUE(platform::ForceDirectories(Installed("TEACHER")));
    for (const std::string& file : kept) WriteFileBytes(file, "keep");
    WriteFileBytes(Installed("ok.txt"), "installed");
    const std::vector<std::string> hostile{"C:\\", "C:\\Windows\\*.dll", relative, Installed("..\\outside.txt"),
                                           Installed("TEACHER"), systemFile};
    std::vector<std::string> lines{LogHeader};
    lines.insert(lines.end(), hostile.begin(), hostile.end());
    lines.push_back(Installed("ok.txt"));
    ASSERT_TRUE(platform::ForceDirectories(Installed("UNINST")));
    WriteUninstallLog(LogPath(), lines);

    StartAndAnswer(driver::IdYes);
    std::string report = NotRemovedHeading;
    for (const std::string& line : hostile) report += "\r\n" + line;
    remvalo.Answer(Title, report, driver::IdOk);
    EXPECT_EQ(remvalo.ExitCode(), ExitSomethingLeft);

    for (const std::string& file : kept) EXPECT_EQ(ReadFileBytes(file), "keep") << file;
    EXPECT_FALSE(IsFile(Installed("ok.txt")));
    EXPECT_TRUE(IsFolder("C:\\Windows\\system32"));
}

// A folder link inside the installation folder leads elsewhere: a file reached through it is
// not the installation's.
TEST_F(UninstallTest, FileBehindAFolderLinkStays) {
    const std::string install = testsupport::FixturePath("folder-link\\Install");
    const std::string victim = testsupport::FixturePath("folder-link\\Target\\victim.txt");
    ASSERT_TRUE(platform::ForceDirectories(testsupport::FixturePath("folder-link\\Target")));
    ASSERT_TRUE(platform::IsFolderLink(install + "\\LINK"));
    WriteFileBytes(victim, "keep");
    WriteFileBytes(install + "\\ok.txt", "installed");
    ASSERT_TRUE(platform::ForceDirectories(install + "\\UNINST"));
    WriteUninstallLog(install + "\\UNINST\\t.log", {LogHeader, install + "\\LINK\\victim.txt", install + "\\ok.txt"});

    remvalo.Start(Quoted(install + "\\UNINST\\t.log") + " /S");
    const int exitCode = remvalo.ExitCode(false);
    const std::string kept = ReadFileBytes(victim);
    platform::DeleteFile(victim);
    EXPECT_EQ(exitCode, ExitSomethingLeft);
    EXPECT_EQ(kept, "keep");
    EXPECT_FALSE(IsFile(install + "\\ok.txt"));
    EXPECT_FALSE(IsFolder(install + "\\UNINST"));
    EXPECT_TRUE(IsFolder(install)) << "the link keeps it";
}

struct RefusalCase {
    std::string arguments;
    std::string message;  // empty: no box (silent)
};

// No log, no uninstall log, or no valid command line: one error box (none in a silent run),
// exit code 2, nothing touched.
TEST_F(UninstallTest, NoUninstallLogIsAnErrorThatTouchesNothing) {
    const std::string notALog = Installed("UNINST\\readme.txt");
    ASSERT_TRUE(platform::ForceDirectories(Installed("UNINST")));
    WriteFileBytes(notALog, "Morvane\r\nC:\\Windows\\system.ini\r\n" + Installed("UNINST\\readme.txt") + "\r\n");
    const std::string missing = Installed("UNINST\\missing.log");
    const std::string usage =
        "Usage: remvalo.exe \"<path of the uninstall log>\" [/S]\r\n\r\n"
        "Removes what an installation listed in its uninstall log.\r\n"
        "/S  silent: no question and no message; the outcome is the exit code.";
    const RefusalCase cases[] = {
        {Quoted(notALog), "The file \"" + notALog + "\" is not an uninstall log. Nothing has been removed."},
        {Quoted(missing), "The uninstall log \"" + missing + "\" does not exist."},
        {Quoted(Installed("UNINST")),
         "The file \"" + Installed("UNINST") + "\" is not an uninstall log. Nothing has been removed."},
        {"", usage},
        {"/X " + Quoted(notALog), usage},
        {Quoted(notALog) + " " + Quoted(missing), usage},
        {"/S " + Quoted(notALog), ""},
        {"/S", ""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        remvalo.Start(c.arguments);
        if (!c.message.empty()) remvalo.Answer("Uninstall", c.message, driver::IdOk);
        EXPECT_EQ(remvalo.ExitCode(!c.message.empty()), ExitNotStarted);
    }
    EXPECT_EQ(TreeOf(installDir), (std::vector<std::string>{"UNINST", "UNINST/readme.txt"}));
}

// Run in a prefix made for the Russian locale (ANSI code page 1251): a log written by the
// installer's writer with Cyrillic texts and paths.
TEST(RussianSystem, CyrillicPathsOfACodePage1251LogAreRemoved) {
    ASSERT_EQ(platform::Utf8ToAnsi("Ж"), "\xC6") << "the system's ANSI code page is not 1251";
    driver::UseUnmanagedWindowsUnderWine();
    testsupport::TempFolder folder;
    const std::string installDir = folder / "Морван";
    const std::string lesson = installDir + "\\Учитель\\урок.txt";
    const std::string title = "Удаление";
    const std::string question = "Удалить?";
    const std::string done = "Готово.";
    ASSERT_TRUE(platform::ForceDirectories(installDir + "\\Учитель"));
    ASSERT_TRUE(platform::ForceDirectories(installDir + "\\UNINST"));
    WriteFileBytes(lesson, "lesson");
    const std::string log = installDir + "\\UNINST\\t.log";
    WriteUninstallLog(log, {title + "|" + question + "|" + done + "|-|", lesson});
    ASSERT_NE(ReadFileBytes(log).find("\xD3\xF7\xE8\xF2\xE5\xEB\xFC"), std::string::npos) << "Учитель in 1251";

    Uninstaller remvalo(folder.Path());
    remvalo.Start(Quoted(log));
    remvalo.Answer(title, question, driver::IdYes);
    remvalo.Answer(title, done, driver::IdOk);
    EXPECT_EQ(remvalo.ExitCode(), ExitAllRemoved);
    EXPECT_FALSE(IsFolder(installDir));
}

}  // namespace
