// setup.exe's command line as people type it: the switches a deployment tool gives, the
// rest-of-the-line rule of /D= (blanks, quotes, trailing backslash), and what is refused;
// Silent=1 in the override file.
#include <gtest/gtest.h>

#include "profile/OverrideFile.h"
#include "profile/SetupCommandLine.h"

namespace {

struct CommandCase {
    const char* line;  // the raw command line after the program's name, as typed
    bool silent;
    std::string destination;
    std::string logPath;
};

TEST(SetupCommandLine, ReadsTheLineAsTyped) {
    const CommandCase cases[] = {
        {"", false, "", ""},
        {"/S", true, "", ""},
        {"/s", true, "", ""},
        {"  /S  ", true, "", ""},
        {"/D=C:\\Tools", false, "C:\\Tools", ""},
        {"/S /LOG=C:\\logs\\setup.log /D=C:\\Tools", true, "C:\\Tools", "C:\\logs\\setup.log"},
        {"/log=x.log /S", true, "", "x.log"},
        {"/LOG=\"C:\\my logs\\x.log\" /S", true, "", "C:\\my logs\\x.log"},
        // /D= takes the rest of the line: blanks as typed, no quotes needed.
        {"/S /D=C:\\Program Files\\Morvane", true, "C:\\Program Files\\Morvane", ""},
        {"/S /D=C:\\My  Dir", true, "C:\\My  Dir", ""},
        {"/S /D=C:\\My\tDir", true, "C:\\My\tDir", ""},
        // One pair of quotes around the path goes, and with it a trailing backslash.
        {"/S /D=\"C:\\Program Files\\Morvane\\\"", true, "C:\\Program Files\\Morvane", ""},
        {"/S /D=\"C:\\My  Dir\"", true, "C:\\My  Dir", ""},
        {"/D=C:\\Tools\\", false, "C:\\Tools", ""},
        {"/D=C:/Tools/", false, "C:/Tools", ""},
        {"/D=C:\\Tools  ", false, "C:\\Tools", ""},
        // A drive root keeps its backslash; it is the root, not the current folder there.
        {"/D=D:\\", false, "D:\\", ""},
        {"/D=\"D:\\\"", false, "D:\\", ""},
        {"/d=\\\\server\\share\\Morvane\\", false, "\\\\server\\share\\Morvane", ""},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto command = ParseSetupCommand(c.line);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->Silent, c.silent);
        EXPECT_EQ(command->Destination, c.destination);
        EXPECT_EQ(command->LogPath, c.logPath);
    }
}

TEST(SetupCommandLine, RefusesWhatItDoesNotKnowARepeatedSwitchAndASwitchAfterTheDestination) {
    const char* refused[] = {
        "/X",
        "setup.dat",
        "/S /S",
        "/S /s",
        "/D=",
        "/D=\"\"",
        "/D=\\",
        "/LOG=",
        "/LOG=a /LOG=b",
        "/SILENT",
        "-S",
        "\"\"",
        "/D=C:\\a /S",
        "/D=C:\\a /LOG=x.log",
        "/D=C:\\a /D=C:\\b",
        "/D=\"C:\\a\" /S",
        "/D=\"C:\\a\" b\"",
        "/D=C:\\\"a\"",
        "\"/D=C:\\a\"",
    };
    for (const char* line : refused) EXPECT_FALSE(ParseSetupCommand(line)) << line;
}

TEST(SetupCommandLine, AQuotedSwitchIsPartOfThePath) {
    const auto command = ParseSetupCommand("/D=\"C:\\a /S\"");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->Destination, "C:\\a /S");
    EXPECT_FALSE(command->Silent);
}

TEST(SetupCommandLine, SilenceIsSeenAlsoOnAnInvalidLine) {
    EXPECT_TRUE(AsksForSilentSetup("/X /s"));
    EXPECT_TRUE(AsksForSilentSetup("/D=C:\\a /S"));
    EXPECT_FALSE(AsksForSilentSetup("/X /D=/Silent"));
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
