// The uninstall log: its first lines as the run starts them, the line reading of an earlier
// log, and the file written fresh, merged into an earlier log, over a read-only log, and
// where it cannot be written; the uninstaller's reading of what the writer wrote and of
// texts that are not logs.
#include "engine/UninstallLog.h"

#include <gtest/gtest.h>

#include "platform/AnsiText.h"
#include "platform/Exceptions.h"
#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Four texts, each closed by '|'. They are the four UninstallTexts below and the reader's Title,
// Question, CompletionText and NotRemovedHeading.
const std::string kHeader = "Uninstall|Sure?|Done.|Not removed:|";

class UninstallLogTest : public ::testing::Test {
protected:
    // Every test writes into the same profile through Profile(), so it is reset here to keep one
    // test's fields from reaching the next.
    void SetUp() override {
        Profile() = TProductProfile{};
        Profile().InstallDir = folder_.Path();
        Profile().LogName = "test.log";
        // The log lives in the UNINST folder, which must exist before any log is written.
        platform::ForceDirectories(UninstallDirPath());
    }
    std::string UninstallDirPath() const { return folder_ / "UNINST"; }
    std::string LogPath() const { return UninstallLogPath(Profile()); }

    testsupport::TempFolder folder_;
};

// The header joins the four texts, each followed by '|'. The extra entries follow with
// %InstallDir% replaced in any letter case.
TEST_F(UninstallLogTest, ListStartsWithTheHeaderAndTheExpandedExtraEntries) {
    TProductProfile& profile = Profile();
    profile.UninstallTexts[0] = "Uninstall";
    profile.UninstallTexts[1] = "Sure?";
    profile.UninstallTexts[2] = "Done.";
    profile.UninstallTexts[3] = "Not removed:";
    profile.ExtraUninstallEntries.Add("%InstallDir%\\TEACHER\\a");
    profile.ExtraUninstallEntries.Add("%INSTALLDIR%\\VAZidAzave.ini");
    // An item set directly, without Add, is not taken into the list.
    profile.ExtraUninstallEntries.Items[2] = "%InstallDir%\\inactive";

    const std::vector<std::string> expected{kHeader, profile.InstallDir + "\\TEACHER\\a",
                                            profile.InstallDir + "\\VAZidAzave.ini"};
    EXPECT_EQ(StartUninstallList(profile), expected);
    EXPECT_EQ(LogPath(), UninstallDirPath() + "\\test.log");
}

struct LineCase {
    const char* text;
    std::vector<std::string> lines;
};

// A CR, an LF or a CR-LF pair each end one line, and a closing break adds no empty last line. LF
// then CR is two breaks, so it yields an empty line, and a lone "\r\n" is one empty line.
TEST(UninstallLogLines, EndAtCarriageReturnLineFeedOrThePair) {
    const LineCase cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
    };
    for (const LineCase& c : cases) EXPECT_EQ(SplitLogLines(c.text), c.lines) << "text: " << c.text;
}

// Duplicates stay as given, and every line, the last too, ends with CR-LF.
TEST_F(UninstallLogTest, FreshLogHoldsTheListUnchangedWithEveryLineClosed) {
    const std::vector<std::string> list{kHeader, "C:\\P\\a.exe", "C:\\P\\a.exe", "C:\\G\\Start.lnk"};
    WriteUninstallLog(LogPath(), list);
    EXPECT_EQ(ReadFileBytes(LogPath()), kHeader + "\r\nC:\\P\\a.exe\r\nC:\\P\\a.exe\r\nC:\\G\\Start.lnk\r\n");
}

// The new header replaces the old first line, and earlier lines keep their order and spelling,
// with the LF-ended one rewritten with CR-LF. New paths are added only when no line matches in any
// letter case: "c:\p\A.EXE" matches a.exe, b.exe is added, and "C:\P\B.EXE" and a.exe then match
// lines already there.
TEST_F(UninstallLogTest, EarlierLogKeepsItsLinesGetsTheNewHeaderAndOnlyNewLines) {
    WriteFileBytes(LogPath(), "Old header|\r\nC:\\P\\a.exe\r\nC:\\P\\gone.txt\n");
    const std::vector<std::string> list{kHeader, "c:\\p\\A.EXE", "C:\\P\\b.exe", "C:\\P\\B.EXE", "C:\\P\\a.exe"};
    WriteUninstallLog(LogPath(), list);
    EXPECT_EQ(ReadFileBytes(LogPath()), kHeader + "\r\nC:\\P\\a.exe\r\nC:\\P\\gone.txt\r\nC:\\P\\b.exe\r\n");
}

// An earlier log that is empty has no first line to replace, so the new header is dropped and only
// the paths are written.
TEST_F(UninstallLogTest, EmptyEarlierLogGetsTheNewLinesButNoHeader) {
    WriteFileBytes(LogPath(), "");
    WriteUninstallLog(LogPath(), {kHeader, "C:\\P\\a.exe"});
    EXPECT_EQ(ReadFileBytes(LogPath()), "C:\\P\\a.exe\r\n");
}

TEST_F(UninstallLogTest, ReadOnlyEarlierLogIsMadeWritableAndRewritten) {
    WriteFileBytes(LogPath(), "Old|\r\n");
    // 0x01 makes the log read-only, as the next assertion confirms; writing must clear it rather
    // than fail.
    ASSERT_TRUE(platform::FileSetAttr(LogPath(), 0x01));
    ASSERT_TRUE(platform::IsReadOnlyFile(LogPath()));
    WriteUninstallLog(LogPath(), {kHeader, "C:\\P\\a.exe"});
    EXPECT_EQ(ReadFileBytes(LogPath()), kHeader + "\r\nC:\\P\\a.exe\r\n");
    EXPECT_FALSE(platform::IsReadOnlyFile(LogPath()));
}

// The log bytes are in the ANSI code page, so the UTF-8 lead byte 0xC3 must not occur.
TEST_F(UninstallLogTest, IsWrittenInTheAnsiCodePageAndMergedInIt) {
    const std::string cafe = "C:\\P\\Caf\xC3\xA9.txt";  // UTF-8 in memory
    WriteUninstallLog(LogPath(), {kHeader, cafe});
    const std::string bytes = ReadFileBytes(LogPath());
    EXPECT_EQ(bytes.find('\xC3'), std::string::npos) << "UTF-8 found in the log";

    // The upper-case spelling matches the line already there, so merging leaves the file byte for
    // byte the same.
    WriteUninstallLog(LogPath(), {kHeader, "C:\\P\\CAF\xC3\x89.TXT"});  // the same, in upper case
    EXPECT_EQ(ReadFileBytes(LogPath()), bytes);
}

TEST_F(UninstallLogTest, MissingUninstallFolderRaisesAStreamError) {
    const std::string log = folder_ / "missing\\test.log";
    // With no folder to write into, an Exception is thrown and no log file appears.
    EXPECT_THROW(WriteUninstallLog(log, {kHeader}), Exception);
    EXPECT_FALSE(platform::FileExists(log));
}

// The uninstaller reads what the writer wrote, merged logs included, back from the file.
TEST_F(UninstallLogTest, ReaderGetsTheHeaderTextsAndThePathsTheWriterWrote) {
    WriteFileBytes(LogPath(), "Old header|\r\nC:\\P\\gone.txt\r\n");
    const std::string cafe = "C:\\P\\Caf\xC3\xA9.txt";
    WriteUninstallLog(LogPath(), {kHeader, "C:\\P\\a.exe", cafe, "C:\\G\\Start.lnk"});

    const auto log = ParseUninstallLog(platform::AnsiToUtf8(ReadFileBytes(LogPath())));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->Title, "Uninstall");
    EXPECT_EQ(log->Question, "Sure?");
    EXPECT_EQ(log->CompletionText, "Done.");
    EXPECT_EQ(log->NotRemovedHeading, "Not removed:");
    const std::vector<std::string> paths{"C:\\P\\gone.txt", "C:\\P\\a.exe", cafe, "C:\\G\\Start.lnk"};
    EXPECT_EQ(log->Paths, paths);
}

// The uninstaller keeps a log of what stays: a new header of the same texts and just those
// paths, in place of a read-only log too; a log that cannot be replaced stays whole.
TEST_F(UninstallLogTest, RewrittenLogHoldsTheHeaderAndJustTheGivenPaths) {
    const std::string cafe = "C:\\P\\Caf\xC3\xA9.txt";
    WriteUninstallLog(LogPath(), {kHeader, "C:\\P\\a.exe", cafe, "C:\\G\\Start.lnk"});
    ASSERT_TRUE(platform::FileSetAttr(LogPath(), 0x01));
    const TUninstallLog rest{"Uninstall", "Sure?", "Done.", "Not removed:", {cafe}};
    RewriteUninstallLog(LogPath(), rest);
    EXPECT_EQ(ReadFileBytes(LogPath()), kHeader + "\r\n" + platform::Utf8ToAnsi(cafe) + "\r\n");
    EXPECT_FALSE(platform::FileExists(LogPath() + ".new"));

    // A folder at the ".new" path makes the new log unwritable. The rewrite throws, and the
    // earlier log keeps all its bytes.
    ASSERT_TRUE(platform::ForceDirectories(LogPath() + ".new"));  // the new log cannot be written
    EXPECT_THROW(RewriteUninstallLog(LogPath(), TUninstallLog{"T", "Q", "C", "H", {}}), Exception);
    EXPECT_EQ(ReadFileBytes(LogPath()), kHeader + "\r\n" + platform::Utf8ToAnsi(cafe) + "\r\n");
}

struct ReadCase {
    const char* text;
    bool isLog;
    std::vector<std::string> paths;
};

// Leading blank lines and empty lines between paths are skipped, and a last path without a break
// still counts. The first non-empty line must hold at least four texts, each closed by '|', and
// they may be empty. Anything else, such as prose first or binary bytes, is not a log.
TEST(UninstallLogReading, NeedsAHeaderOfFourClosedTextsAndSkipsEmptyLines) {
    const ReadCase cases[] = {
        {"T|Q|C|H|\r\nC:\\a\r\n", true, {"C:\\a"}},
        {"\r\n\nT|Q|C|H|\rC:\\a\r\rC:\\b\n\r\nC:\\c", true, {"C:\\a", "C:\\b", "C:\\c"}},
        {"T|Q|C|H|extra|\r\n", true, {}},
        {"||||\r\n", true, {}},
        {"", false, {}},
        {"\r\n\r\n", false, {}},
        {"T|Q|C|H\r\nC:\\a\r\n", false, {}},   // the last text is not closed
        {"T|Q|C|\r\nC:\\a\r\n", false, {}},    // three texts
        {"Readme of the product\r\nT|Q|C|H|\r\n", false, {}},
        {"MZ\x90\x03 binary|||||\xFF", false, {}},
    };
    for (const ReadCase& c : cases) {
        const auto log = ParseUninstallLog(c.text);
        ASSERT_EQ(log.has_value(), c.isLog) << c.text;
        if (log) {
            EXPECT_EQ(log->Paths, c.paths) << c.text;
        }
    }
}

}  // namespace
