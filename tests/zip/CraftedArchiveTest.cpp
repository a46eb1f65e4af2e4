// The crafted archives of CraftedArchives.h through the component: what each entry comes
// to (written, or the reason it is refused) and whether the directory had to be rebuilt.
// Then the size limit of the output, method by method: data that decodes to more than its
// entry declares never puts more than that into the output.
#include "CraftedArchives.h"
#include "TestSupport.h"
#include "zip/VCLUnZip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace testsupport;
using namespace ziptest;

namespace {

// Turns a skip reason into the text the expected outcomes use. Any other reason shows up with its
// number, so an unexpected one is visible in the failure output.
std::string Outcome(TSkipReason reason) {
    switch (reason) {
        case skipLargerThanStated: return "larger than stated";
        case skipSizesUnknown: return "sizes unknown";
        case skipOverlapping: return "possible zip bomb";
        case skipNoSuchPart: return "no such part";
        default: return "skipped " + std::to_string(static_cast<int>(reason));
    }
}

// Each entry as "name: outcome", in the order of the run.
struct RunRecord {
    // Whether the component reported that it had to rebuild the directory, for archives whose
    // directory is missing or unusable.
    bool rebuilt = false;
    int extracted = 0;
    std::vector<std::string> outcomes;
};

// Runs one whole extraction with every entry selected, overwriting existing files and treating an
// incomplete archive as bad. The three handlers append to the record in the order the component
// raises them, so outcomes keep the order of the run.
RunRecord RunOn(const std::string& path, const std::string& dest) {
    TVCLUnZip unzip;
    unzip.SetDestDir(dest);
    unzip.DoAll = true;
    unzip.RecreateDirs = true;
    unzip.OverwriteMode = Always;
    unzip.IncompleteZipMode = izAssumeBad;
    RunRecord record;
    // The handlers capture record by reference. That is sound because unzip and record both end
    // with this function and UnZip raises the events before it returns.
    unzip.OnEndUnZip = [&](TVCLUnZip& z, int index, const std::string&) {
        record.outcomes.push_back(z.FullName(index) + ": OK");
    };
    unzip.OnSkippingFile = [&](TVCLUnZip&, TSkipReason reason, const std::string& name, int) {
        record.outcomes.push_back(name + ": " + Outcome(reason));
    };
    unzip.OnBadCRC = [&](TVCLUnZip& z, uint32_t, uint32_t, int index) {
        record.outcomes.push_back(z.FullName(index) + ": bad CRC");
    };
    unzip.SetZipName(path);
    record.extracted = unzip.UnZip();
    record.rebuilt = unzip.RebuiltDirectory();
    return record;
}

// Gives every name the same outcome, for archives whose entries all end alike.
std::vector<std::string> Each(const std::string& outcome, const std::vector<std::string>& names) {
    std::vector<std::string> outcomes;
    for (const std::string& name : names) outcomes.push_back(name + ": " + outcome);
    return outcomes;
}

std::vector<std::string> BombNames() {
    std::vector<std::string> names;
    // Pads to two digits as the builder's "bomb%02d.txt" does: i = 7 gives bomb07.txt and i = 12
    // gives bomb12.txt.
    for (int i = 1; i <= 50; ++i) names.push_back((i < 10 ? "bomb0" : "bomb") + std::to_string(i) + ".txt");
    return names;
}

struct CraftedCase {
    std::string archive;
    bool rebuilt;
    std::vector<std::string> outcomes;
};

TEST(CraftedArchive, EachEntryComesToWhatItShould) {
    const std::vector<std::string> aOk = {"a.txt: OK"};
    const CraftedCase cases[] = {
        {"overlap-nested.zip", false, Each("possible zip bomb", BombNames())},
        {"overlap-range.zip", false,
         {"outer.bin: possible zip bomb", "inner.txt: possible zip bomb", "after.txt: OK"}},
        {"comment-65507.zip", false, aOk},
        {"comment-65535.zip", false, aOk},
        {"zip64-comment-65487.zip", false, aOk},
        {"zip64-comment-65535.zip", false, aOk},
        {"zip64-last-part-ffffffff.zip", true, aOk},
        {"zip64-last-part-7fffffff.zip", true, aOk},
        {"zip64-last-part-7ffffffd.zip", false, aOk},
        {"zip64-directory-part-ffffffff.zip", true, aOk},
        {"zip64-entry-part-ffffffff.zip", false, aOk},
        {"zip64-entry-part-missing.zip", false, {"here.txt: OK", "nowhere.txt: no such part"}},
        {"larger-than-stated-stored.zip", false, {"long.txt: larger than stated"}},
        {"larger-than-stated-deflated.zip", false, {"long.txt: larger than stated"}},
        {"descriptors-no-directory.zip", true, {"first.txt: OK", "second.txt: OK", "third.txt: OK"}},
        {"descriptors-missing.zip", true, Each("sizes unknown", {"part00001.bin", "part00002.bin", "part00003.bin"})},
        {"prefixed.zip", false, {"a.txt: OK", "b.txt: OK"}},
        {"zip64-small.zip", false, {"a.txt: OK", "b.txt: OK"}},
    };
    std::map<std::string, std::string> built;
    for (const crafted::CraftedArchive& archive : crafted::CraftedArchives()) built[archive.name] = archive.bytes;
    // Equal sizes mean there is no archive without a case, and the count check in the loop means
    // there is no case without an archive. Two archives with the same name would collapse in the
    // map and fail this check.
    ASSERT_EQ(built.size(), std::size(cases)) << "every crafted archive has its case";
    for (const CraftedCase& c : cases) {
        SCOPED_TRACE(c.archive);
        // Each archive gets its own folder, so no output of one case is seen by another.
        TempFolder root;
        ASSERT_EQ(built.count(c.archive), 1u);
        WriteFileBytes(root / c.archive, built[c.archive]);
        const RunRecord record = RunOn(root / c.archive, root / "out");
        EXPECT_EQ(record.rebuilt, c.rebuilt);
        EXPECT_EQ(record.outcomes, c.outcomes);
        // Counts the expected ": OK" outcomes, which UnZip's return value must equal. The size
        // check keeps substr in range: for "a.txt: OK", with 9 characters, substr(5) gives ": OK".
        const auto ok = std::count_if(c.outcomes.begin(), c.outcomes.end(),
                                      [](const std::string& o) { return o.size() > 4 && o.substr(o.size() - 4) == ": OK"; });
        EXPECT_EQ(record.extracted, ok);
    }
}

// Every entry that is written holds the crafted data: the ones that pass are read from the
// right bytes, not just with a matching CRC.
TEST(CraftedArchive, TheEntriesLeftOverAreWrittenWhole) {
    for (const char* name : {"overlap-range.zip", "zip64-entry-part-missing.zip", "comment-65535.zip"}) {
        SCOPED_TRACE(name);
        TempFolder root;
        for (const crafted::CraftedArchive& archive : crafted::CraftedArchives())
            if (archive.name == name) WriteFileBytes(root / name, archive.bytes);
        RunOn(root / name, root / "out");
        for (const std::string& file : {std::string("after.txt"), std::string("here.txt"), std::string("a.txt")}) {
            // Each archive holds only some of these three names, so a file that was not written is
            // skipped here. Files that must not be written are checked below.
            if (!IsFile(root / ("out\\" + file))) continue;
            const std::string expected = file == "after.txt" ? "after the overlap\n" : crafted::EntryData();
            EXPECT_EQ(ReadFileBytes(root / ("out\\" + file)), expected);
        }
        EXPECT_FALSE(IsFile(root / "out\\inner.txt"));
        EXPECT_FALSE(IsFile(root / "out\\nowhere.txt"));
    }
}

// --- the size limit of the output ---------------------------------------------------------

// Takes every byte and keeps the count: the output of one entry.
class CountingStream : public TStream {
public:
    explicit CountingStream(int64_t& largest) : largest_(largest) {}
    int32_t Read(void*, int32_t) override { return 0; }
    // Keeps no data, only the position, and raises the shared maximum so it covers every output of
    // the run.
    int32_t Write(const void*, int32_t count) override {
        position_ += count;
        largest_ = std::max(largest_, position_);
        return count;
    }
    int64_t Seek(int64_t offset, int origin) override {
        // Every origin other than soBeginning is taken as relative to the current position.
        position_ = origin == soBeginning ? offset : position_ + offset;
        return position_;
    }

private:
    int64_t& largest_;
    int64_t position_ = 0;
};

// Being the first base, CountingOutput constructs counter before TS_BufferStream, which is handed
// a reference to it. Bases are built in declaration order, so swapping the two bases would pass an
// unbuilt stream.
struct CountingHolder {
    explicit CountingHolder(int64_t& largest) : counter(largest) {}
    CountingStream counter;
};

class CountingOutput : private CountingHolder, public TS_BufferStream {
public:
    explicit CountingOutput(int64_t& largest) : CountingHolder(largest), TS_BufferStream(counter) {}
};

// A component whose outputs count their bytes instead of writing them.
class CountingUnZip : public TVCLUnZip {
public:
    // One maximum shared by every output of the run. The outputs hold a reference to it, which
    // stays valid because they are created by this component.
    int64_t LargestOutput = 0;

protected:
    std::unique_ptr<TS_BufferStream> CreateOutputStream(const std::string&) override {
        return std::make_unique<CountingOutput>(LargestOutput);
    }
};

// The one entry of a small archive with its stated uncompressed size, in the local header and
// the central record, set to stated (the end record is the last one in the file).
std::string WithStatedSize(std::string archive, uint32_t stated) {
    // Writes value in four little-endian bytes at offset at.
    auto put32 = [&archive](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) archive[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    auto get32 = [&archive](size_t at) {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(archive[at + i]);
        return value;
    };
    // Searches backward from 22 bytes before the end, the size of an end record without a comment,
    // for the end record's signature. Offset 16 of that record holds the offset of the central
    // directory.
    size_t end = archive.size() - 22;
    while (end > 0 && get32(end) != 0x06054b50u) --end;
    const size_t central = get32(end + 16);
    // These checks report an archive of another layout but do not stop the run.
    EXPECT_EQ(get32(0), 0x04034b50u);
    EXPECT_EQ(get32(central), 0x02014b50u);
    // Offset 22 of the local header and offset 24 of the central record hold the uncompressed
    // size. Only the first entry is changed.
    put32(22, stated);
    put32(central + 24, stated);
    return archive;
}

struct SizeCase {
    const char* method;
    std::string archive;
};

TEST(CraftedArchive, OutputNeverPassesTheStatedSize) {
    std::map<std::string, std::string> built;
    for (const crafted::CraftedArchive& archive : crafted::CraftedArchives()) built[archive.name] = archive.bytes;
    // Matches the 100 that the crafted larger-than-stated archives already state, so all five
    // cases share one limit.
    const uint32_t stated = 100;
    const SizeCase cases[] = {
        {"stored", built["larger-than-stated-stored.zip"]},
        {"deflated", built["larger-than-stated-deflated.zip"]},
        {"shrunk", WithStatedSize(ReadFileBytes(TestDataPath("legacy\\hw_shrink.zip")), stated)},
        {"reduced", WithStatedSize(ReadFileBytes(TestDataPath("legacy\\hw_reduce.zip")), stated)},
        {"imploded", WithStatedSize(ReadFileBytes(TestDataPath("legacy\\hw_implode.zip")), stated)},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.method);
        TempFolder root;
        WriteFileBytes(root / "long.zip", c.archive);
        CountingUnZip unzip;
        unzip.SetDestDir(root / "out");
        unzip.DoAll = true;
        std::vector<TSkipReason> skipped;
        unzip.OnSkippingFile = [&](TVCLUnZip&, TSkipReason reason, const std::string&, int) {
            skipped.push_back(reason);
        };
        unzip.SetZipName(root / "long.zip");
        // Nothing is written: the single entry must be skipped as larger than stated. Whatever
        // bytes reached the output before it was refused still stay within the stated size.
        EXPECT_EQ(unzip.UnZip(), 0);
        EXPECT_EQ(skipped, std::vector<TSkipReason>{skipLargerThanStated});
        EXPECT_LE(unzip.LargestOutput, static_cast<int64_t>(stated));
    }
}

}  // namespace
