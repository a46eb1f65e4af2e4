// mvpack's two rules that the command-line test cannot reach from a Linux file system: names
// at the 65535-byte limit, and the cuts between payload parts for sizes chosen at will.
#include "PackErrors.h"
#include "PartPlan.h"
#include "StoredNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StoredNames, AcceptsAndRefuses) {
    struct Case {
        std::string name;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"readme.txt", true},
        {"docs/empty folder/", true},
        {"Папка/файл.txt", true},
        {".hidden/..name.txt", true},
        {std::string(65535, 'a'), true},
        {std::string(65536, 'a'), false},
        {std::string(65534, 'a') + "/", true},
        {"../escape.txt", false},
        {"docs/./file.txt", false},
        {"docs/ . /file.txt", false},
        {"C:/windows/file.txt", false},
        {"file.txt:stream", false},
        {"a\\b.txt", false},
        {"docs//file.txt", false},
        {"what?.txt", false},
        {"tab\there.txt", false},
        {"caf\xe9.txt", false},          // Latin-1, not UTF-8
        {"over\xc0\xaflong.txt", false},  // an overlong slash
        {"cut\xd0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoredNameProblem(c.name).empty(), c.accepted) << c.name.substr(0, 40);
}

TEST(StoredNames, AsciiOrUtf8) {
    EXPECT_TRUE(IsAsciiName("bin/tool.exe"));
    EXPECT_FALSE(IsAsciiName("Папка/"));
}

// Entries with the given record sizes; a negative size marks a folder entry.
std::vector<TSpooledEntry> Entries(const std::vector<int>& sizes) {
    std::vector<TSpooledEntry> entries;
    for (const int size : sizes) {
        TSpooledEntry entry;
        entry.IsFolder = size < 0;
        entry.RecordSize = static_cast<uint64_t>(size < 0 ? 40 : size);
        entries.push_back(entry);
    }
    return entries;
}

using Plan = std::vector<std::vector<std::size_t>>;

TEST(PartPlan, CutsNearEqualShares) {
    EXPECT_EQ(PlanParts(Entries({100, 100, 100, 100}), 2), (Plan{{0, 1}, {2, 3}}));
    EXPECT_EQ(PlanParts(Entries({300, 100, 100, 100}), 2), (Plan{{0}, {1, 2, 3}}));
    EXPECT_EQ(PlanParts(Entries({10, 10, 10, 1000}), 2), (Plan{{0, 1, 2}, {3}}));
    EXPECT_EQ(PlanParts(Entries({100, 100, 100}), 1), (Plan{{0, 1, 2}}));
}

TEST(PartPlan, EveryPartGetsAFile) {
    EXPECT_EQ(PlanParts(Entries({1000, 1, 1}), 3), (Plan{{0}, {1}, {2}}));
    EXPECT_EQ(PlanParts(Entries({1, 1, 1000}), 3), (Plan{{0}, {1}, {2}}));
    // A folder entry goes with the file after it.
    EXPECT_EQ(PlanParts(Entries({100, -1, 100}), 2), (Plan{{0}, {1, 2}}));
}

TEST(PartPlan, LastEntryIsAFile) {
    EXPECT_EQ(PlanParts(Entries({100, -1, 100, -1, -1}), 1), (Plan{{0, 1, 3, 4, 2}}));
    EXPECT_EQ(PlanParts(Entries({100, 100, -1}), 2), (Plan{{0}, {2, 1}}));
}

TEST(PartPlan, FewerFilesThanParts) {
    EXPECT_THROW(PlanParts(Entries({100, -1, -1}), 2), EBadInput);
    EXPECT_THROW(PlanParts(Entries({}), 1), EBadInput);
}

}  // namespace
