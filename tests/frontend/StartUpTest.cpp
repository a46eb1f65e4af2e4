// Start-up on the real system: the folders from the registry and the shell, the override
// file through the system's profile-file reader, and the payload check with the version
// line, in a temporary distribution folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/FolderDiscovery.h"
#include "app/OverrideFileReader.h"
#include "app/PayloadCheck.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "profile/ProductValues.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

std::string Lower(std::string text) {
    // Each char is cast to unsigned char before tolower, because a negative value from a byte
    // above 127 is not a valid argument to it.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TemporaryFolder : public ::testing::Test {
protected:
    // Joins the name onto the temporary folder with operator/; the folder is removed when the
    // fixture is destroyed.
    std::string PathOf(const std::string& name) const { return folder_ / name; }
    std::string Folder() const { return folder_.Path(); }
    void Write(const std::string& name, const std::string& content) const {
        testsupport::WriteFileBytes(PathOf(name), content);
    }

private:
    testsupport::TempFolder folder_;
};

TEST(FolderDiscovery, ProgramFilesComesFromTheRegistry) {
    TProductProfile profile;
    // Runs against the real machine: the source folder comes from the given path, while
    // ProgramFilesDir must equal the value read directly from the registry.
    startup::DiscoverSourceAndProgramFiles(profile, "D:\\dist\\setup.exe");
    EXPECT_EQ(profile.SourceDir, "D:\\dist");
    const auto registered = platform::ReadMachineText(startup::CurrentVersionKey, startup::ProgramFilesValue);
    ASSERT_TRUE(registered) << "the system names its Program Files folder";
    EXPECT_EQ(profile.ProgramFilesDir, *registered);
    EXPECT_TRUE(platform::DirectoryExists(profile.ProgramFilesDir));
}

TEST(FolderDiscovery, SystemAndShellFoldersExist) {
    TProductProfile profile;
    startup::DiscoverSystemFolders(profile);
    EXPECT_TRUE(platform::DirectoryExists(profile.SystemDir)) << profile.SystemDir;
    // The system folder is compared in lower case because the letter case of the returned path can
    // vary.
    EXPECT_TRUE(Lower(profile.SystemDir).ends_with("\\system32")) << profile.SystemDir;
    // The shortcuts go to the folders of all users; the running account's own are known too.
    EXPECT_TRUE(platform::DirectoryExists(profile.ProgramsDir)) << profile.ProgramsDir;
    EXPECT_TRUE(platform::DirectoryExists(profile.UserProgramsDir)) << profile.UserProgramsDir;
    // All-users and per-user folders must differ; the desktop paths must carry no closing
    // backslash, so joining a name onto them adds exactly one.
    EXPECT_NE(Lower(profile.ProgramsDir), Lower(profile.UserProgramsDir));
    for (const std::string& desktop : {profile.DesktopDir, profile.UserDesktopDir}) {
        EXPECT_FALSE(desktop.empty());
        EXPECT_NE(desktop.back(), '\\');
    }
    EXPECT_NE(Lower(profile.DesktopDir), Lower(profile.UserDesktopDir));
}

TEST(FolderDiscovery, AMissingRegistryValueReadsAsAbsent) {
    // A missing value and a missing key both read as an empty optional, not as an error.
    EXPECT_FALSE(platform::ReadMachineText(startup::CurrentVersionKey, "NoSuchValueOfMorvane"));
    EXPECT_FALSE(platform::ReadMachineText("\\SOFTWARE\\NoSuchKeyOfMorvane", startup::ProgramFilesValue));
}

class OverrideFileTest : public TemporaryFolder {
protected:
    TProductProfile Read(const std::string& content) {
        TProductProfile profile;
        // Preset so %ProgramFilesDir% in the written file has a folder to expand to.
        profile.ProgramFilesDir = "C:\\Program Files";
        Write("setup.ini", content);
        startup::ReadOverrideFile(profile, PathOf("setup.ini"));
        return profile;
    }
};

TEST_F(OverrideFileTest, NoFileGivesTheDefaults) {
    TProductProfile profile;
    // Nothing was written, so the file is absent and the read must leave the defaults as they
    // were.
    startup::ReadOverrideFile(profile, PathOf("setup.ini"));
    EXPECT_TRUE(profile.SelectDialog);
    EXPECT_TRUE(profile.Run);
    EXPECT_FALSE(profile.AutoRun);
    EXPECT_EQ(profile.InstallDirOverride, "");
}

TEST_F(OverrideFileTest, SectionsAndKeysAreFoundInAnyLetterCase) {
    // Section and key names differ in case from the ones the code asks for; excludedir keys 1, 2
    // and 4 stop at the missing 3, giving two entries; the system reader trims the blanks around
    // the Params value.
    const TProductProfile profile = Read(
        "[MAIN]\r\nInstallDir=%ProgramFilesDir%\\Tools\r\nautorun=0x1\r\nSELECTDIALOG=0\r\n"
        "[links]\r\nDesktop=0\r\n[Setup]\r\nParams=  /quiet  \r\n[excludedir]\r\n1=vb6\r\n2=CB4\r\n4=DELPHI7\r\n");
    EXPECT_EQ(profile.InstallDirOverride, "C:\\Program Files\\Tools");
    EXPECT_TRUE(profile.AutoRun);
    EXPECT_FALSE(profile.SelectDialog);
    EXPECT_TRUE(profile.StartMenu);
    EXPECT_FALSE(profile.Desktop);
    EXPECT_EQ(profile.Params, "/quiet");
    ASSERT_EQ(profile.ExcludeDirEntries.Count, 2);
    EXPECT_EQ(profile.ExcludeDirEntries[0], "vb6");
    EXPECT_EQ(profile.ExcludeDirEntries[1], "CB4");
}

TEST_F(OverrideFileTest, ValuesAreCutAfter2047Characters) {
    // A value of 3000 characters comes back as only 2047; the rest of the line is dropped.
    const TProductProfile profile = Read("[Main]\r\nInstallDir=" + std::string(3000, 'x') + "\r\n");
    EXPECT_EQ(profile.InstallDirOverride.size(), 2047u);
}

class PayloadCheckTest : public TemporaryFolder {
protected:
    PayloadCheckTest() {
        product_values::StoreMessages(profile);
        product_values::StoreWindowTexts(profile);
        product_values::StoreIdentity(profile);
        // The distribution folder is the temporary one, with a single payload part named setup.dat
        // until a test raises the count.
        profile.SourceDir = Folder();
        profile.ArchiveName = "setup.dat";
        profile.ArchiveCount = 1;
    }
    TProductProfile profile;
};

TEST_F(PayloadCheckTest, NamesTheFirstMissingPart) {
    // Only the second part exists; with a count of 1 just part 1 is checked, and it is missing.
    Write("setup.dat2", "x");
    EXPECT_EQ(startup::FindMissingPayloadPart(profile), "setup.dat");
    EXPECT_EQ(startup::MissingPartText(profile, "setup.dat"),
              "The setup.dat file is not found. Installation will be terminated.");
    Write("setup.dat", "x");
    EXPECT_EQ(startup::FindMissingPayloadPart(profile), std::nullopt);
    profile.ArchiveCount = 3;
    // With three parts, part 2 exists from before, so the first gap reported is part 3.
    EXPECT_EQ(startup::FindMissingPayloadPart(profile), "setup.dat3");
}

TEST_F(PayloadCheckTest, VersionLineShowsTheBuildDateOfPartOne) {
    EXPECT_EQ(startup::VersionLine(profile), "") << "no part, no date";
    Write("setup.dat", "x");
    // Packed date-time value: years since 1980 in the top seven bits, month from bit 21, day from
    // bit 16, hour from bit 11, minutes and seconds zero.
    const std::uint32_t fifthOfMarch2007Noon = ((2007u - 1980u) << 25) | (3u << 21) | (5u << 16) | (12u << 11);
    ASSERT_TRUE(platform::FileSetDate(PathOf("setup.dat"), fifthOfMarch2007Noon));
    EXPECT_EQ(startup::VersionLine(profile), "Version 1.1 (Build 05.03.2007)");
}

}  // namespace
