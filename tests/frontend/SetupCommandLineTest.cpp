// setup.exe's command line: the switches a deployment tool gives, the rest-of-the-line rule
// of /D=, and what is refused; Silent=1 in the override file.
#include <gtest/gtest.h>

#include "profile/OverrideFile.h"
#include "profile/SetupCommandLine.h"

namespace {

struct CommandCase {
    std::vector<std::string> arguments;
    bool silent;
    std::string destination;
    std::string logPath;
};

TEST(SetupCommandLine, ReadsTheSwitches) {
    const CommandCase cases[] = {
        {{}, false, "", ""},
        {{"/S"}, true, "", ""},
        {{"/s"}, true, "", ""},
        {{"/D=C:\\Tools"}, false, "C:\\Tools", ""},
        {{"/S", "/LOG=C:\\logs\\setup.log", "/D=C:\\Tools"}, true, "C:\\Tools", "C:\\logs\\setup.log"},
        {{"/log=x.log", "/S"}, true, "", "x.log"},
        // /D= takes the rest of the line: a path with blanks needs no quotes.
        {{"/S", "/D=C:\\Program", "Files\\Morvane"}, true, "C:\\Program Files\\Morvane", ""},
        {{"/D=C:\\a", "/S"}, false, "C:\\a /S", ""},
        // Quoted, the system hands the path over in one piece.
        {{"/D=C:\\Program Files\\Morvane"}, false, "C:\\Program Files\\Morvane", ""},
    };
    for (const CommandCase& c : cases) {
        const auto command = ParseSetupCommand(c.arguments);
        ASSERT_TRUE(command) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(command->Silent, c.silent) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(command->Destination, c.destination) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(command->LogPath, c.logPath) << ::testing::PrintToString(c.arguments);
    }
}

TEST(SetupCommandLine, RefusesWhatItDoesNotKnow) {
    const std::vector<std::vector<std::string>> refused = {
        {"/X"}, {"setup.dat"}, {"/S", "/S"}, {"/D="}, {"/LOG="}, {"/LOG=a", "/LOG=b"}, {"/SILENT"}, {"-S"}, {""},
    };
    for (const auto& arguments : refused)
        EXPECT_FALSE(ParseSetupCommand(arguments)) << ::testing::PrintToString(arguments);
}

TEST(SetupCommandLine, SilenceIsSeenAlsoOnAnInvalidLine) {
    EXPECT_TRUE(AsksForSilentSetup({"/X", "/s"}));
    EXPECT_FALSE(AsksForSilentSetup({"/X", "/D=/S"}));
}

TEST(SetupCommandLine, SilentInTheOverrideFile) {
    const std::pair<std::string, bool> values[] = {{"1", true}, {"0", false}, {"yes", false}, {"", false}};
    for (const auto& [value, silent] : values) {
        TProductProfile profile;
        SetOverrideDefaults(profile);
        ReadOverrideSettings(profile, [&](const std::string& section, const std::string& key) {
            return section == "Main" && key == "Silent" ? value : std::string();
        });
        EXPECT_EQ(profile.Silent, silent) << value;
    }
}

}  // namespace
