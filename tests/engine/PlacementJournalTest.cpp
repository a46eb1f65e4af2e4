// The placement journal against kills: an installation over an earlier one, scripted as the
// run does it, is cut off after each of its steps (the journal object simply goes away, as
// a killed process leaves it), and what a later start makes of the journal must give back
// the earlier tree exactly; the same when the rollback itself is cut off at each of its
// steps; and a run cut off after its commit ends as the new version, with nothing moved
// aside left behind. Then the journal's format: escaped fields and a line cut by a kill.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/PlacementJournal.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TreeSnapshot.h"

namespace {

using testsupport::IsFile;
using testsupport::ReadFileBytes;
using testsupport::SnapshotTree;
using testsupport::TreeDifferences;
using testsupport::TreeState;
using testsupport::WriteFileBytes;

constexpr uint32_t kReadOnly = 0x01;
constexpr uint32_t kOlder = (27u << 25 | 3u << 21 | 5u << 16) | (10u << 11 | 20u << 5 | 15u);  // 2007-03-05

// Thrown by a hook to stop a run or a rollback where a kill would.
struct Killed : std::runtime_error {
    Killed() : std::runtime_error("killed") {}
};

class PlacementJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The earlier installation: a read-only program, a document, a file of the user's.
        Write(Installed("A.exe"), "earlier program", kReadOnly);
        Write(Installed("DOC\\B.txt"), "earlier document");
        Write(Installed("mine.txt"), "the user's own file");
        before_ = SnapshotTree(folder_.Path());
    }

    std::string Installed(const std::string& relative) const { return folder_ / ("Morvane\\" + relative); }
    std::string JournalPath() const { return Installed(JournalFileName); }

    static void Write(const std::string& path, const std::string& bytes, uint32_t attributes = 0) {
        platform::ForceDirectories(path.substr(0, path.rfind('\\')));
        WriteFileBytes(path, bytes);
        platform::FileSetDate(path, kOlder);
        if (attributes) platform::FileSetAttr(path, attributes);
    }

    // The run's steps over the earlier installation; stopAfter(step) may throw Killed.
    void RunSteps(TPlacementJournal& journal, const std::function<void(int)>& stopAfter) {
        int step = 0;
        const auto done = [&] { stopAfter(++step); };
        ASSERT_TRUE(journal.Start(JournalPath(), {}));
        done();
        journal.RecordStagingFolder(Installed("TEMP"));
        journal.RecordFolder(Installed("UNINST"));
        for (const char* target : {"A.exe", "NEW\\DEEP\\C.txt", "DOC\\B.txt", "UNINST\\log.txt"})
            journal.RecordTarget(Installed(target));
        ASSERT_TRUE(journal.WriteBatch());
        done();
        platform::CreateFolder(Installed("TEMP"));
        WriteFileBytes(Installed("TEMP\\staged.bin"), "staged");
        platform::CreateFolder(Installed("UNINST"));
        done();
        ASSERT_TRUE(journal.MoveAside(Installed("A.exe")));
        done();
        WriteFileBytes(Installed("A.exe"), "new program");
        done();
        platform::ForceDirectories(Installed("NEW\\DEEP"));
        WriteFileBytes(Installed("NEW\\DEEP\\C.txt"), "new file");
        done();
        ASSERT_TRUE(journal.MoveAside(Installed("DOC\\B.txt")));
        WriteFileBytes(Installed("DOC\\B.txt"), "new document");
        done();
        // A second entry of the same name replaces the run's own file: the earlier one stays
        // safe in its backup.
        ASSERT_TRUE(journal.MoveAside(Installed("A.exe")));
        WriteFileBytes(Installed("A.exe"), "newer program");
        done();
        WriteFileBytes(Installed("UNINST\\log.txt"), "log");
        done();
    }

    static constexpr int RunStepCount = 9;

    TUnfinishedRun Unfinished() const { return {JournalPath(), {}}; }

    testsupport::TempFolder folder_;
    TreeState before_;
};

TEST_F(PlacementJournalTest, ARunKilledAfterAnyStepIsRolledBackToTheEarlierTreeByTheNextStart) {
    for (int killedAfter = 1; killedAfter <= RunStepCount; ++killedAfter) {
        SCOPED_TRACE("killed after step " + std::to_string(killedAfter));
        {
            TPlacementJournal journal;
            try {
                RunSteps(journal, [&](int step) {
                    if (step == killedAfter) throw Killed();
                });
            } catch (const Killed&) {
            }
        }
        EXPECT_EQ(RecoverUnfinishedRun(Unfinished()), TRecovery::RolledBack);
        EXPECT_EQ(TreeDifferences(before_, SnapshotTree(folder_.Path())), "");
    }
}

TEST_F(PlacementJournalTest, ARollbackKilledAfterAnyStepIsFinishedByTheNextStart) {
    for (int killedAt = 1;; ++killedAt) {
        SCOPED_TRACE("rollback killed after step " + std::to_string(killedAt));
        {
            TPlacementJournal journal;
            RunSteps(journal, [](int) {});
        }
        bool killed = false;
        try {
            RecoverUnfinishedRun(Unfinished(), [&](int step) {
                if (step == killedAt) {
                    killed = true;
                    throw Killed();
                }
            });
        } catch (const Killed&) {
        }
        if (killed) EXPECT_EQ(RecoverUnfinishedRun(Unfinished()), TRecovery::RolledBack);
        EXPECT_EQ(TreeDifferences(before_, SnapshotTree(folder_.Path())), "");
        if (!killed) break;  // every step was tried
    }
}

TEST_F(PlacementJournalTest, TheFailurePathOfTheRunItselfPutsBackTheEarlierTree) {
    TPlacementJournal journal;
    RunSteps(journal, [](int) {});
    journal.RollBack();
    EXPECT_EQ(TreeDifferences(before_, SnapshotTree(folder_.Path())), "");
}

TEST_F(PlacementJournalTest, ACommittedRunKeepsTheNewFilesAndLeavesNothingAside) {
    const auto expectNewVersion = [&] {
        EXPECT_EQ(ReadFileBytes(Installed("A.exe")), "newer program");
        EXPECT_EQ(ReadFileBytes(Installed("DOC\\B.txt")), "new document");
        EXPECT_EQ(ReadFileBytes(Installed("mine.txt")), "the user's own file");
        for (const auto& [path, description] : SnapshotTree(folder_.Path()))
            EXPECT_EQ(path.find(".~mv"), std::string::npos) << "left aside: " << path;
        EXPECT_FALSE(IsFile(JournalPath()));
    };
    {
        TPlacementJournal journal;
        RunSteps(journal, [](int) {});
        journal.Complete();
        expectNewVersion();
    }
    // Killed between the commit and the cleanup: the next start only tidies up.
    SetUp();
    {
        TPlacementJournal journal;
        RunSteps(journal, [](int) {});
        try {
            journal.Complete([] { throw Killed(); });
        } catch (const Killed&) {
        }
    }
    EXPECT_EQ(RecoverUnfinishedRun(Unfinished()), TRecovery::Completed);
    expectNewVersion();
}

TEST_F(PlacementJournalTest, AListedFileThatIsNoJournalIsLeftAlone) {
    WriteFileBytes(JournalPath(), "not a journal\n");
    EXPECT_EQ(RecoverUnfinishedRun(Unfinished()), TRecovery::Forgotten);
    EXPECT_EQ(ReadFileBytes(JournalPath()), "not a journal\n");
    EXPECT_EQ(RecoverUnfinishedRun({Installed("missing.journal"), {}}), TRecovery::Forgotten);
}

TEST(JournalFormat, FieldsComeBackAsWrittenAndALineCutByAKillDoesNotCount) {
    testsupport::TempFolder folder;
    const std::string path = folder / "journal";
    const std::string awkward = "a\tvalue\\with\r\nall \"four\"";
    {
        TPlacementJournal journal;
        ASSERT_TRUE(journal.Start(path, {}));
        journal.RecordClassesValue("mvx\\DefaultIcon", true, awkward);
        journal.RecordClassesValue(".mvx", false, std::nullopt);
        journal.RecordEntry("Morvane 1234", true,
                            {{"DisplayName", TValueBefore::Kind::Text, "Morvane"},
                             {"NoModify", TValueBefore::Kind::Number, "", 1},
                             {"Comments", TValueBefore::Kind::Absent}});
        journal.RecordTarget(folder / "x\ty");
        journal.RecordCancelledDeletion(folder / "x\ty");  // the same path, pending at restart
        ASSERT_TRUE(journal.WriteBatch());
    }
    const std::string text = ReadFileBytes(path) + "new\tcut-off";  // no line end: cut by a kill
    const auto contents = ParseJournal(text);
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->ClassesValues.size(), 2u);
    EXPECT_EQ(contents->ClassesValues[0].Value, awkward);
    EXPECT_TRUE(contents->ClassesValues[0].KeyExisted);
    EXPECT_FALSE(contents->ClassesValues[1].KeyExisted);
    EXPECT_EQ(contents->EntryName, "Morvane 1234");
    ASSERT_EQ(contents->EntryValues.size(), 3u);
    EXPECT_EQ(contents->EntryValues[0].Text, "Morvane");
    EXPECT_EQ(contents->EntryValues[1].Number, 1u);
    EXPECT_EQ(contents->EntryValues[2].State, TValueBefore::Kind::Absent);
    EXPECT_EQ(contents->NewFiles, std::vector<std::string>{folder / "x\ty"});
    EXPECT_EQ(contents->CancelledDeletions, std::vector<std::string>{folder / "x\ty"});
    EXPECT_FALSE(ParseJournal("morvane-journal 2\nsuffix\t.~mv00000000\n"));
}

}  // namespace
