// Installing for every user of the machine, end to end with setup.exe and remvalo.exe: the
// shortcuts in the Start Menu of all users (and the running account's group of an earlier
// version replaced), the command line exactly as it is typed, the list of operations at
// restart as another program left it, and one entry in the list of installed programs for
// one folder however it is spelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "InstallRun.h"
#include "engine/ExitCodes.h"
#include "platform/Files.h"
#include "platform/LocaleText.h"
#include "platform/Registry.h"
#include "platform/RestartDeletions.h"
#include "platform/Shell.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Utf16Strings.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;
using testsupport::IsFile;
using testsupport::IsFolder;

// A silent installation may take its time on a busy machine; no window waits meanwhile.
constexpr auto SilentRunTimeout = std::chrono::seconds(120);
constexpr const char* AllUsersPrograms = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
// The shortcuts that the product puts into its program group.
const std::vector<std::string> GroupShortcuts = {"ZI4 Morvane.lnk", "QL BackupMaker.lnk", "Morvane Info.lnk",
                                                 "Morvane Uninstall.lnk"};

std::optional<std::uint32_t> Code(TExitCode code) { return static_cast<std::uint32_t>(code); }
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (!IsFolder(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::Native(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

class MachineWideTest : public InstallRun {
protected:
    MachineWideTest() : remvalo(folder.Path() + "\\remvalo.exe") {
        folder.CopyPayload("product.dat", "setup.dat");
        std::filesystem::copy_file(testsupport::Native(MORVANE_REMVALO_EXE), testsupport::Native(remvalo),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~MachineWideTest() override {
        for (const std::string& entry : extraEntries) platform::DeleteUninstallEntry(entry);
    }

    // setup.exe with this command line, as typed after the program's name: the exit code,
    // and no window at any moment.
    std::optional<std::uint32_t> Setup(const std::string& commandLine) {
        folder.Start(commandLine);
        EXPECT_TRUE(folder.EndsWithoutAnyWindow(SilentRunTimeout)) << commandLine;
        return folder.ExitCode();
    }
    std::optional<std::uint32_t> InstallSilently() { return Setup("/S /D=" + installDir); }
    // remvalo.exe with this command line: its exit code.
    std::optional<std::uint32_t> Uninstall(const std::string& commandLine) {
        driver::TProgram program(remvalo, commandLine);
        return program.WaitForExit(SilentRunTimeout);
    }
    std::string LogPath() const { return Installed(std::string("UNINST\\") + LogName); }
    // The product's entries in the list of installed programs (the fixture removes them all
    // before each test).
    static std::vector<std::string> ProductEntries() {
        std::vector<std::string> found;
        for (const std::string& entry : platform::UninstallEntryNames())
            if (platform::ReadUninstallEntryText(entry, "DisplayName") == "Morvane") found.push_back(entry);
        return found;
    }

    std::string remvalo;
    std::vector<std::string> extraEntries;  // written by the test, deleted at its end
};

// setup.exe installs for the machine: its program group is in the Start Menu of all users,
// none in the running account's, and the removal takes it.
TEST_F(MachineWideTest, ShortcutsGoToTheStartMenuOfAllUsersAndLeaveWithTheRemoval) {
    ASSERT_EQ(InstallSilently(), Code(ExitSuccess));
    EXPECT_TRUE(platform::SameTextIgnoringCase(groupDir, std::string(AllUsersPrograms) + "\\" + GroupFolderName))
        << groupDir;
    EXPECT_EQ(FilesIn(groupDir), Sorted(GroupShortcuts));
    EXPECT_FALSE(IsFolder(userGroupDir)) << "nothing in the running account's own Start Menu";
    for (const std::string& link : GroupShortcuts) {
        const std::vector<std::string> log = LogLines();
        EXPECT_NE(std::find(log.begin(), log.end(), InGroup(link)), log.end()) << link;
    }

    ASSERT_EQ(Uninstall("/S " + Quoted(LogPath())), Code(ExitSuccess));
    EXPECT_FALSE(IsFolder(groupDir));
    EXPECT_FALSE(IsFolder(installDir));
}

// An earlier version put the group into the running account's Start Menu and listed it in
// the log: the next installation takes it away from there and out of the log, so that a
// user sees one group, and the removal leaves nothing of either.
TEST_F(MachineWideTest, TheRunningAccountsGroupOfAnEarlierVersionIsReplaced) {
    ASSERT_EQ(InstallSilently(), Code(ExitSuccess));
    // What the earlier version left: the same group and log lines, in the account's folder.
    std::filesystem::rename(testsupport::Native(groupDir), testsupport::Native(userGroupDir));
    std::string log = testsupport::ReadFileBytes(LogPath());
    for (std::size_t at = 0; (at = log.find(groupDir, at)) != std::string::npos; at += userGroupDir.size())
        log.replace(at, groupDir.size(), userGroupDir);
    testsupport::WriteFileBytes(LogPath(), log);
    ASSERT_EQ(FilesIn(userGroupDir), Sorted(GroupShortcuts));

    ASSERT_EQ(InstallSilently(), Code(ExitSuccess));
    EXPECT_FALSE(IsFolder(userGroupDir)) << "the account's group is gone";
    EXPECT_EQ(FilesIn(groupDir), Sorted(GroupShortcuts));
    for (const std::string& line : LogLines())
        EXPECT_FALSE(platform::UpperCaseText(line).starts_with(platform::UpperCaseText(userGroupDir))) << line;

    ASSERT_EQ(Uninstall("/S " + Quoted(LogPath())), Code(ExitSuccess));
    EXPECT_FALSE(IsFolder(groupDir));
    EXPECT_FALSE(IsFolder(installDir));
}

// The command lines people type, as setup.exe and remvalo.exe get them (the system hands a
// program its command line as it was given to CreateProcess): where each installs, or its
// refusal with 1639 and nothing changed.
TEST_F(MachineWideTest, CommandLinesAsTyped) {
    struct Case {
        const char* description;
        std::string commandLine;
        std::optional<std::uint32_t> code;
        std::string installedInto;  // empty: nothing installed
    };
    const std::string base = folder.Path();
    const Case cases[] = {
        {"quoted, with the trailing backslash people type", "/S /D=" + Quoted(base + "\\Program Files\\Morvane\\"),
         Code(ExitSuccess), base + "\\Program Files\\Morvane"},
        {"two blanks stay two", "/S /D=" + base + "\\My  Dir", Code(ExitSuccess), base + "\\My  Dir"},
        {"switches in any letter case, /D= last", "/s /log=" + Quoted(base + "\\run.log") + " /d=" + base + "\\Lower",
         Code(ExitSuccess), base + "\\Lower"},
        {"/D= first swallows nothing: refused", "/D=" + base + "\\First /S", Code(ExitBadCommandLine), ""},
        {"a repeated /S", "/S /S /D=" + base + "\\Twice", Code(ExitBadCommandLine), ""},
        {"a repeated /LOG=", "/S /LOG=a.log /LOG=b.log /D=" + base + "\\Twice", Code(ExitBadCommandLine), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(Setup(c.commandLine), c.code) << c.commandLine;
        if (!c.installedInto.empty()) {
            EXPECT_TRUE(IsFile(c.installedInto + "\\ZI4Morvane.exe")) << c.installedInto;
            installDir = c.installedInto;
            EXPECT_EQ(Uninstall("/S " + Quoted(LogPath())), Code(ExitSuccess));
        }
    }
    EXPECT_FALSE(IsFolder(base + "\\My Dir")) << "one blank instead of two";
    EXPECT_FALSE(IsFolder(base + "\\First")) << "refused lines install nothing";
    EXPECT_FALSE(IsFolder(base + "\\Twice"));

    // The uninstaller refuses a repeated switch too, and removes nothing.
    installDir = base + "\\Kept";
    ASSERT_EQ(InstallSilently(), Code(ExitSuccess));
    EXPECT_EQ(Uninstall(Quoted(LogPath()) + " /LOG=a.log /LOG=b.log /S"), Code(ExitBadCommandLine));
    EXPECT_EQ(Uninstall(Quoted(LogPath()) + " /S /S"), Code(ExitBadCommandLine));
    EXPECT_TRUE(IsFile(Installed("ZI4Morvane.exe")));
    EXPECT_EQ(Uninstall(Quoted(LogPath()) + " /S"), Code(ExitSuccess));
}

using testsupport::Utf16Strings;

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// An uninstallation before left the help file to be deleted at the restart; another program
// has operations of its own in the list, one with a name UTF-8 cannot spell. Each
// installation takes our deletion back, however the list was left, and gives every other
// pair back as it was; the restart then keeps the new files.
TEST_F(MachineWideTest, PendingDeletionsAreTakenBackExactly) {
    const std::u16string help = u"\\??\\" + Utf16(Installed("Morvane.chm"));
    const std::u16string other = u"\\??\\" + Utf16(folder.Path()) + u"\\other\xD800.tmp";
    const std::u16string otherTarget = u"!\\??\\" + Utf16(folder.Path()) + u"\\other\xD800.dll";
    const std::string closing = Utf16Strings({u""});
    struct Case {
        const char* description;
        std::string before;
        std::optional<std::string> after;  // absent: no value
    };
    const Case cases[] = {
        {"without its closing empty string", Utf16Strings({help, u""}), std::nullopt},
        {"another program's pairs, an unpaired surrogate in them",
         Utf16Strings({other, u"", help, u"", other, otherTarget}) + closing,
         Utf16Strings({other, u"", other, otherTarget}) + closing},
        {"an odd last byte", Utf16Strings({other, u"", help, u""}) + closing + "X",
         Utf16Strings({other, u""}) + closing},
    };
    const std::optional<std::string> saved = platform::PendingOperationsData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ASSERT_TRUE(platform::SetPendingOperationsData(c.before));
        ASSERT_EQ(platform::PendingOperationsData(), c.before);
        ASSERT_EQ(InstallSilently(), Code(ExitSuccess));
        EXPECT_EQ(platform::PendingOperationsData(), c.after);
    }

    // A list without its closing empty string once more, then a restart after the
    // reinstallation: the new help file stays.
    ASSERT_TRUE(platform::SetPendingOperationsData(Utf16Strings({help, u""})));
    ASSERT_EQ(InstallSilently(), Code(ExitSuccess));
    driver::TProgram restart(platform::SystemDirectory() + "\\wineboot.exe", "-r");
    EXPECT_EQ(restart.WaitForExit(SilentRunTimeout), 0u);
    EXPECT_TRUE(IsFile(Installed("Morvane.chm")));
    platform::SetPendingOperationsData(saved.value_or(""));
}

// One folder, one entry: installed into by its plain name, with slashes and by its 8.3 short
// name, and with an entry of an earlier version that names its log under yet another
// spelling, the folder has one entry, and the uninstaller started on any spelling takes it.
TEST_F(MachineWideTest, OneFolderGivenThreeWaysHasOneEntry) {
    installDir = folder.Path() + "\\Morvane three ways";
    ASSERT_EQ(InstallSilently(), Code(ExitSuccess));
    const std::string shortName = platform::ShortPathName(installDir);
    ASSERT_NE(shortName, installDir) << "the folder has no 8.3 name";
    std::string slashes = installDir;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    const std::string earlierEntry = "Morvane 00C0FFEE";
    extraEntries.push_back(earlierEntry);
    const std::string earlierCommand = Quoted(uninstaller) + " " + Quoted(slashes + "/UNINST/" + LogName);
    ASSERT_TRUE(platform::WriteUninstallEntry(earlierEntry, {{"DisplayName", std::string("Morvane")},
                                                             {"UninstallString", earlierCommand}}));
    ASSERT_EQ(ProductEntries().size(), 2u);

    for (const std::string& spelling : {slashes, shortName, installDir}) {
        SCOPED_TRACE(spelling);
        ASSERT_EQ(Setup("/S /D=" + spelling), Code(ExitSuccess));
        const std::vector<std::string> entries = ProductEntries();
        EXPECT_EQ(entries.size(), 1u) << ::testing::PrintToString(entries);
        EXPECT_EQ(platform::ReadUninstallEntryText(earlierEntry, "UninstallString"), std::nullopt)
            << "the earlier version's entry goes";
        EXPECT_EQ(UninstallEntryOf(installDir).has_value(), true) << "the entry names the folder by its long name";
    }

    ASSERT_EQ(Uninstall("/S " + Quoted(platform::ShortPathName(LogPath()))), Code(ExitSuccess));
    EXPECT_TRUE(ProductEntries().empty());
    EXPECT_FALSE(IsFolder(installDir));
}

}  // namespace
