// A payload past the plain ZIP format, installed under Wine: mvpack_testprofile.exe packs a
// folder holding a file of 5 GiB (large-payload.sh makes it sparse on the Linux side) and a
// few small ones into two parts, the large file alone in the second; setup_testprofile.exe
// installs them; every installed file equals the payload's, the progress bar climbs to its
// end without a step back across the 4 GiB line, and the uninstaller removes the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "InstallRun.h"
#include "platform/FormDriver.h"
#include "platform/Files.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;
using Clock = std::chrono::steady_clock;

constexpr auto PackTimeout = std::chrono::minutes(20);
constexpr auto InstallTimeout = std::chrono::minutes(20);
constexpr auto UninstallTimeout = std::chrono::minutes(5);
constexpr auto PollInterval = std::chrono::milliseconds(20);
constexpr const char* LargeFile = "media\\lesson.bin";

std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Whether the two files hold the same bytes, read a piece at a time.
bool SameContent(const std::string& a, const std::string& b) {
    std::ifstream first(testsupport::Native(a), std::ios::binary);
    std::ifstream second(testsupport::Native(b), std::ios::binary);
    std::vector<char> one(1 << 20), two(1 << 20);
    while (first && second) {
        first.read(one.data(), static_cast<std::streamsize>(one.size()));
        second.read(two.data(), static_cast<std::streamsize>(two.size()));
        if (first.gcount() != second.gcount() || !std::equal(one.begin(), one.begin() + first.gcount(), two.begin()))
            return false;
    }
    return !first && !second;
}

// The payload's files, as paths below its folder with backslashes.
std::vector<std::string> PayloadFiles(const std::string& payload) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::Native(payload)))
        if (entry.is_regular_file())
            files.push_back(WindowsPath(entry.path().lexically_relative(testsupport::Native(payload)).string()));
    return files;
}

class LargeInstallTest : public InstallRun {
protected:
    LargeInstallTest() : InstallRun(MORVANE_TESTPROFILE_SETUP_EXE) {
        platform::ForceDirectories(installDir);
        testsupport::WriteFileBytes(Installed("results.dat"), "the base product's results");
    }

    std::optional<std::uint32_t> Run(const std::string& program, const std::string& arguments,
                                     std::chrono::milliseconds timeout) const {
        driver::TProgram started(WindowsPath(program), arguments);
        return started.WaitForExit(timeout);
    }

    // The progress bar's positions, each time it moves, until a message box comes up.
    std::vector<int> WatchProgress() {
        std::vector<int> positions;
        const auto deadline = Clock::now() + InstallTimeout;
        while (Clock::now() < deadline && folder.Program().VisibleWindows("#32770").empty()) {
            for (const Window window : folder.Program().VisibleWindows("TInstF3"))
                for (const Window bar : driver::Children(window, "msctls_progress32")) {
                    const int position = driver::ProgressBarPosition(bar);
                    if (positions.empty() || positions.back() != position) positions.push_back(position);
                }
            std::this_thread::sleep_for(PollInterval);
        }
        return positions;
    }

    const std::string payload = WindowsPath(MORVANE_LARGE_PAYLOAD_DIR);
};

TEST_F(LargeInstallTest, FiveGiBFileInstallsAndUninstalls) {
    ASSERT_EQ(Run(MORVANE_TESTPROFILE_MVPACK_EXE, "-q \"" + payload + "\" \"" + folder.Path() + "\"", PackTimeout),
              std::optional<std::uint32_t>(0));
    WriteOverrides("SelectDialog=0\r\n");
    folder.Start();
    const std::vector<int> positions = WatchProgress();
    EXPECT_EQ(AnswerReport(), SuccessReport);

    // Part 2, the large file alone, takes the bar from 100 to 200: in many steps, never back,
    // also across the 4 GiB line (at 180).
    ASSERT_FALSE(positions.empty());
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_GE(positions.back(), 200);
    const auto inPart2 = std::count_if(positions.begin(), positions.end(), [](int p) { return p > 100 && p < 200; });
    EXPECT_GE(inPart2, 40);
    EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](int p) { return p > 180 && p < 200; }));

    for (const std::string& relative : PayloadFiles(payload))
        EXPECT_TRUE(SameContent(payload + "\\" + relative, Installed(relative))) << relative;

    const std::string log = Installed(std::string("UNINST\\") + LogName);
    EXPECT_EQ(Run(MORVANE_REMVALO_EXE, "\"" + log + "\" /S", UninstallTimeout), std::optional<std::uint32_t>(0));
    EXPECT_FALSE(testsupport::IsFile(Installed(LargeFile)));
}

}  // namespace
