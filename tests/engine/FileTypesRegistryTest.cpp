// File associations in the real registry below HKEY_LOCAL_MACHINE\Software\Classes (for every
// user, not the running one's view of HKEY_CLASSES_ROOT), under extensions that only these
// tests use; every key they may write is deleted before and after each test.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/FileTypes.h"
#include "platform/Registry.h"

namespace {

const std::vector<std::string> kTestExtensions = {"mvtest1", "mvtest2", "mvtest3"};
const std::string kTooLongKey(300, 'm');  // key names end at 255 characters

class FileTypesRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteTestKeys(); }
    void TearDown() override { DeleteTestKeys(); }

    static void DeleteTestKeys() {
        for (const std::string& extension : kTestExtensions) {
            platform::DeleteMachineClassesKey("." + extension);
            platform::DeleteMachineClassesKey(extension);
        }
    }

    static TFileExt TestType(const std::string& extension, const std::string& description, int iconIndex) {
        return {extension, "C:\\ZI4Morvane", "VAZidAzave.exe", description, iconIndex};
    }

    // The six default values as the registry holds them, in the order of the writes.
    static std::vector<std::optional<std::string>> Stored(const std::string& extension) {
        std::vector<std::optional<std::string>> values;
        for (const std::string& key : {"." + extension, extension, extension + "\\DefaultIcon", extension + "\\Shell",
                                       extension + "\\Shell\\Open", extension + "\\Shell\\Open\\command"}) {
            values.push_back(platform::ReadMachineClassesText(key));
        }
        return values;
    }

    static std::vector<std::optional<std::string>> Expected(const std::string& extension,
                                                            const std::string& description, const std::string& icon) {
        return {extension, description, "C:\\ZI4Morvane\\VAZidAzave.exe," + icon, "Open", "Open",
                "\"C:\\ZI4Morvane\\VAZidAzave.exe\" \"%1\""};
    }
};

TEST_F(FileTypesRegistryTest, TwoEntriesOfOneProgramGetTheirOwnSixValues) {
    TProductProfile profile;
    profile.FileTypes.Add(TestType("mvtest1", "QLV-data for VAZidAzave", 0));
    profile.FileTypes.Add(TestType("mvtest2", "Var-file for VAZidAzave", 2));
    RegisterFileTypes(profile);

    EXPECT_EQ(Stored("mvtest1"), Expected("mvtest1", "QLV-data for VAZidAzave", "0"));
    EXPECT_EQ(Stored("mvtest2"), Expected("mvtest2", "Var-file for VAZidAzave", "2"));
}

TEST_F(FileTypesRegistryTest, ASecondRegistrationRewritesTheValues) {
    RegisterFileType(TestType("mvtest1", "first", 1));
    RegisterFileType(TestType("mvtest1", "second", 3));
    EXPECT_EQ(Stored("mvtest1"), Expected("mvtest1", "second", "3"));
}

TEST_F(FileTypesRegistryTest, StoredEntriesBeyondTheCountWriteNothing) {
    TProductProfile profile;
    profile.FileTypes.Add(TestType("mvtest1", "active", 1));
    profile.FileTypes.Add(TestType("mvtest3", "inactive", 1));
    profile.FileTypes.Count = 1;
    RegisterFileTypes(profile);

    EXPECT_TRUE(platform::ReadMachineClassesText("mvtest1").has_value());
    EXPECT_EQ(Stored("mvtest3"), std::vector<std::optional<std::string>>(6));
}

// The answers RegisterFileType acts on: a name longer than any registry allows gives a key
// that cannot be had, and nothing is left behind; an empty key never clears the hive.
TEST_F(FileTypesRegistryTest, AKeyNameTooLongIsUnavailable) {
    EXPECT_EQ(platform::WriteMachineClassesText(kTooLongKey, "", "x"), platform::RegistryWrite::KeyUnavailable);
    EXPECT_EQ(platform::ReadMachineClassesText(kTooLongKey), std::nullopt);
    EXPECT_EQ(platform::WriteMachineClassesText("mvtest1\\Shell", "", "Open"), platform::RegistryWrite::Written);
    EXPECT_FALSE(platform::DeleteMachineClassesKey(""));
    EXPECT_TRUE(platform::DeleteMachineClassesKey("mvtest1"));
    EXPECT_EQ(platform::ReadMachineClassesText("mvtest1\\Shell"), std::nullopt);
}

}  // namespace
