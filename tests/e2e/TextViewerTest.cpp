// The About and License buttons and F1 open the text viewer with the file's paragraphs
// re-flowed; Enter, Esc and the close box close it again.
#include <gtest/gtest.h>

#include "SetupFolder.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;

constexpr const char* ViewerClass = "TInstF2";
// These are Windows virtual-key codes posted to a window: F1 opens help text, and Enter and Esc
// close the viewer.
constexpr std::uint16_t F1Key = 0x70;
constexpr std::uint16_t EnterKey = 0x0D;
constexpr std::uint16_t EscapeKey = 0x1B;

// In the ANSI code page of the test system (1252): "café" with é as the byte 0xE9.
const std::string Readme = "Morvane helps\r\n  the teacher.\r\n\r\n- first item\r\n  continued\r\nCopyright 2007 caf\xE9\r\n";
// This is the Readme after re-flowing. Indented lines join the line before them with one space:
// "Morvane helps" plus "  the teacher." gives "Morvane helps the teacher.". The blank line stays,
// an unindented line starts a new line, the 0xE9 byte shows as é, and the final line break is
// dropped.
constexpr const char* ReadmeShown = "Morvane helps the teacher.\r\n\r\n- first item continued\r\nCopyright 2007 café";

class TextViewerTest : public ::testing::Test {
protected:
    Window StartWith(bool readme, bool license) {
        // Every start gets a payload part and only the text files the test asks for. That way,
        // whether the About or License text opens depends only on which files are present.
        folder.WritePayloadPart("setup.dat", 2007, 3, 5);
        if (readme) folder.WriteFile("readme.txt", Readme);
        if (license) folder.WriteFile("license.txt", "License\r\ntext.");
        folder.Start();
        return folder.VisibleMainWindow();
    }
    Window WaitForViewer() {
        const auto viewer = folder.WaitForVisibleWindow(ViewerClass);
        EXPECT_TRUE(viewer) << "the viewer did not open";
        return viewer.value_or(nullptr);
    }
    static std::string MemoText(Window viewer) {
        const auto edits = driver::Children(viewer, "Edit");
        // This returns an empty string when the viewer has no Edit child, so the comparison fails
        // instead of reading through an empty list.
        return edits.empty() ? std::string() : driver::Text(edits.front());
    }
    SetupFolder folder;
};

TEST_F(TextViewerTest, AboutShowsTheReadmeReflowedAndEnterClosesIt) {
    const Window window = StartWith(true, true);
    ASSERT_TRUE(window);
    driver::ClickButton(*driver::ChildWithText(window, "Button", "About Morvane"));
    const Window viewer = WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(driver::Text(viewer), "About Morvane [readme.txt]");
    EXPECT_EQ(MemoText(viewer), ReadmeShown);
    // The main window is disabled while the viewer is open and enabled again once it closes
    // (checked after Enter below).
    EXPECT_FALSE(driver::IsEnabled(window)) << "the viewer is modal";

    driver::PressKey(viewer, EnterKey);
    folder.WaitUntilHidden(viewer);
    EXPECT_TRUE(driver::IsEnabled(window));
}

TEST_F(TextViewerTest, F1OpensTheLicenseWhenThereIsNoReadmeAndEscClosesIt) {
    const Window window = StartWith(false, true);
    ASSERT_TRUE(window);
    driver::PressKey(window, F1Key);
    const Window viewer = WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(driver::Text(viewer), "License agreement [license.txt]");
    EXPECT_EQ(MemoText(viewer), "License text.");
    driver::PressKey(viewer, EscapeKey);
    folder.WaitUntilHidden(viewer);
    // No #32770 message box is visible after Esc, so Esc only closes the viewer and does not ask
    // to end setup.
    EXPECT_TRUE(folder.Program().VisibleWindows("#32770").empty()) << "Esc in the viewer asks nothing";
}

TEST_F(TextViewerTest, F1PrefersTheReadmeAndTheCloseBoxClosesTheViewer) {
    const Window window = StartWith(true, true);
    ASSERT_TRUE(window);
    driver::PressKey(window, F1Key);
    const Window viewer = WaitForViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(driver::Text(viewer), "About Morvane [readme.txt]");
    driver::RequestClose(viewer);
    folder.WaitUntilHidden(viewer);
    // The close request ends only the viewer; setup itself keeps running.
    EXPECT_TRUE(folder.Program().Running());
}

TEST_F(TextViewerTest, F1WithoutTextFilesDoesNothing) {
    const Window window = StartWith(false, false);
    ASSERT_TRUE(window);
    driver::PressKey(window, F1Key);
    // F1 is posted before the Exit click. When the exit question shows, no viewer window should be
    // visible; answering Yes then ends the program.
    driver::ClickButton(*driver::ChildWithText(window, "Button", "Exit"));
    const Window question = folder.WaitForMessageBox();
    ASSERT_TRUE(question);
    EXPECT_TRUE(folder.Program().VisibleWindows(ViewerClass).empty());
    driver::AnswerMessageBox(question, driver::IdYes);
    EXPECT_TRUE(folder.EndsNormally());
}

}  // namespace
