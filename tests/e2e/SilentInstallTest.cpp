// setup.exe as deployment tools run it: silently from a command line or through Silent=1,
// with no window at any moment (the test watches the program's top-level windows while it
// runs), the run log beside the uninstall log and at /LOG's path, the entry in the list of
// installed programs (also as Wine's own list shows it), a second installation updating
// that entry, a file in use retried then ignored, and each exit code from its case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "AnsiBytes.h"
#include "InstallRun.h"
#include "engine/ExitCodes.h"
#include "platform/Files.h"
#include "platform/LocaleText.h"
#include "platform/Registry.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;
using testsupport::IsFile;
using testsupport::IsFolder;

// A silent installation may take its time on a busy machine; no window waits meanwhile.
constexpr auto SilentRunTimeout = std::chrono::seconds(120);

std::optional<std::uint32_t> Code(TExitCode code) { return static_cast<std::uint32_t>(code); }

constexpr const char* DataReadError =
    "Data-read error. It seems likely that the setup.dat file is corrupted. Installation will be terminated.";

class SilentInstallTest : public InstallRun {
protected:
    SilentInstallTest() {
        folder.CopyPayload("product.dat", "setup.dat");
        installDir = folder.Path() + (codePage == CyrillicCodePage ? "\\Morvane ё" : "\\Morvane é");
        runLog = folder.Path() + "\\logs here.log";
    }
    std::string Quoted(const std::string& path) const { return "\"" + path + "\""; }
    // A silent run from the command line into installDir: no window, and the exit code.
    std::optional<std::uint32_t> RunSilently(const std::string& extraArguments = std::string()) {
        folder.Start("/S /LOG=" + Quoted(runLog) + extraArguments + " /D=" + installDir);
        EXPECT_TRUE(folder.EndsWithoutAnyWindow(SilentRunTimeout));
        return folder.ExitCode();
    }
    std::string InstallingInto() const { return "Morvane Install: installation into \"" + installDir + "\"."; }
    std::string LogPath() const { return Installed(std::string("UNINST\\") + LogName); }
    std::string UninstallCommand() const {
        return "\"" + ThisMachine().shellSystemDir + "\\remvalo.exe\" \"" + LogPath() + "\"";
    }
    std::string runLog;
};

TEST_F(SilentInstallTest, CommandLineInstallShowsNoWindowLogsAndRegistersTheProduct) {
    ASSERT_EQ(RunSilently(), Code(ExitSuccess));

    EXPECT_TRUE(IsFile(Installed("ZI4Morvane.exe")));
    EXPECT_TRUE(IsFile(InGroup("Morvane Uninstall.lnk")));
    const std::vector<std::string> expected = {InstallingInto(), SuccessReport, "Exit code 0."};
    EXPECT_EQ(RunLogEntries(runLog), expected) << "the log at /LOG's path";
    const std::string besideLog = Installed(std::string("UNINST\\") + RunLogName);
    EXPECT_EQ(RunLogEntries(besideLog), expected) << "the log beside the uninstall log";
    const std::vector<std::string> log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), besideLog), log.end()) << "removal takes the run log along";

    const auto entry = UninstallEntryOf(installDir);
    ASSERT_TRUE(entry) << "no entry in the list of installed programs";
    const std::pair<const char*, std::string> texts[] = {
        {"DisplayName", "Morvane"},
        {"DisplayVersion", "1.1"},
        {"Publisher", "The Morvane authors"},
        {"DisplayIcon", Installed("ZI4Morvane.exe")},
        {"UninstallString", UninstallCommand()},
        {"QuietUninstallString", UninstallCommand() + " /S"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(platform::ReadUninstallEntryText(*entry, name).value_or("(missing)"), text) << name;
    EXPECT_TRUE(std::regex_match(platform::ReadUninstallEntryText(*entry, "InstallDate").value_or(""),
                                 std::regex("20\\d{6}")));
    EXPECT_GT(platform::ReadUninstallEntryNumber(*entry, "EstimatedSize").value_or(0), 0u);
    EXPECT_EQ(platform::ReadUninstallEntryNumber(*entry, "NoModify"), 1u);
    EXPECT_EQ(platform::ReadUninstallEntryNumber(*entry, "NoRepair"), 1u);
    const std::vector<std::string> listed = WineInstalledPrograms();
    EXPECT_NE(std::find(listed.begin(), listed.end(), *entry + "|||Morvane"), listed.end())
        << "Wine's list of installed programs shows the product";

    // A second installation into the same folder, its name in other letter case, updates
    // the same entry (which names the folder by its full long path, in the letter case the
    // system gives it).
    const std::string firstSpelling = installDir;
    std::transform(installDir.begin(), installDir.end(), installDir.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    ASSERT_TRUE(platform::DeleteFile(Installed("ZI4Morvane.exe")));
    ASSERT_EQ(RunSilently(), Code(ExitSuccess));
    EXPECT_TRUE(IsFile(Installed("ZI4Morvane.exe")));
    const std::string secondCommand = UninstallCommand();
    installDir = firstSpelling;
    const auto location = platform::ReadUninstallEntryText(*entry, "InstallLocation");
    EXPECT_TRUE(location && platform::SameTextIgnoringCase(*location, installDir)) << location.value_or("(missing)");
    const auto command = platform::ReadUninstallEntryText(*entry, "UninstallString");
    EXPECT_TRUE(command && platform::SameTextIgnoringCase(*command, secondCommand)) << command.value_or("(missing)");
}

// Everything the failed run made goes, its log beside the uninstall log too: the log at
// /LOG's path is the one trace it leaves, and it says which entry failed and why.
TEST_F(SilentInstallTest, DamagedPayloadThroughTheOverrideFileFailsWithTheFatalCodeAndNoWindow) {
    std::filesystem::remove(testsupport::Native(folder.Path() + "\\setup.dat"));
    folder.CopyPayload("product-damaged.dat", "setup.dat");
    WriteOverrides("Silent=1\r\n");
    folder.Start("/LOG=" + Quoted(runLog));
    EXPECT_TRUE(folder.EndsWithoutAnyWindow(SilentRunTimeout));
    EXPECT_EQ(folder.ExitCode(), Code(ExitFatalError));

    EXPECT_FALSE(IsFolder(installDir)) << "rolled back: the destination was made for the run";
    EXPECT_FALSE(UninstallEntryOf(installDir));
    const std::vector<std::string> entries = RunLogEntries(runLog);
    ASSERT_EQ(entries.size(), 5u) << ::testing::PrintToString(entries);
    EXPECT_EQ(entries[0], InstallingInto());
    EXPECT_EQ(entries[1], "The entry \"Morvane.chm\" of " + folder.Path() + "\\setup.dat was not installed: "
                          "it does not decrypt with the distribution's password (or its data is damaged).");
    EXPECT_EQ(entries[2], DataReadError);
    EXPECT_EQ(entries[3], "Everything the installation changed was put back as it was.");
    EXPECT_EQ(entries[4], "Exit code 1603.");
}

// A /LOG that cannot be written stops the run before anything is installed.
TEST_F(SilentInstallTest, ARunLogThatCannotBeWrittenIsABadCommandLine) {
    folder.Start("/S /LOG=" + Quoted(folder.Path()) + " /D=" + installDir);
    EXPECT_TRUE(folder.EndsWithoutAnyWindow(SilentRunTimeout));
    EXPECT_EQ(folder.ExitCode(), Code(ExitBadCommandLine));
    EXPECT_FALSE(IsFolder(installDir));
}

TEST_F(SilentInstallTest, FileInUseIsRetriedThenIgnoredAndNoted) {
    const std::string locked = Installed("ZI4Morvane.exe");
    ASSERT_TRUE(platform::ForceDirectories(installDir));
    testsupport::WriteFileBytes(locked, "the program in use");
    std::optional<std::uint32_t> code;
    {
        std::ifstream inUse(testsupport::Native(locked));  // no sharing for deletion
        ASSERT_TRUE(inUse);
        code = RunSilently();
    }
    EXPECT_EQ(code, Code(ExitSuccess)) << "installed, with the file noted";
    const std::vector<std::string> entries = RunLogEntries(runLog);
    ASSERT_EQ(entries.size(), 5u) << ::testing::PrintToString(entries);
    EXPECT_EQ(entries[1].rfind("Could not update the \"" + locked + "\" file.", 0), 0u) << entries[1];
    EXPECT_EQ(entries[2], "Answered: Ignore.") << ::testing::PrintToString(entries);
    EXPECT_NE(entries[3].find("Could not update the following files: \r\n\"" + locked + "\"."), std::string::npos)
        << entries[3];
    EXPECT_EQ(testsupport::ReadFileBytes(locked), "the program in use");
    EXPECT_TRUE(IsFile(Installed("Morvane.chm"))) << "the run goes on after Ignore";
}

// Each way a silent run ends without installing: its code, no window, and what it would
// have said in the log at /LOG's path.
TEST_F(SilentInstallTest, EachRefusalEndsWithItsCodeAndNoWindow) {
    testsupport::WriteFileBytes(folder.Path() + "\\blocker", "a file where a folder would have to be");
    const std::string unreachable = folder.Path() + "\\blocker\\x";
    struct Case {
        const char* what;
        std::string arguments;
        TExitCode code;
        std::vector<std::string> logged;  // empty: no log is written
    };
    const Case cases[] = {
        {"unknown switch", "/S /X /LOG=" + Quoted(runLog), ExitBadCommandLine, {}},
        {"destination that cannot be created", "/S /LOG=" + Quoted(runLog) + " /D=" + unreachable, ExitCheckFailed,
         {"Morvane Install: installation into \"" + unreachable + "\".",
          "Could not create the \"" + unreachable + "\" directory. Choose other directory for Morvane.",
          "Exit code 2."}},
    };
    for (const Case& c : cases) {
        platform::DeleteFile(runLog);
        folder.Start(c.arguments);
        EXPECT_TRUE(folder.EndsWithoutAnyWindow(SilentRunTimeout)) << c.what;
        EXPECT_EQ(folder.ExitCode(), Code(c.code)) << c.what;
        if (c.logged.empty()) EXPECT_FALSE(IsFile(runLog)) << c.what;
        else EXPECT_EQ(RunLogEntries(runLog), c.logged) << c.what;
    }
    EXPECT_FALSE(IsFolder(installDir));

    // Without its payload the distribution cannot install at all.
    std::filesystem::remove(testsupport::Native(folder.Path() + "\\setup.dat"));
    folder.Start("/S /LOG=" + Quoted(runLog));
    EXPECT_TRUE(folder.EndsWithoutAnyWindow(SilentRunTimeout));
    EXPECT_EQ(folder.ExitCode(), Code(ExitFatalError));
    const std::vector<std::string> missing = {"The setup.dat file is not found. Installation will be terminated.",
                                              "Exit code 1603."};
    EXPECT_EQ(RunLogEntries(runLog), missing);
}

// With a person at the screen: Exit ends with the cancel code, a bad command line shows the
// usage and ends with its own.
TEST_F(SilentInstallTest, AtTheScreenExitCancelsAndABadCommandLineShowsTheUsage) {
    folder.Start();
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    driver::ClickButton(*driver::ChildWithText(window, "Button", "Exit"));
    const Window question = folder.WaitForMessageBox();
    ASSERT_TRUE(question);
    driver::AnswerMessageBox(question, driver::IdYes);
    EXPECT_EQ(folder.ExitCode(), Code(ExitUserCancelled));

    folder.Start("/X");
    const Window usage = folder.WaitForMessageBox();
    ASSERT_TRUE(usage);
    EXPECT_EQ(driver::MessageBoxText(usage).rfind("Usage: setup.exe [/S] [/LOG=path] [/D=path]", 0), 0u);
    driver::AnswerMessageBox(usage, driver::IdOk);
    EXPECT_EQ(folder.ExitCode(), Code(ExitBadCommandLine));
    EXPECT_FALSE(IsFolder(installDir));
}

}  // namespace
