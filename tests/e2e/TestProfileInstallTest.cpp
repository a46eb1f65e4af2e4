// Whole installations of the test build, whose profile has three programming environments
// (Delphi 3, 4 and 5), the four file types, a payload of two parts and a required file of
// the base product: the environment dialog, the folders it leaves out, the file types in
// the registry, and a missing or damaged second part.
#include <gtest/gtest.h>

#include "InstallRun.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TreeSnapshot.h"

namespace {

using namespace e2e;
namespace driver = platform::driver;
using testsupport::IsFile;
using testsupport::IsFolder;

// Windows virtual-key codes the driver posts to the dialog: Space toggles the focused check-list
// item, Home and Down move the focus, Esc closes the dialog.
constexpr std::uint16_t SpaceKey = 0x20;
constexpr std::uint16_t EscapeKey = 0x1B;
constexpr std::uint16_t HomeKey = 0x24;
constexpr std::uint16_t DownKey = 0x28;
constexpr const char* EnvironmentDialogClass = "TInstF4";
constexpr const char* EnvironmentDialogCaption = "Выбор программных сред";
constexpr const char* EnvironmentDialogPrompt =
    "\r\n          Выберите программные среды,\r\n          в которых будет использоваться задачник:\r\n";
// The dialog's client height is expected to be exactly these two heights plus the prompt label's
// height. For example, a prompt 40 pixels tall gives 46 + 40 + 185 = 271.
constexpr int ButtonPanelHeight = 46;
constexpr int EnvironmentListHeight = 185;

// The payload goes in as setup.dat, and the second part only when a test calls CopySecondPart. The
// test that leaves it out checks the error for a missing part.
class TestProfileInstallTest : public InstallRun {
protected:
    // The base product's file that the test build requires is there.
    TestProfileInstallTest() : InstallRun(MORVANE_TESTPROFILE_SETUP_EXE) {
        folder.CopyPayload("testprofile.dat", "setup.dat");
        // installDir and results.dat exist before setup starts. So "nothing installed" cannot be
        // judged by whether the folder exists; AnythingInstalled looks for the program and UNINST
        // instead.
        platform::ForceDirectories(installDir);
        testsupport::WriteFileBytes(Installed("results.dat"), "the base product's results");
    }
    void CopySecondPart(const std::string& payload) { folder.CopyPayload(payload, "setup.dat2"); }

    // The environment dialog, once it is shown.
    Window Dialog() {
        // ADD_FAILURE does not stop the test. Returning nullptr lets the caller's ASSERT_TRUE end
        // it instead.
        const auto dialog = folder.WaitForVisibleWindow(EnvironmentDialogClass);
        if (!dialog) ADD_FAILURE() << "the environment dialog did not appear";
        return dialog.value_or(nullptr);
    }
    static Window Button(Window dialog, const std::string& caption) {
        return driver::ChildWithText(dialog, "Button", caption).value_or(nullptr);
    }
    // Toggles the items of the check list (the focus is on it), from the first on.
    static void Toggle(Window dialog, std::initializer_list<int> items) {
        // Home puts the focus back on the first item before each toggle, so item numbers count
        // from the top and do not depend on the previous toggle. For example, {0, 2} gives Home,
        // Space, then Home, Down, Down, Space. The keys are posted, so their effects show a little
        // later.
        for (int item : items) {
            driver::PressKey(dialog, HomeKey);
            for (int i = 0; i < item; ++i) driver::PressKey(dialog, DownKey);
            driver::PressKey(dialog, SpaceKey);
        }
    }
    // Either the main program file or the uninstall folder counts as an installation. The base
    // product's results.dat is left out on purpose.
    bool AnythingInstalled() const { return IsFile(Installed("ZI4Morvane.exe")) || IsFolder(Installed("UNINST")); }
};

TEST_F(TestProfileInstallTest, OkInstallsBothPartsWithoutTheUntickedEnvironment) {
    CopySecondPart("testprofile.dat2");
    WriteOverrides();
    folder.Start();
    const Window dialog = Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(driver::Text(dialog), EnvironmentDialogCaption);
    const auto prompt = driver::ChildWithText(dialog, "TLabel", EnvironmentDialogPrompt);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(driver::ClientHeight(dialog), ButtonPanelHeight + driver::Bounds(*prompt).Height + EnvironmentListHeight);
    // Every environment starts ticked, so toggling item 0 unticks it. Only DELPHI3 should then be
    // left out.
    Toggle(dialog, {0});  // Borland Delphi 3
    driver::ClickButton(Button(dialog, "OK"));
    EXPECT_EQ(AnswerReport(), SuccessReport);

    EXPECT_FALSE(IsFolder(Installed("DELPHI3")));
    EXPECT_TRUE(IsFile(Installed("DELPHI4\\D4TOOLS.TXT")));
    EXPECT_TRUE(IsFile(Installed("DELPHI5\\D5TOOLS.TXT")));
    // VB6 is installed whatever is ticked, because no environment in the list names it.
    EXPECT_TRUE(IsFile(Installed("VB6\\VBTOOLS.TXT"))) << "a folder that names no environment";
    const std::vector<std::string> log = LogLines();
    // This takes the eight uninstall-log lines at indexes 3 to 10 and compares them in order. The
    // files of the first part come before those of the second. Lines outside this range are not
    // checked here.
    const std::vector<std::string> placed(log.begin() + 3, log.begin() + 11);
    EXPECT_EQ(placed, (std::vector<std::string>{Installed("ZI4Morvane.exe"), Installed("QLBackupMaker.exe"),
                                                Installed("RA4RIZAV.INI"), Installed("TEACHER\\NOTES.TXT"),
                                                Installed("Morvane.chm"), Installed("DELPHI4\\D4TOOLS.TXT"),
                                                Installed("DELPHI5\\D5TOOLS.TXT"), Installed("VB6\\VBTOOLS.TXT")}))
        << "both parts, in order";
}

TEST_F(TestProfileInstallTest, OkNeedsATickAndCancelEscAndCloseEndTheCommand) {
    CopySecondPart("testprofile.dat2");
    WriteOverrides();
    folder.Start();
    const Window dialog = Dialog();
    ASSERT_TRUE(dialog);
    const Window ok = Button(dialog, "OK");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(driver::IsEnabled(ok));
    // Unticking three items leaves none ticked only if the list holds exactly three (Down
    // stays on the last item of a shorter list).
    Toggle(dialog, {0, 1, 2});
    // Posted keys take effect later, so the test polls the OK button's state until the window
    // timeout instead of reading it once. The lambda copies the ok handle.
    EXPECT_TRUE(folder.WaitFor([ok] { return !driver::IsEnabled(ok); })) << "nothing ticked disables OK";
    Toggle(dialog, {1});
    EXPECT_TRUE(folder.WaitFor([ok] { return driver::IsEnabled(ok); })) << "one ticked enables OK";

    // Cancel only hides the dialog and returns to the main window; nothing is installed. Clicking
    // Install reopens the dialog for each way of closing it below.
    driver::ClickButton(Button(dialog, "Cancel"));
    folder.WaitUntilHidden(dialog);
    const Window window = folder.VisibleMainWindow();
    ASSERT_TRUE(window);
    const Window install = driver::ChildWithText(window, "Button", "Install").value_or(nullptr);
    ASSERT_TRUE(install);
    // The unary plus turns each captureless lambda into a plain function pointer. Both elements
    // then share one type, which the braced list needs in order to deduce an initializer_list.
    for (const auto& close : {+[](Window d) { driver::PressKey(d, EscapeKey); },
                              +[](Window d) { driver::RequestClose(d); }}) {
        driver::ClickButton(install);
        const Window again = Dialog();
        ASSERT_TRUE(again);
        close(again);
        folder.WaitUntilHidden(again);
    }
    // Cancel, Esc and the close request all end the command without installing anything.
    EXPECT_FALSE(AnythingInstalled());
}

// The command that opens a file with program: both quoted.
std::string OpenCommand(const std::string& program) {
    // For example, a program path C:\M\a.exe gives "C:\M\a.exe" "%1", with both parts quoted.
    std::string command = "\"";
    command += program;
    command += "\" \"%1\"";
    return command;
}

struct FileTypeValue {
    std::string key;
    std::string value;  // %D stands for the destination
};

TEST_F(TestProfileInstallTest, WithoutTheDialogTheOverrideUnticksAndEveryFileTypeIsRegistered) {
    CopySecondPart("testprofile.dat2");
    // SelectDialog=0 skips the environment dialog. The ExcludeDir entry names delphi4 in lower
    // case, but the uppercase DELPHI4 folder is still expected to be left out.
    WriteOverrides("SelectDialog=0\r\n[ExcludeDir]\r\n1=delphi4\r\n");
    folder.Start();
    EXPECT_EQ(AnswerReport(), SuccessReport);
    EXPECT_FALSE(IsFolder(Installed("DELPHI4")));
    EXPECT_TRUE(IsFile(Installed("DELPHI3\\D3TOOLS.TXT")));

    const std::string program = OpenCommand(Installed("VAZidAzave.exe"));
    const std::vector<FileTypeValue> expected = {
        {".qlgroup", "qlgroup"},
        {"qlgroup", "Group file for RA4Rizav"},
        {"qlgroup\\DefaultIcon", Installed("RA4Rizav.exe") + ",1"},
        {"qlgroup\\Shell", "Open"},
        {"qlgroup\\Shell\\Open", "Open"},
        {"qlgroup\\Shell\\Open\\command", OpenCommand(Installed("RA4Rizav.exe"))},
        {".qlv", "qlv"},
        {"qlv", "QLV-data for VAZidAzave"},
        {"qlv\\DefaultIcon", Installed("VAZidAzave.exe") + ",1"},
        {"qlv\\Shell\\Open\\command", program},
        {".var", "var"},
        {"var\\DefaultIcon", Installed("VAZidAzave.exe") + ",2"},
        {"var\\Shell\\Open\\command", program},
        {".extv", "extv"},
        {"extv", "ExtV-data for VAZidAzave"},
        {"extv\\DefaultIcon", Installed("VAZidAzave.exe") + ",3"},
        {"extv\\Shell\\Open\\command", program},
    };
    // Each key is read under the machine's classes. A missing key shows as "(missing)", and the
    // key name is printed, so a failure points at the exact entry.
    for (const FileTypeValue& entry : expected) {
        EXPECT_EQ(platform::ReadMachineClassesText(entry.key).value_or("(missing)"), entry.value) << entry.key;
    }
}

TEST_F(TestProfileInstallTest, MissingSecondPartEndsTheProgramBeforeItsWindow) {
    // Neither the second part nor the overrides are written. The error box appears before the main
    // window, and answering OK must let the program exit with one of its own codes.
    folder.Start();
    const Window box = ExpectBox("Error", "The setup.dat2 file is not found. Installation will be terminated.");
    ASSERT_TRUE(box);
    driver::AnswerMessageBox(box, driver::IdOk);
    EXPECT_TRUE(folder.EndsNormally());
    EXPECT_FALSE(AnythingInstalled());
}

TEST_F(TestProfileInstallTest, DamagedSecondPartIsNamedAndTheFirstPartsFilesAreRemoved) {
    CopySecondPart("testprofile-damaged.dat2");
    WriteOverrides("SelectDialog=0\r\n");
    folder.Start();
    const Window box = ExpectBox(
        "Error", "Data-read error. It seems likely that the setup.dat2 file is corrupted. Installation will be terminated.");
    ASSERT_TRUE(box);
    driver::AnswerMessageBox(box, driver::IdOk);
    EXPECT_TRUE(folder.EndsNormally());
    EXPECT_FALSE(IsFile(Installed("ZI4Morvane.exe")));
    EXPECT_FALSE(IsFile(Installed("DELPHI5\\D5TOOLS.TXT")));
    EXPECT_FALSE(IsFolder(Installed("TEACHER")));
    EXPECT_FALSE(IsFolder(Installed("DELPHI3")));
    // After the rollback, the destination holds only the file written by the constructor. Times
    // are left out of the snapshot because only which files exist matters here.
    const testsupport::TreeState left = testsupport::SnapshotTree(installDir, testsupport::WithTimes::No);
    EXPECT_EQ(left.size(), 1u) << "the base product's file is all that is left";
    EXPECT_EQ(left.count("results.dat"), 1u);
    // File types are registered only after the last part is installed. A damaged second part
    // therefore leaves the .qlgroup key unwritten.
    EXPECT_FALSE(platform::ReadMachineClassesText(".qlgroup")) << "file types come after the last part";
}

}  // namespace
