// The entry in the list of installed programs: its values and commands, one name per
// installation folder whatever the letter case, the size in KB rounded up.
#include "engine/UninstallEntry.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

TProductProfile ProfileInto(const std::string& installDir) {
    TProductProfile profile;
    profile.ProductName = "Morvane";
    profile.Version = "1.1";
    profile.Publisher = "The Morvane authors";
    profile.InstallDir = installDir;
    profile.MainProgram = installDir + "\\ZI4Morvane.exe";
    profile.LogName = "tmorvaneql4.log";
    return profile;
}

// emplace keeps the first value when two share a name, so each name maps to one value.
std::map<std::string, platform::TEntryValue> ByName(const std::vector<platform::TEntryValue>& values) {
    std::map<std::string, platform::TEntryValue> named;
    for (const platform::TEntryValue& value : values) named.emplace(value.Name, value);
    return named;
}

TEST(UninstallEntry, HoldsWhatTheListOfInstalledProgramsShows) {
    const TProductProfile profile = ProfileInto("C:\\Program Files\\ZI4Morvane");
    // The size 2049, two kilobytes and one byte, comes out below as EstimatedSize 3 because the
    // size is rounded up to whole KB. Both uninstall commands quote the uninstaller and the log,
    // which lies in the UNINST folder of the installation folder under LogName; the quiet one only
    // adds " /S".
    const auto values = ByName(UninstallEntryValues(profile, "C:\\windows\\syswow64\\remvalo.exe", 2049, "20261217"));
    const std::string command =
        "\"C:\\windows\\syswow64\\remvalo.exe\" \"C:\\Program Files\\ZI4Morvane\\UNINST\\tmorvaneql4.log\"";
    const std::map<std::string, std::string> texts = {
        {"DisplayName", "Morvane"},
        {"DisplayVersion", "1.1"},
        {"Publisher", "The Morvane authors"},
        {"InstallLocation", "C:\\Program Files\\ZI4Morvane"},
        {"DisplayIcon", "C:\\Program Files\\ZI4Morvane\\ZI4Morvane.exe"},
        {"UninstallString", command},
        {"QuietUninstallString", command + " /S"},
        {"InstallDate", "20261217"},
    };
    for (const auto& [name, text] : texts) {
        ASSERT_TRUE(values.contains(name)) << name;
        EXPECT_EQ(std::get<std::string>(values.at(name).Data), text) << name;
    }
    const std::map<std::string, std::uint32_t> numbers = {{"EstimatedSize", 3}, {"NoModify", 1}, {"NoRepair", 1}};
    for (const auto& [name, number] : numbers) {
        ASSERT_TRUE(values.contains(name)) << name;
        EXPECT_EQ(std::get<std::uint32_t>(values.at(name).Data), number) << name;
    }
    // The eight texts and three numbers are all the values there are, so the entry holds nothing
    // beyond them.
    EXPECT_EQ(values.size(), texts.size() + numbers.size());
}

TEST(UninstallEntry, OneNamePerFolderLetterCaseAside) {
    const std::string name = UninstallEntryName(ProfileInto("C:\\Program Files\\ZI4Morvane"));
    // The name is the product name, a space and eight upper-case hex digits that depend on the
    // installation folder.
    EXPECT_TRUE(std::regex_match(name, std::regex("Morvane [0-9A-F]{8}"))) << name;
    // The folder differs only in letter case, so the digits must be the same.
    EXPECT_EQ(UninstallEntryName(ProfileInto("c:\\PROGRAM FILES\\zi4morvane")), name);
    EXPECT_NE(UninstallEntryName(ProfileInto("D:\\ZI4Morvane")), name);
}

TEST(UninstallEntry, SizeCountsTheFilesThatAreThere) {
    testsupport::TempFolder folder;
    testsupport::WriteFileBytes(folder / "a", std::string(1000, 'a'));
    testsupport::WriteFileBytes(folder / "b", std::string(24, 'b'));
    // Only files that exist count: 1000 + 24 = 1024, while the missing "gone" and the folder
    // itself add nothing.
    EXPECT_EQ(InstalledBytes({folder / "a", folder / "b", folder / "gone", folder.Path()}), 1024u);
    // The install date is eight digits starting with "20".
    EXPECT_TRUE(std::regex_match(TodayAsInstallDate(), std::regex("20\\d{6}")));
}

}  // namespace
