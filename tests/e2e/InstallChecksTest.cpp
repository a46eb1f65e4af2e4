// The Install command's destination checks, started by the Install button, by Enter and by
// the AutoRun switch of the override file.
#include <gtest/gtest.h>

#include "SetupFolder.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;

// Virtual-key codes passed to PressKey.
constexpr std::uint16_t TabKey = 0x09;
constexpr std::uint16_t EnterKey = 0x0D;

// The folder is quoted exactly as it was checked, so an empty destination gives empty quotes.
std::string CreateFailedText(const std::string& folder) {
    return "Could not create the \"" + folder + "\" directory. Choose other directory for Morvane.";
}

class InstallChecksTest : public ::testing::Test {
protected:
    // Every test gets the payload part and a plain file named blocker. Its path lies below that
    // file, so creating it must fail, since a file stands where a folder would be needed.
    InstallChecksTest() {
        folder.WritePayloadPart("setup.dat", 2007, 3, 5);
        folder.WriteFile("blocker", "a file where a folder would have to be");
        unreachable = folder.Path() + "\\blocker\\x";
    }
    Window Edit(Window window) { return driver::Children(window, "Edit").front(); }
    void PressInstall(Window window) { driver::ClickButton(*driver::ChildWithText(window, "Button", "Install")); }
    // Exit, then Yes to the question: the program ends.
    void ExitProgram(Window window) {
        driver::ClickButton(*driver::ChildWithText(window, "Button", "Exit"));
        const Window question = folder.WaitForMessageBox();
        ASSERT_TRUE(question);
        EXPECT_EQ(driver::Text(question), "Confirm");
        driver::AnswerMessageBox(question, driver::IdYes);
        EXPECT_TRUE(folder.EndsNormally());
    }
    // Past the checks the run starts; this test's payload is no archive, so the run ends at
    // once with the data-read error, and so does the program.
    void EndAtDataReadError() {
        const Window box = folder.WaitForMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(driver::Text(box), "Error");
        // rfind with position 0 returns 0 only when the text begins with the given prefix.
        EXPECT_EQ(driver::MessageBoxText(box).rfind("Data-read error. It seems likely that the setup.dat file", 0), 0u);
        driver::AnswerMessageBox(box, driver::IdOk);
        EXPECT_TRUE(folder.EndsNormally());
    }
    SetupFolder folder;
    std::string unreachable;
};

// The error box appears with no button pressed, which shows that AutoRun started Install. After OK
// the main window stays usable, and a second Install gives the same error.
TEST_F(InstallChecksTest, AutoRunStartsInstallByItself) {
    // The override file's lines are separated by CR LF.
    folder.WriteFile("setup.ini", "[Main]\r\nAutoRun=1\r\nInstallDir=" + unreachable + "\r\n");
    folder.Start();
    const Window box = folder.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(driver::Text(box), "Error");
    EXPECT_EQ(driver::MessageBoxText(box), CreateFailedText(unreachable));
    driver::AnswerMessageBox(box, driver::IdOk);
    folder.WaitUntilGone(box);
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    PressInstall(window);
    const Window again = folder.WaitForMessageBox();
    ASSERT_TRUE(again) << "Install can be pressed again";
    EXPECT_EQ(driver::MessageBoxText(again), CreateFailedText(unreachable));
    driver::AnswerMessageBox(again, driver::IdOk);
    folder.WaitUntilGone(again);
    ExitProgram(window);
}

// The destination is typed with a closing backslash, but the error names the folder without it.
// Enter is pressed while the focus is on the destination field.
TEST_F(InstallChecksTest, EnterInTheDestinationInstallsWithoutTheClosingBackslash) {
    folder.Start();
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    driver::SetEditText(Edit(window), unreachable + "\\");
    driver::PressKey(window, TabKey);  // from Install to Exit
    driver::PressKey(window, TabKey);  // and round to the destination
    driver::PressKey(window, EnterKey);
    const Window box = folder.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(driver::MessageBoxText(box), CreateFailedText(unreachable));
    driver::AnswerMessageBox(box, driver::IdOk);
    folder.WaitUntilGone(box);
    ExitProgram(window);
}

// An empty destination is not refused up front; it fails as a folder that cannot be created.
TEST_F(InstallChecksTest, AnEmptyDestinationCannotBeCreated) {
    folder.Start();
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    driver::SetEditText(Edit(window), "");
    PressInstall(window);
    const Window box = folder.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(driver::MessageBoxText(box), CreateFailedText(""));
    driver::AnswerMessageBox(box, driver::IdOk);
    folder.WaitUntilGone(box);
    ExitProgram(window);
}

// Two folder levels that do not exist yet are created by the checks. After the data-read error,
// even the outer one is gone.
TEST_F(InstallChecksTest, ANewDestinationIsCreatedAndGoesWithTheFailedRun) {
    const std::string destination = folder.Path() + "\\new\\Morvane";
    folder.Start();
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    driver::SetEditText(Edit(window), destination);
    PressInstall(window);
    EndAtDataReadError();
    EXPECT_FALSE(platform::DirectoryExists(folder.Path() + "\\new")) << "the failed run took the folders it made";
}

// An old shared component in the system folder, removed again afterwards.
class OldComponentTest : public InstallChecksTest {
protected:
    // The component sits in the real system folder, so the destructor deletes it even when the
    // test fails part-way.
    OldComponentTest() : component(platform::SystemDirectory() + "\\zi4.dll") {}
    ~OldComponentTest() override { platform::DeleteFile(component); }
    void WriteComponent(int year, int month, int day) {
        // The file is left empty; only its date set below matters to the check.
        testsupport::WriteFileBytes(component, "");
        ASSERT_TRUE(platform::FileSetDate(component, DosNoon(year, month, day)));
    }
    std::string component;
};

// A component dated 2005-12-31 brings the warning, and No leaves the main window open. Redated to
// 2006-01-01, the same Install passes the checks and reaches the data-read error.
TEST_F(OldComponentTest, ComponentOf2005AsksAndOneOf2006DoesNot) {
    WriteComponent(2005, 12, 31);
    folder.Start();
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    driver::SetEditText(Edit(window), folder.Path() + "\\target");
    PressInstall(window);
    const Window warning = folder.WaitForMessageBox();
    ASSERT_TRUE(warning);
    EXPECT_EQ(driver::Text(warning), "Warning");
    EXPECT_EQ(driver::MessageBoxText(warning).rfind("The old versions of some Quillon components were found", 0), 0u);
    driver::AnswerMessageBox(warning, driver::IdNo);
    folder.WaitUntilGone(warning);

    WriteComponent(2006, 1, 1);
    PressInstall(window);
    EndAtDataReadError();
}

}  // namespace
