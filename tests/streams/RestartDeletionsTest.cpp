// The list of operations at restart as the setup program rewrites it: which deletions a
// placed file takes back, in the system's path forms, and what stays as it was.
#include <gtest/gtest.h>

#include "platform/RestartDeletions.h"

namespace {

using Operations = std::vector<std::string>;

struct CancelCase {
    const char* description;
    Operations before;
    Operations after;
};

TEST(RestartDeletions, APlacedFileTakesBackTheDeletionsOfItselfAndOfItsFoldersOnly) {
    const std::string placed = "C:\\ZI4Morvane\\BIN\\prog.exe";
    const CancelCase cases[] = {
        {"the file, in other letter case", {"\\??\\c:\\zi4morvane\\bin\\PROG.EXE", ""}, {}},
        {"its folders",
         {"\\??\\C:\\ZI4Morvane\\BIN", "", "\\??\\C:\\ZI4Morvane", ""},
         {}},
        {"a file and a folder of the same beginning stay",
         {"\\??\\C:\\ZI4Morvane\\BIN\\prog.exe.bak", "", "\\??\\C:\\ZI4Morvane\\BI", ""},
         {"\\??\\C:\\ZI4Morvane\\BIN\\prog.exe.bak", "", "\\??\\C:\\ZI4Morvane\\BI", ""}},
        {"a file inside the file's name stays", {"\\??\\C:\\ZI4Morvane\\BIN\\prog.exe\\x", ""},
         {"\\??\\C:\\ZI4Morvane\\BIN\\prog.exe\\x", ""}},
        {"a rename onto the file stays, in its order",
         {"\\??\\C:\\T\\a", "", "\\??\\C:\\T\\new.exe", "!\\??\\C:\\ZI4Morvane\\BIN\\prog.exe",
          "\\??\\C:\\ZI4Morvane\\BIN\\prog.exe", "", "\\??\\C:\\T\\b", ""},
         {"\\??\\C:\\T\\a", "", "\\??\\C:\\T\\new.exe", "!\\??\\C:\\ZI4Morvane\\BIN\\prog.exe", "\\??\\C:\\T\\b", ""}},
        {"a source without its target stays", {"\\??\\C:\\T\\a", "", "\\??\\C:\\ZI4Morvane"},
         {"\\??\\C:\\T\\a", "", "\\??\\C:\\ZI4Morvane"}},
        {"nothing scheduled", {}, {}},
    };
    for (const CancelCase& c : cases) EXPECT_EQ(platform::WithoutDeletionsOf(c.before, placed), c.after) << c.description;
}

TEST(RestartDeletions, NetworkPathsInEveryForm) {
    const Operations scheduled{"\\??\\UNC\\server\\share\\P\\a.exe", ""};
    EXPECT_EQ(platform::WithoutDeletionsOf(scheduled, "\\\\SERVER\\share\\P\\a.exe"), Operations{});
    EXPECT_EQ(platform::WithoutDeletionsOf(scheduled, "\\\\?\\UNC\\server\\share\\P\\a.exe"), Operations{});
    EXPECT_EQ(platform::WithoutDeletionsOf(scheduled, "\\\\server\\other\\P\\a.exe"), scheduled);
    EXPECT_EQ(platform::PathOfOperation("\\??\\UNC\\server\\share\\P\\a.exe"), "\\\\server\\share\\P\\a.exe");
    EXPECT_EQ(platform::PathOfOperation("\\??\\C:\\P\\a.exe"), "C:\\P\\a.exe");
}

}  // namespace
