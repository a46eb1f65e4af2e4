// A target that another program holds open cannot be deleted on Windows: the user is asked
// Retry or Ignore until the delete succeeds or Ignore is chosen.
#include "PlacementFixture.h"

#include <memory>

#include "platform/FileStream.h"

namespace {

// Fixture that adds one exclusive lock on a file to the placement fixture, standing in for another
// program holding the target open.
class LockedTargetTest : public PlacementFixture {
protected:
    // The file is opened with exclusive sharing, so placement cannot delete or replace it while
    // lock_ holds the stream.
    void Lock(const std::string& path) { lock_ = std::make_unique<TFileStream>(path, fmOpenRead | fmShareExclusive); }
    void Unlock() { lock_.reset(); }

    std::unique_ptr<TFileStream> lock_;
};

TEST_F(LockedTargetTest, RetryThenIgnoreKeepsTheOldFileAndReportsIt) {
    Write(Installed("prog.exe"), "old");
    const std::string staged = Stage("prog.exe", "new");
    Lock(Installed("prog.exe"));
    // The first question is answered Retry, which fails again because the lock is still held; the
    // second is answered Ignore, so exactly two questions are expected.
    answers_ = {platform::mrRetry, platform::mrIgnore};
    Place("prog.exe");
    // Unlocked before the checks, because Read could not open a file held exclusively.
    Unlock();

    ASSERT_EQ(questions_.size(), 2u);
    // The question is the profile's FileLockedMessage with its %s replaced by the full target
    // path.
    EXPECT_EQ(questions_[0], "Could not update the \"" + Installed("prog.exe") + "\" file.");
    EXPECT_EQ(Read(Installed("prog.exe")), "old");
    EXPECT_EQ(state_.NotUpdatedFiles, "\"" + Installed("prog.exe") + "\", ");
    // The staged copy is removed even though it was not placed.
    EXPECT_FALSE(platform::FileExists(staged));
    EXPECT_TRUE(state_.UninstallList.empty());
}

TEST_F(LockedTargetTest, RetryAfterTheProgramClosedReplacesTheFile) {
    Write(Installed("prog.exe"), "old");
    Stage("prog.exe", "new");
    Lock(Installed("prog.exe"));
    // The handler releases the lock before answering Retry, so the retried delete succeeds and no
    // second question comes.
    FilePlacement placement(profile(), state_, [this](const std::string& text) {
        questions_.push_back(text);
        Unlock();
        return platform::mrRetry;
    });
    placement.PlaceFile("prog.exe");

    EXPECT_EQ(questions_.size(), 1u);
    EXPECT_EQ(Read(Installed("prog.exe")), "new");
    EXPECT_EQ(state_.UninstallList, std::vector<std::string>{Installed("prog.exe")});
}

}  // namespace
