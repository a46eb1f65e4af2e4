// A distribution made by the packer of the test build (mvpack_testprofile.exe, two parts)
// from a payload with names in Cyrillic and Latin letters, an empty file and an empty
// folder, installed by the setup program of the same build and compared file by file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "InstallRun.h"
#include "platform/FormDriver.h"
#include "platform/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace e2e;
using testsupport::IsFile;

constexpr auto PackTimeout = std::chrono::seconds(60);

// Numbered lines, so that a misplaced or truncated piece shows.
std::string Lines(int count, const std::string& what) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += what + ", line " + std::to_string(i) + "\r\n";
    return text;
}

// The payload by path below its folder (backslashes) and content. The shortcuts' targets are
// there; the help file is large enough to be deflated in two pieces.
std::vector<std::pair<std::string, std::string>> PayloadFiles() {
    return {
        {"ZI4Morvane.exe", Lines(40, "ZI4Morvane program")},
        {"QLBackupMaker.exe", Lines(30, "QLBackupMaker program")},
        {"Morvane.chm", Lines(60000, "Morvane help")},
        {"TEACHER\\Заметки учителя.txt", Lines(20, "Заметки")},
        {"TEACHER\\Übungen\\Lösungen für Schüler.txt", Lines(20, "Lösungen")},
        {"TEACHER\\пусто.txt", ""},
        {"Справка\\Урок №1 — введение.txt", Lines(500, "Урок")},
    };
}

class PackedInstallTest : public InstallRun {
protected:
    // The base product's file that the test build requires is there.
    PackedInstallTest() : InstallRun(MORVANE_TESTPROFILE_SETUP_EXE) {
        platform::ForceDirectories(installDir);
        testsupport::WriteFileBytes(Installed("results.dat"), "the base product's results");
    }

    std::string InPayload(const std::string& relative) const { return payload.Path() + "\\" + relative; }

    void WritePayload() const {
        for (const auto& [relative, content] : PayloadFiles()) {
            std::filesystem::create_directories(testsupport::Native(InPayload(relative)).parent_path());
            testsupport::WriteFileBytes(InPayload(relative), content);
        }
        std::filesystem::create_directories(testsupport::Native(InPayload("TEACHER\\Пустая папка")));
    }

    // Runs the test build's packer into the distribution folder; its exit code.
    std::optional<std::uint32_t> Pack() const {
        std::string packer = MORVANE_TESTPROFILE_MVPACK_EXE;
        std::replace(packer.begin(), packer.end(), '/', '\\');
        platform::driver::TProgram program(packer, "-q \"" + payload.Path() + "\" \"" + folder.Path() + "\"");
        return program.WaitForExit(PackTimeout);
    }

    testsupport::TempFolder payload;
};

TEST_F(PackedInstallTest, TwoPartsFromThePackerInstallFileByFile) {
    WritePayload();
    // Exit code 1: the packer warns that the empty folder will not be installed.
    ASSERT_EQ(Pack(), std::optional<std::uint32_t>(1));
    ASSERT_TRUE(IsFile(folder.Path() + "\\setup.dat"));
    ASSERT_TRUE(IsFile(folder.Path() + "\\setup.dat2"));
    WriteOverrides("SelectDialog=0\r\n");
    folder.Start();
    EXPECT_EQ(AnswerReport(), SuccessReport);
    for (const auto& [relative, content] : PayloadFiles()) {
        ASSERT_TRUE(IsFile(Installed(relative))) << relative;
        EXPECT_TRUE(testsupport::ReadFileBytes(Installed(relative)) == content) << relative;
    }
}

}  // namespace
