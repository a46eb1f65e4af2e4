// Archives as they come from the wild, made here byte by byte: an entry without a name, an
// entry below a file, MS-DOS folders without a trailing slash, encryptions and records the
// reader does not handle, data longer than its stated size, a symbolic link. Each case says
// what the extraction returns, what it reports through the events, and what it leaves in
// DestDir; test mode must report the same and write nothing.
#include "TestSupport.h"
#include "zip/VCLUnZip.h"
#include "zip/ZipExceptions.h"

#include <gtest/gtest.h>

using namespace testsupport;
using namespace ziptest;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t UnixMode(uint32_t mode) { return mode << 16; }
constexpr uint16_t MadeBy(uint8_t host) { return static_cast<uint16_t>(host << 8 | 20); }

TinyEntry Entry(std::string name, std::string data) { return {std::move(name), std::move(data)}; }

TinyEntry WithMethod(TinyEntry entry, uint16_t method, uint16_t flags = 0) {
    entry.method = method;
    entry.flags = flags;
    return entry;
}

TinyEntry WithCrc(TinyEntry entry, uint32_t crc) {
    entry.crc = crc;
    return entry;
}

TinyEntry StatedSize(TinyEntry entry, uint32_t size) {
    entry.statedSize = size;
    return entry;
}

// A folder entry as an MS-DOS or Windows tool writes it: the folder attribute, no slash.
TinyEntry FolderWithoutSlash(std::string name, uint8_t host) {
    TinyEntry entry{std::move(name), ""};
    entry.externalAttributes = 0x10;
    entry.versionMadeBy = MadeBy(host);
    return entry;
}

TinyEntry SymbolicLink(std::string name, std::string target) {
    TinyEntry entry{std::move(name), std::move(target)};
    entry.externalAttributes = UnixMode(0120777);
    entry.versionMadeBy = MadeBy(3);
    return entry;
}

const char* ReasonName(TSkipReason reason) {
    switch (reason) {
        case skipPassword: return "password";
        case skipExisting: return "existing";
        case skipUnsafeName: return "unsafe name";
        case skipEmptyName: return "empty name";
        case skipUnsupportedEncryption: return "unsupported encryption";
        case skipUnknownMethod: return "unknown method";
        case skipLargerThanStated: return "larger than stated";
    }
    return "?";
}

struct WildCase {
    const char* what;
    std::vector<TinyEntry> entries;
    int extracted;                     // UnZip's result
    std::vector<std::string> reports;  // one line per event in order, then per message box
    std::vector<std::string> tree;     // DestDir afterwards, folders with a trailing "/"
};

const WildCase WildCases[] = {
    {"empty name with a bad CRC, beside a good entry",
     {WithCrc(Entry("", "damaged"), 0x12345678), Entry("good.txt", "fine")},
     1,
     {"skipped 0 (empty name)"},
     {"good.txt"}},
    {"empty name with an unknown method",
     {WithMethod(Entry("", "data"), 14), Entry("good.txt", "fine")},
     1,
     {"skipped 0 (empty name)"},
     {"good.txt"}},
    {"file followed by an entry beneath it",
     {Entry("abc", "a file"), Entry("abc/foo", "below a file"), Entry("later.txt", "after")},
     2,
     {"not created 1 abc\\foo"},
     {"abc", "later.txt"}},
    {"MS-DOS folder entry without slash",
     {FolderWithoutSlash("def", 0), Entry("def/foo", "inside")},
     2,
     {},
     {"def/", "def/foo"}},
    {"Windows NTFS folder entry without slash",
     {FolderWithoutSlash("DEF\\SUB", 10), Entry("DEF\\SUB\\FOO", "inside")},
     2,
     {},
     {"DEF/", "DEF/SUB/", "DEF/SUB/FOO"}},
    {"Unix entry with the MS-DOS folder bit is a file",
     {FolderWithoutSlash("def", 3), Entry("def/foo", "inside")},
     1,
     {"not created 1 def\\foo"},
     {"def"}},
    {"AES and strong encryption",
     {WithMethod(Entry("aes.txt", "xxxxxxxxxxxxxxxx"), 99, 0x01),
      WithMethod(Entry("strong.txt", "xxxxxxxxxxxxxxxx"), 8, 0x41), Entry("good.txt", "fine")},
     1,
     {"skipped 0 aes.txt (unsupported encryption)", "skipped 1 strong.txt (unsupported encryption)"},
     {"good.txt"}},
    {"unknown method",
     {WithMethod(Entry("odd.bin", "data"), 14), WithMethod(WithCrc(Entry("zero.bin", "data"), 0), 93)},
     0,
     {"skipped 0 odd.bin (unknown method)", "skipped 1 zero.bin (unknown method)",
      "box Unknown Compression Method", "box Unknown Compression Method"},
     {}},
    {"data longer than stated",
     {StatedSize(Entry("long.txt", "0123456789"), 4), Entry("good.txt", "fine")},
     1,
     {"skipped 0 long.txt (larger than stated)"},
     {"good.txt"}},
    {"bad CRC is still a bad CRC",
     {WithCrc(Entry("bad.txt", "0123456789"), 0x12345678)},
     0,
     {"bad CRC 0"},
     {}},
    {"symbolic link",
     {SymbolicLink("link", "target.txt")},
     1,
     {},
     {"link"}},
};

std::vector<std::string> Tree(const std::string& root) {
    std::vector<std::string> found;
    if (!fs::exists(Native(root))) return found;
    for (const auto& item : fs::recursive_directory_iterator(Native(root)))
        found.push_back(fs::relative(item.path(), Native(root)).generic_string() +
                        (item.is_directory() ? "/" : ""));
    std::sort(found.begin(), found.end());
    return found;
}

// Runs the archive through a component whose events write one line each into reports, and
// then one line for each message box shown.
int RunWild(const std::string& archive, const std::string& dest, bool testMode,
            std::vector<std::string>& reports) {
    ResetMessageBoxes();
    TVCLUnZip unzip;
    unzip.SetDestDir(dest);
    unzip.DoAll = true;
    unzip.RecreateDirs = true;
    unzip.OverwriteMode = Always;
    unzip.TestMode = testMode;
    unzip.Password = "not the one";
    unzip.OnSkippingFile = [&](TVCLUnZip&, TSkipReason reason, const std::string& name, int index) {
        std::string line = "skipped " + std::to_string(index);
        if (!name.empty()) line += " " + name;
        reports.push_back(line + " (" + ReasonName(reason) + ")");
    };
    unzip.OnBadCRC = [&](TVCLUnZip&, uint32_t, uint32_t, int index) {
        reports.push_back("bad CRC " + std::to_string(index));
    };
    unzip.OnBadPassword = [&](TVCLUnZip&, int index, std::string&) {
        reports.push_back("bad password " + std::to_string(index));
    };
    unzip.OnCreateError = [&](TVCLUnZip& sender, int index, const std::string&, const std::string&, bool& goOn) {
        reports.push_back("not created " + std::to_string(index) + " " + sender.FullName(index));
        goOn = true;
    };
    unzip.SetZipName(archive);
    const int extracted = unzip.UnZip();
    for (const ShownMessage& box : ShownMessages()) reports.push_back("box " + box.text);
    return extracted;
}

TEST(WildArchive, EveryEntryIsWrittenOrReported) {
    for (const WildCase& c : WildCases) {
        TempFolder folder;
        WriteFileBytes(folder / "wild.zip", BuildStoredZip(c.entries));
        for (const bool testMode : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (testMode ? ", test mode" : ""));
            std::vector<std::string> reports;
            const std::string dest = folder / (testMode ? "tested" : "out");
            const int extracted = RunWild(folder / "wild.zip", dest, testMode, reports);
            if (testMode) {
                // Nothing is created, so nothing fails to be: those entries test fine.
                std::erase_if(reports, [](const std::string& line) { return line.starts_with("not created"); });
                const auto notCreated = std::count_if(c.reports.begin(), c.reports.end(), [](const std::string& line) {
                    return line.starts_with("not created");
                });
                EXPECT_EQ(extracted, c.extracted + notCreated);
                EXPECT_FALSE(fs::exists(Native(dest)));
            } else {
                EXPECT_EQ(extracted, c.extracted);
                EXPECT_EQ(Tree(dest), c.tree);
            }
            std::vector<std::string> expected = c.reports;
            if (testMode)
                std::erase_if(expected, [](const std::string& line) { return line.starts_with("not created"); });
            EXPECT_EQ(reports, expected);
        }
    }
}

TEST(WildArchive, SymbolicLinkBecomesAPlainFileWithItsText) {
    TempFolder folder;
    WriteFileBytes(folder / "link.zip", BuildStoredZip({SymbolicLink("link", "target.txt")}));
    std::vector<std::string> reports;
    ASSERT_EQ(RunWild(folder / "link.zip", folder / "out", false, reports), 1);
    const fs::path link = Native(folder / "out\\link");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(ReadFileBytes(folder / "out\\link"), "target.txt");
#ifndef _WIN32
    EXPECT_EQ(fs::status(link).permissions(), fs::perms(0644));
#endif
}

TEST(WildArchive, EmptyNameIsReportedAlsoWithoutFolders) {
    TempFolder folder;
    WriteFileBytes(folder / "empty.zip", BuildStoredZip({Entry("", "x"), Entry("dir/", "")}));
    TVCLUnZip unzip;
    unzip.SetDestDir(folder / "out");
    unzip.DoAll = true;
    int numFiles = -1;
    std::vector<TSkipReason> skipped;
    unzip.OnStartUnZipInfo = [&](TVCLUnZip&, int files, int64_t, bool&) { numFiles = files; };
    unzip.OnSkippingFile = [&](TVCLUnZip&, TSkipReason reason, const std::string&, int) { skipped.push_back(reason); };
    unzip.SetZipName(folder / "empty.zip");
    EXPECT_EQ(unzip.UnZip(), 0);
    EXPECT_EQ(numFiles, 1) << "the folder entry is left out without folders, the nameless one is not";
    EXPECT_EQ(skipped, std::vector<TSkipReason>{skipEmptyName});
}

// The directory says so at once, for the listing as for the extraction.
TEST(WildArchive, Zip64ArchivesAreNotSupported) {
    const std::string plain = BuildStoredZip({Entry("a.txt", "a")});
    std::string placeholders = plain;
    placeholders.replace(placeholders.size() - 22 + 10, 2, "\xFF\xFF");  // total entries
    std::string offsetPlaceholder = plain;
    offsetPlaceholder.replace(offsetPlaceholder.size() - 22 + 16, 4, "\xFF\xFF\xFF\xFF");
    const std::pair<const char*, std::string> cases[] = {
        {"ZIP64 end locator", WithZip64EndRecord(plain)},
        {"0xFFFF entry count", placeholders},
        {"0xFFFFFFFF central offset", offsetPlaceholder},
    };
    for (const auto& [what, bytes] : cases) {
        TempFolder folder;
        WriteFileBytes(folder / "big.zip", bytes);
        TVCLUnZip unzip;
        unzip.DoAll = true;
        unzip.TestMode = true;
        unzip.IncompleteZipMode = izAssumeBad;
        unzip.SetZipName(folder / "big.zip");
        try {
            unzip.OpenZip();
            ADD_FAILURE() << what << ": no exception";
        } catch (const EUnsupportedZip& error) {
            EXPECT_STREQ(error.what(), "ZIP64 archives are not supported") << what;
        }
        EXPECT_EQ(unzip.Count(), 0) << what;
        EXPECT_EQ(unzip.ZipName(), "") << what;
    }
}

// Which systems mark folders with the MS-DOS attribute (the high byte of "version made by").
TEST(WildArchive, MsDosFolderAttributeCountsForDosAndWindowsHostsOnly) {
    const std::pair<uint8_t, bool> hosts[] = {{0, true},  {6, true},   {10, true}, {14, true},
                                              {3, false}, {11, false}, {19, false}};
    for (const auto& [host, isFolder] : hosts) {
        TempFolder folder;
        WriteFileBytes(folder / "dos.zip", BuildStoredZip({FolderWithoutSlash("DEF", host)}));
        TVCLUnZip unzip;
        unzip.SetZipName(folder / "dos.zip");
        unzip.OpenZip();
        EXPECT_EQ(unzip.FullName(0), isFolder ? "DEF\\" : "DEF") << "host " << int(host);
        EXPECT_EQ(unzip.Filename(0), isFolder ? "" : "DEF") << "host " << int(host);
        unzip.CloseZip();
    }
}

}  // namespace
