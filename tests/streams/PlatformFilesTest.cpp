// The platform's file operations on real files: existence, folder creation, deletion, sizes,
// attributes, dates and UTC times, symbolic links, the current folder, the one spelling of a
// path, and names in the OEM code page.
#include "ScratchFolder.h"

#include "platform/FileTimes.h"
#include "platform/Files.h"
#include "platform/SymbolicLinks.h"
#include "platform/Text.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PlatformFilesTest : public ScratchFolderTest {
protected:
    void Touch(const std::string& name) const { testsupport::WriteFileBytes(PathOf(name), "x"); }
    bool Writable(const std::string& name) const {
        return (fs::status(NativePath(name)).permissions() & fs::perms::owner_write) != fs::perms::none;
    }
};

TEST_F(PlatformFilesTest, TellsFilesFromFolders) {
    Touch("file.txt");
    ASSERT_TRUE(platform::ForceDirectories(PathOf("folder")));
    EXPECT_TRUE(platform::FileExists(PathOf("file.txt")));
    EXPECT_FALSE(platform::DirectoryExists(PathOf("file.txt")));
    EXPECT_TRUE(platform::DirectoryExists(PathOf("folder")));
    EXPECT_FALSE(platform::FileExists(PathOf("folder")));
    EXPECT_FALSE(platform::FileExists(PathOf("nothing")));
    EXPECT_FALSE(platform::DirectoryExists(PathOf("nothing")));
}

// Only a name the system says is not there is absent; a name it cannot look at is not.
TEST_F(PlatformFilesTest, PathIsAbsentOnlyWhenTheSystemSaysSo) {
    Touch("file.txt");
    ASSERT_TRUE(platform::ForceDirectories(PathOf("folder")));
    EXPECT_FALSE(platform::PathIsAbsent(PathOf("file.txt")));
    EXPECT_FALSE(platform::PathIsAbsent(PathOf("folder")));
    EXPECT_TRUE(platform::PathIsAbsent(PathOf("nothing")));
    EXPECT_TRUE(platform::PathIsAbsent(PathOf("missing\\nothing")));
    EXPECT_TRUE(platform::PathIsAbsent(PathOf("file.txt\\below")));
#ifdef _WIN32
    EXPECT_FALSE(platform::PathIsAbsent(PathOf("bad|name.txt"))) << "an invalid name cannot be looked at";
#endif
}

TEST_F(PlatformFilesTest, ForceDirectoriesMakesEveryMissingParent) {
    EXPECT_TRUE(platform::ForceDirectories(PathOf("a\\b\\c")));
    EXPECT_TRUE(fs::is_directory(NativePath("a/b/c")));
    EXPECT_TRUE(platform::ForceDirectories(PathOf("a\\b\\c\\")));  // already there
    Touch("blocker");
    EXPECT_FALSE(platform::ForceDirectories(PathOf("blocker\\sub")));
    EXPECT_FALSE(platform::ForceDirectories(""));
}

TEST_F(PlatformFilesTest, CreateFolderMakesOneLevelOnly) {
    EXPECT_TRUE(platform::CreateFolder(PathOf("one")));
    EXPECT_TRUE(fs::is_directory(NativePath("one")));
    EXPECT_FALSE(platform::CreateFolder(PathOf("one")));  // already there
    EXPECT_FALSE(platform::CreateFolder(PathOf("missing\\child")));
    EXPECT_FALSE(fs::exists(NativePath("missing")));
}

// What a search for a plain file finds: a file's size, nothing (-1) for folders and misses,
// and on Windows nothing for hidden and system files either.
TEST_F(PlatformFilesTest, FileSizeOfSeesPlainFilesOnly) {
    testsupport::WriteFileBytes(PathOf("five.txt"), "12345");
    testsupport::WriteFileBytes(PathOf("empty.txt"), "");
    ASSERT_TRUE(platform::ForceDirectories(PathOf("folder")));
    EXPECT_EQ(platform::FileSizeOf(PathOf("five.txt")), 5);
    EXPECT_EQ(platform::FileSizeOf(PathOf("empty.txt")), 0);
    EXPECT_EQ(platform::FileSizeOf(PathOf("folder")), -1);
    EXPECT_EQ(platform::FileSizeOf(PathOf("missing.txt")), -1);
    EXPECT_EQ(platform::FileSizeOf(""), -1);
#ifdef _WIN32
    for (const uint32_t attribute : {0x02u, 0x04u}) {
        Touch("marked.txt");
        ASSERT_TRUE(platform::FileSetAttr(PathOf("marked.txt"), attribute));
        EXPECT_EQ(platform::FileSizeOf(PathOf("marked.txt")), -1) << attribute;
        ASSERT_TRUE(platform::FileSetAttr(PathOf("marked.txt"), 0x20));
    }
#endif
}

#ifdef _WIN32
// Every spelling of one folder gives one long full path: slashes, dot components and 8.3
// short names resolved; a path that is not there is made full as far as that goes.
TEST_F(PlatformFilesTest, LongFullPathGivesOneSpellingForEveryWayOfNamingAFolder) {
    const std::string folder = PathOf("A folder with a long name");
    ASSERT_TRUE(platform::ForceDirectories(folder));
    const std::string longPath = platform::LongFullPath(folder);
    const std::string shortPath = platform::ShortPathName(folder);
    EXPECT_NE(shortPath, folder) << "the folder has an 8.3 name";
    std::string slashes = folder;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    for (const std::string& spelling : {folder, shortPath, slashes, folder + "\\sub\\..", folder + "\\."})
        EXPECT_EQ(platform::LongFullPath(spelling), longPath) << spelling;
    EXPECT_EQ(platform::LongFullPath(folder + "/missing"), longPath + "\\missing");
}
#endif

// Sizes past 2 GiB and 4 GiB (sparse files, written in no time) are neither negative nor
// cut to their low 32 bits.
TEST_F(PlatformFilesTest, FileSizeOfGivesTheFullSizeOfLargeFiles) {
    for (const int64_t size : {int64_t{0x80000000}, int64_t{0x100000000}, int64_t{0x140000007}}) {
        Touch("large.bin");
        fs::resize_file(NativePath("large.bin"), static_cast<std::uintmax_t>(size));
        EXPECT_EQ(platform::FileSizeOf(PathOf("large.bin")), size);
    }
}

TEST_F(PlatformFilesTest, DeleteFileRemovesFilesOnly) {
    Touch("gone.txt");
    ASSERT_TRUE(platform::ForceDirectories(PathOf("stays")));
    EXPECT_TRUE(platform::DeleteFile(PathOf("gone.txt")));
    EXPECT_FALSE(fs::exists(NativePath("gone.txt")));
    EXPECT_FALSE(platform::DeleteFile(PathOf("gone.txt")));
    EXPECT_FALSE(platform::DeleteFile(PathOf("stays")));
}

TEST_F(PlatformFilesTest, TheReadOnlyBitDecidesWhetherTheFileIsWritable) {
    Touch("f.txt");
    struct Step {
        uint32_t attributes;
        bool writable;
    };
    const std::vector<Step> steps = {{0x21, false}, {0x20, true}, {0x01, false}, {0x00, true}};
    for (const Step& step : steps) {
        EXPECT_TRUE(platform::FileSetAttr(PathOf("f.txt"), step.attributes));
        EXPECT_EQ(Writable("f.txt"), step.writable) << std::hex << step.attributes;
    }
    EXPECT_FALSE(platform::FileSetAttr(PathOf("missing.txt"), 0x20));
}

TEST_F(PlatformFilesTest, AReadOnlyFileKeepsItsDate) {
    Touch("ro.txt");
    ASSERT_TRUE(platform::FileSetAttr(PathOf("ro.txt"), 0x01));
    EXPECT_FALSE(platform::FileSetDate(PathOf("ro.txt"), 0x2A4320A3u));
    EXPECT_FALSE(platform::FileSetDate(PathOf("missing.txt"), 0x2A4320A3u));
}

TEST_F(PlatformFilesTest, DatesTwoSecondsApartAreTwoSecondsApart) {
    Touch("t.txt");
    ASSERT_TRUE(platform::FileSetDate(PathOf("t.txt"), 0x2A4320A3u));  // 2001-02-03 04:05:06
    const auto first = fs::last_write_time(NativePath("t.txt"));
    ASSERT_TRUE(platform::FileSetDate(PathOf("t.txt"), 0x2A4320A4u));  // 04:05:08
    const auto second = fs::last_write_time(NativePath("t.txt"));
    EXPECT_EQ(second - first, std::chrono::seconds(2));
}

TEST_F(PlatformFilesTest, AnImpossibleDateIsRefused) {
    Touch("t.txt");
    EXPECT_FALSE(platform::FileSetDate(PathOf("t.txt"), 0x2A0020A3u));  // month 0
}

// A UTC time to the 100 ns on a file, a read-only file and a folder; a folder's MS-DOS date
// reads as a file's does.
TEST_F(PlatformFilesTest, ModificationTimesOfFilesAndFolders) {
    Touch("t.txt");
    Touch("ro.txt");
    ASSERT_TRUE(platform::FileSetAttr(PathOf("ro.txt"), 0x01));
    ASSERT_TRUE(platform::ForceDirectories(PathOf("folder")));
    const platform::UtcFileTime moment{1620284889, 123456700};
    // The standard library of the Windows build reads file times to the second only.
    const auto seconds = [](fs::file_time_type time) {
        const auto since1970 = std::chrono::file_clock::to_sys(time).time_since_epoch();
        return std::chrono::duration_cast<std::chrono::seconds>(since1970).count();
    };
    for (const char* name : {"t.txt", "ro.txt", "folder"}) {
        ASSERT_TRUE(platform::SetModificationTime(PathOf(name), moment)) << name;
        EXPECT_EQ(seconds(fs::last_write_time(NativePath(name))), moment.UnixSeconds) << name;
    }
#ifndef _WIN32
    const auto fraction =
        std::chrono::file_clock::to_sys(fs::last_write_time(NativePath("t.txt"))).time_since_epoch() % std::chrono::seconds(1);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::nanoseconds>(fraction).count(), moment.Nanoseconds);
#endif
    ASSERT_TRUE(platform::FileSetDate(PathOf("t.txt"), 0x2A4320A3u));
    ASSERT_TRUE(platform::FolderSetDate(PathOf("folder"), 0x2A4320A3u));
    EXPECT_EQ(fs::last_write_time(NativePath("folder")), fs::last_write_time(NativePath("t.txt")));
    EXPECT_FALSE(platform::FolderSetDate(PathOf("t.txt"), 0x2A4320A3u)) << "not a folder";
    EXPECT_FALSE(platform::FolderSetDate(PathOf("folder"), 0x2A0020A3u)) << "month 0";
    EXPECT_FALSE(platform::SetModificationTime(PathOf("missing.txt"), moment));
}

// A link in the place of a file where the system makes links; elsewhere the file stays.
TEST_F(PlatformFilesTest, SymbolicLinkInThePlaceOfAFile) {
    Touch("target.txt");
    Touch("link");
    EXPECT_FALSE(platform::IsSymbolicLink(PathOf("link")));
#ifdef _WIN32
    EXPECT_FALSE(platform::ReplaceWithSymbolicLink(PathOf("link"), "target.txt"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(NativePath("link"))));
#else
    ASSERT_TRUE(platform::ReplaceWithSymbolicLink(PathOf("link"), "target.txt"));
    EXPECT_TRUE(platform::IsSymbolicLink(PathOf("link")));
    EXPECT_EQ(fs::read_symlink(NativePath("link")), "target.txt");
    ASSERT_TRUE(platform::ForceDirectories(PathOf("folder")));
    EXPECT_FALSE(platform::IsSymbolicLink(PathOf("folder")));
#endif
}

TEST(PlatformFolders, TheCurrentFolderExists) {
    const std::string current = platform::GetCurrentDir();
    EXPECT_FALSE(current.empty());
    EXPECT_TRUE(platform::DirectoryExists(current));
}

TEST(OemNames, CodePage437BecomesUtf8) {
    EXPECT_EQ(platform::OemToUtf8("plain\\name.txt"), "plain\\name.txt");
    EXPECT_EQ(platform::OemToUtf8("\x80\x81\x82"), "\xC3\x87\xC3\xBC\xC3\xA9");   // Çüé
    EXPECT_EQ(platform::OemToUtf8("gr\xE1\xE1"), "gr\xC3\x9F\xC3\x9F");           // ß
    EXPECT_EQ(platform::OemToUtf8("\xB0\xFE"), "\xE2\x96\x91\xE2\x96\xA0");       // ░■
    EXPECT_EQ(platform::OemToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
