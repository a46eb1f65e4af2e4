// What the command-line test of mvpack cannot reach from Linux: names at the 65535-byte
// limit, the cuts between payload parts for sizes chosen at will, and (in the Windows build)
// the hidden and system attributes of payload files.
#include "Options.h"
#include "Pack.h"
#include "PackErrors.h"
#include "PackReport.h"
#include "PackingPool.h"
#include "PartPlan.h"
#include "StoredNames.h"
#include "platform/FileFacts.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "zip/VCLUnZip.h"
#include "zipwrite/ZipWriteFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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
        {"notes. ", false},  // Windows would store "notes"
        {"notes.", false},
        {"folder /file.txt", false},
        {"folder./file.txt", false},
        {" leading blank.txt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoredNameProblem(c.name).empty(), c.accepted) << c.name.substr(0, 40);
}

// Names one folder cannot hold together on Windows, and names it can.
TEST(StoredNames, CaseAsWindowsComparesIt) {
    const std::vector<std::pair<std::string, std::string>> same = {
        {"A.txt", "a.txt"}, {"Sub", "sub"}, {"Папка", "пАПКА"}, {"Ёлка.txt", "ёлка.txt"},
        {"ÉTÉ", "été"}, {"Ÿ", "ÿ"}, {"Łódź", "łÓDŹ"}, {"ΣΟΦΙΑ", "σοφια"}, {"Ґанок", "ґанок"},
    };
    for (const auto& [a, b] : same) EXPECT_EQ(NameAsWindowsCompares(a), NameAsWindowsCompares(b)) << a << " " << b;
    const std::vector<std::pair<std::string, std::string>> different = {
        {"a.txt", "b.txt"}, {"е", "ё"}, {"Ĳ", "ĳĳ"}, {"file", "file "},
    };
    for (const auto& [a, b] : different) EXPECT_NE(NameAsWindowsCompares(a), NameAsWindowsCompares(b)) << a << " " << b;
    EXPECT_EQ(NameAsWindowsCompares("Папка/файл.TXT"), "ПАПКА/ФАЙЛ.TXT");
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

// The attribute byte and the host system that a packed payload states, by entry name.
TEST(Pack, AttributesAndHostSystem) {
    testsupport::TempFolder payload;
    testsupport::TempFolder dist;
    testsupport::WriteFileBytes(payload / "plain.txt", "plain");
    testsupport::WriteFileBytes(payload / "locked.txt", "locked");
    testsupport::WriteFileBytes(payload / "hidden.sys", "hidden and system");
    ASSERT_TRUE(platform::FileSetAttr(payload / "locked.txt", platform::DosReadOnly));
#if defined(_WIN32)
    const uint8_t hiddenSystem = platform::DosHidden | platform::DosSystem;
#else
    const uint8_t hiddenSystem = 0;  // POSIX has no such attributes
#endif
    if (hiddenSystem != 0) {
        ASSERT_TRUE(platform::FileSetAttr(payload / "hidden.sys", hiddenSystem));
    }

    TPackOptions options;
    options.payloadFolder = payload.Path();
    options.distFolder = dist.Path();
    PackReport report(true);
    ASSERT_EQ(PackDistribution(options, report), ExitOk);

    TVCLUnZip zip;
    zip.DoProcessMessages = false;
    zip.SetZipName(dist / "setup.dat");
    zip.OpenZip();
    std::map<std::string, uint32_t> attributes;
    for (int i = 0; i < zip.Count(); ++i) {
        const TZipHeaderInfo& entry = zip.SortedEntries()->Item(i);
        EXPECT_EQ(entry.VersionMadeBy, zipwrite::VersionMadeBy) << entry.FullName();
        attributes[entry.FullName()] = entry.ExternalAttributes;
    }
    zip.CloseZip();
    EXPECT_EQ(attributes["plain.txt"], 0u);
    EXPECT_EQ(attributes["locked.txt"], platform::DosReadOnly);
    EXPECT_EQ(attributes["hidden.sys"], hiddenSystem);
    platform::FileSetAttr(payload / "hidden.sys", 0);
}

// A file of the earlier distribution that a program holds open without letting it be renamed,
// as Windows holds a setup.exe started from the share: the commit cannot move it aside, and
// every old file moves back. POSIX lets a rename pass an open file, so there the commit goes
// through.
TEST(Pack, AHeldFileLeavesTheFolderAsItWas) {
    testsupport::TempFolder payload;
    testsupport::TempFolder sources;
    testsupport::TempFolder dist;
    testsupport::WriteFileBytes(payload / "notes.txt", "new notes");
    testsupport::WriteFileBytes(sources / "readme.txt", "new readme");
    testsupport::WriteFileBytes(dist / "setup.dat", "old part");
    testsupport::WriteFileBytes(dist / "readme.txt", "old readme");
    TPackOptions options;
    options.payloadFolder = payload.Path();
    options.distFolder = dist.Path();
    options.readmeFile = sources / "readme.txt";
    PackReport report(true);
    {
        TFileStream held(dist / "readme.txt", fmOpenRead);
#if defined(_WIN32)
        EXPECT_THROW(PackDistribution(options, report), EWriteFailed);
        EXPECT_EQ(testsupport::ReadFileBytes(dist / "setup.dat"), "old part");
        EXPECT_EQ(testsupport::ReadFileBytes(dist / "readme.txt"), "old readme");
#else
        EXPECT_EQ(PackDistribution(options, report), ExitOk);
        EXPECT_EQ(testsupport::ReadFileBytes(dist / "readme.txt"), "new readme");
#endif
    }
    std::vector<std::string> names;
    for (const platform::TFolderEntry& entry : platform::ListFolder(dist.Path())) names.push_back(entry.Name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"readme.txt", "setup.dat"}));
}

// A file that cannot be read, between two that can, among several pieces each: the files
// before it arrive, it fails with its name, and the workers still waiting stop.
TEST(PackingPool, AFailedFileIsReportedInPathOrder) {
    testsupport::TempFolder payload;
    const std::string large(3 * zipwrite::PieceSize + 17, 'x');
    std::vector<TPayloadItem> items(3);
    for (const int i : {0, 2}) {
        items[i].SourcePath = payload / ("file" + std::to_string(i));
        testsupport::WriteFileBytes(items[i].SourcePath, large);
        items[i].Facts = platform::FileFactsOf(items[i].SourcePath);
    }
    items[1].SourcePath = payload / "gone";
    items[1].Facts.Size = large.size();
    PackingPool pool(items, "password", 2);
    uint64_t size = 0;
    for (uint64_t piece = 0; piece < zipwrite::PieceCount(large.size()); ++piece) {
        const TPoolPiece taken = pool.Take();
        EXPECT_EQ(taken.Item, 0u);
        size += taken.Deflated.Size;
    }
    EXPECT_EQ(size, large.size());
    try {
        pool.Take();
        ADD_FAILURE() << "a missing file was packed";
    } catch (const EBadInput& e) {
        EXPECT_NE(std::string(e.what()).find("gone"), std::string::npos) << e.what();
    }
}

}  // namespace
