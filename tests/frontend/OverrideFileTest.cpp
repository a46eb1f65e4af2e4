// The reading rules of the override file, with the file given as a table of values.
#include <gtest/gtest.h>

#include <map>

#include "profile/OverrideFile.h"

namespace {

using IniTable = std::map<std::pair<std::string, std::string>, std::string>;

// The reader keeps a reference to the table, so the table must outlive it; an absent key reads as
// empty text, and when asked is given every lookup is recorded as section/key in call order.
IniValueReader ReaderOf(const IniTable& table, std::vector<std::string>* asked = nullptr) {
    return [&table, asked](const std::string& section, const std::string& key) {
        if (asked) asked->push_back(section + "/" + key);
        const auto found = table.find({section, key});
        return found == table.end() ? std::string() : found->second;
    };
}

class OverrideFileTest : public ::testing::Test {
protected:
    OverrideFileTest() {
        profile.ProgramFilesDir = "C:\\Program Files";
        // ProgramFilesDir is set before the defaults, so placeholder expansion during a later read
        // has a folder to put in.
        SetOverrideDefaults(profile);
    }
    // Each read works on the same profile, so a second call in one test overwrites values from the
    // first.
    void Read(const IniTable& table) { ReadOverrideSettings(profile, ReaderOf(table)); }
    TProductProfile profile;
};

TEST_F(OverrideFileTest, DefaultsHoldForAnEmptyFile) {
    // An empty table answers every lookup with empty text, which counts as no value, so each field
    // keeps its default.
    Read({});
    EXPECT_EQ(profile.InstallDirOverride, "");
    EXPECT_FALSE(profile.AutoRun);
    EXPECT_TRUE(profile.SelectDialog);
    EXPECT_TRUE(profile.FinalMessage);
    EXPECT_TRUE(profile.StartMenu);
    EXPECT_TRUE(profile.Desktop);
    EXPECT_TRUE(profile.Run);
    EXPECT_EQ(profile.Params, "");
    EXPECT_EQ(profile.ExcludeDirEntries.Count, 0);
}

TEST_F(OverrideFileTest, DestinationGetsTheFirstProgramFilesPlaceholderReplaced) {
    // Only the first placeholder is replaced, matched in any letter case; a later one stays as
    // written.
    Read({{{"Main", "InstallDir"}, "%programfilesdir%\\Tools\\%PROGRAMFILESDIR%"}});
    EXPECT_EQ(profile.InstallDirOverride, "C:\\Program Files\\Tools\\%PROGRAMFILESDIR%");
    // Surrounding blanks and the trailing backslash are kept, because this reader passes values
    // through untouched.
    Read({{{"Main", "InstallDir"}, "  D:\\As Written\\ "}});
    EXPECT_EQ(profile.InstallDirOverride, "  D:\\As Written\\ ");
}

TEST_F(OverrideFileTest, SwitchesAndParametersAreReadFromTheirSections) {
    Read({{{"Main", "AutoRun"}, "1"},
          {{"Main", "SelectDialog"}, "0"},
          {{"Main", "FinalMessage"}, "0"},
          {{"Links", "StartMenu"}, "0"},
          {{"Links", "Desktop"}, "0"},
          {{"Setup", "Run"}, "0"},
          {{"Setup", "Params"}, "/s %STARTDIR%\\x"}});
    EXPECT_TRUE(profile.AutoRun);
    EXPECT_FALSE(profile.SelectDialog);
    EXPECT_FALSE(profile.FinalMessage);
    EXPECT_FALSE(profile.StartMenu);
    EXPECT_FALSE(profile.Desktop);
    EXPECT_FALSE(profile.Run);
    EXPECT_EQ(profile.Params, "/s %STARTDIR%\\x");
}

TEST_F(OverrideFileTest, ExcludeDirStopsAtTheFirstGapAndAfterTwentyKeys) {
    // Key 2 is absent, so reading stops there and key 3 is never taken, leaving one entry.
    Read({{{"ExcludeDir", "1"}, "VB5"}, {{"ExcludeDir", "3"}, "CB4"}});
    ASSERT_EQ(profile.ExcludeDirEntries.Count, 1);
    EXPECT_EQ(profile.ExcludeDirEntries[0], "VB5");

    IniTable full;
    for (int key = 1; key <= 25; ++key) full[{"ExcludeDir", std::to_string(key)}] = "dir" + std::to_string(key);
    std::vector<std::string> asked;
    // Twenty-five keys exist, but reading ends after key 20: the count is 20 and the last lookup
    // recorded is key 20, so key 21 is never asked for.
    ReadOverrideSettings(profile, ReaderOf(full, &asked));
    ASSERT_EQ(profile.ExcludeDirEntries.Count, 20);
    EXPECT_EQ(profile.ExcludeDirEntries[0], "dir1");
    EXPECT_EQ(profile.ExcludeDirEntries[19], "dir20");
    EXPECT_EQ(asked.back(), "ExcludeDir/20");
}

struct SwitchCase {
    const char* text;
    // nullopt stands for text that is not an integer, which leaves the field's default in place.
    std::optional<bool> expected;
};

class SwitchValueTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchValueTest, ParsesIntegersOnly) {
    EXPECT_EQ(ParseSwitch(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Decimal with an optional sign, 0x or 0X hex and $ hex are accepted, and any nonzero value means
// true; a leading blank passes but a trailing one does not, and prefixes without digits, words,
// stray characters and too large a number give no result.
INSTANTIATE_TEST_SUITE_P(
    Values, SwitchValueTest,
    ::testing::Values(SwitchCase{"1", true}, SwitchCase{"0", false}, SwitchCase{"-1", true},
                      SwitchCase{"+0", false}, SwitchCase{"42", true}, SwitchCase{"0x1", true},
                      SwitchCase{"0X0", false}, SwitchCase{"$ff", true}, SwitchCase{"$0", false},
                      SwitchCase{" 1", true}, SwitchCase{"0x", std::nullopt}, SwitchCase{"$", std::nullopt},
                      SwitchCase{"yes", std::nullopt}, SwitchCase{"true", std::nullopt},
                      SwitchCase{"no", std::nullopt}, SwitchCase{"", std::nullopt},
                      SwitchCase{"1 ", std::nullopt}, SwitchCase{"12abc", std::nullopt},
                      SwitchCase{"0xG", std::nullopt}, SwitchCase{"99999999999", std::nullopt}));

TEST_F(OverrideFileTest, AValueThatIsNoIntegerKeepsTheDefault) {
    // The two words are not integers, so AutoRun and SelectDialog keep their defaults; "0x0" is a
    // valid zero, so Desktop becomes false.
    Read({{{"Main", "AutoRun"}, "yes"}, {{"Main", "SelectDialog"}, "no"}, {{"Links", "Desktop"}, "0x0"}});
    EXPECT_FALSE(profile.AutoRun);
    EXPECT_TRUE(profile.SelectDialog);
    EXPECT_FALSE(profile.Desktop);
}

}  // namespace
