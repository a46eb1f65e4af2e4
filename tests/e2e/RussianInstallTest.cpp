// Whole installations on a Russian system (ANSI code page 1251, OEM code page 866), run in a
// Wine prefix of their own: the test build's checks before installing and its environment
// dialog show their Russian texts, and an installation into a folder with Cyrillic letters
// (given in setup.ini in 1251) places entries whose Cyrillic names are stored in code page
// 866 without flag bit 11 and in UTF-8 with it, writes the uninstall log in 1251 and points
// the shortcuts at the Cyrillic paths. The other runs leave these cases out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "AnsiBytes.h"
#include "InstallRun.h"
#include "platform/AnsiText.h"
#include "platform/Files.h"
#include "platform/ShellLinks.h"
#include "platform/Text.h"
#include "tests/support/ArchiveEntries.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;
using testsupport::ReadFileBytes;

constexpr const char* EnvironmentDialogClass = "TInstF4";
constexpr const char* PreviousVersionMessage =
    "Перед установкой данной версии system Morvane необходимо удалить ранее установленную версию "
    "(команда \"Пуск | Программы | Quillon 4 | Удаление Quillon 4\").\r\n";
constexpr const char* EnvironmentDialogCaption = "Выбор программных сред";
constexpr const char* EnvironmentDialogPrompt =
    "\r\n          Выберите программные среды,\r\n          в которых будет использоваться задачник:\r\n";
// The two Cyrillic entries of the payload's first part.
constexpr const char* OemEntry = "ЗАДАНИЯ\\Урок 1.txt";
constexpr const char* Utf8Entry = "Пособие.txt";

std::string RequiredFilesMessage(const std::string& installDir) {
    return "Для успешной установки system Morvane необходимо, чтобы в указанном каталоге уже был "
           "установлен базовый вариант задачника Quillon 4.\r\nВ каталоге \"" +
           installDir + "\" базовый вариант задачника не обнаружен.";
}

// The numbered lines that make-payloads.sh writes into a file.
std::string NumberedLines(int count, const std::string& what) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%05d", i);
        text += what + ", line " + number + "\r\n";
    }
    return text;
}

class RussianInstallTest : public InstallRun {
protected:
    RussianInstallTest() : InstallRun(MORVANE_TESTPROFILE_SETUP_EXE) {
        folder.CopyPayload("testprofile-ru.dat", "setup.dat");
        folder.CopyPayload("testprofile.dat2", "setup.dat2");
        installDir = folder.Path() + "\\Задачник Морвана";
        RemovePreviousVersion();
    }
    ~RussianInstallTest() override { RemovePreviousVersion(); }

    static void RemovePreviousVersion() {
        std::error_code ignored;
        std::filesystem::remove_all(testsupport::Native(MORVANE_PREVIOUS_VERSION_DIR), ignored);
    }
    // Answers a message box of the Install command; the main window stays for the next try.
    void AnswerCheck(const std::string& caption, const std::string& text) {
        const Window box = ExpectBox(caption, text);
        ASSERT_TRUE(box);
        driver::AnswerMessageBox(box, driver::IdOk);
        folder.WaitUntilGone(box);
    }
    void PressInstall() {
        const Window window = folder.VisibleMainWindow();
        ASSERT_TRUE(window);
        const auto install = driver::ChildWithText(window, "Button", "Install");
        ASSERT_TRUE(install);
        driver::ClickButton(*install);
    }

    // The log of this installation: every file of both parts, all environments ticked.
    std::vector<std::string> ExpectedLog() const {
        return {LogHeader,
                Installed("TEACHER\\a"),
                Installed("VAZidAzave.ini"),
                Installed("ZI4Morvane.exe"),
                Installed("QLBackupMaker.exe"),
                Installed("RA4RIZAV.INI"),
                Installed("TEACHER\\NOTES.TXT"),
                Installed(OemEntry),
                Installed(Utf8Entry),
                Installed("Morvane.chm"),
                Installed("DELPHI3\\D3TOOLS.TXT"),
                Installed("DELPHI4\\D4TOOLS.TXT"),
                Installed("DELPHI5\\D5TOOLS.TXT"),
                Installed("VB6\\VBTOOLS.TXT"),
                InGroup("ZI4 Morvane.lnk"),
                InGroup("QL BackupMaker.lnk"),
                InGroup("Morvane Info.lnk"),
                Installed("UNINST\\XarboUninstall.lnk"),
                InGroup("Morvane Uninstall.lnk")};
    }
};

// Without these code pages the other cases would prove nothing: the Linux locale that Wine
// takes them from must be generated (scripts/setup.sh).
TEST_F(RussianInstallTest, TheSystemHasTheRussianCodePages) {
    EXPECT_EQ(codePage, CyrillicCodePage);
    EXPECT_EQ(platform::Utf8ToAnsi("Жё"), "\xC6\xB8") << "ANSI code page 1251";
    EXPECT_EQ(platform::OemToUtf8("\x86\xF1"), "Жё") << "OEM code page 866";
}

// The names as an old DOS or Windows tool stores them (code page 866, no flag) and as a new
// one does (UTF-8 with flag bit 11), byte for byte.
TEST_F(RussianInstallTest, ThePayloadStoresOneCyrillicNameInCodePage866AndOneInUtf8) {
    constexpr std::uint16_t Utf8NamesFlag = 0x0800;
    const auto entries = testsupport::ReadArchiveEntries(folder.Path() + "\\setup.dat");
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[4].name, "\x87\x80\x84\x80\x8D\x88\x9F/\x93\xE0\xAE\xAA 1.txt");
    EXPECT_EQ(entries[4].flags & Utf8NamesFlag, 0);
    EXPECT_EQ(entries[5].name, Utf8Entry);
    EXPECT_EQ(entries[5].flags & Utf8NamesFlag, Utf8NamesFlag);
}

// One program run: an earlier version blocks the Install command, then the missing base
// product does; with both settled the environment dialog asks, and the installation goes
// through.
TEST_F(RussianInstallTest, ChecksAndDialogSpeakRussianAndCyrillicNamesArriveIntact) {
    ASSERT_EQ(codePage, CyrillicCodePage);
    ASSERT_TRUE(platform::ForceDirectories(MORVANE_PREVIOUS_VERSION_DIR));
    WriteOverrides();
    ASSERT_NE(ReadFileBytes(folder.Path() + "\\setup.ini").find("\xC7\xE0\xE4\xE0\xF7\xED\xE8\xEA"),
              std::string::npos)
        << "setup.ini names the destination in 1251";
    folder.Start();

    AnswerCheck("Warning", PreviousVersionMessage);
    RemovePreviousVersion();
    PressInstall();
    AnswerCheck("Error", RequiredFilesMessage(installDir));
    ASSERT_TRUE(platform::ForceDirectories(installDir));
    testsupport::WriteFileBytes(Installed("results.dat"), "the base product's results");
    PressInstall();

    const auto dialog = folder.WaitForVisibleWindow(EnvironmentDialogClass);
    ASSERT_TRUE(dialog) << "the environment dialog did not appear";
    EXPECT_EQ(driver::Text(*dialog), EnvironmentDialogCaption);
    EXPECT_TRUE(driver::ChildWithText(*dialog, "TLabel", EnvironmentDialogPrompt));
    const auto ok = driver::ChildWithText(*dialog, "Button", "OK");
    ASSERT_TRUE(ok);
    driver::ClickButton(*ok);
    EXPECT_EQ(AnswerReport(), SuccessReport);

    EXPECT_EQ(ReadFileBytes(Installed(OemEntry)), NumberedLines(12, "Lesson 1"));
    EXPECT_EQ(ReadFileBytes(Installed(Utf8Entry)), NumberedLines(15, "Teaching aid"));
    std::string expectedLog;
    for (const std::string& line : ExpectedLog()) expectedLog += ToAnsiBytes(line, CyrillicCodePage) + "\r\n";
    EXPECT_EQ(LogBytes(), expectedLog) << "the uninstall log in 1251";

    const auto program = platform::ReadShellLink(InGroup("ZI4 Morvane.lnk"));
    ASSERT_TRUE(program);
    EXPECT_EQ(program->Target, Installed("ZI4Morvane.exe"));
    EXPECT_EQ(program->WorkDir, installDir);
    const auto uninstall = platform::ReadShellLink(Installed("UNINST\\XarboUninstall.lnk"));
    ASSERT_TRUE(uninstall);
    EXPECT_EQ(uninstall->Target, ThisMachine().shellSystemDir + "\\remvalo.exe");
    EXPECT_EQ(uninstall->Arguments, "\"" + Installed(std::string("UNINST\\") + LogName) + "\"");
}

// A silent run on a Russian system: what the boxes would have said goes to the run log in
// Russian, in code page 1251; the installation's entry names the Cyrillic folder.
TEST_F(RussianInstallTest, SilentRunLogsItsRussianTextsIn1251) {
    ASSERT_EQ(codePage, CyrillicCodePage);
    constexpr auto SilentRunTimeout = std::chrono::seconds(120);
    const std::string installing = "Morvane Install: installation into \"" + installDir + "\".";
    const std::string runLog = folder.Path() + "\\журнал установки.log";
    WriteOverrides("Silent=1\r\n");
    folder.Start("/LOG=\"" + runLog + "\"");
    EXPECT_TRUE(folder.EndsWithoutAnyWindow(SilentRunTimeout));
    EXPECT_EQ(folder.ExitCode(), std::optional<std::uint32_t>(2)) << "a check failed: no base product";
    const std::vector<std::string> refused = {installing, RequiredFilesMessage(installDir), "Exit code 2."};
    EXPECT_EQ(RunLogEntries(runLog), refused);
    EXPECT_NE(ReadFileBytes(runLog).find(ToAnsiBytes("базовый вариант задачника", CyrillicCodePage)),
              std::string::npos);

    ASSERT_TRUE(platform::ForceDirectories(installDir));
    testsupport::WriteFileBytes(Installed("results.dat"), "the base product's results");
    folder.Start();
    EXPECT_TRUE(folder.EndsWithoutAnyWindow(SilentRunTimeout));
    EXPECT_EQ(folder.ExitCode(), std::optional<std::uint32_t>(0));
    const std::vector<std::string> installed = {installing, SuccessReport, "Exit code 0."};
    EXPECT_EQ(RunLogEntries(Installed("UNINST\\setup.log")), installed);
    EXPECT_TRUE(testsupport::IsFile(Installed(Utf8Entry)));
    EXPECT_TRUE(UninstallEntryOf(installDir)) << "the entry names the Cyrillic folder";
}

}  // namespace
