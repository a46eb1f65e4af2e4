// Archives as they come from the wild, made here byte by byte: an entry without a name, an
// entry below a file, MS-DOS folders without a trailing slash, encryptions and records the
// reader does not handle, data longer than its stated size, a symbolic link; and damaged
// directories: bytes in front of the archive, archives cut short, end records that count
// wrong, a comment cut short. Each case says what the extraction returns, what it reports
// through the events, and what it leaves in DestDir; test mode must report the same and
// write nothing.
#include "TestSupport.h"
#include "zip/VCLUnZip.h"
#include "zip/ZipExceptions.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace testsupport;
using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// Puts a Unix mode in the high 16 bits of the external attributes, e.g. 0120777 for a symbolic
// link with every permission.
constexpr uint32_t UnixMode(uint32_t mode) { return mode << 16; }
// Version made by with the host in the high byte and 20 in the low byte, e.g. host 3 gives 0x0314.
constexpr uint16_t MadeBy(uint8_t host) { return static_cast<uint16_t>(host << 8 | 20); }

// Every other field keeps the defaults of TinyEntry: the fixed DOS time, attribute 0x20, method 0
// and made by 20.
TinyEntry Entry(std::string name, std::string data) { return {std::move(name), std::move(data)}; }

// The flags are replaced, not ORed, so a call without flags clears them.
TinyEntry WithMethod(TinyEntry entry, uint16_t method, uint16_t flags = 0) {
    entry.method = method;
    entry.flags = flags;
    return entry;
}

TinyEntry WithCrc(TinyEntry entry, uint32_t crc) {
    entry.crc = crc;
    return entry;
}

// Sets only the uncompressed size written; the compressed size stays the data's length.
TinyEntry StatedSize(TinyEntry entry, uint32_t size) {
    entry.statedSize = size;
    return entry;
}

// A folder entry as an MS-DOS or Windows tool writes it: the folder attribute, no slash.
TinyEntry FolderWithoutSlash(std::string name, uint8_t host) {
    TinyEntry entry{std::move(name), ""};
    // The folder attribute replaces the default 0x20, and the name keeps no trailing slash.
    entry.externalAttributes = 0x10;
    entry.versionMadeBy = MadeBy(host);
    return entry;
}

TinyEntry SymbolicLink(std::string name, std::string target) {
    // The data is the link's target text.
    TinyEntry entry{std::move(name), std::move(target)};
    entry.externalAttributes = UnixMode(0120777);
    entry.versionMadeBy = MadeBy(3);
    return entry;
}

// The text that goes into each "skipped" report line; "?" for any value the switch does not list.
const char* ReasonName(TSkipReason reason) {
    switch (reason) {
        case skipPassword: return "password";
        case skipExisting: return "existing";
        case skipUnsafeName: return "unsafe name";
        case skipEmptyName: return "empty name";
        case skipUnsupportedEncryption: return "unsupported encryption";
        case skipUnknownMethod: return "unknown method";
        case skipLargerThanStated: return "larger than stated";
        case skipSizesUnknown: return "sizes unknown";
        case skipCutShort: return "cut short";
        case skipOverlapping: return "overlapping";
        case skipNoSuchPart: return "no such part";
    }
    return "?";
}

// One case of the table: the entries of its archive, and what the run must return, report and
// leave in DestDir.
struct WildCase {
    const char* what;
    std::vector<TinyEntry> entries;
    int extracted;                     // UnZip's result
    std::vector<std::string> reports;  // one line per event in order, then per message box
    std::vector<std::string> tree;     // DestDir afterwards, folders with a trailing "/"
};

// Each archive has no prefix and no comment; an entry without a name is reported by index alone,
// e.g. "skipped 0 (empty name)".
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

// Returns an empty list when root does not exist. Paths are relative with forward slashes and
// folders end in "/". The sort makes the order independent of the iteration.
std::vector<std::string> Tree(const std::string& root) {
    std::vector<std::string> found;
    if (!fs::exists(Native(root))) return found;
    for (const auto& item : fs::recursive_directory_iterator(Native(root)))
        found.push_back(fs::relative(item.path(), Native(root)).generic_string() +
                        (item.is_directory() ? "/" : ""));
    std::sort(found.begin(), found.end());
    return found;
}

// What the component says about the directory it read, one line each.
std::vector<std::string> DirectoryFacts(const TVCLUnZip& unzip) {
    // One fact per repair the component reports, in a fixed order, e.g. {"prefix 17"} for a
    // 17-byte prefix.
    std::vector<std::string> facts;
    if (unzip.RebuiltDirectory()) facts.push_back("rebuilt, " + std::to_string(unzip.Count()) + " entries");
    if (unzip.PrefixLength() != 0) facts.push_back("prefix " + std::to_string(unzip.PrefixLength()));
    // A shift is a fact only when it differs from the prefix length, so a plain prefix yields just
    // "prefix N".
    if (unzip.DirectoryShift() != unzip.PrefixLength())
        facts.push_back("directory shifted " + std::to_string(unzip.DirectoryShift()));
    if (unzip.EntryCountDiffers())
        facts.push_back("count " + std::to_string(unzip.EndCentral().TotalEntries) + " said, " +
                        std::to_string(unzip.Count()) + " read");
    if (unzip.EndCentral().CommentTruncated) facts.push_back("comment cut short");
    return facts;
}

// Runs the archive through a component whose events write one line each into reports, and
// then one line for each message box shown.
int RunWild(const std::string& archive, const std::string& dest, bool testMode,
            std::vector<std::string>& reports, std::vector<std::string>* directoryFacts = nullptr) {
    // Boxes from earlier runs would otherwise show up in this run's reports.
    ResetMessageBoxes();
    TVCLUnZip unzip;
    unzip.IncompleteZipMode = izAssumeBad;
    unzip.SetDestDir(dest);
    unzip.DoAll = true;
    unzip.RecreateDirs = true;
    unzip.OverwriteMode = Always;
    unzip.TestMode = testMode;
    unzip.Password = "not the one";
    // Names are left out of a line when empty, so entries without a name show only their index.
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
        // Setting goOn makes the run go on to later entries, as in the case where later.txt is
        // still written after abc\foo fails.
        goOn = true;
    };
    unzip.SetZipName(archive);
    const int extracted = unzip.UnZip();
    // Boxes are appended after all event lines, in the order they were shown.
    for (const ShownMessage& box : ShownMessages()) reports.push_back("box " + box.text);
    if (directoryFacts) *directoryFacts = DirectoryFacts(unzip);
    return extracted;
}

TEST(WildArchive, EveryEntryIsWrittenOrReported) {
    for (const WildCase& c : WildCases) {
        TempFolder folder;
        // The archive is written once and run twice: into "out", then in test mode into "tested".
        WriteFileBytes(folder / "wild.zip", BuildStoredZip(c.entries));
        for (const bool testMode : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (testMode ? ", test mode" : ""));
            std::vector<std::string> reports;
            const std::string dest = folder / (testMode ? "tested" : "out");
            const int extracted = RunWild(folder / "wild.zip", dest, testMode, reports);
            if (testMode) {
                // Nothing is created, so nothing fails to be: those entries test fine.
                std::erase_if(reports, [](const std::string& line) { return line.starts_with("not created"); });
                // In test mode create errors cannot happen, so those entries count as extracted,
                // e.g. 2 + 1 = 3 for the entry beneath a file.
                const auto notCreated = std::count_if(c.reports.begin(), c.reports.end(), [](const std::string& line) {
                    return line.starts_with("not created");
                });
                EXPECT_EQ(extracted, c.extracted + notCreated);
                // Test mode must not even create the destination folder.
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
    // Paths with backslashes are turned into the platform's form by Native.
    const fs::path link = Native(folder / "out\\link");
    // symlink_status does not follow a link, so only a plain file passes.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(ReadFileBytes(folder / "out\\link"), "target.txt");
#ifndef _WIN32
    // The file gets mode 0644, not the 0777 the link entry carries.
    EXPECT_EQ(fs::status(link).permissions(), fs::perms(0644));
#endif
}

TEST(WildArchive, EmptyNameIsReportedAlsoWithoutFolders) {
    TempFolder folder;
    // Without RecreateDirs the folder entry is not counted, but the nameless entry still is, and
    // it is skipped.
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

TinyEntry WithDescriptor(TinyEntry entry) {
    entry.dataDescriptor = true;
    return entry;
}

TinyEntry Zip64(TinyEntry entry) {
    entry.zip64 = true;
    return entry;
}

// The archive up to its central directory (the directory and end record lost), or cut short
// by more.
std::string FirstCentralRecordCut(const std::string& archive, size_t more = 0) {
    // Keeps the bytes before the first central signature, less more bytes, e.g. more = 20 with
    // 16-byte descriptors drops the last descriptor and 4 data bytes.
    return archive.substr(0, archive.find(std::string("PK\x01\x02", 4)) - more);
}

const std::vector<TinyEntry> TwoWithDescriptors = {WithDescriptor(Entry("foo.txt", "foo content\n")),
                                                   WithDescriptor(Entry("bar.txt", "bar bar bar\n"))};
const std::vector<TinyEntry> TwoPlain = {Entry("foo.txt", "foo content\n"), Entry("bar.txt", "bar bar bar\n")};

struct DamageCase {
    const char* what;
    std::string archive;
    int extracted;
    std::vector<std::string> reports;
    std::vector<std::string> tree;
    std::vector<std::string> facts;  // DirectoryFacts
};

// Damaged directories that are read all the same: every entry that is there comes out with
// its content, every one that is not is reported, and the component says what it mended.
TEST(WildArchive, DamagedDirectoriesAreReadAndSaySo) {
    // The comment is 14 bytes long, so cutting 5 leaves "a long co".
    const std::string plain = BuildStoredZip(TwoPlain, ArchiveLayout{"", false, "a long comment", std::nullopt});
    const DamageCase cases[] = {
        {"a program in front of entries with data descriptors",
         BuildStoredZip(TwoWithDescriptors, ArchiveLayout{"#!/bin/sh\nexit 0\n", false, "", std::nullopt}),
         2, {}, {"bar.txt", "foo.txt"}, {"prefix 17"}},
        {"a program in front of a ZIP64 archive",
         BuildStoredZip({Zip64(Entry("foo.txt", "foo content\n"))}, ArchiveLayout{"MZ stub", true, "", std::nullopt}),
         1, {}, {"foo.txt"}, {"prefix 7"}},
        {"no directory, entries with data descriptors",
         FirstCentralRecordCut(BuildStoredZip(TwoWithDescriptors)),
         2, {}, {"bar.txt", "foo.txt"}, {"rebuilt, 2 entries"}},
        {"no directory, ZIP64 entries with data descriptors",
         FirstCentralRecordCut(BuildStoredZip({Zip64(WithDescriptor(Entry("foo.txt", "foo content\n"))),
                                               Zip64(WithDescriptor(Entry("bar.txt", "bar bar bar\n")))})),
         2, {}, {"bar.txt", "foo.txt"}, {"rebuilt, 2 entries"}},
        {"cut inside the last entry's data",
         FirstCentralRecordCut(BuildStoredZip(TwoPlain), 5),
         1, {"skipped 1 bar.txt (cut short)"}, {"foo.txt"}, {"rebuilt, 2 entries"}},
        {"cut inside the data of the last entry with a data descriptor",
         FirstCentralRecordCut(BuildStoredZip(TwoWithDescriptors), 20),
         1, {"skipped 1 bar.txt (sizes unknown)"}, {"foo.txt"}, {"rebuilt, 2 entries"}},
        {"cut inside the last entry's data descriptor",
         FirstCentralRecordCut(BuildStoredZip(TwoWithDescriptors), 3),
         1, {"skipped 1 bar.txt (sizes unknown)"}, {"foo.txt"}, {"rebuilt, 2 entries"}},
        {"an end record of 0 entries before a directory of 2",
         BuildStoredZip(TwoPlain, ArchiveLayout{"", false, "", 0}),
         2, {}, {"bar.txt", "foo.txt"}, {"count 0 said, 2 read"}},
        {"an end record of 5 entries before a directory of 2",
         BuildStoredZip(TwoPlain, ArchiveLayout{"", false, "", 5}),
         2, {}, {"bar.txt", "foo.txt"}, {"count 5 said, 2 read"}},
        {"a comment cut short", plain.substr(0, plain.size() - 5), 2, {}, {"bar.txt", "foo.txt"}, {"comment cut short"}},
    };
    for (const DamageCase& c : cases) {
        TempFolder folder;
        WriteFileBytes(folder / "damaged.zip", c.archive);
        for (const bool testMode : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (testMode ? ", test mode" : ""));
            std::vector<std::string> reports;
            std::vector<std::string> facts;
            const std::string dest = folder / (testMode ? "tested" : "out");
            EXPECT_EQ(RunWild(folder / "damaged.zip", dest, testMode, reports, &facts), c.extracted);
            EXPECT_EQ(reports, c.reports);
            EXPECT_EQ(facts, c.facts);
            // In test mode only the result, reports and facts are checked, since nothing is
            // written.
            if (testMode) continue;
            EXPECT_EQ(Tree(dest), c.tree);
            for (const std::string& file : c.tree)
                EXPECT_EQ(ReadFileBytes(dest + "\\" + file), file == "foo.txt" ? "foo content\n" : "bar bar bar\n");
        }
    }
}

TEST(WildArchive, CommentCutShortIsWhatIsThere) {
    TempFolder folder;
    const std::string plain = BuildStoredZip(TwoPlain, ArchiveLayout{"", false, "a long comment", std::nullopt});
    WriteFileBytes(folder / "cut.zip", plain.substr(0, plain.size() - 5));
    TVCLUnZip unzip;
    unzip.SetZipName(folder / "cut.zip");
    // The comment holds the 9 bytes that remain, with no error.
    EXPECT_EQ(unzip.ZipComment(), "a long co");
}

// A central directory whose records stop before its end (a record damaged in the middle) is
// no directory to read, whatever the end record counts.
TEST(WildArchive, DirectoryDamagedInTheMiddleIsRefused) {
    TempFolder folder;
    std::string archive = BuildStoredZip({Entry("a.txt", "a"), Entry("b.txt", "b"), Entry("c.txt", "c")});
    // The search for the second central record starts one byte after the first.
    const size_t second = archive.find(std::string("PK\x01\x02", 4), archive.find(std::string("PK\x01\x02", 4)) + 1);
    // The signature's fourth byte no longer matches, so the directory stops after its first
    // record.
    archive[second + 3] = 9;
    WriteFileBytes(folder / "bad.zip", archive);
    TVCLUnZip unzip;
    unzip.SetZipName(folder / "bad.zip");
    EXPECT_THROW(unzip.OpenZip(), EBadZipFile);
    // A refused directory leaves no entries.
    EXPECT_EQ(unzip.Count(), 0);
}

// Names run from f000000 upward; every seventh entry holds its own name as data and the rest are
// empty.
std::vector<TinyEntry> ManyEntries(int count) {
    std::vector<TinyEntry> entries;
    entries.reserve(static_cast<size_t>(count));
    char name[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "f%06d", i);
        entries.push_back(Entry(name, i % 7 == 0 ? std::string(name) : std::string()));
    }
    return entries;
}

// Every entry of a valid archive is listed and tested: also the 65,521st to 65,535th of a
// plain archive (the last count its end record holds, 0xFFFF included) and more than 65,535
// with a ZIP64 end record.
TEST(WildArchive, EveryEntryOfALargeDirectoryIsRead) {
    // Without ZIP64 the end record holds the count cut to 16 bits, so 65535 is the largest count
    // it can hold; 70000 needs the ZIP64 end record.
    const std::pair<int, bool> sizes[] = {{65521, false}, {65535, false}, {70000, true}};
    for (const auto& [count, zip64] : sizes) {
        SCOPED_TRACE(std::to_string(count) + (zip64 ? " entries, ZIP64" : " entries"));
        TempFolder folder;
        WriteFileBytes(folder / "many.zip", BuildStoredZip(ManyEntries(count), ArchiveLayout{"", zip64, "", std::nullopt}));
        TVCLUnZip unzip;
        unzip.DoAll = true;
        unzip.TestMode = true;
        int bad = 0;
        unzip.OnBadCRC = [&](TVCLUnZip&, uint32_t, uint32_t, int) { ++bad; };
        unzip.SetZipName(folder / "many.zip");
        EXPECT_EQ(unzip.UnZip(), count);
        EXPECT_EQ(unzip.Count(), count);
        // The list is built again only to compare the last name.
        EXPECT_EQ(unzip.FullName(count - 1), ManyEntries(count).back().name);
        EXPECT_FALSE(unzip.EntryCountDiffers());
        EXPECT_EQ(bad, 0);
    }
}

// ZIP64 fields stand in for the placeholders of the records: sizes and offsets of central
// and local records, and the end record's counts, size and offset.
TEST(WildArchive, Zip64FieldsGiveTheSizesAndOffsets) {
    TempFolder folder;
    const std::vector<TinyEntry> entries = {Zip64(Entry("a.txt", "first entry")),
                                            Zip64(WithDescriptor(Entry("dir/b.txt", "second entry"))),
                                            Entry("c.txt", "plain")};
    WriteFileBytes(folder / "z64.zip", BuildStoredZip(entries, ArchiveLayout{"", true, "", std::nullopt}));
    std::vector<std::string> reports;
    std::vector<std::string> facts;
    EXPECT_EQ(RunWild(folder / "z64.zip", folder / "out", false, reports, &facts), 3);
    EXPECT_EQ(reports, std::vector<std::string>{});
    EXPECT_EQ(facts, std::vector<std::string>{});
    EXPECT_EQ(Tree(folder / "out"), (std::vector<std::string>{"a.txt", "c.txt", "dir/", "dir/b.txt"}));
    EXPECT_EQ(ReadFileBytes(folder / "out\\dir\\b.txt"), "second entry");

    TVCLUnZip unzip;
    unzip.SetZipName(folder / "z64.zip");
    unzip.OpenZip();
    // The expected values are those of dir/b.txt, whose data "second entry" is 12 bytes.
    const TZipHeaderInfo& b = unzip.SortedEntries()->Item(1);
    EXPECT_EQ(b.UncompressedSize, 12u);
    EXPECT_EQ(b.CompressedSize, 12u);
    // The first local header is 30 bytes, plus "a.txt" (5), a ZIP64 extra of 4 + 2 × 8 = 20 and
    // the data "first entry" (11), giving 66.
    EXPECT_EQ(b.LocalHeaderOffset, 30u + 5 + 20 + 11);
    // The plain end record holds only placeholders, so the count of 3 comes from the ZIP64 end
    // record.
    EXPECT_EQ(unzip.EndCentral().TotalEntries, 3u);
}

// A ZIP64 end record on another part of a set is not looked for: the archive is refused
// with a clear message.
TEST(WildArchive, Zip64EndRecordOnAnotherPartIsNotSupported) {
    std::string archive = BuildStoredZip({Entry("a.txt", "a")}, ArchiveLayout{"", true, "", std::nullopt});
    // rfind finds the locator's signature nearest the end.
    const size_t locator = archive.rfind(std::string("PK\x06\x07", 4));
    archive[locator + 16] = 2;  // two parts, the record on the first
    TempFolder folder;
    WriteFileBytes(folder / "set.zip", archive);
    TVCLUnZip unzip;
    unzip.SetZipName(folder / "set.zip");
    try {
        unzip.OpenZip();
        ADD_FAILURE() << "no exception";
    } catch (const EUnsupportedZip& error) {
        EXPECT_STREQ(error.what(), "ZIP64 archives are not supported");
    }
}

// Which systems mark folders with the MS-DOS attribute (the high byte of "version made by").
TEST(WildArchive, MsDosFolderAttributeCountsForDosAndWindowsHostsOnly) {
    // Each host byte with whether its entry must come out as a folder.
    const std::pair<uint8_t, bool> hosts[] = {{0, true},  {6, true},   {10, true}, {14, true},
                                              {3, false}, {11, false}, {19, false}};
    for (const auto& [host, isFolder] : hosts) {
        TempFolder folder;
        WriteFileBytes(folder / "dos.zip", BuildStoredZip({FolderWithoutSlash("DEF", host)}));
        TVCLUnZip unzip;
        unzip.SetZipName(folder / "dos.zip");
        unzip.OpenZip();
        // A folder gets a trailing backslash in its full name and an empty file name.
        EXPECT_EQ(unzip.FullName(0), isFolder ? "DEF\\" : "DEF") << "host " << int(host);
        EXPECT_EQ(unzip.Filename(0), isFolder ? "" : "DEF") << "host " << int(host);
        // Closed before the next host's temporary folder is made.
        unzip.CloseZip();
    }
}

}  // namespace
