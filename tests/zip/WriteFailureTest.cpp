// A write that does not reach the disk fails the entry and ends the run: during decoding,
// in the last flush when the file is closed, or when the file cannot be created at all
// (unless an OnCreateError handler lets the run go on). The entry is never reported as
// written.
#include "TestSupport.h"
#include "zip/BufferStream.h"
#include "zip/VCLUnZip.h"

#include <gtest/gtest.h>

using namespace testsupport;
using namespace ziptest;

namespace {

// A disk with room for a given number of bytes; writes beyond it are refused.
class FullDisk : public TStream {
public:
    explicit FullDisk(int64_t room) : room_(room) {}
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t count) override {
        const int32_t taken = static_cast<int32_t>(std::min<int64_t>(count, room_ - position_));
        position_ += taken;
        return taken;
    }
    int64_t Seek(int64_t offset, int origin) override {
        position_ = (origin == soBeginning ? 0 : position_) + offset;
        return position_;
    }

private:
    int64_t room_;
    int64_t position_ = 0;
};

struct FullDiskHolder {
    explicit FullDiskHolder(int64_t room) : disk(room) {}
    FullDisk disk;
};

class FullDiskFile : private FullDiskHolder, public TS_BufferStream {
public:
    explicit FullDiskFile(int64_t room) : FullDiskHolder(room), TS_BufferStream(disk) {}
};

// Writes the entries named "victim" onto the full disk, the others nowhere in particular.
class FullDiskUnZip : public TVCLUnZip {
public:
    int64_t room = 0;

protected:
    std::unique_ptr<TS_BufferStream> CreateOutputStream(const std::string& fileName) override {
        const bool victim = fileName.size() >= 6 && fileName.compare(fileName.size() - 6, 6, "victim") == 0;
        return std::make_unique<FullDiskFile>(victim ? room : INT64_MAX);
    }
};

struct FailureCase {
    const char* what;
    size_t victimSize;
    int64_t room;
};

TEST(WriteFailure, FailedWriteEndsTheRunWithoutReportingTheEntry) {
    const FailureCase cases[] = {
        {"refused while decoding", 40000, 10000},
        {"refused in the last flush", 100, 0},
        {"last flush taken in part", 100, 60},
        {"one byte short", 40000, 39999},
    };
    for (const FailureCase& c : cases) {
        TempFolder folder;
        WriteFileBytes(folder / "in.zip", BuildStoredZip({{"first.txt", "fine"},
                                                           {"victim", std::string(c.victimSize, 'v')},
                                                           {"after.txt", "never reached"}}));
        FullDiskUnZip unzip;
        unzip.room = c.room;
        unzip.SetDestDir(folder / "out");
        unzip.DoAll = true;
        std::vector<std::string> written, started;
        unzip.OnStartUnZip = [&](TVCLUnZip& sender, int index, const std::string&, bool&) {
            started.push_back(sender.FullName(index));
        };
        unzip.OnEndUnZip = [&](TVCLUnZip& sender, int index, const std::string&) {
            written.push_back(sender.FullName(index));
        };
        unzip.SetZipName(folder / "in.zip");
        EXPECT_THROW(unzip.UnZip(), EWriteError) << c.what;
        EXPECT_EQ(written, std::vector<std::string>{"first.txt"}) << c.what;
        EXPECT_EQ(started, (std::vector<std::string>{"first.txt", "victim"})) << c.what;
    }
}

// Without an OnCreateError handler, or with one that does not let the run go on, the
// create error ends the run; with one that does, the later entries come out.
TEST(WriteFailure, FileThatCannotBeCreated) {
    for (const int handler : {0, 1, 2}) {  // none, declining, going on
        SCOPED_TRACE(handler);
        TempFolder folder;
        WriteFileBytes(folder / "in.zip", BuildStoredZip({{"taken", "x"}, {"after.txt", "y"}}));
        std::filesystem::create_directories(Native(folder / "out\\taken"));  // a folder in the way
        TVCLUnZip unzip;
        unzip.SetDestDir(folder / "out");
        unzip.DoAll = true;
        unzip.OverwriteMode = Always;
        int written = 0;
        unzip.OnEndUnZip = [&](TVCLUnZip&, int, const std::string&) { ++written; };
        std::vector<std::string> notCreated;
        if (handler > 0)
            unzip.OnCreateError = [&](TVCLUnZip&, int, const std::string& name, const std::string& message,
                                      bool& goOn) {
                notCreated.push_back(name);
                EXPECT_NE(message.find("Cannot create file"), std::string::npos) << message;
                goOn = handler == 2;
            };
        unzip.SetZipName(folder / "in.zip");
        if (handler < 2) {
            EXPECT_THROW(unzip.UnZip(), EFCreateError);
            EXPECT_EQ(written, 0);
            EXPECT_FALSE(IsFile(folder / "out\\after.txt"));
        } else {
            EXPECT_EQ(unzip.UnZip(), 1);
            EXPECT_EQ(written, 1);
            EXPECT_TRUE(IsFile(folder / "out\\after.txt"));
        }
        EXPECT_EQ(notCreated, handler > 0 ? std::vector<std::string>{folder / "out\\taken"}
                                          : std::vector<std::string>{});
    }
}

// A folder entry whose folder cannot be made (a file is in the way) is reported to the
// handler like a file; without a handler the run goes on as it always has.
TEST(WriteFailure, FolderThatCannotBeCreated) {
    for (const bool handler : {false, true}) {
        SCOPED_TRACE(handler);
        TempFolder folder;
        WriteFileBytes(folder / "in.zip", BuildStoredZip({{"taken", "a file"}, {"taken/", ""}, {"after.txt", "y"}}));
        TVCLUnZip unzip;
        unzip.SetDestDir(folder / "out");
        unzip.DoAll = true;
        unzip.RecreateDirs = true;
        unzip.OverwriteMode = Always;
        std::vector<std::string> notCreated;
        if (handler)
            unzip.OnCreateError = [&](TVCLUnZip& sender, int index, const std::string&, const std::string& message,
                                      bool& goOn) {
                notCreated.push_back(sender.FullName(index) + ": " + message);
                goOn = true;
            };
        unzip.SetZipName(folder / "in.zip");
        EXPECT_EQ(unzip.UnZip(), handler ? 2 : 3);
        EXPECT_TRUE(IsFile(folder / "out\\after.txt"));
        EXPECT_EQ(notCreated, handler ? std::vector<std::string>{"taken\\: Cannot create folder \"" + folder /
                                                                 "out\\taken\""}
                                      : std::vector<std::string>{});
    }
}

}  // namespace
