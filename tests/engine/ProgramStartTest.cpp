// Starting a program through the shell: the started program gets its parameters and its
// working folder, and a file that is not there is not started. The shell may tell the user
// so in a message box of its own; the missing file is therefore tried by a helper program
// whose boxes the test answers.
#include "platform/ProgramStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/FormDriver.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace std::chrono_literals;
namespace driver = platform::driver;

// Started programs run on their own; they are awaited for at most this long.
constexpr auto kStartDeadline = 60s;
constexpr auto kPollInterval = 100ms;
const char* const kMessageBoxClass = "#32770";

// True once the file holds the expected bytes, written by a started program.
bool AwaitFile(const std::string& path, const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        if (testsupport::IsFile(path) && testsupport::ReadFileBytes(path) == expected) return true;
        std::this_thread::sleep_for(kPollInterval);
    }
    return false;
}

TEST(RunProgram, StartsTheFileWithItsParametersInItsFolder) {
    testsupport::TempFolder folder;
    ASSERT_TRUE(platform::RunProgram("cmd.exe", "/c echo started>trace.txt", folder.Path(),
                                     platform::ProgramShowMinimizedInactive));
    EXPECT_TRUE(AwaitFile(folder / "trace.txt", "started\r\n"));
}

TEST(RunProgram, MissingFileIsNotStarted) {
    driver::UseUnmanagedWindowsUnderWine();
    driver::TProgram probe(MORVANE_START_PROBE_EXE);
    const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
    std::optional<std::uint32_t> exitCode;
    while (!exitCode && std::chrono::steady_clock::now() < deadline) {
        for (driver::Window box : probe.VisibleWindows(kMessageBoxClass)) driver::AnswerMessageBox(box, driver::IdOk);
        exitCode = probe.WaitForExit(kPollInterval);
    }
    EXPECT_EQ(exitCode, std::optional<std::uint32_t>(0)) << "0: RunProgram reported no start";
}

}  // namespace
