// The Browse button: the folder dialog opens at the destination, or at Program Files when
// the destination does not exist; a typed folder that does not exist is confirmed first,
// and Cancel leaves the destination as it was.
#include <gtest/gtest.h>

#include "SetupFolder.h"
#include "platform/Files.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;

// The first is the window class waited for after Browse. The second is the question the program
// shows for a typed folder that does not exist.
constexpr const char* DialogClass = "TSelectDirDlg";
constexpr const char* CreateQuestion = "The specified directory does not exist. Create it?";

class BrowseTest : public ::testing::Test {
protected:
    // Starts the program, sets the destination and presses Browse; the dialog's window.
    Window OpenBrowse(const std::string& destination) {
        // The payload part is written before Start, so the program finds it when it starts.
        folder.WritePayloadPart("setup.dat", 2007, 3, 5);
        folder.Start();
        window = folder.VisibleMainWindow();
        // Returns null when the main window never shows, so each test stops at its
        // ASSERT_TRUE(dialog).
        if (!window) return nullptr;
        driver::SetEditText(Edit(window), destination);
        driver::ClickButton(*driver::ChildWithText(window, "Button", "Browse..."));
        // value_or turns a wait that ends without the dialog into null.
        return folder.WaitForVisibleWindow(DialogClass).value_or(nullptr);
    }
    // The first Edit child serves both as the main window's destination field and as the dialog's
    // folder field.
    static Window Edit(Window parent) { return driver::Children(parent, "Edit").front(); }
    static void Press(Window dialog, const char* caption) {
        driver::ClickButton(*driver::ChildWithText(dialog, "Button", caption));
    }
    SetupFolder folder;
    Window window = nullptr;
};

// No to the question keeps the dialog open; Yes takes the typed folder into the destination, yet
// no folder is created on disk.
TEST_F(BrowseTest, ATypedNewFolderIsTakenAfterYesButNotCreated) {
    const Window dialog = OpenBrowse("C:\\windows");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(driver::Text(Edit(dialog)), "C:\\windows") << "opens at the destination";
    driver::SetEditText(Edit(dialog), "C:\\Morvane New Folder");
    Press(dialog, "OK");

    const auto question = folder.WaitForVisibleWindowWithText(MessageBoxClass, CreateQuestion);
    ASSERT_TRUE(question);
    EXPECT_EQ(driver::Text(*question), "Confirm");
    driver::AnswerMessageBox(*question, driver::IdNo);
    folder.WaitUntilGone(*question);
    EXPECT_TRUE(driver::IsVisible(dialog)) << "No keeps the dialog open";

    Press(dialog, "OK");
    const auto again = folder.WaitForVisibleWindowWithText(MessageBoxClass, CreateQuestion);
    ASSERT_TRUE(again);
    driver::AnswerMessageBox(*again, driver::IdYes);
    // Waiting for the dialog itself to close ensures the main window's field has been updated
    // before it is read.
    folder.WaitUntilGone(dialog);
    EXPECT_EQ(driver::Text(Edit(window)), "C:\\Morvane New Folder");
    EXPECT_FALSE(platform::DirectoryExists("C:\\Morvane New Folder"));
}

TEST_F(BrowseTest, AMissingDestinationOpensAtProgramFilesAndCancelKeepsIt) {
    const Window dialog = OpenBrowse("Q:\\nowhere");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(driver::Text(Edit(dialog)), SetupProgramFiles());
    Press(dialog, "Cancel");
    folder.WaitUntilGone(dialog);
    EXPECT_EQ(driver::Text(Edit(window)), "Q:\\nowhere");
}

// The typed name has no drive or backslash, so it is taken relative to the folder the dialog
// shows.
TEST_F(BrowseTest, AnExistingFolderIsTakenWithoutQuestion) {
    const Window dialog = OpenBrowse("C:\\windows");
    ASSERT_TRUE(dialog);
    driver::SetEditText(Edit(dialog), "system32");
    Press(dialog, "OK");
    folder.WaitUntilGone(dialog);
    EXPECT_EQ(driver::Text(Edit(window)), "C:\\windows\\system32") << "relative to the folder shown";
}

}  // namespace
