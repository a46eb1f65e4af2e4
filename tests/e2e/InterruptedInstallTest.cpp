// setup.exe over an earlier installation, when the new run fails or is killed. A failed
// update (a damaged entry in the middle or at the end) leaves the earlier installation byte
// for byte, with its uninstall log and its entry in the list of installed programs, and its
// uninstaller still removes it completely. A run killed with TerminateProcess at a
// checkpoint (the test build of setup.exe ends itself there) leaves its run log up to the
// kill; the next start rolls it back first and then does its own run: with the same
// distribution it ends as the new version with nothing moved aside anywhere, with a damaged
// one as the earlier version exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "InstallRun.h"
#include "engine/ExitCodes.h"
#include "engine/PlacementJournal.h"
#include "platform/Files.h"
#include "platform/FormDriver.h"
#include "platform/ProcessControl.h"
#include "platform/Registry.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TreeSnapshot.h"

namespace {

using namespace e2e;
using testsupport::SnapshotTree;
using testsupport::TreeDifferences;
using testsupport::TreeState;
using testsupport::WithTimes;

constexpr auto SilentRunTimeout = std::chrono::seconds(120);
// TerminateProcess's exit code in the test build's checkpoint killer.
constexpr std::uint32_t KilledExitCode = 9;
constexpr const char* EntryValueNames[] = {"DisplayName",  "DisplayVersion",       "Publisher",
                                           "InstallLocation", "DisplayIcon",       "UninstallString",
                                           "QuietUninstallString", "InstallDate"};

class InterruptedInstallTest : public InstallRun {
protected:
    InterruptedInstallTest() : InstallRun(MORVANE_KILLABLE_SETUP_EXE) {}
    ~InterruptedInstallTest() override { platform::SetEnvironmentValue("MORVANE_KILL_AT", ""); }

    std::string RunLog() const { return folder.Path() + "\\run.log"; }

    // A silent run of the payload as setup.dat (killed at a checkpoint when one is named).
    std::optional<std::uint32_t> RunSilently(const std::string& payload, const std::string& killAt = "") {
        platform::DeleteFile(folder.Path() + "\\setup.dat");
        folder.CopyPayload(payload, "setup.dat");
        platform::SetEnvironmentValue("MORVANE_KILL_AT", killAt);
        folder.Start("/S /LOG=\"" + RunLog() + "\" /D=" + installDir);
        platform::SetEnvironmentValue("MORVANE_KILL_AT", "");
        EXPECT_TRUE(folder.EndsWithoutAnyWindow(SilentRunTimeout));
        return folder.ExitCode();
    }

    // The machine as far as an installation touches it: the destination, the program group,
    // the system folder's file, the entry in the list of installed programs, and the list of
    // unfinished runs.
    TreeState Machine(WithTimes times = WithTimes::Yes) const {
        TreeState state;
        for (const auto& [path, description] : SnapshotTree(installDir, times)) state["dest\\" + path] = description;
        for (const auto& [path, description] : SnapshotTree(groupDir, times)) state["group\\" + path] = description;
        for (const auto& [path, description] : SnapshotTree(systemDir + "\\" + SystemEntryName, times))
            state["system\\" + path] = description;
        if (testsupport::IsFile(InSystem(SystemEntryName)))
            state["system file"] = testsupport::ReadFileBytes(InSystem(SystemEntryName));
        if (const auto entry = UninstallEntryOf(installDir)) {
            for (const char* name : EntryValueNames)
                state[std::string("entry\\") + name] = platform::ReadUninstallEntryText(*entry, name).value_or("-");
        }
        for (const auto& [journal, folders] : platform::MachineListValues(UnfinishedRunsKey))
            state["unfinished\\" + journal] = folders;
        // A shortcut file holds the times of its target: two runs make different bytes.
        if (times == WithTimes::No) {
            for (auto& [path, description] : state)
                if (path.ends_with(".lnk")) description = "shortcut";
        }
        return state;
    }

    // Nothing moved aside is left in the destination, the group or the system folder.
    void ExpectNothingAside() const {
        for (const std::string& folder : {installDir, groupDir, systemDir}) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(testsupport::Native(folder), error))
                EXPECT_EQ(entry.path().filename().string().find(".~mv"), std::string::npos) << entry.path();
        }
        std::error_code error;
        if (std::filesystem::exists(testsupport::Native(installDir), error)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::Native(installDir)))
                EXPECT_EQ(entry.path().filename().string().find(".~mv"), std::string::npos) << entry.path();
        }
    }

    std::vector<std::string> RunLogTexts() { return RunLogEntries(RunLog()); }
};

TEST_F(InterruptedInstallTest, AFailedUpdateLeavesTheEarlierInstallationWhichStillUninstallsCompletely) {
    ASSERT_EQ(RunSilently("product.dat"), std::optional<std::uint32_t>(ExitSuccess));
    const TreeState earlier = Machine();
    for (const char* payload : {"update-middle.dat", "update-damaged.dat"}) {
        SCOPED_TRACE(payload);
        EXPECT_EQ(RunSilently(payload), std::optional<std::uint32_t>(ExitFatalError));
        EXPECT_EQ(TreeDifferences(earlier, Machine()), "");
        const std::vector<std::string> log = RunLogTexts();
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log.back(), "Exit code 1603.");
    }
    platform::driver::TProgram uninstaller(MORVANE_REMVALO_EXE,
                                           "/S \"" + Installed(std::string("UNINST\\") + LogName) + "\"");
    EXPECT_EQ(uninstaller.WaitForExit(SilentRunTimeout), std::optional<std::uint32_t>(ExitSuccess));
    EXPECT_FALSE(testsupport::IsFolder(installDir));
    EXPECT_FALSE(testsupport::IsFolder(groupDir));
    EXPECT_FALSE(UninstallEntryOf(installDir));
}

// One table: where the run is killed, and what the next start runs.
TEST_F(InterruptedInstallTest, AKilledRunIsRolledBackByTheNextStart) {
    // The new version as a clean update leaves it, for comparison.
    ASSERT_EQ(RunSilently("product.dat"), std::optional<std::uint32_t>(ExitSuccess));
    ASSERT_EQ(RunSilently("update.dat"), std::optional<std::uint32_t>(ExitSuccess));
    TreeState updated = Machine(WithTimes::No);
    updated.erase("dest\\UNINST\\setup.log");  // its lines hold their times

    const struct {
        const char* killedPayload;
        const char* killAt;
        const char* nextPayload;
        bool endsUpdated;
    } cases[] = {
        {"update.dat", "placed 3", "update.dat", true},
        {"update.dat", "placed 3", "update-damaged.dat", false},
        {"update.dat", "registered", "update.dat", true},
        {"update.dat", "registered", "update-middle.dat", false},
        {"update-damaged.dat", "rollback 3", "update-damaged.dat", false},
        {"update.dat", "committed", "update.dat", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.killedPayload) + " killed at " + c.killAt + ", then " + c.nextPayload);
        // Back to the earlier version: a fresh destination with the earlier installation.
        std::filesystem::remove_all(testsupport::Native(installDir));
        std::filesystem::remove_all(testsupport::Native(groupDir));
        platform::DeleteFile(InSystem(SystemEntryName));
        ASSERT_EQ(RunSilently("product.dat"), std::optional<std::uint32_t>(ExitSuccess));
        const TreeState earlier = Machine();

        EXPECT_EQ(RunSilently(c.killedPayload, c.killAt), std::optional<std::uint32_t>(KilledExitCode));
        const std::vector<std::string> killedLog = RunLogTexts();
        ASSERT_FALSE(killedLog.empty()) << "the killed run's log holds its lines up to the kill";
        EXPECT_EQ(killedLog.front(), "Morvane Install: installation into \"" + installDir + "\".");

        const auto exitCode = RunSilently(c.nextPayload);
        const std::vector<std::string> log = RunLogTexts();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front().rfind("An installation into \"" + installDir + "\"", 0), 0u)
            << "the next start says first what it did: " << log.front();
        if (c.endsUpdated) {
            EXPECT_EQ(exitCode, std::optional<std::uint32_t>(ExitSuccess));
            TreeState now = Machine(WithTimes::No);
            now.erase("dest\\UNINST\\setup.log");
            EXPECT_EQ(TreeDifferences(updated, now), "");
        } else {
            EXPECT_EQ(exitCode, std::optional<std::uint32_t>(ExitFatalError));
            EXPECT_EQ(TreeDifferences(earlier, Machine()), "");
        }
        ExpectNothingAside();
    }
}

}  // namespace
