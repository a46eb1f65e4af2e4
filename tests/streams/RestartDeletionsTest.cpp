// The list of operations at restart as the setup program reads and rewrites it: the value's
// bytes read as the system reads them (a list without its closing empty string, an odd last
// byte, a lone last source), which deletions a placed file takes back, in the system's path
// forms, and every other program's pair written back unit for unit.
#include <gtest/gtest.h>

#include <optional>

#include "platform/RestartDeletions.h"
#include "tests/support/Utf16Strings.h"

namespace {

// The value's bytes of these strings, each closed by its zero unit.
std::string Bytes(std::initializer_list<std::u16string> strings) { return testsupport::Utf16Strings(strings); }

// A whole list: the strings and the closing empty string.
std::string List(std::initializer_list<std::u16string> strings) { return Bytes(strings) + Bytes({u""}); }

const std::u16string Placed = u"\\??\\C:\\ZI4Morvane\\BIN\\prog.exe";
// Another program's pending rename, whose name holds an unpaired surrogate (valid for NTFS,
// no text in UTF-8).
const std::u16string OtherSource = u"\\??\\C:\\T\\odd\xD800name.tmp";
const std::u16string OtherTarget = u"!\\??\\C:\\T\\odd\xD800name.dll";

struct CancelCase {
    const char* description;
    std::string before;
    std::optional<std::string> after;  // absent: nothing to rewrite
};

TEST(RestartDeletions, APlacedFileTakesBackTheDeletionsOfItselfAndOfItsFoldersOnly) {
    const std::string placed = "C:\\ZI4Morvane\\BIN\\prog.exe";
    const CancelCase cases[] = {
        {"the file, in other letter case", List({u"\\??\\c:\\zi4morvane\\bin\\PROG.EXE", u""}), ""},
        {"its folders", List({u"\\??\\C:\\ZI4Morvane\\BIN", u"", u"\\??\\C:\\ZI4Morvane", u""}), ""},
        {"a list without its closing empty string", Bytes({Placed, u""}), ""},
        {"an odd last byte is no unit", List({Placed, u""}) + "A", ""},
        {"another program's pairs come back unit for unit, an unpaired surrogate too",
         List({OtherSource, u"", Placed, u"", OtherSource, OtherTarget}),
         List({OtherSource, u"", OtherSource, OtherTarget})},
        {"a rename onto the file stays, in its order",
         List({u"\\??\\C:\\T\\a", u"", u"\\??\\C:\\T\\new.exe", u"!" + Placed, Placed, u"", u"\\??\\C:\\T\\b", u""}),
         List({u"\\??\\C:\\T\\a", u"", u"\\??\\C:\\T\\new.exe", u"!" + Placed, u"\\??\\C:\\T\\b", u""})},
        {"a lone last source is no operation and does not come back",
         Bytes({u"\\??\\C:\\T\\a", u"", Placed, u"", u"\\??\\C:\\T\\lone"}), List({u"\\??\\C:\\T\\a", u""})},
        {"what follows the closing empty string is not read",
         List({u"\\??\\C:\\T\\a", u""}) + Bytes({Placed, u""}), std::nullopt},
        {"a file and a folder of the same beginning stay",
         List({u"\\??\\C:\\ZI4Morvane\\BIN\\prog.exe.bak", u"", u"\\??\\C:\\ZI4Morvane\\BI", u""}), std::nullopt},
        {"a file inside the file's name stays", List({u"\\??\\C:\\ZI4Morvane\\BIN\\prog.exe\\x", u""}), std::nullopt},
        {"a source that names the file only through an unpaired surrogate stays",
         List({u"\\??\\C:\\ZI4Morvane\\BIN\\prog.exe\xDC00", u""}), std::nullopt},
        {"a lone source of the file is no deletion", Bytes({u"\\??\\C:\\T\\a", u"", Placed}), std::nullopt},
        {"nothing scheduled", "", std::nullopt},
        {"one byte", "A", std::nullopt},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(platform::WithoutDeletionsOf(c.before, placed), c.after);
    }
}

TEST(RestartDeletions, ListsAreReadAsTheSystemReadsThem) {
    using Operations = std::vector<platform::TPendingOperation>;
    const auto read = [](const std::string& data) { return platform::ReadPendingOperations(data); };
    const auto same = [](const Operations& a, const Operations& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].Source != b[i].Source || a[i].Target != b[i].Target) return false;
        return true;
    };
    EXPECT_TRUE(same(read(List({u"a", u"", u"b", u"c"})), Operations{{u"a", u""}, {u"b", u"c"}}));
    EXPECT_TRUE(same(read(Bytes({u"a", u""})), Operations{{u"a", u""}}));
    EXPECT_TRUE(same(read(Bytes({u"a"}) + "b"), Operations{}));  // a lone source and half a unit
    EXPECT_TRUE(same(read(Bytes({u"a"}) + Bytes({u"b"}).substr(0, 2)), Operations{{u"a", u"b"}}));
    // Written back, a list read from the system's own form is the same bytes.
    const std::string list = List({OtherSource, u"", OtherSource, OtherTarget});
    EXPECT_EQ(platform::PendingOperationsBytes(read(list)), list);
    EXPECT_EQ(platform::PendingOperationsBytes({}), "");
}

TEST(RestartDeletions, NetworkPathsInEveryForm) {
    const std::string scheduled = List({u"\\??\\UNC\\server\\share\\P\\a.exe", u""});
    EXPECT_EQ(platform::WithoutDeletionsOf(scheduled, "\\\\SERVER\\share\\P\\a.exe"), "");
    EXPECT_EQ(platform::WithoutDeletionsOf(scheduled, "\\\\?\\UNC\\server\\share\\P\\a.exe"), "");
    EXPECT_EQ(platform::WithoutDeletionsOf(scheduled, "\\\\server\\other\\P\\a.exe"), std::nullopt);
    EXPECT_EQ(platform::PathOfOperation(u"\\??\\UNC\\server\\share\\P\\a.exe"), "\\\\server\\share\\P\\a.exe");
    EXPECT_EQ(platform::PathOfOperation(u"\\??\\C:\\P\\\u0436.exe"), "C:\\P\\\xD0\xB6.exe");
    EXPECT_EQ(platform::PathOfOperation(u"\\??\\C:\\P\\\xD800.exe"), std::nullopt);
}

}  // namespace
