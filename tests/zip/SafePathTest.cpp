// Destination folders and file names: the usual stored folders keep their places under the
// destination, and no stored folder or name leads out of it.
#include "zip/SafePath.h"

#include <gtest/gtest.h>

#include <string_view>
#include <tuple>

namespace {

struct FolderCase {
    const char* stored;
    const char* rootDir;
    const char* expected;
};

// The rootDir prefix is removed without regard to case, and only at a component boundary, so
// "database" keeps its name. Drives, leading and UNC slashes, empty components, and components of
// only dots and spaces are dropped. A component holding a colon is dropped whole. ".." is dropped,
// not resolved: "a\\..\\..\\b\\" keeps a and b.
TEST(SafePath, DestinationFolderOfStoredFolders) {
    const FolderCase cases[] = {
        {"", "", "C:\\out\\"},
        {"data\\sub\\", "", "C:\\out\\data\\sub\\"},
        {"data\\sub\\", "DATA\\", "C:\\out\\sub\\"},
        {"data\\", "data\\", "C:\\out\\"},
        {"database\\x\\", "data\\", "C:\\out\\database\\x\\"},
        {"\\abs\\", "", "C:\\out\\abs\\"},
        {"D:\\abs\\", "", "C:\\out\\abs\\"},
        {"a\\..\\..\\b\\", "", "C:\\out\\a\\b\\"},
        {"..\\..\\", "", "C:\\out\\"},
        {"\\\\server\\share\\", "", "C:\\out\\server\\share\\"},
        {"a\\\\b\\", "", "C:\\out\\a\\b\\"},
        {"...\\x\\", "", "C:\\out\\x\\"},
        {".. \\. .\\x\\", "", "C:\\out\\x\\"},
        {".\\x\\", "", "C:\\out\\x\\"},
        {"dir\\file:\\", "", "C:\\out\\dir\\"},
        {"C:..\\x\\", "", "C:\\out\\x\\"},
        {"\\data\\sub\\", "\\data\\", "C:\\out\\sub\\"},
    };
    for (const FolderCase& c : cases)
        EXPECT_EQ(safepath::DestinationFolder("C:\\out", c.rootDir, c.stored, true), c.expected)
            << "stored " << c.stored << " root " << c.rootDir;
}

// Without RecreateDirs the stored folder is ignored entirely, even one that would climb.
TEST(SafePath, WithoutRecreateDirsEverythingLandsInTheDestination) {
    EXPECT_EQ(safepath::DestinationFolder("C:\\out", "", "deep\\er\\", false), "C:\\out\\");
    EXPECT_EQ(safepath::DestinationFolder("C:\\out", "", "..\\..\\", false), "C:\\out\\");
}

// Both separators are accepted, and the output ends with a backslash when anything is left. ".."
// is removed only as a whole component.
TEST(SafePath, CleanRelativeFolderKeepsOnlyRealComponents) {
    EXPECT_EQ(safepath::CleanRelativeFolder("a/b\\c"), "a\\b\\c\\");
    EXPECT_EQ(safepath::CleanRelativeFolder("\\..\\.\\"), "");
    EXPECT_EQ(safepath::CleanRelativeFolder("x..y\\"), "x..y\\");
}

// Names made only of dots and spaces, empty names, and names with a separator or colon are
// refused. Dots mixed with other characters are allowed.
TEST(SafePath, FileNames) {
    for (const char* name : {"a.txt", ".profile", "x..y", "name."})
        EXPECT_TRUE(safepath::IsSafeFileName(name)) << name;
    for (const char* name : {"", ".", "..", "...", ".. ", " ", "a:b", "a\\b", "a/b"})
        EXPECT_FALSE(safepath::IsSafeFileName(name)) << name;
}

// A link made where a link entry lay leads inside the destination or is not made.
TEST(SafePath, LinkTargetsThatStayInside) {
    // The depth is the number of folders between the destination and the link. ".." may climb at
    // most that far. Absolute, UNC and empty targets fail. A named component followed by ".."
    // fails, because the name might itself be a link. The last case passes data(), which stops at
    // the NUL and is read as "a".
    const std::tuple<int, const char*, bool> cases[] = {
        {0, "target.txt", true},
        {0, "sub/./file", true},
        {2, "../../x", true},
        {1, "..", true},
        {1, ".", true},
        {0, "../x", false},
        {2, "../../../x", false},
        {0, "/etc/passwd", false},
        {0, "\\server\\share", false},
        {0, "", false},
        {3, "a/../b", false},       // the climb may start from where a link "a" leads
        {3, "..\\a\\..\\..", false},  // backslashes separate here too
        {0, std::string_view("a\0b", 3).data(), true},
    };
    for (const auto& [depth, target, inside] : cases)
        EXPECT_EQ(safepath::LinkTargetStaysInside(depth, target), inside) << depth << " " << target;
    // The full three-byte view keeps the NUL, and a target containing a NUL is refused.
    EXPECT_FALSE(safepath::LinkTargetStaysInside(0, std::string_view("a\0b", 3))) << "a NUL cannot be in a link";
}

}  // namespace
