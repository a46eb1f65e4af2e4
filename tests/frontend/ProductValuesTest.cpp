// The build values as start-up stores them: the texts composed from other fields and the
// shortcuts joined with the folders known at that moment.
#include <gtest/gtest.h>

#include "profile/MessageFormat.h"
#include "profile/ProductValues.h"

namespace {

class ProductValuesTest : public ::testing::Test {
protected:
    ProductValuesTest() {
        // Both folders are set before the Store calls because the shortcuts are joined with them
        // when stored, not later.
        profile.SystemDir = "C:\\windows\\system32";
        profile.ProgramsDir = "C:\\Start Menu\\Programs";
        product_values::StorePayload(profile);
        product_values::StoreMessages(profile);
        product_values::StoreWindowTexts(profile);
        product_values::StoreIdentity(profile);
        product_values::StoreInstallLists(profile);
        product_values::StoreEnvironments(profile);
    }
    TProductProfile profile;
};

TEST_F(ProductValuesTest, ComposedMessagesNameTheProduct) {
    // The composed text names the product from other stored fields and ends with a CRLF.
    EXPECT_EQ(profile.PreviousVersionMessage,
              "Перед установкой данной версии system Morvane необходимо удалить ранее установленную "
              "версию (команда \"Пуск | Программы | Quillon 4 | Удаление Quillon 4\").\r\n");
    EXPECT_NE(profile.RequiredFilesMessage.find("Для успешной установки system Morvane необходимо"), std::string::npos);
    EXPECT_NE(profile.RequiredFilesMessage.find("\"%InstallDir%\""), std::string::npos);
    // The success text is positional, so kind and name go in as arguments 0 and 1 for the format
    // to place in its own order.
    EXPECT_EQ(FormatText(profile.SuccessMessage, {profile.ProductKind, profile.ProductName}),
              "The Morvane system is installed successfully.");
}

TEST_F(ProductValuesTest, ShortcutsJoinTheFoldersKnownAtStart) {
    // The first shortcut's folder sits under ProgramsDir; the uninstall shortcut takes its target
    // and work folder from SystemDir, while %InstallDir% stays unexpanded for a later step.
    ASSERT_EQ(profile.Shortcuts.Count, 5);
    EXPECT_EQ(profile.Shortcuts[0].Folder, "C:\\Start Menu\\Programs\\Morvane for ZI4");
    EXPECT_EQ(profile.Shortcuts[3].Target, "C:\\windows\\system32\\remvalo.exe");
    EXPECT_EQ(profile.Shortcuts[3].Arguments, "\"%InstallDir%\\UNINST\\tmorvaneql4.log\"");
    EXPECT_EQ(profile.Shortcuts[3].WorkDir, "C:\\windows\\system32");
    EXPECT_EQ(profile.Shortcuts[3].Folder, "%InstallDir%\\UNINST");
    EXPECT_EQ(profile.Shortcuts[4].Name, "Morvane Uninstall");
}

TEST_F(ProductValuesTest, InactiveListsKeepTheirStoredEntries) {
    // A count of 0 makes a list inactive, yet its stored entries stay readable by index; Active()
    // follows the count, not the stored entries.
    EXPECT_EQ(profile.RequiredFiles.Count, 0);
    EXPECT_EQ(profile.RequiredFiles[4], "ZI4Res.exe");
    EXPECT_EQ(profile.FileTypes.Count, 0);
    EXPECT_EQ(profile.FileTypes[3].IconIndex, 3);
    EXPECT_EQ(profile.EnvironmentCount, 0);
    EXPECT_EQ(profile.EnvironmentIds[12], "CSNET1");
    EXPECT_TRUE(profile.RequiredFiles.Active().empty());
}

TEST(ArchivePassword, IsTheBuildSettingOfThirtyFourDigits) {
    // The password comes from the build configuration; only its length and that it is all digits
    // are checked.
    const std::string password = product_values::ArchivePassword();
    ASSERT_EQ(password.size(), 34u) << "configure the build with MORVANE_ARCHIVE_PASSWORD";
    EXPECT_EQ(password.find_first_not_of("0123456789"), std::string::npos);
}

}  // namespace
