// The uninstaller remvalo.exe end to end: installations made by setup.exe and removed again,
// answered through the uninstaller's message boxes; logs altered by hand, a text that is no
// log, a bad command line; files in use left for the restart, which Wine carries out at
// `wineboot -r`; the entries of the list of installed programs; the log of a silent run; and,
// in a Russian prefix of its own, Cyrillic paths in a log in code page 1251.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "InstallRun.h"
#include "engine/ExitCodes.h"
#include "engine/UninstallLog.h"
#include "platform/AnsiText.h"
#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "platform/LocaleText.h"
#include "platform/Registry.h"
#include "platform/RestartDeletions.h"
#include "platform/Shell.h"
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
constexpr const char* AtRestartHeading = "The following files are in use and will be removed when Windows restarts:";
constexpr auto PollInterval = std::chrono::milliseconds(50);
constexpr auto ToolTimeout = std::chrono::seconds(60);
constexpr const char* SessionManagerKey = "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// One of the system's own programs, to its end; its exit code.
std::uint32_t RunSystemTool(const std::string& name, const std::string& arguments) {
    driver::TProgram tool(platform::SystemDirectory() + "\\" + name, arguments);
    const auto code = tool.WaitForExit(ToolTimeout);
    EXPECT_TRUE(code) << name << " did not end";
    return code.value_or(~0u);
}

// What Windows does when it starts again: Wine's wineboot -r carries out the operations
// waiting for the restart, as Windows does at its start.
void RestartWindows() { EXPECT_EQ(RunSystemTool("wineboot.exe", "-r"), 0u); }

// The texts of a run's log (in the ANSI code page, each entry after its date and time, the
// further lines of an entry indented), one line a string.
std::vector<std::string> RunLogTexts(const std::string& path) {
    constexpr std::size_t TimeStampWidth = std::string_view("2026-01-31 12:00:00  ").size();
    constexpr std::string_view Continuation = "    ";
    std::vector<std::string> texts;
    std::istringstream lines(platform::AnsiToUtf8(ReadFileBytes(path)));
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with('\r')) line.pop_back();
        texts.push_back(line.starts_with(Continuation) ? line.substr(Continuation.size()) : line.substr(TimeStampWidth));
    }
    return texts;
}

bool IsDeletedAtRestart(const std::string& path) {
    const std::vector<std::string> pending = platform::PathsDeletedAtRestart();
    return std::find(pending.begin(), pending.end(), path) != pending.end();
}

// A file held open without sharing for deletion, as a running program holds it.
class FileInUse {
public:
    explicit FileInUse(const std::string& path) : stream_(testsupport::Native(path)) {
        EXPECT_TRUE(stream_) << path;
    }
    void Close() { stream_.close(); }

private:
    std::ifstream stream_;
};

// An entry in the list of installed programs, as setup.exe writes it, deleted again at the end.
class UninstallEntry {
public:
    UninstallEntry(std::string name, const std::string& logPath) : name_(std::move(name)) {
        const std::string command = Quoted("C:\\windows\\system32\\remvalo.exe") + " " + Quoted(logPath);
        EXPECT_TRUE(platform::WriteUninstallEntry(
            name_, {{"DisplayName", name_}, {"UninstallString", command}, {"QuietUninstallString", command + " /S"}}));
    }
    ~UninstallEntry() { platform::DeleteUninstallEntry(name_); }
    bool Listed() const { return platform::ReadUninstallEntryText(name_, "UninstallString").has_value(); }

private:
    std::string name_;
};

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
    EXPECT_EQ(remvalo.ExitCode(), ExitSuccess);
    ExpectEverythingGoneButTheSystemFiles();
}

// The list of installed programs loses the entries that start the uninstaller on this log
// (in any letter case), and only those.
TEST_F(UninstallTest, RemovalDeletesTheEntriesOfItsLogFromTheListOfInstalledPrograms) {
    Install();
    const UninstallEntry own("Morvane e2e", LogPath());
    const UninstallEntry ownInOtherCase("Morvane e2e upper case", platform::UpperCaseText(LogPath()));
    const UninstallEntry other("Morvane e2e other", Installed("..\\Other\\UNINST\\tmorvaneql4.log"));
    ASSERT_TRUE(own.Listed());
    StartAndAnswer(driver::IdYes);
    remvalo.Answer(Title, Completed, driver::IdOk);
    EXPECT_EQ(remvalo.ExitCode(), ExitSuccess);
    EXPECT_FALSE(own.Listed());
    EXPECT_FALSE(ownInOtherCase.Listed());
    EXPECT_TRUE(other.Listed());
}

// As deployment tools remove the product: the quiet command of the entry that setup.exe
// wrote, with this build's uninstaller where the command finds it. Nothing of the
// installation is left, and neither its entry nor Wine's list shows the product any more.
TEST_F(UninstallTest, TheQuietCommandOfTheListRemovesEverything) {
    std::filesystem::copy_file(testsupport::Native(MORVANE_REMVALO_EXE), testsupport::Native(uninstaller),
                               std::filesystem::copy_options::overwrite_existing);
    Install();
    const auto entry = UninstallEntryOf(installDir);
    ASSERT_TRUE(entry);
    const std::vector<std::string> before = WineInstalledPrograms();
    ASSERT_NE(std::find(before.begin(), before.end(), *entry + "|||Morvane"), before.end());
    const auto quiet = platform::ReadUninstallEntryText(*entry, "QuietUninstallString");
    ASSERT_TRUE(quiet);

    driver::TProgram removal(ThisMachine().commandProcessor, "/s /c \"" + *quiet + "\"");
    EXPECT_EQ(removal.WaitForExit(WindowTimeout), 0u);
    ExpectEverythingGoneButTheSystemFiles();
    EXPECT_FALSE(UninstallEntryOf(installDir));
    const std::vector<std::string> after = WineInstalledPrograms();
    EXPECT_EQ(std::find(after.begin(), after.end(), *entry + "|||Morvane"), after.end());
}

TEST_F(UninstallTest, FileTheUserAddedKeepsItsFolderAndTheInstallationFolder) {
    Install();
    WriteFileBytes(Installed("TEACHER\\my lesson.txt"), "mine");
    StartAndAnswer(driver::IdYes);
    remvalo.Answer(Title, Completed, driver::IdOk);
    EXPECT_EQ(remvalo.ExitCode(), ExitSuccess) << "every listed file is gone";
    EXPECT_EQ(TreeOf(installDir), (std::vector<std::string>{"TEACHER", "TEACHER/my lesson.txt"}));
    EXPECT_EQ(ReadFileBytes(Installed("TEACHER\\my lesson.txt")), "mine");
    EXPECT_FALSE(IsFolder(groupDir));
}

TEST_F(UninstallTest, NoLeavesEverything) {
    Install();
    const UninstallEntry entry("Morvane e2e", LogPath());
    const std::vector<std::string> installed = TreeOf(installDir);
    const std::vector<std::string> group = TreeOf(groupDir);
    StartAndAnswer(driver::IdNo);
    EXPECT_EQ(remvalo.ExitCode(), ExitUserCancelled);
    EXPECT_EQ(TreeOf(installDir), installed);
    EXPECT_EQ(TreeOf(groupDir), group);
    EXPECT_TRUE(entry.Listed());
}

// After Ignore, Windows deletes the file in use when it restarts, and the folders it leaves
// empty after it.
TEST_F(UninstallTest, FileInUseIsRetriedThenIgnoredAndLeftForTheRestart) {
    Install();
    const std::string locked = Installed("ZI4Morvane.exe");
    FileInUse inUse(locked);
    StartAndAnswer(driver::IdYes);
    const std::string question =
        "Could not remove the \"" + locked +
        "\" file. It seems likely that the file is used by one of the executing applications. Close all "
        "applications, except the uninstall program, and press the \"Retry\" button. If removing fails again "
        "press the \"Ignore\" button.";
    remvalo.Answer(Title, question, RetryButton);
    remvalo.Answer(Title, question, IgnoreButton);
    remvalo.Answer(Title, std::string(Completed) + "\r\n\r\n" + AtRestartHeading + "\r\n" + locked, driver::IdOk);
    EXPECT_EQ(remvalo.ExitCode(), ExitRestartNeeded);
    inUse.Close();
    EXPECT_EQ(TreeOf(installDir), std::vector<std::string>{"ZI4Morvane.exe"}) << "the log is gone, the file waits";
    EXPECT_FALSE(IsFolder(groupDir));
    EXPECT_TRUE(IsDeletedAtRestart(locked));
    EXPECT_TRUE(IsDeletedAtRestart(installDir));

    RestartWindows();
    EXPECT_FALSE(IsFolder(installDir));
}

// A silent run asks nothing: the file in use waits for the restart at once, the entry in the
// list of installed programs goes, and the run's log says what the report would have said.
TEST_F(UninstallTest, SilentRunLeavesAFileInUseForTheRestartAndLogsIt) {
    Install();
    const UninstallEntry entry("Morvane e2e", LogPath());
    const std::string locked = Installed("TEACHER\\NOTES.TXT");
    const std::string runLog = folder.Path() + "\\run log.txt";
    const std::string defaultRunLog = platform::TemporaryFolder() + "\\remvalo.log";
    platform::DeleteFile(defaultRunLog);
    FileInUse inUse(locked);
    remvalo.Start("/S " + LogArgument() + " " + Quoted("/LOG=" + runLog));
    EXPECT_EQ(remvalo.ExitCode(false), ExitRestartNeeded);
    inUse.Close();
    EXPECT_FALSE(entry.Listed());
    EXPECT_EQ(TreeOf(installDir), (std::vector<std::string>{"TEACHER", "TEACHER/NOTES.TXT"}));
    const std::vector<std::string> logged{"Uninstall Morvane for ZI4: uninstall log \"" + LogPath() + "\".",
                                          Completed, "", AtRestartHeading, locked, "Exit code 3010."};
    EXPECT_EQ(RunLogTexts(runLog), logged);
    EXPECT_EQ(RunLogTexts(defaultRunLog), logged);

    RestartWindows();
    EXPECT_FALSE(IsFolder(installDir));
    ExpectEverythingGoneButTheSystemFiles();
}

// Installing again before the restart takes back the deletions of what it places: the restart
// deletes nothing of the new installation.
TEST_F(UninstallTest, ReinstallationBeforeTheRestartSurvivesIt) {
    Install();
    const std::string locked = Installed("ZI4Morvane.exe");
    FileInUse inUse(locked);
    remvalo.Start("/S " + LogArgument());
    EXPECT_EQ(remvalo.ExitCode(false), ExitRestartNeeded);
    inUse.Close();
    ASSERT_TRUE(IsDeletedAtRestart(locked));
    Install();
    EXPECT_FALSE(IsDeletedAtRestart(locked));
    EXPECT_FALSE(IsDeletedAtRestart(installDir));

    RestartWindows();
    EXPECT_TRUE(IsFile(locked));
    EXPECT_TRUE(IsFile(LogPath()));
}

// Under Wine, a list of operations at restart that is no list of texts makes MoveFileEx fail:
// the file in use can then not even wait for the restart. The log keeps just that file, and
// the entry in the list of installed programs stays, so that a second run finishes.
TEST_F(UninstallTest, FileThatCannotWaitForTheRestartKeepsARewrittenLogThatASecondRunFinishes) {
    Install();
    const UninstallEntry entry("Morvane e2e", LogPath());
    const std::string locked = Installed("ZI4Morvane.exe");
    const std::string pendingOperations = Quoted(SessionManagerKey) + " /v PendingFileRenameOperations";
    ASSERT_EQ(RunSystemTool("reg.exe", "add " + pendingOperations + " /t REG_DWORD /d 1 /f"), 0u);
    {
        FileInUse inUse(locked);
        remvalo.Start("/S " + LogArgument());
        EXPECT_EQ(remvalo.ExitCode(false), ExitFatalError);
    }
    EXPECT_EQ(RunSystemTool("reg.exe", "delete " + pendingOperations + " /f"), 0u);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{LogHeader, locked}));
    EXPECT_EQ(TreeOf(installDir), (std::vector<std::string>{"UNINST", "UNINST/" + std::string(LogName), "ZI4Morvane.exe"}));
    EXPECT_TRUE(entry.Listed());

    remvalo.Start("/S " + LogArgument());
    EXPECT_EQ(remvalo.ExitCode(false), ExitSuccess);
    ExpectEverythingGoneButTheSystemFiles();
    EXPECT_FALSE(entry.Listed());
}

// /S before the log: no box at all; a read-only listed file goes like any other.
TEST_F(UninstallTest, SilentRunRemovesReadOnlyFilesWithoutABox) {
    Install();
    ASSERT_TRUE(platform::FileSetAttr(Installed("QLBackupMaker.exe"), 0x01));
    ASSERT_TRUE(platform::IsReadOnlyFile(Installed("QLBackupMaker.exe")));
    remvalo.Start("/S " + LogArgument());
    EXPECT_EQ(remvalo.ExitCode(false), ExitSuccess);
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
    EXPECT_EQ(remvalo.ExitCode(), ExitSuccess);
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
    EXPECT_EQ(remvalo.ExitCode(), ExitFatalError);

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
    EXPECT_EQ(exitCode, ExitFatalError);
    EXPECT_EQ(kept, "keep");
    EXPECT_FALSE(IsFile(install + "\\ok.txt"));
    EXPECT_FALSE(IsFolder(install + "\\UNINST"));
    EXPECT_TRUE(IsFolder(install)) << "the link keeps it";
}

struct RefusalCase {
    std::string arguments;
    std::string message;  // empty: no box (silent)
    int exitCode;
};

// No log, no uninstall log, or no valid command line: one error box (none in a silent run),
// nothing touched.
TEST_F(UninstallTest, NoUninstallLogIsAnErrorThatTouchesNothing) {
    const std::string notALog = Installed("UNINST\\readme.txt");
    ASSERT_TRUE(platform::ForceDirectories(Installed("UNINST")));
    WriteFileBytes(notALog, "Morvane\r\nC:\\Windows\\system.ini\r\n" + Installed("UNINST\\readme.txt") + "\r\n");
    const std::string missing = Installed("UNINST\\missing.log");
    const std::string usage =
        "Usage: remvalo.exe \"<path of the uninstall log>\" [/S] [/LOG=<path>]\r\n\r\n"
        "Removes what an installation listed in its uninstall log.\r\n"
        "/S  silent: no question and no message; the outcome is the exit code, and what would have been shown "
        "goes to remvalo.log in the temporary folder.\r\n"
        "/LOG=<path>  that log written to this file as well.";
    const RefusalCase cases[] = {
        {Quoted(notALog), "The file \"" + notALog + "\" is not an uninstall log. Nothing has been removed.",
         ExitCheckFailed},
        {Quoted(missing), "The uninstall log \"" + missing + "\" does not exist.", ExitCheckFailed},
        {Quoted(Installed("UNINST")),
         "The file \"" + Installed("UNINST") + "\" is not an uninstall log. Nothing has been removed.", ExitCheckFailed},
        {"", usage, ExitBadCommandLine},
        {"/X " + Quoted(notALog), usage, ExitBadCommandLine},
        {Quoted(notALog) + " " + Quoted(missing), usage, ExitBadCommandLine},
        {"/S " + Quoted(notALog), "", ExitCheckFailed},
        {"/S", "", ExitBadCommandLine},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        remvalo.Start(c.arguments);
        if (!c.message.empty()) remvalo.Answer("Uninstall", c.message, driver::IdOk);
        EXPECT_EQ(remvalo.ExitCode(!c.message.empty()), c.exitCode);
    }
    EXPECT_EQ(TreeOf(installDir), (std::vector<std::string>{"UNINST", "UNINST/readme.txt"}));
}

// Run in a prefix made for the Russian locale (ANSI code page 1251): a log written by the
// installer's writer with Cyrillic texts and paths.
// A log written by the installer's writer in a prefix made for the Russian locale.
struct CyrillicInstallation {
    CyrillicInstallation() {
        EXPECT_TRUE(platform::ForceDirectories(installDir + "\\Учитель"));
        EXPECT_TRUE(platform::ForceDirectories(installDir + "\\UNINST"));
        WriteFileBytes(lesson, "lesson");
        WriteUninstallLog(log, {title + "|" + question + "|" + done + "|-|", lesson});
    }

    testsupport::TempFolder folder;
    const std::string installDir = folder / "Морван";
    const std::string lesson = installDir + "\\Учитель\\урок.txt";
    const std::string log = installDir + "\\UNINST\\t.log";
    const std::string title = "Удаление";
    const std::string question = "Удалить?";
    const std::string done = "Готово.";
};

// Run in a prefix made for the Russian locale (ANSI code page 1251): a log written by the
// installer's writer with Cyrillic texts and paths.
TEST(RussianSystem, CyrillicPathsOfACodePage1251LogAreRemoved) {
    ASSERT_EQ(platform::Utf8ToAnsi("Ж"), "\xC6") << "the system's ANSI code page is not 1251";
    driver::UseUnmanagedWindowsUnderWine();
    const CyrillicInstallation installation;
    ASSERT_NE(ReadFileBytes(installation.log).find("\xD3\xF7\xE8\xF2\xE5\xEB\xFC"), std::string::npos)
        << "Учитель in 1251";

    Uninstaller remvalo(installation.folder.Path());
    remvalo.Start(Quoted(installation.log));
    remvalo.Answer(installation.title, installation.question, driver::IdYes);
    remvalo.Answer(installation.title, installation.done, driver::IdOk);
    EXPECT_EQ(remvalo.ExitCode(), ExitSuccess);
    EXPECT_FALSE(IsFolder(installation.installDir));
}

// The log of a silent run holds the texts of the installation's language, in the system's
// code page as the uninstall log.
TEST(RussianSystem, SilentRunLogsTheLogsCyrillicTexts) {
    ASSERT_EQ(platform::Utf8ToAnsi("Ж"), "\xC6") << "the system's ANSI code page is not 1251";
    const CyrillicInstallation installation;
    const std::string runLog = installation.folder / "журнал.txt";
    Uninstaller remvalo(installation.folder.Path());
    remvalo.Start("/S " + Quoted(installation.log) + " " + Quoted("/LOG=" + runLog));
    EXPECT_EQ(remvalo.ExitCode(false), ExitSuccess);
    EXPECT_FALSE(IsFolder(installation.installDir));
    EXPECT_NE(ReadFileBytes(runLog).find(platform::Utf8ToAnsi(installation.done)), std::string::npos);
    EXPECT_EQ(RunLogTexts(runLog), (std::vector<std::string>{installation.title + ": uninstall log \"" +
                                                                  installation.log + "\".",
                                                              installation.done, "Exit code 0."}));
}

}  // namespace
