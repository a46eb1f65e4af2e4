// The uninstaller's rules as text rules, in both builds: which listed lines it may delete,
// which folders it may remove once empty, its command line, which entries of the list of
// installed programs are its log's, and its closing message.
#include <gtest/gtest.h>

#include "engine/UninstallEntry.h"
#include "uninstaller/CommandLine.h"
#include "uninstaller/RemovalRules.h"
#include "uninstaller/UninstallReport.h"

namespace {

using enum TListedPathVerdict;

// Folders passed to every area as never removable, so a log placed inside one grants nothing
// there.
const std::vector<std::string> kNeverRemoved{"C:\\Windows", "C:\\Windows\\system32", "C:\\Program Files",
                                             "C:\\Users\\u\\Desktop", "C:\\Start Menu\\Programs"};
// A program group folder; the folder tests add it as a shortcut folder of the area.
const std::string kGroup = "C:\\Start Menu\\Programs\\Morvane for ZI4";

// The area comes from the log's path alone: in the cases, a log in X\UNINST grants paths strictly
// below X, and a log in a drive root or in a never-removed folder grants no ordinary files.
TRemovalArea AreaOfLog(const std::string& logPath) { return MakeRemovalArea(logPath, kNeverRemoved); }

// Each case carries its own log path, so one table covers several installation folders.
struct VerdictCase {
    const char* logPath;
    const char* line;
    TListedPathVerdict verdict;
};

TEST(ListedPaths, OnlyFilesInsideTheInstallationFolderAndShortcutsMayBeDeleted) {
    const char* log = "C:\\ZI4Morvane\\UNINST\\t.log";
    // Shortcuts may go anywhere, even under C:\Windows or on a share, but the other checks come
    // first: "..\x.lnk" is DotComponent, and "\\?\" is a Wildcard through its question mark. The
    // installation folder itself is OutsideAllowedArea; only what is below it is granted.
    const VerdictCase cases[] = {
        {log, "C:\\ZI4Morvane\\ZI4Morvane.exe", Remove},
        {log, "c:\\zi4morvane\\TEACHER\\a", Remove},
        {log, "C:\\ZI4Morvane\\.settings", Remove},
        {log, "C:\\ZI4Morvane\\UNINST\\XarboUninstall.lnk", Remove},
        {log, "C:\\Start Menu\\Programs\\Morvane for ZI4\\Morvane Info.LNK", Remove},
        {log, "C:\\Windows\\desktop.lnk", Remove},
        {log, "\\\\server\\share\\ZI4\\a.lnk", Remove},
        {log, "C:\\", DriveRoot},
        {log, "C:\\\\", DriveRoot},
        {log, "\\\\server\\share", DriveRoot},
        {log, "\\\\server\\share\\", DriveRoot},
        {log, "C:", NotAbsolute},
        {log, "", NotAbsolute},
        {log, "ZI4Morvane\\a.exe", NotAbsolute},
        {log, "\\ZI4Morvane\\a.exe", NotAbsolute},
        {log, "C:ZI4Morvane\\a.exe", NotAbsolute},
        {log, "1:\\ZI4Morvane\\a.exe", NotAbsolute},
        {log, "\\\\server", NotAbsolute},
        {log, "C:\\Windows\\*.dll", Wildcard},
        {log, "C:\\ZI4Morvane\\a?.exe", Wildcard},
        {log, "\\\\?\\C:\\ZI4Morvane\\a.exe", Wildcard},
        {log, "C:\\ZI4Morvane\\..\\Windows\\system32\\kernel32.dll", DotComponent},
        {log, "C:\\ZI4Morvane\\..\\x.lnk", DotComponent},
        {log, "C:\\ZI4Morvane\\...\\a.exe", DotComponent},
        {log, "C:\\ZI4Morvane\\. .\\a.exe", DotComponent},
        {log, "C:\\ZI4Morvane\\.\\a.exe", DotComponent},
        {log, "\\\\.\\C:\\ZI4Morvane\\a.exe", DotComponent},
        {log, "C:\\ZI4Morvane", OutsideAllowedArea},
        {log, "C:\\ZI4MorvaneX\\a.exe", OutsideAllowedArea},
        {log, "C:\\Windows\\system32\\kernel32.dll", OutsideAllowedArea},
        {log, "D:\\ZI4Morvane\\a.exe", OutsideAllowedArea},
        {log, "C:\\ZI4Morvane.lnk\\a.exe", OutsideAllowedArea},
        // An installation folder that is a drive root or a system folder grants nothing.
        {"C:\\UNINST\\t.log", "C:\\Windows\\system32\\kernel32.dll", OutsideAllowedArea},
        {"C:\\UNINST\\t.log", "C:\\a.exe", OutsideAllowedArea},
        {"C:\\UNINST\\t.log", "C:\\Group\\a.lnk", Remove},
        {"C:\\Program Files\\UNINST\\t.log", "C:\\Program Files\\a.exe", OutsideAllowedArea},
        {"c:\\windows\\UNINST\\t.log", "C:\\Windows\\system32\\kernel32.dll", OutsideAllowedArea},
        {"C:\\t.log", "C:\\a.exe", OutsideAllowedArea},
        {"\\\\server\\share\\ZI4\\UNINST\\t.log", "\\\\SERVER\\share\\ZI4\\a.exe", Remove},
    };
    for (const VerdictCase& c : cases) {
        EXPECT_EQ(JudgeListedPath(c.line, AreaOfLog(c.logPath)), c.verdict) << c.logPath << ": " << c.line;
    }
}

TEST(ListedPaths, SlashesAreSeparatorsToo) {
    const TRemovalArea area = AreaOfLog("C:\\ZI4Morvane\\UNINST\\t.log");
    // JudgeListedPath works on backslash paths; WithBackslashes converts first, so a ".." written
    // with slashes is still caught.
    EXPECT_EQ(JudgeListedPath(WithBackslashes("C:/ZI4Morvane/../Windows/x.dll"), area), DotComponent);
    EXPECT_EQ(JudgeListedPath(WithBackslashes("C:/ZI4Morvane/a.exe"), area), Remove);
}

struct FolderCase {
    const char* folder;
    bool mayGo;
};

// The group is also a shortcut folder here, and the Desktop is one too but stays because it is in
// the never-removed list.
TEST(EmptiedFolders, GoInsideTheInstallationFolderAndInTheProgramGroupOnly) {
    TRemovalArea area = AreaOfLog("C:\\ZI4Morvane\\UNINST\\t.log");
    area.ShortcutFolders = {kGroup, "C:\\Users\\u\\Desktop"};
    // Comparison ignores letter case and a trailing backslash; the group folder itself may go, but
    // not a subfolder of it nor its parent.
    const FolderCase cases[] = {
        {"C:\\ZI4Morvane", true},
        {"c:\\ZI4MORVANE\\", true},
        {"C:\\ZI4Morvane\\UNINST", true},
        {"C:\\ZI4Morvane\\TEACHER\\LESSONS", true},
        {"C:\\Start Menu\\Programs\\MORVANE FOR ZI4", true},
        {"C:\\Start Menu\\Programs\\Morvane for ZI4\\Sub", false},
        {"C:\\Start Menu\\Programs", false},
        {"C:\\Users\\u\\Desktop", false},
        {"C:\\ZI4MorvaneX", false},
        {"C:\\Other", false},
        {"C:\\Windows", false},
        {"C:", false},
        {"C:\\", false},
        {"", false},
    };
    for (const FolderCase& c : cases) EXPECT_EQ(MayRemoveFolder(c.folder, area), c.mayGo) << c.folder;
}

// An altered log can list a shortcut in a never-removed folder spelt so that the text differs
// while Windows opens that very folder: its folder stays, as it does under its own name.
TEST(EmptiedFolders, NeverOneWhoseNameWindowsReadsAsAnother) {
    TRemovalArea area = AreaOfLog("C:\\ZI4Morvane\\UNINST\\t.log");
    const FolderCase cases[] = {
        {"C:\\Users\\u\\Desktop.", false},
        {"C:\\Users\\u\\Desktop. .", false},
        {"C:\\Users\\u\\Desktop ", false},
        {"C:\\Users\\u\\Desktop::$INDEX_ALLOCATION", false},
        {"C:\\Windows.\\Desktop", false},
        {"C:\\ZI4Morvane\\TEACHER.", false},
        {"C:\\Start Menu\\Programs\\Morvane for ZI4", true},
        {"C:\\ZI4Morvane\\TEACHER", true},
    };
    // Each spelling is listed as a shortcut folder, so a false result comes from the spelling
    // rule, not from the folder being unlisted: "TEACHER." stays while "TEACHER" may go.
    for (const FolderCase& c : cases) area.ShortcutFolders.push_back(c.folder);
    for (const FolderCase& c : cases) EXPECT_EQ(MayRemoveFolder(c.folder, area), c.mayGo) << c.folder;
}

TEST(EmptiedFolders, OnlyTheLogsFolderWhenTheInstallationFolderIsADriveRoot) {
    const TRemovalArea area = AreaOfLog("C:\\UNINST\\t.log");
    // Only the log's own folder may go, since a drive root as installation folder grants nothing
    // else.
    EXPECT_TRUE(MayRemoveFolder("C:\\UNINST", area));
    EXPECT_FALSE(MayRemoveFolder("C:\\", area));
    EXPECT_FALSE(MayRemoveFolder("C:\\Other", area));
}

TEST(EmptiedFolders, ParentsEndAtTheRoot) {
    // Repeated and trailing backslashes collapse, and a drive letter or share root has the empty
    // parent, so a loop climbing parents stops on "".
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\a\\b.txt", "C:\\a"}, {"C:\\a\\\\b\\", "C:\\a"}, {"C:\\a", "C:"},         {"C:\\", ""},
        {"C:", ""},                {"\\\\s\\sh\\a", "\\\\s\\sh"}, {"\\\\s\\sh", ""}, {"name", ""},
    };
    for (const auto& [path, parent] : cases) EXPECT_EQ(ParentFolder(path), parent) << path;
}

struct CommandCase {
    const char* line;  // the raw command line after the program's name
    bool valid;
    bool silent;
    std::string runLog;  // the path of /LOG=, also when the command is not valid
};

// The table covers valid lines, lines with a missing, repeated or unknown part, and a path with
// blanks but no quotes.
TEST(UninstallCommand, TakesOneLogPathTheSilentSwitchAndARunLogInAnyPlaceEachOnce) {
    const CommandCase cases[] = {
        {"C:\\P\\UNINST\\t.log", true, false, ""},
        {"\"C:\\Program Files\\P\\UNINST\\t.log\"", true, false, ""},
        {"/S C:\\P\\t.log", true, true, ""},
        {"\"C:\\P\\t.log\" /s", true, true, ""},
        {"/LOG=\"C:\\Logs\\r m.txt\" /S C:\\P\\t.log", true, true, "C:\\Logs\\r m.txt"},
        {"C:\\P\\t.log /log=run.txt", true, false, "run.txt"},
        {"", false, false, ""},
        {"/S", false, true, ""},
        {"/S /LOG=C:\\r.txt", false, true, "C:\\r.txt"},
        {"\"\"", false, false, ""},
        {"C:\\P\\t.log C:\\Q\\t.log", false, false, ""},
        {"C:\\Program Files\\P\\t.log", false, false, ""},  // a path with blanks needs its quotes
        {"/X C:\\P\\t.log", false, false, ""},
        {"C:\\P\\t.log /S /Q", false, true, ""},
        {"C:\\P\\t.log /S /S", false, true, ""},
        {"C:\\P\\t.log /LOG=a.txt /LOG=b.txt", false, false, "a.txt"},
        {"C:\\P\\t.log /LOG=", false, false, ""},
        {"C:\\P\\t.log /LOG", false, false, ""},
    };
    // AsksForSilence and RequestedRunLog are checked on every line, valid or not: "/S" alone is
    // invalid yet asks for silence, and with two /LOG= the first path, a.txt, is reported.
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto command = ParseUninstallCommand(c.line);
        EXPECT_EQ(command.has_value(), c.valid);
        EXPECT_EQ(AsksForSilence(c.line), c.silent);
        EXPECT_EQ(RequestedRunLog(c.line), c.runLog);
        if (command) {
            EXPECT_EQ(command->Silent, c.silent);
            EXPECT_EQ(command->RunLogPath, c.runLog);
            // A parsed log path has its quotes removed and is never a switch.
            EXPECT_FALSE(command->LogPath.starts_with('/'));
            EXPECT_EQ(command->LogPath.find('"'), std::string::npos);
        }
    }
}

struct EntryCase {
    const char* uninstallString;
    bool namesLog;
};

// The list of installed programs starts the uninstaller with the log's path in quotes: the
// entries of this log are found by it, in any letter case, and no other log's.
TEST(UninstallEntries, AreTheOnesWhoseCommandLineNamesTheLog) {
    const std::string log = "C:\\Program Files (x86)\\ZI4Morvane\\UNINST\\tmorvaneql4.log";
    // Only a quoted argument after the program counts, in any letter case and with switches after
    // it; a longer name such as .log.bak, another folder, or the log quoted as the program itself
    // does not match.
    const EntryCase cases[] = {
        {"\"C:\\windows\\syswow64\\remvalo.exe\" \"C:\\Program Files (x86)\\ZI4Morvane\\UNINST\\tmorvaneql4.log\"", true},
        {"\"C:\\windows\\syswow64\\remvalo.exe\" \"c:\\program files (x86)\\zi4morvane\\uninst\\TMORVANEQL4.LOG\" /S", true},
        {"remvalo.exe  \"C:\\Program Files (x86)\\ZI4Morvane\\UNINST\\tmorvaneql4.log\"", true},
        {"\"C:\\windows\\syswow64\\remvalo.exe\" \"C:\\Program Files (x86)\\ZI4Morvane2\\UNINST\\tmorvaneql4.log\"", false},
        {"\"C:\\windows\\syswow64\\remvalo.exe\" \"C:\\Program Files (x86)\\ZI4Morvane\\UNINST\\tmorvaneql4.log.bak\"", false},
        {"\"C:\\Program Files (x86)\\ZI4Morvane\\UNINST\\tmorvaneql4.log\"", false},  // the program, not an argument
        {"MsiExec.exe /X{12345678-1234-1234-1234-123456789012}", false},
        {"", false},
    };
    for (const EntryCase& c : cases) EXPECT_EQ(CommandLineNamesLog(c.uninstallString, log), c.namesLog) << c.uninstallString;
}

TEST(UninstallReport, ListsWhatStayedAndCutsALongListAfterThirtyLines) {
    // Of the log's texts, the third is shown when nothing stayed and the fourth heads the list of
    // what stayed.
    const TUninstallLog log{"Title", "Sure?", "All gone.", "These stayed:", {}};
    EXPECT_EQ(UninstallReportText(log, {}), "All gone.");
    EXPECT_EQ(UninstallReportText(log, {.NotRemoved = {"C:\\P\\a", "C:\\P\\b"}}),
              "These stayed:\r\nC:\\P\\a\r\nC:\\P\\b");

    std::vector<std::string> many;
    std::string thirty = "These stayed:";
    // Builds 32 paths; the expected text holds only the first 30.
    for (int i = 1; i <= 32; ++i) {
        many.push_back("C:\\P\\f" + std::to_string(i));
        if (i <= 30) thirty += "\r\nC:\\P\\f" + std::to_string(i);
    }
    // Exactly 30 paths fit with no trailer line; 32 add one line counting the 2 left out.
    EXPECT_EQ(UninstallReportText(log, {.NotRemoved = std::vector<std::string>(many.begin(), many.begin() + 30)}),
              thirty);
    EXPECT_EQ(UninstallReportText(log, {.NotRemoved = many}), thirty + "\r\n... and 2 more");
}

TEST(UninstallReport, NamesTheFilesLeftForTheRestartAndAKeptLog) {
    const TUninstallLog log{"Title", "Sure?", "All gone.", "These stayed:", {}};
    const std::string atRestart =
        "The following files are in use and will be removed when Windows restarts:\r\nC:\\P\\in use.exe";
    const std::string logKept =
        "The uninstall log has been kept with the files that stay: run the uninstall again to remove them.";
    // Sections are joined by a blank line in the order stayed list, restart list, kept log; with
    // nothing stayed, the third text opens the message.
    EXPECT_EQ(UninstallReportText(log, {.AtRestart = {"C:\\P\\in use.exe"}}), "All gone.\r\n\r\n" + atRestart);
    EXPECT_EQ(UninstallReportText(log, {.NotRemoved = {"C:\\P\\a"}, .AtRestart = {"C:\\P\\in use.exe"}, .LogKept = true}),
              "These stayed:\r\nC:\\P\\a\r\n\r\n" + atRestart + "\r\n\r\n" + logKept);
}

}  // namespace
