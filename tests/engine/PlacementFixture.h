// A destination, a system folder and a staging folder in a temporary folder, with the
// product profile and the run state that file placement works on, and a question whose
// answers the test scripts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/FilePlacement.h"
#include "engine/RunFiles.h"
#include "platform/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

class PlacementFixture : public ::testing::Test {
protected:
    // DOS date/times (local): 2020-06-01 12:00:00 and two seconds, one day later.
    static constexpr uint32_t kOlder = (40u << 25 | 6u << 21 | 1u << 16) | (12u << 11);
    static constexpr uint32_t kTwoSecondsLater = kOlder + 1;
    static constexpr uint32_t kDayLater = kOlder + (1u << 16);

    void SetUp() override {
        Profile() = TProductProfile{};
        profile().InstallDir = folder_ / "Programs\\Morvane";
        profile().SystemDir = folder_ / "Windows\\system32";
        profile().ProductName = "Morvane";
        profile().FileLockedMessage = "Could not update the \"%s\" file.";
        platform::ForceDirectories(profile().InstallDir);
        platform::ForceDirectories(profile().SystemDir);
        state_.StagingDir = CreateStagingFolder(profile());
        ASSERT_FALSE(state_.StagingDir.empty());
    }

    TProductProfile& profile() { return Profile(); }

    // Writes a file as extraction leaves it in the staging folder (below its cleaned name).
    std::string Stage(const std::string& stagedName, const std::string& bytes, uint32_t dosTime = kOlder) {
        const std::string path = state_.StagingDir + "\\" + stagedName;
        Write(path, bytes, dosTime);
        return path;
    }
    static void Write(const std::string& path, const std::string& bytes, uint32_t dosTime = kOlder) {
        platform::ForceDirectories(path.substr(0, path.rfind('\\')));
        testsupport::WriteFileBytes(path, bytes);
        ASSERT_TRUE(platform::FileSetDate(path, dosTime)) << path;
    }
    static std::string Read(const std::string& path) {
        return testsupport::IsFile(path) ? testsupport::ReadFileBytes(path) : "<missing>";
    }

    void Place(const std::string& fullName) {
        FilePlacement placement(profile(), state_, [this](const std::string& text) { return Answer(text); });
        placement.PlaceFile(fullName);
    }

    // Scripted answers to the retry question; a question beyond the script fails the test.
    platform::MessageResult Answer(const std::string& text) {
        questions_.push_back(text);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return platform::mrIgnore;
        }
        const platform::MessageResult answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    std::string Installed(const std::string& relative) { return profile().InstallDir + "\\" + relative; }
    std::string InSystem(const std::string& relative) { return profile().SystemDir + "\\" + relative; }

    testsupport::TempFolder folder_;
    TRunState state_;
    std::deque<platform::MessageResult> answers_;
    std::vector<std::string> questions_;
};
