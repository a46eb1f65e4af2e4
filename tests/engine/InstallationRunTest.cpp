// Whole installation runs on the product's profile and the end-to-end payloads, on the
// platform of the build (POSIX on Linux, Win32 under Wine), with the machine's folders
// (destination, system folder, Start Menu, Desktop) in a temporary folder: an entry that is
// not placed intact fails the run and leaves the machine as it was; a failed update leaves
// the earlier installation byte for byte; and a run stopped at any of its checkpoints, as a
// kill stops it, is put back (or, once committed, finished) by what the next start does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/InstallationRun.h"
#include "engine/RunCheckpoints.h"
#include "engine/UninstallLog.h"
#include "platform/Files.h"
#include "profile/ProductValues.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TreeSnapshot.h"

namespace {

using testsupport::FixturePath;
using testsupport::IsFile;
using testsupport::ReadFileBytes;
using testsupport::SnapshotTree;
using testsupport::TreeDifferences;
using testsupport::TreeState;
using testsupport::WithTimes;

// Thrown at a checkpoint: no std::exception, so that nothing of the run catches it and the
// run simply stops there, as a killed process does.
struct Killed {};

class InstallationRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCheckpointHandler({});
        MakeMachineFolders();
    }
    void TearDown() override { SetCheckpointHandler({}); }

    std::string Machine(const std::string& relative) const { return folder_ / relative; }
    std::string Installed(const std::string& relative) const { return Machine("Programs\\Morvane\\" + relative); }

    // The product's profile on the temporary machine, with the payload as setup.dat.
    TProductProfile& PrepareProfile(const std::string& payload) {
        TProductProfile& p = Profile();
        p = TProductProfile{};
        p.SourceDir = dist_.Path();
        p.SystemDir = Machine("Windows\\system32");
        p.ProgramsDir = Machine("Start Menu\\Programs");
        p.DesktopDir = Machine("Desktop");
        testsupport::WriteFileBytes(p.SourceDir + "\\setup.dat", ReadFileBytes(FixturePath("payloads\\" + payload)));
        product_values::StorePayload(p);
        product_values::StoreMessages(p);
        product_values::StoreIdentity(p);
        product_values::StoreInstallLists(p);
        product_values::StoreEnvironments(p);
        p.ArchiveName = "setup.dat";
        p.InstallCaption = "Morvane Install";
        p.InstallDir = Machine("Programs\\Morvane");
        p.ExcludedEnvironments = std::vector<std::string>{};
        return p;
    }

    // One run as setup.exe makes it: the destination made by the Install command first.
    bool Install(const std::string& payload, bool silent = false) {
        TProductProfile& profile = PrepareProfile(payload);
        std::vector<std::string> made;
        for (const std::string& folder : {Machine("Programs"), profile.InstallDir})
            if (!platform::DirectoryExists(folder)) made.push_back(folder);
        platform::ForceDirectories(profile.InstallDir);
        foldersBefore_ = made;

        TVCLUnZip unzip;
        unzip.RecreateDirs = true;
        unzip.OverwriteMode = Always;
        unzip.DoAll = true;
        log_ = std::make_unique<TRunLog>();
        TInstallationRun run(profile, unzip, {}, product_values::ArchivePassword(), log_.get(), silent, made);
        unzip.OnEndUnZip = [&run](TVCLUnZip&, int index, const std::string&) { run.EntryWritten(index); };
        return run.Run();
    }

    // What the next start finds of a run that stopped.
    TRecovery Recover() { return RecoverUnfinishedRun({Installed(JournalFileName), foldersBefore_}); }

    TreeState Now() const { return SnapshotTree(folder_.Path()); }
    // Without times: two runs of the same payload leave the same bytes, not the same times.
    TreeState Contents() const { return SnapshotTree(folder_.Path(), WithTimes::No); }

    // The system's folders, there before any installation.
    void MakeMachineFolders() const {
        for (const char* folder : {"Windows\\system32", "Start Menu\\Programs", "Desktop"})
            platform::ForceDirectories(Machine(folder));
    }
    // The machine as it was before any installation.
    void Wipe() {
        for (const char* folder : {"Programs", "Windows", "Start Menu", "Desktop"})
            std::filesystem::remove_all(testsupport::Native(Machine(folder)));
        MakeMachineFolders();
    }

    testsupport::TempFolder folder_;  // the machine
    testsupport::TempFolder dist_;    // the distribution
    std::vector<std::string> foldersBefore_;
    std::unique_ptr<TRunLog> log_;
};

TEST_F(InstallationRunTest, AnEntryThatIsNotPlacedIntactFailsTheRunAndNothingOfItStays) {
    const struct {
        const char* payload;
        const char* why;
    } cases[] = {
        {"product-middle.dat", "an entry in the middle fails its CRC"},
        {"product-otherpw.dat", "an entry in the middle is under another password"},
        {"product-damaged.dat", "the last entry fails its CRC"},
        {"product-cut.dat", "the part is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TreeState before = Now();
        EXPECT_FALSE(Install(c.payload, true));
        EXPECT_EQ(TreeDifferences(before, Now()), "");
        ASSERT_FALSE(log_->Lines().empty());
    }
}

TEST_F(InstallationRunTest, AFailedUpdateLeavesTheEarlierInstallationAsItWas) {
    ASSERT_TRUE(Install("product.dat"));
    const TreeState earlier = Now();
    for (const char* payload : {"update-middle.dat", "update-damaged.dat"}) {
        SCOPED_TRACE(payload);
        EXPECT_FALSE(Install(payload));
        EXPECT_EQ(TreeDifferences(earlier, Now()), "");
    }
    ASSERT_TRUE(Install("update.dat"));
    EXPECT_EQ(ReadFileBytes(Installed("TEACHER\\LESSONS.TXT")).substr(0, 9), "Lessons 2");
    for (const auto& [path, description] : Now()) EXPECT_EQ(path.find(".~mv"), std::string::npos) << path;
    EXPECT_FALSE(IsFile(Installed(JournalFileName)));
}

// Each checkpoint of an update over the earlier version, and each of the rollback of a
// damaged one: stopped there, then what the next start does, then the state expected.
TEST_F(InstallationRunTest, ARunStoppedAtAnyCheckpointIsPutRightByTheNextStart) {
    ASSERT_TRUE(Install("product.dat"));
    ASSERT_TRUE(Install("update.dat"));
    const TreeState updated = Contents();
    const struct {
        const char* payload;
        const char* checkpoint;
        bool endsUpdated;
    } cases[] = {
        {"update.dat", "placed 1", false},     {"update.dat", "placed 5", false},
        {"update.dat", "shortcuts", false},    {"update.dat", "registered", false},
        {"update.dat", "committed", true},     {"update-damaged.dat", "rollback 1", false},
        {"update-damaged.dat", "rollback 4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.payload) + " stopped at " + c.checkpoint);
        Wipe();
        ASSERT_TRUE(Install("product.dat"));
        const TreeState earlier = Now();

        const std::string checkpoint = c.checkpoint;
        SetCheckpointHandler([&](const std::string& name) {
            if (name == checkpoint) throw Killed();
        });
        bool stopped = false;
        try {
            Install(c.payload);
        } catch (const Killed&) {
            stopped = true;
        }
        SetCheckpointHandler({});
        ASSERT_TRUE(stopped) << "the checkpoint was never passed";

        Recover();
        if (c.endsUpdated) {
            EXPECT_EQ(TreeDifferences(updated, Contents()), "");
        } else {
            EXPECT_EQ(TreeDifferences(earlier, Now()), "");
        }
        // And the next run of the whole update finishes as a clean update does.
        ASSERT_TRUE(Install("update.dat"));
        EXPECT_EQ(TreeDifferences(updated, Contents()), "");
    }
}

}  // namespace
