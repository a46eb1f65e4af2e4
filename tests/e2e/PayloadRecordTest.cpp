// A distribution whose setup.exe carries the record of its payload (mvpack --setup) and was
// changed afterwards, run silently as a deployment tool runs it: each change is refused with
// its message in the run log and the fatal exit code, and the machine is as before the run.
// The distribution comes from the test build's packer (two parts) and setup program; the
// unchanged one installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "InstallRun.h"
#include "engine/ExitCodes.h"
#include "platform/Files.h"
#include "platform/FormDriver.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TreeSnapshot.h"

namespace {

using namespace e2e;
using testsupport::SnapshotTree;
using testsupport::TreeDifferences;

constexpr auto PackTimeout = std::chrono::seconds(60);
constexpr auto SilentRunTimeout = std::chrono::seconds(120);
// The file that the altered distribution changes: incompressible, so that it is stored and
// both distributions have parts of the same sizes.
// It comes first in path order, so that it is in the first part.
constexpr const char* AlteredFile = "Lessons.bin";
constexpr std::size_t AlteredFileSize = 4096;

std::string Lines(int count, const std::string& what) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += what + ", line " + std::to_string(i) + "\r\n";
    return text;
}

std::string Changed(const std::string& part, const std::string& reason) {
    return "The payload part \"" + part + "\" was changed after the distribution was made: " + reason + ".";
}

// One change to the distribution after mvpack made it.
enum class Change { None, AlteredEntry, SwappedSecondPart, MissingPart, ExtraPart, DamagedRecord };

struct ChangeCase {
    const char* name;
    Change change;
};

const ChangeCase ChangeCases[] = {
    {"Unchanged", Change::None},
    {"AnEntryRepackedWithTheSamePassword", Change::AlteredEntry},
    {"TheSecondPartOfAnotherDistribution", Change::SwappedSecondPart},
    {"APartMissing", Change::MissingPart},
    {"APartTooMany", Change::ExtraPart},
    {"OneByteOfTheRecord", Change::DamagedRecord},
};

// Bytes that Deflate cannot shrink, the same in every run.
std::string NoiseBytes(std::size_t count) {
    std::mt19937 generator(26);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

class PayloadRecordTest : public InstallRun, public ::testing::WithParamInterface<ChangeCase> {
public:
    // The base product's file that the test build requires is there.
    PayloadRecordTest() : InstallRun(MORVANE_TESTPROFILE_SETUP_EXE) {
        platform::ForceDirectories(installDir);
        testsupport::WriteFileBytes(Installed("results.dat"), "the base product's results");
    }

    // The payload, with one byte of the altered file changed when altered.
    static void WritePayload(const std::string& folderPath, bool altered) {
        std::string lessons = NoiseBytes(AlteredFileSize);
        if (altered) lessons[AlteredFileSize / 2] = static_cast<char>(lessons[AlteredFileSize / 2] ^ 0x55);
        const std::pair<std::string, std::string> files[] = {
            {"ZI4Morvane.exe", Lines(40, "ZI4Morvane program")},
            {"QLBackupMaker.exe", Lines(30, "QLBackupMaker program")},
            {"Morvane.chm", Lines(20000, "Morvane help")},
            {AlteredFile, lessons},
        };
        for (const auto& [relative, content] : files) {
            const std::string path = folderPath + "\\" + relative;
            std::filesystem::create_directories(testsupport::Native(path).parent_path());
            testsupport::WriteFileBytes(path, content);
        }
    }

    static std::string WindowsPath(std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    // The test build's packer with the test build's setup program; its exit code.
    static std::optional<std::uint32_t> Pack(const std::string& payloadPath, const std::string& distPath) {
        platform::driver::TProgram program(WindowsPath(MORVANE_TESTPROFILE_MVPACK_EXE),
                                           "-q --setup \"" + WindowsPath(MORVANE_TESTPROFILE_SETUP_EXE) + "\" \"" +
                                               payloadPath + "\" \"" + distPath + "\"");
        return program.WaitForExit(PackTimeout);
    }

    // A part of the same payload with the altered file, packed apart.
    std::string OtherPart(const std::string& name) {
        if (!other_) {
            other_.emplace();
            WritePayload(other_->Path() + "\\payload", true);
            EXPECT_EQ(Pack(other_->Path() + "\\payload", other_->Path() + "\\dist"), std::optional<std::uint32_t>(0));
        }
        return other_->Path() + "\\dist\\" + name;
    }

    // The part of the other distribution that holds the altered file (names are stored in
    // the clear).
    std::string PartWithTheAlteredFile() {
        for (const char* name : {"setup.dat", "setup.dat2"}) {
            if (testsupport::ReadFileBytes(OtherPart(name)).find(AlteredFile) != std::string::npos) return name;
        }
        ADD_FAILURE() << "no part holds the altered file";
        return "setup.dat";
    }

    std::string InFolder(const std::string& name) const { return folder.Path() + "\\" + name; }
    void CopyIn(const std::string& from, const std::string& name) const {
        testsupport::WriteFileBytes(InFolder(name), testsupport::ReadFileBytes(from));
    }

    // Makes the change; gives the message the run must log.
    std::string Make(Change change) {
        switch (change) {
        case Change::None: return "";
        case Change::AlteredEntry: {
            const std::string part = PartWithTheAlteredFile();
            EXPECT_EQ(part, "setup.dat") << "the second part's case is the other one";
            CopyIn(OtherPart(part), part);
            return Changed(part, "its content does not match the recorded SHA-256 digest");
        }
        case Change::SwappedSecondPart:
            CopyIn(OtherPart("setup.dat2"), "setup.dat2");
            return Changed("setup.dat2", "its content does not match the recorded SHA-256 digest");
        case Change::MissingPart:
            platform::DeleteFile(InFolder("setup.dat2"));
            return "The setup.dat2 file is not found. Installation will be terminated.";
        case Change::ExtraPart:
            CopyIn(InFolder("setup.dat2"), "setup.dat3");
            return "The file \"setup.dat3\" beside the setup program is no part of the distribution: it was added "
                   "after the distribution was made.";
        case Change::DamagedRecord: {
            // A byte of the first part's digest, near the program's end.
            std::string program = testsupport::ReadFileBytes(InFolder("setup.exe"));
            program[program.size() - 64 - 80 + 16 + 8] ^= 0x01;
            testsupport::WriteFileBytes(InFolder("setup.exe"), program);
            return "The setup program's record of its payload is damaged (the record does not match its own "
                   "digest): the setup program was changed after the distribution was made.";
        }
        }
        return "";
    }

    // The machine as far as an installation touches it.
    testsupport::TreeState Machine() const {
        testsupport::TreeState state;
        for (const auto& [path, description] : SnapshotTree(installDir)) state["dest\\" + path] = description;
        for (const auto& [path, description] : SnapshotTree(groupDir)) state["group\\" + path] = description;
        if (UninstallEntryOf(installDir)) state["entry"] = "there";
        return state;
    }

    std::string RunLog() const { return folder.Path() + "\\run.log"; }

    std::optional<testsupport::TempFolder> other_;
};

TEST_P(PayloadRecordTest, ChangedAfterPackingIsRefusedAndLeavesNothing) {
    const testsupport::TempFolder payload;
    WritePayload(payload.Path(), false);
    ASSERT_EQ(Pack(payload.Path(), folder.Path()), std::optional<std::uint32_t>(0));
    const std::string message = Make(GetParam().change);
    WriteOverrides("Silent=1\r\nSelectDialog=0\r\n");
    const testsupport::TreeState before = Machine();

    folder.Start("/LOG=\"" + RunLog() + "\"");
    EXPECT_TRUE(folder.EndsWithoutAnyWindow(SilentRunTimeout));
    const std::vector<std::string> entries = RunLogEntries(RunLog());
    if (message.empty()) {
        EXPECT_EQ(folder.ExitCode(), std::optional<std::uint32_t>(ExitSuccess)) << ::testing::PrintToString(entries);
        EXPECT_TRUE(testsupport::IsFile(Installed(AlteredFile)));
        return;
    }
    EXPECT_EQ(folder.ExitCode(), std::optional<std::uint32_t>(ExitFatalError));
    EXPECT_NE(std::find(entries.begin(), entries.end(), message), entries.end()) << ::testing::PrintToString(entries);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), message), 1) << "logged once";
    EXPECT_EQ(TreeDifferences(before, Machine()), "");
}

INSTANTIATE_TEST_SUITE_P(Distributions, PayloadRecordTest, ::testing::ValuesIn(ChangeCases),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
