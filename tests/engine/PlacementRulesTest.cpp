// The name tests of file placement and where an entry goes, case by case.
#include "engine/PlacementRules.h"

#include <gtest/gtest.h>

namespace {

// One input name and the result expected for it; an empty expected result means the name yields no
// usable path.
struct NameCase {
    const char* name;
    const char* expected;
};

TEST(StagedEntryName, IsTheNameAsExtractionCleansIt) {
    // These cases show that leading or climbing ".." parts are dropped rather than resolved, drive
    // letters and UNC prefixes are stripped, and forward slashes become backslashes. A name ending
    // in a folder or "..", or holding a colon, gives an empty name.
    const NameCase cases[] = {
        {"VB6\\LIB\\X.DLL", "VB6\\LIB\\X.DLL"},
        {"readme.txt", "readme.txt"},
        {"..\\..\\x.dll", "x.dll"},
        {"SYSTEM\\..\\..\\x.dll", "SYSTEM\\x.dll"},
        {"..\\SYSTEM\\x.dll", "SYSTEM\\x.dll"},
        {"C:\\WINDOWS\\x.dll", "WINDOWS\\x.dll"},
        {"\\\\server\\share\\x.dll", "server\\share\\x.dll"},
        {"a/b/c.txt", "a\\b\\c.txt"},
        {"a\\..", ""},
        {"a\\", ""},
        {"a\\file:stream", ""},
    };
    for (const NameCase& c : cases) EXPECT_EQ(StagedEntryName(c.name), c.expected) << "name: " << c.name;
}

struct TestCase {
    const char* text;
    bool expected;
};

// An entry counts as a system entry only when its first folder is exactly SYSTEM (in any case) and
// something follows it. A bare "SYSTEM", a longer first folder, or SYSTEM deeper in the path does
// not count.
TEST(PlacementTests, SystemEntries) {
    const TestCase cases[] = {
        {"SYSTEM\\ZI4.DLL", true}, {"system\\sub\\x.dll", true}, {"System\\x", true},
        {"SYSTEM", false},         {"SYSTEMX\\x.dll", false},    {"DATA\\SYSTEM\\x.dll", false},
    };
    for (const TestCase& c : cases) EXPECT_EQ(IsSystemEntry(c.text), c.expected) << c.text;
}

TEST(PlacementTests, ForcedLibraries) {
    const TestCase cases[] = {
        {"C:\\WIN\\SYSTEM32\\ZI4.DLL", true},      {"C:\\WIN\\system32\\zi4tools.dll", true},
        {"C:\\WIN\\SYSTEM32\\OLDZI4.DLL.BAK", true}, {"C:\\WIN\\SYSTEM32\\ZI5.DLL", false},
        {"C:\\WIN\\SYSTEM32\\ZI4.OCX", false},
    };
    for (const TestCase& c : cases) EXPECT_EQ(IsForcedLibrary(c.text), c.expected) << c.text;
}

TEST(PlacementTests, ExcludedEnvironmentsByTheFirstFolder) {
    TProductProfile profile;
    EXPECT_FALSE(IsExcludedEntry(profile, "VB6\\X.DLL")) << "nothing excluded before the Install command";

    // Only the first folder is compared, ignoring case and surrounding spaces. A bare folder name
    // with nothing after it is not excluded.
    profile.ExcludedEnvironments = std::vector<std::string>{"VB6", "delphi"};
    const TestCase cases[] = {
        {"VB6\\LIB\\X.DLL", true}, {"vb6\\x.dll", true},     {"Delphi\\x.pas", true}, {" VB6 \\x.dll", true},
        {"VB6", false},            {"VB6X\\x.dll", false},   {"DATA\\VB6\\x.dll", false},
        {"x.dll", false},
    };
    for (const TestCase& c : cases) EXPECT_EQ(IsExcludedEntry(profile, c.text), c.expected) << c.text;
}

TEST(PlacementTests, PreservedFilesMatchWholeNames) {
    TProductProfile profile;
    profile.PreservedFiles.Add("RA4RIZAV.INI");
    // A name written straight into Items[1], not added through Add, is not matched, as the
    // INACTIVE.INI case checks.
    profile.PreservedFiles.Items[1] = "INACTIVE.INI";
    const TestCase cases[] = {
        {"ra4rizav.ini", true}, {"RA4RIZAV.INI", true}, {"DATA\\RA4RIZAV.INI", false},
        {"RA4RIZAV.INI.BAK", false}, {"INACTIVE.INI", false},
    };
    for (const TestCase& c : cases) EXPECT_EQ(IsPreservedFile(profile, c.text), c.expected) << c.text;
}

// System entries lose their SYSTEM folder and keep any subfolders below SystemDir. Every other
// entry keeps its whole relative path below InstallDir.
TEST(PlacementTarget, SystemEntriesGoBelowTheSystemFolderOthersBelowInstallDir) {
    TProductProfile profile;
    profile.InstallDir = "C:\\Morvane";
    profile.SystemDir = "C:\\Windows\\system32";
    const NameCase cases[] = {
        {"system\\sub\\x.dll", "C:\\Windows\\system32\\sub\\x.dll"},
        {"SYSTEM\\ZI4.DLL", "C:\\Windows\\system32\\ZI4.DLL"},
        {"VB6\\LIB\\X.DLL", "C:\\Morvane\\VB6\\LIB\\X.DLL"},
        {"readme.txt", "C:\\Morvane\\readme.txt"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(PlacementTarget(profile, c.name), c.expected) << c.name;
}

TEST(PlacementTarget, LongSystemNamesAreCutAndMustKeepAFileName) {
    TProductProfile profile;
    profile.SystemDir = "S:";
    const std::string longName(MaxSystemEntryLength + 20, 'x');
    EXPECT_EQ(PlacementTarget(profile, "SYSTEM\\" + longName), "S:\\" + longName.substr(0, MaxSystemEntryLength));
    // MaxSystemEntryLength-1 d's and then the backslash fill the cut exactly, so the kept text
    // ends in a backslash with no file name, and the target is empty.
    const std::string cutAtBackslash = std::string(MaxSystemEntryLength - 1, 'd') + "\\file.dll";
    EXPECT_EQ(PlacementTarget(profile, "SYSTEM\\" + cutAtBackslash), "");
}

}  // namespace
