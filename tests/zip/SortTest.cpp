// The orders of the archive directory: each TZipSortMode on items placed one after another,
// the handling of equal items, and the component's view after Sort.
#include "TestSupport.h"
#include "zip/SortedZip.h"
#include "zip/VCLUnZip.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;
using namespace ziptest;

namespace {

struct ItemSpec {
    const char* path;
    uint32_t offset;
    uint32_t dosDateTime;
    uint32_t compressed;
    uint32_t uncompressed;
};

// Builds the items in the given (archive) order, places them in a view of the mode and
// returns the paths in view order.
std::vector<std::string> ViewOrder(TZipSortMode mode, const std::vector<ItemSpec>& specs) {
    std::vector<std::unique_ptr<TZipHeaderInfo>> items;
    TSortedZip view(dupAccept, false, mode);
    for (const ItemSpec& s : specs) {
        auto item = std::make_unique<TZipHeaderInfo>();
        item->SetStoredPath(s.path);
        item->LocalHeaderOffset = s.offset;
        item->FileDateTime = s.dosDateTime;
        item->CompressedSize = s.compressed;
        item->UncompressedSize = s.uncompressed;
        view.Add(item.get());
        items.push_back(std::move(item));
    }
    std::vector<std::string> order;
    for (int i = 0; i < view.Count(); ++i) order.push_back(view.Item(i).FullName());
    return order;
}

const uint32_t Early = DosTime(2001, 1, 1, 0, 0, 0);
const uint32_t Middle = DosTime(2010, 6, 15, 12, 0, 0);
const uint32_t Late = DosTime(2020, 12, 31, 23, 59, 58);
// Day 31 of April names no moment: it counts as the earliest of all.
const uint32_t NoMoment = (static_cast<uint32_t>((2015 - 1980) << 9 | 4 << 5 | 31) << 16);

const std::vector<ItemSpec> Sample = {
    {"zeta\\b.txt", 300, Middle, 50, 100},
    {"alpha\\c.txt", 100, Late, 90, 100},
    {"Beta\\a.txt", 200, Early, 10, 100},
    {"gamma\\d.txt", 0, NoMoment, 70, 0},
};

struct OrderCase {
    TZipSortMode mode;
    std::vector<std::string> expected;
};

TEST(SortedZip, EveryModeOrdersTheSample) {
    const OrderCase cases[] = {
        {ByNone, {"gamma\\d.txt", "alpha\\c.txt", "Beta\\a.txt", "zeta\\b.txt"}},
        {ByName, {"alpha\\c.txt", "Beta\\a.txt", "gamma\\d.txt", "zeta\\b.txt"}},
        {ByFileName, {"Beta\\a.txt", "zeta\\b.txt", "alpha\\c.txt", "gamma\\d.txt"}},
        {ByDirectoryName, {"alpha\\c.txt", "Beta\\a.txt", "gamma\\d.txt", "zeta\\b.txt"}},
        {ByDate, {"alpha\\c.txt", "zeta\\b.txt", "Beta\\a.txt", "gamma\\d.txt"}},
        {ByCompressedSize, {"alpha\\c.txt", "gamma\\d.txt", "zeta\\b.txt", "Beta\\a.txt"}},
        {ByUnCompressedSize, {"zeta\\b.txt", "alpha\\c.txt", "Beta\\a.txt", "gamma\\d.txt"}},
        {ByRate, {"alpha\\c.txt", "zeta\\b.txt", "Beta\\a.txt", "gamma\\d.txt"}},
    };
    for (const OrderCase& c : cases) EXPECT_EQ(ViewOrder(c.mode, Sample), c.expected) << c.mode;
}

TEST(SortedZip, EqualNamesStandInReverseArchiveOrder) {
    // B.TXT and b.txt compare equal: the one later in the archive comes first in the view.
    EXPECT_EQ(ViewOrder(ByName, {{"B.TXT", 0, Early, 1, 1}, {"b.txt", 10, Early, 1, 1}}),
              (std::vector<std::string>{"b.txt", "B.TXT"}));
}

TEST(SortedZip, EqualDatesAndSizesKeepArchiveOrder) {
    const std::vector<ItemSpec> same = {{"first", 0, Middle, 5, 5}, {"second", 10, Middle, 5, 5}};
    const std::vector<std::string> archiveOrder = {"first", "second"};
    EXPECT_EQ(ViewOrder(ByDate, same), archiveOrder);
    EXPECT_EQ(ViewOrder(ByCompressedSize, same), archiveOrder);
    EXPECT_EQ(ViewOrder(ByUnCompressedSize, same), archiveOrder);
}

TEST(SortedZip, RateRoundsHalfToEven) {
    // 1/8 = 12.5% rounds to 12, 3/8 = 37.5% to 38: the 37.5% entry is placed first.
    EXPECT_EQ(ViewOrder(ByRate, {{"eighth", 0, Early, 1, 8}, {"three", 10, Early, 3, 8}}),
              (std::vector<std::string>{"three", "eighth"}));
    // 1/200 = 0.5% rounds to 0, as an empty entry: equal, so the later one comes first.
    EXPECT_EQ(ViewOrder(ByRate, {{"half", 0, Early, 1, 200}, {"empty", 10, Early, 0, 0}}),
              (std::vector<std::string>{"empty", "half"}));
}

TEST(CompareTextFunction, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(CompareText("ABC", "abc"), 0);
    EXPECT_LT(CompareText("a", "B"), 0);
    EXPECT_LT(CompareText("ab", "abc"), 0);
    EXPECT_NE(CompareText("\xC3\x84", "\xC3\xA4"), 0);  // A-umlaut and a-umlaut differ
}

class ComponentSort : public ::testing::Test {
protected:
    void SetUp() override {
        archive = folder / "sort.zip";
        WriteFileBytes(archive, BuildStoredZip({{"B.TXT", "1"}, {"a.txt", "22"}, {"b.txt", "333"}}));
        unzip.SetZipName(archive);
        unzip.DoAll = true;
        unzip.TestMode = true;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < unzip.Count(); ++i) names.push_back(unzip.FullName(i));
        return names;
    }
    TempFolder folder;
    std::string archive;
    TVCLUnZip unzip;
};

TEST_F(ComponentSort, SortModeTakesEffectAtTheNextRead) {
    unzip.SetSortMode(ByName);
    EXPECT_EQ(unzip.Count(), 0);  // no directory before an operation needs it
    unzip.UnZip();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt", "B.TXT"}));
    unzip.Sort(ByNone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B.TXT", "a.txt", "b.txt"}));
    EXPECT_EQ(unzip.SortMode(), ByNone);
}

TEST_F(ComponentSort, EventIndexesAreViewIndexes) {
    unzip.SetSortMode(ByName);
    std::vector<std::string> reported;
    unzip.OnEndUnZip = [&](TVCLUnZip& sender, int index, const std::string&) {
        reported.push_back(sender.FullName(index));
    };
    EXPECT_EQ(unzip.UnZip(), 3);
    EXPECT_EQ(reported, (std::vector<std::string>{"a.txt", "b.txt", "B.TXT"}));
}

}  // namespace
