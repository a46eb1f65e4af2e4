// The setup program started from a distribution folder and driven through its windows:
// start-up (texts, version line, destination, the buttons of the text files, the override
// file, a missing payload part) and the ways of leaving the main window with its question.
#include <gtest/gtest.h>

#include <thread>

#include "SetupFolder.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;

// Compared as the whole text of the confirm box, so each way of leaving tested below must reach
// exactly this question.
constexpr const char* ExitQuestion =
    "If you exit now, Morvane will not be installed. Are you sure you want to exit and cancel installation?";
// The virtual-key code of Esc, sent straight to the main window rather than to a focused control.
constexpr std::uint16_t EscapeKey = 0x1B;

// Collects the texts of every TLabel child in the order Children returns them; duplicates are
// kept, which the test's count of two "Morvane" labels depends on.
std::vector<std::string> LabelTexts(Window window) {
    std::vector<std::string> texts;
    for (Window label : driver::Children(window, "TLabel")) texts.push_back(driver::Text(label));
    return texts;
}

// An exact, case-sensitive match against whole label texts; a label that merely contains the text
// does not count.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A missing button records a non-fatal failure and yields a null window, so the test goes on and
// reports every other check too.
Window Button(Window window, const std::string& caption) {
    const auto button = driver::ChildWithText(window, "Button", caption);
    EXPECT_TRUE(button) << "no button " << caption;
    return button.value_or(nullptr);
}

// Each test gets its own SetupFolder, so files written for one test never reach the next.
class MainWindowTest : public ::testing::Test {
protected:
    SetupFolder folder;
};

// The payload part is stamped year 2007, month 3, day 5; the version line shows it as "Build
// 05.03.2007", day first.
TEST_F(MainWindowTest, ShowsTheProductTextsAndTheDefaultDestination) {
    folder.WritePayloadPart("setup.dat", 2007, 3, 5);
    folder.Start();
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(driver::Text(window), "Morvane Install");
    const auto labels = LabelTexts(window);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Morvane"), 2) << "the title and its shadow";
    EXPECT_TRUE(Contains(labels, "Additional tools of Quillon 4 for teacher"));
    EXPECT_TRUE(Contains(labels, "Version 1.1 (Build 05.03.2007)"));
    EXPECT_TRUE(Contains(labels, "Select the directory where you would like Morvane to be installed:"));

    const auto edits = driver::Children(window, "Edit");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(driver::Text(edits[0]), SetupProgramFiles() + "\\ZI4Morvane") << "the program's Program Files";
    const driver::WindowBounds edit = driver::Bounds(edits[0]);
    EXPECT_EQ(edit.Left, 261) << "20 pixels right of the prompt";
    EXPECT_EQ(edit.Left + edit.Width, 529) << "the right edge stays";

    EXPECT_TRUE(driver::IsVisible(Button(window, "Browse...")));
    EXPECT_TRUE(driver::IsVisible(Button(window, "Install")));
    EXPECT_TRUE(driver::IsVisible(Button(window, "Exit")));
}

struct TextFilesCase {
    bool readme;
    bool license;
    bool aboutVisible;
    bool licenseVisible;
    int licenseLeft;
};

class TextFileButtonsTest : public ::testing::TestWithParam<TextFilesCase> {
protected:
    SetupFolder folder;
};

TEST_P(TextFileButtonsTest, FollowTheFilesBesideTheProgram) {
    const TextFilesCase& c = GetParam();
    folder.WritePayloadPart("setup.dat", 2007, 3, 5);
    if (c.readme) folder.WriteFile("readme.txt", "About the product.\r\n");
    if (c.license) folder.WriteFile("license.txt", "The license.\r\n");
    folder.Start();
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(driver::IsVisible(Button(window, "About Morvane")), c.aboutVisible);
    const Window license = Button(window, "License agreement");
    EXPECT_EQ(driver::IsVisible(license), c.licenseVisible);
    EXPECT_EQ(driver::Bounds(license).Left, c.licenseLeft);
}

// The License button sits at 207 whenever readme.txt exists and at 15 when it does not, whether or
// not license.txt itself exists; it keeps its position even while hidden.
INSTANTIATE_TEST_SUITE_P(Presence, TextFileButtonsTest,
                         ::testing::Values(TextFilesCase{true, true, true, true, 207},
                                           TextFilesCase{false, true, false, true, 15},
                                           TextFilesCase{true, false, true, false, 207},
                                           TextFilesCase{false, false, false, false, 15}));

// %programfilesdir% in the override file expands to the same Program Files folder as the default
// destination, so only the folder below it changes.
TEST_F(MainWindowTest, OverrideFileReplacesTheDestination) {
    folder.WritePayloadPart("setup.dat", 2007, 3, 5);
    folder.WriteFile("setup.ini", "[main]\r\ninstalldir = %programfilesdir%\\Tools\r\n");
    folder.Start();
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    const auto edits = driver::Children(window, "Edit");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(driver::Text(edits[0]), SetupProgramFiles() + "\\Tools");
}

// Only the second part is written, so the first part, setup.dat, is missing; the error box comes
// up before any main window is visible.
TEST_F(MainWindowTest, MissingFirstPartIsReportedAndEndsTheProgramUnseen) {
    folder.WritePayloadPart("setup.dat2", 2007, 3, 5);
    folder.Start();
    const Window box = folder.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(driver::Text(box), "Error");
    EXPECT_EQ(driver::MessageBoxText(box), "The setup.dat file is not found. Installation will be terminated.");
    EXPECT_TRUE(folder.Program().VisibleWindows(MainWindowClass).empty());
    driver::AnswerMessageBox(box, driver::IdOk);
    EXPECT_TRUE(folder.EndsNormally());
}

// The ways a user closes the main window; each asks the exit question.
enum class LeaveBy { ExitButton, EscapeKey, CloseBox };

// Each parameter is a separate route to the same exit question: the button click, Esc and a close
// request.
class ExitQuestionTest : public ::testing::TestWithParam<LeaveBy> {
protected:
    void Leave(Window window) {
        switch (GetParam()) {
        case LeaveBy::ExitButton: driver::ClickButton(Button(window, "Exit")); break;
        case LeaveBy::EscapeKey: driver::PressKey(window, EscapeKey); break;
        case LeaveBy::CloseBox: driver::RequestClose(window); break;
        }
    }
    SetupFolder folder;
};

TEST_P(ExitQuestionTest, NoKeepsTheWindowAndYesEndsTheProgram) {
    folder.WritePayloadPart("setup.dat", 2007, 3, 5);
    folder.Start();
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    Leave(window);
    Window question = folder.WaitForMessageBox();
    ASSERT_TRUE(question);
    EXPECT_EQ(driver::Text(question), "Confirm");
    EXPECT_EQ(driver::MessageBoxText(question), ExitQuestion);
    driver::AnswerMessageBox(question, driver::IdNo);
    // Waiting for the first box to go keeps the next WaitForMessageBox from finding it again.
    folder.WaitUntilGone(question);

    // The window stayed: the same way asks again.
    Leave(window);
    question = folder.WaitForMessageBox();
    ASSERT_TRUE(question);
    // The main window is still visible while the second question is open, so the earlier No really
    // kept it.
    EXPECT_TRUE(driver::IsVisible(window));
    driver::AnswerMessageBox(question, driver::IdYes);
    EXPECT_TRUE(folder.EndsNormally());
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitQuestionTest,
                         ::testing::Values(LeaveBy::ExitButton, LeaveBy::EscapeKey, LeaveBy::CloseBox));

}  // namespace
