// The program group and the shortcuts on the real shell: .lnk files made in a temporary
// Start Menu, Desktop and destination and read back; the two switches; targets that are
// missing, empty, hidden, system or larger than 32 bits can count; folders and names that
// fail; a group folder that cannot be made.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Shortcuts.h"
#include "platform/Files.h"
#include "platform/ShellLinks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestNames.h"

namespace {

constexpr const char* kGroupName = "\\Morvane for ZI4";

std::string AsciiUpper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A destination, a system folder, a Start Menu and a Desktop in a temporary folder, with the
// product's program and uninstaller present; the shortcuts of a case are run through the
// group and shortcut steps as the progress window runs them.
class ShortcutsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        profile_.InstallDir = folder_ / "Install";
        profile_.SystemDir = folder_ / "system32";
        profile_.ProgramsDir = folder_ / "Start Menu\\Programs";
        profile_.DesktopDir = folder_ / "Desktop";
        profile_.GroupName = kGroupName;
        profile_.GroupFailedMessage = "Could not create the \"%s\" program group.";
        profile_.StartMenu = true;
        profile_.Desktop = true;
        for (const std::string& folder : {UninstallFolder(), profile_.SystemDir, profile_.DesktopDir}) {
            ASSERT_TRUE(platform::ForceDirectories(folder)) << folder;
        }
        testsupport::WriteFileBytes(Program(), "MZ program");
        testsupport::WriteFileBytes(Uninstaller(), "MZ uninstaller");
    }

    void MakeProgramsFolder() { ASSERT_TRUE(platform::ForceDirectories(profile_.ProgramsDir)); }

    std::string Group() const { return profile_.ProgramsDir + profile_.GroupName; }
    std::string UninstallFolder() const { return profile_.InstallDir + "\\UNINST"; }
    std::string Program() const { return profile_.InstallDir + "\\ZI4Morvane.exe"; }
    std::string Uninstaller() const { return profile_.SystemDir + "\\remvalo.exe"; }
    static std::string LinkPath(const TLink& link) { return link.Folder + "\\" + link.Name + ".lnk"; }
    static std::string FailedItem(const TLink& link) { return "\"" + link.Folder + "\\" + link.Name + "\", "; }

    TLink InGroup(const std::string& name) const { return {Program(), "", profile_.InstallDir, Group(), name}; }
    TLink OnDesktop(const std::string& desktopSpelling) const {
        return {Program(), "/desktop", profile_.InstallDir, desktopSpelling, "ZI4 Morvane"};
    }
    TLink InUninstallFolder() const {
        return {Uninstaller(), "\"" + UninstallFolder() + "\\tmorvaneql4.log\"", profile_.SystemDir,
                UninstallFolder(), "XarboUninstall"};
    }

    void Run(const std::vector<TLink>& links) {
        for (const TLink& link : links) profile_.Shortcuts.Add(link);
        CreateProgramGroup(profile_, state_);
        CreateShortcuts(profile_, state_, [this] { ++callbacks_; });
    }

    static void ExpectLink(const TLink& link) {
        const auto read = platform::ReadShellLink(LinkPath(link));
        ASSERT_TRUE(read.has_value()) << LinkPath(link);
        EXPECT_EQ(read->Target, link.Target);
        EXPECT_EQ(read->Arguments, link.Arguments);
        EXPECT_EQ(read->WorkDir, link.WorkDir);
    }

    testsupport::TempFolder folder_;
    TProductProfile profile_;
    TRunState state_;
    int callbacks_ = 0;
};

using ShortcutsTest = ShortcutsFixture;

TEST_F(ShortcutsTest, MakesTheGroupAndEveryShortcutAndListsThem) {
    MakeProgramsFolder();
    const std::vector<TLink> links = {InGroup("ZI4 Morvane"), InUninstallFolder(), OnDesktop(profile_.DesktopDir)};
    Run(links);

    EXPECT_TRUE(platform::DirectoryExists(Group()));
    std::vector<std::string> paths;
    for (const TLink& link : links) {
        ExpectLink(link);
        paths.push_back(LinkPath(link));
    }
    EXPECT_EQ(state_.UninstallList, paths);
    EXPECT_EQ(state_.PlacedFiles, paths);
    EXPECT_EQ(callbacks_, 3);
    EXPECT_EQ(state_.FailedShortcuts, "");
    EXPECT_EQ(state_.GroupFailure, "");
}

TEST_F(ShortcutsTest, AnExistingShortcutIsOverwritten) {
    ASSERT_TRUE(platform::ForceDirectories(Group()));
    const TLink link = InGroup("ZI4 Morvane");
    ASSERT_TRUE(platform::CreateShellLink(Uninstaller(), "old", profile_.SystemDir, LinkPath(link)));
    Run({link});

    ExpectLink(link);
    EXPECT_EQ(state_.UninstallList, std::vector<std::string>{LinkPath(link)});
}

// A missing uninstaller or an empty program is not an error: an old shortcut of that name
// goes, an empty target file goes too, and nothing is listed or reported.
TEST_F(ShortcutsTest, ATargetThatIsMissingOrEmptyRemovesTheShortcut) {
    struct Case {
        const char* description;
        const char* target;  // below the destination
        bool emptyFile;
        bool folder;
    };
    const std::vector<Case> cases = {
        {"missing target", "missing.exe", false, false},
        {"empty target", "empty.exe", true, false},
        {"folder as target", "folder.exe", false, true},
        {"no target at all", "", false, false},
    };
    MakeProgramsFolder();
    ASSERT_TRUE(platform::ForceDirectories(Group()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        TLink link = InGroup(c.description);
        link.Target = *c.target ? profile_.InstallDir + "\\" + c.target : "";
        if (c.emptyFile) testsupport::WriteFileBytes(link.Target, "");
        if (c.folder) {
            ASSERT_TRUE(platform::ForceDirectories(link.Target));
        }
        ASSERT_TRUE(platform::CreateShellLink(Program(), "", profile_.InstallDir, LinkPath(link)));
        profile_.Shortcuts = {};
        state_ = {};
        callbacks_ = 0;
        Run({link});

        EXPECT_FALSE(platform::FileExists(LinkPath(link)));
        EXPECT_FALSE(platform::FileExists(link.Target));
        EXPECT_EQ(platform::DirectoryExists(link.Target), c.folder);
        EXPECT_EQ(callbacks_, 1);
        EXPECT_TRUE(state_.UninstallList.empty());
        EXPECT_TRUE(state_.PlacedFiles.empty());
        EXPECT_EQ(state_.FailedShortcuts, "");
    }
}

// A hidden or system target is no plain file, so it gets no shortcut (an old one goes), but
// the file itself is never deleted, not even an empty one.
TEST_F(ShortcutsTest, AHiddenOrSystemTargetStaysButGetsNoShortcut) {
    struct Case {
        const char* description;
        uint32_t attributes;
        const char* content;
    };
    const std::vector<Case> cases = {
        {"hidden program", 0x02, "MZ hidden program"},
        {"system program", 0x04, "MZ system program"},
        {"hidden empty file", 0x02, ""},
        {"hidden system empty file", 0x06, ""},
    };
    MakeProgramsFolder();
    ASSERT_TRUE(platform::ForceDirectories(Group()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        TLink link = InGroup(c.description);
        link.Target = profile_.InstallDir + "\\" + c.description + ".exe";
        testsupport::WriteFileBytes(link.Target, c.content);
        ASSERT_TRUE(platform::FileSetAttr(link.Target, c.attributes));
        ASSERT_TRUE(platform::CreateShellLink(Program(), "", profile_.InstallDir, LinkPath(link)));
        profile_.Shortcuts = {};
        state_ = {};
        Run({link});

        EXPECT_EQ(testsupport::ReadFileBytes(link.Target), c.content) << "the target stays";
        EXPECT_FALSE(platform::FileExists(LinkPath(link)));
        EXPECT_TRUE(state_.UninstallList.empty());
        EXPECT_EQ(state_.FailedShortcuts, "");
    }
}

// Programs of 2 GiB and of exactly 4 GiB (whose low 32 bits are zero): real targets with
// their shortcuts, not empty ones to remove.
TEST_F(ShortcutsTest, ALargeProgramKeepsItsShortcut) {
    MakeProgramsFolder();
    for (const std::uintmax_t size : {std::uintmax_t{0x80000000}, std::uintmax_t{0x100000000}}) {
        SCOPED_TRACE(size);
        std::filesystem::resize_file(testsupport::Native(Program()), size);
        const TLink link = InGroup("ZI4 Morvane");
        profile_.Shortcuts = {};
        state_ = {};
        Run({link});

        EXPECT_EQ(std::filesystem::file_size(testsupport::Native(Program())), size);
        ExpectLink(link);
        EXPECT_EQ(state_.UninstallList, std::vector<std::string>{LinkPath(link)});
    }
}

// A shortcut in a folder that is not there, and link paths at the length limit and past it.
TEST_F(ShortcutsTest, FailedShortcutsAreReportedAndTheRunGoesOn) {
    MakeProgramsFolder();
    TLink nowhere = InGroup("ZI4 Morvane");
    nowhere.Folder = folder_ / "nowhere";
    const std::string folder = UninstallFolder();
    const std::size_t fixedLength = folder.size() + 1 + 4;  // backslash and ".lnk"
    ASSERT_LT(fixedLength, platform::ShellLinkPathLimit - 1);
    TLink longest = InUninstallFolder();
    longest.Name = std::string(platform::ShellLinkPathLimit - 1 - fixedLength, 'a');
    TLink tooLong = InUninstallFolder();
    tooLong.Name = std::string(platform::ShellLinkPathLimit - fixedLength, 'b');
    ASSERT_EQ(LinkPath(tooLong).size(), platform::ShellLinkPathLimit);
    Run({nowhere, tooLong, longest});

    EXPECT_EQ(state_.FailedShortcuts, FailedItem(nowhere) + FailedItem(tooLong));
    EXPECT_FALSE(platform::FileExists(LinkPath(tooLong)));
    ExpectLink(longest);
    EXPECT_EQ(state_.UninstallList, std::vector<std::string>{LinkPath(longest)});
    EXPECT_EQ(callbacks_, 3);
}

// The group folder is made one level deep only; when that fails, its shortcuts fail with it
// while the uninstall shortcut in the destination is still made.
TEST_F(ShortcutsTest, AGroupFolderThatCannotBeMadeSetsTheGroupFailure) {
    struct Case {
        const char* description;
        std::string groupName;
        std::string failure;
    };
    const std::string longName(150, 'g');
    const std::vector<Case> cases = {
        {"the product's group", kGroupName, "Could not create the \"Morvane for ZI4\" program group.\r\n"},
        {"a long name is cut", "\\" + longName,
         "Could not create the \"" + longName.substr(0, 100) + "\" program group.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        profile_.GroupName = c.groupName;
        profile_.Shortcuts = {};
        state_ = {};
        callbacks_ = 0;
        const TLink inGroup = InGroup("ZI4 Morvane");
        Run({inGroup, InUninstallFolder()});

        EXPECT_FALSE(platform::DirectoryExists(profile_.ProgramsDir));
        EXPECT_EQ(state_.GroupFailure, c.failure);
        EXPECT_EQ(state_.FailedShortcuts, FailedItem(inGroup));
        EXPECT_EQ(state_.UninstallList, std::vector<std::string>{LinkPath(InUninstallFolder())});
        EXPECT_EQ(callbacks_, 2);
    }
}

TEST_F(ShortcutsTest, AGroupFolderAlreadyThereIsNoFailure) {
    ASSERT_TRUE(platform::ForceDirectories(Group()));
    CreateProgramGroup(profile_, state_);
    EXPECT_EQ(state_.GroupFailure, "");
}

// Earlier installations put the shortcuts into the running account's own folders. The ones
// this run makes anew for all users go from there, with the account's group folder when that
// leaves it empty, and leave the earlier run's log; whatever else is there stays.
TEST_F(ShortcutsTest, TheRunningAccountsEarlierShortcutsGoAndLeaveTheLog) {
    struct Case {
        const char* description;
        bool desktop;
        bool usersOwnShortcut;  // a shortcut of the user's own in the account's group folder
        bool sameFolders;       // the account's folders are the all-users ones
    };
    const Case cases[] = {
        {"everything the run makes", true, false, false},
        {"Desktop off: the desktop shortcut stays", false, false, false},
        {"the user's own shortcut keeps the group folder", true, true, false},
        {"no folders of the account's own", true, false, true},
    };
    const std::string header = "t|q|c|h|";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        profile_.UserProgramsDir = folder_ / "Account\\Programs";
        profile_.UserDesktopDir = folder_ / "Account\\Desktop";
        profile_.Desktop = c.desktop;
        profile_.LogName = "tmorvaneql4.log";
        const std::string userGroup = profile_.UserProgramsDir + kGroupName;
        ASSERT_TRUE(platform::ForceDirectories(userGroup));
        ASSERT_TRUE(platform::ForceDirectories(profile_.UserDesktopDir));
        const std::string inGroup = userGroup + "\\ZI4 Morvane.lnk";
        const std::string uninstall = userGroup + "\\Morvane Uninstall.lnk";
        const std::string onDesktop = profile_.UserDesktopDir + "\\ZI4 Morvane.lnk";
        const std::string own = userGroup + "\\Notes.lnk";
        for (const std::string& link : {inGroup, uninstall, onDesktop}) testsupport::WriteFileBytes(link, "lnk");
        if (c.usersOwnShortcut) testsupport::WriteFileBytes(own, "lnk");
        const std::string log = UninstallFolder() + "\\tmorvaneql4.log";
        testsupport::WriteFileBytes(log, header + "\r\n" + Program() + "\r\n" + AsciiUpper(inGroup) + "\r\n" +
                                             uninstall + "\r\n" + onDesktop + "\r\n");
        if (c.sameFolders) {
            profile_.UserProgramsDir = profile_.ProgramsDir;
            profile_.UserDesktopDir = profile_.DesktopDir;
        }
        profile_.Shortcuts = {};
        for (const TLink& link : {InGroup("ZI4 Morvane"), InGroup("Morvane Uninstall"), OnDesktop(profile_.DesktopDir),
                                  InUninstallFolder()})
            profile_.Shortcuts.Add(link);

        const std::vector<std::string> deleted = RemoveEarlierUserShortcuts(profile_);

        const bool groupGoes = !c.sameFolders;
        const bool desktopGoes = c.desktop && !c.sameFolders;
        std::vector<std::string> gone;
        if (groupGoes) gone = {inGroup, uninstall};
        if (desktopGoes) gone.push_back(onDesktop);
        EXPECT_EQ(deleted, gone);
        const std::string groupLines = groupGoes ? "" : AsciiUpper(inGroup) + "\r\n" + uninstall + "\r\n";
        const std::string desktopLine = desktopGoes ? "" : onDesktop + "\r\n";
        EXPECT_EQ(testsupport::ReadFileBytes(log), header + "\r\n" + Program() + "\r\n" + groupLines + desktopLine);
        EXPECT_EQ(platform::FileExists(onDesktop), !desktopGoes);
        EXPECT_EQ(platform::DirectoryExists(userGroup), c.usersOwnShortcut || c.sameFolders);
        if (c.usersOwnShortcut) {
            EXPECT_TRUE(platform::FileExists(own));
        }
        std::filesystem::remove_all(testsupport::Native(folder_ / "Account"));
    }
}

// Which shortcuts each setting of the two switches leaves. The Desktop folder matches in
// another letter case; a skipped shortcut gets no callback; with the Start Menu off no group
// folder is made.
struct SwitchCase {
    const char* description;
    bool startMenu;
    bool desktop;
    bool groupMade;
    bool uninstallMade;
    bool desktopMade;
};

class ShortcutSwitchesTest : public ShortcutsFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ShortcutSwitchesTest, SkipsWhatTheSwitchesTurnOff) {
    const SwitchCase& c = GetParam();
    MakeProgramsFolder();
    profile_.StartMenu = c.startMenu;
    profile_.Desktop = c.desktop;
    const std::vector<TLink> links = {InGroup("ZI4 Morvane"), InUninstallFolder(),
                                      OnDesktop(AsciiUpper(profile_.DesktopDir))};
    Run(links);

    EXPECT_EQ(platform::DirectoryExists(Group()), c.startMenu);
    const std::vector<bool> made = {c.groupMade, c.uninstallMade, c.desktopMade};
    int madeCount = 0;
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(platform::FileExists(LinkPath(links[i])), made[i]) << links[i].Name;
        madeCount += made[i] ? 1 : 0;
    }
    EXPECT_EQ(callbacks_, madeCount);
    EXPECT_EQ(state_.UninstallList.size(), static_cast<std::size_t>(madeCount));
    EXPECT_EQ(state_.FailedShortcuts, "");
}

INSTANTIATE_TEST_SUITE_P(Switches, ShortcutSwitchesTest,
                         ::testing::Values(SwitchCase{"both on", true, true, true, true, true},
                                           SwitchCase{"Start Menu off", false, true, false, true, true},
                                           SwitchCase{"Desktop off", true, false, true, true, false},
                                           SwitchCase{"both off", false, false, false, true, false}),
                         [](const auto& info) { return testsupport::Identifier(info.param.description); });

}  // namespace
