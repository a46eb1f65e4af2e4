// Archives whose stored names try to leave the destination folder: parent references,
// drives, UNC prefixes, absolute paths, dot-only components, NTFS streams, doubled
// separators. Everything must land inside DestDir, or be skipped.
#include "TestSupport.h"
#include "zip/VCLUnZip.h"

#include <gtest/gtest.h>

using namespace testsupport;
using namespace ziptest;
namespace fs = std::filesystem;

namespace {

// Twelve entries in archive order. Only "a/.." and ".." are expected to be skipped. The last entry
// is a folder entry with no data. With RecreateDirs it adds a tenth item to the count, and without
// it the count is nine.
const std::vector<TinyEntry> HostileEntries = {
    {"../../evil1.txt", "1"},
    {"..\\..\\evil2.txt", "2"},
    {"C:/evil3.txt", "3"},
    {"C:evil4.txt", "4"},
    {"//server/share/evil5.txt", "5"},
    {"a/..", "6"},
    {"..", "7"},
    {".../evil8.txt", "8"},
    {"dir/file:stream", "9"},
    {"/abs/evil10.txt", "10"},
    {"a//b/evil11.txt", "11"},
    {"../../up/", ""},
};

// Paths below root, relative, with "/" after folders.
std::vector<std::string> Tree(const std::string& root) {
    // The iteration order of recursive_directory_iterator is unspecified. The trailing "/" lets an
    // empty folder show up as a distinct entry in the comparison.
    std::vector<std::string> found;
    for (const auto& item : fs::recursive_directory_iterator(Native(root)))
        found.push_back(fs::relative(item.path(), Native(root)).generic_string() +
                        (item.is_directory() ? "/" : ""));
    // Sorting makes the comparison at the end of the test independent of the order in which the
    // filesystem lists entries.
    std::sort(found.begin(), found.end());
    return found;
}

// One run of the same archive. The fields are the RecreateDirs setting, the value UnZip must
// return, and the paths expected under the destination.
struct HostileCase {
    bool recreateDirs;
    int expectedCount;
    std::vector<std::string> expectedTree;
};

TEST(HostileArchive, NothingLeavesTheDestination) {
    // With RecreateDirs the cleaned folders are kept; without it every file lands flat in the
    // destination. In both, "dir/file:stream" ends up as a file named "stream", and "C:evil4.txt"
    // loses its drive.
    const HostileCase cases[] = {
        {true,
         10,
         {"abs/", "abs/evil10.txt", "a/", "a/b/", "a/b/evil11.txt", "dir/", "dir/stream",
          "evil1.txt", "evil2.txt", "evil3.txt", "evil4.txt", "evil8.txt", "server/",
          "server/share/", "server/share/evil5.txt", "up/"}},
        {false,
         9,
         {"evil1.txt", "evil10.txt", "evil11.txt", "evil2.txt", "evil3.txt", "evil4.txt",
          "evil5.txt", "evil8.txt", "stream"}},
    };
    for (const HostileCase& c : cases) {
        TempFolder root;
        WriteFileBytes(root / "hostile.zip", BuildStoredZip(HostileEntries));
        // The destination is nested two levels below root. A two-level climb such as
        // "../../evil1.txt" would therefore land in root itself, where the Tree check at the end
        // would list it.
        const std::string dest = root / "inside\\dest";
        TVCLUnZip unzip;
        unzip.SetDestDir(dest);
        unzip.DoAll = true;
        unzip.OverwriteMode = Always;
        unzip.RecreateDirs = c.recreateDirs;
        std::vector<std::string> unsafe;
        // Any skip for a reason other than an unsafe name fails the test. Names arrive with
        // backslash separators, as the check against "a\\.." shows.
        unzip.OnSkippingFile = [&](TVCLUnZip&, TSkipReason reason, const std::string& name, int) {
            EXPECT_EQ(reason, skipUnsafeName);
            unsafe.push_back(name);
        };
        std::vector<std::string> written;
        // Every written path must start with the destination followed by a backslash. This also
        // rules out a path that only shares the destination's text as a prefix.
        unzip.OnEndUnZip = [&](TVCLUnZip&, int, const std::string& name) {
            EXPECT_EQ(name.compare(0, dest.size() + 1, dest + "\\"), 0) << name;
            written.push_back(name);
        };
        unzip.SetZipName(root / "hostile.zip");
        EXPECT_EQ(unzip.UnZip(), c.expectedCount) << c.recreateDirs;
        // The "..." in ".../evil8.txt" is dropped as a folder, and that entry is still written.
        // Only entries whose whole name reduces to dot components are skipped, in archive order.
        EXPECT_EQ(unsafe, (std::vector<std::string>{"a\\..", ".."}));
        // Nine in both modes, so the folder entry counted in the first case raises no OnEndUnZip.
        EXPECT_EQ(written.size(), 9u);

        // The whole root must hold exactly the archive, the two nested folders and the expected
        // tree. Any escaped file would add an entry here.
        std::vector<std::string> expectedRoot = {"hostile.zip", "inside/", "inside/dest/"};
        for (const std::string& path : c.expectedTree) expectedRoot.push_back("inside/dest/" + path);
        std::sort(expectedRoot.begin(), expectedRoot.end());
        EXPECT_EQ(Tree(root.Path()), expectedRoot) << "recreateDirs " << c.recreateDirs;
    }
}

TEST(HostileArchive, FolderEntryEventNamesTheFolderInside) {
    TempFolder root;
    WriteFileBytes(root / "up.zip", BuildStoredZip({{"../../up/", ""}}));
    TVCLUnZip unzip;
    unzip.SetDestDir(root / "dest");
    unzip.DoAll = true;
    unzip.RecreateDirs = true;
    std::string reported;
    unzip.OnStartUnZip = [&](TVCLUnZip&, int, const std::string& name, bool&) { reported = name; };
    unzip.SetZipName(root / "up.zip");
    unzip.UnZip();
    // The parent references are dropped rather than resolved. The reported folder name keeps a
    // trailing backslash.
    EXPECT_EQ(reported, root / "dest\\up\\");
    EXPECT_TRUE(IsFolder(root / "dest\\up"));
}

}  // namespace
