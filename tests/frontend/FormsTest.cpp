// The form toolkit in its own process: dialog keys and key preview, modal results and the
// close question, tab order, the timer, aligned and anchored controls, and the windows that
// carry the labels' captions for other programs.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/Controls.h"
#include "platform/FormDriver.h"
#include "platform/Forms.h"

namespace {

using namespace forms;
namespace driver = platform::driver;

// Key code handed to driver::PressKey to send a Tab; the tab-order test pumps messages after each
// press until the focus has moved.
constexpr std::uint16_t TabKey = 0x09;

// Handles messages until done() holds; false when it does not within a few seconds.
bool PumpUntil(const std::function<bool()>& done) {
    // The deadline is fixed once before the loop, so the whole wait is capped at ten seconds
    // however many rounds run; done() is tested before any pumping, so a condition that already
    // holds returns true at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Application().ProcessMessages();
        // The short sleep between rounds keeps the loop from spinning at full speed while it waits
        // for posted input or timer messages.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Ok is the default button giving mrOk, Cancel is the cancel button giving mrCancel, and Other
// only carries mrRetry, so the tests can tell which button a key reached from the modal result
// alone.
class DialogForm : public TForm {
public:
    DialogForm() : TForm("TTestDialog") {
        SetBorderStyle(TBorderStyle::Dialog);
        SetClientSize(300, 120);
        Edit.SetBounds(10, 10, 200, 21);
        Ok.SetBounds(10, 80, 75, 25);
        Ok.SetCaption("OK");
        Ok.SetDefault(true);
        Ok.ModalResult = mrOk;
        Cancel.SetBounds(100, 80, 75, 25);
        Cancel.SetCaption("Cancel");
        Cancel.Cancel = true;
        Cancel.ModalResult = mrCancel;
        Other.SetBounds(190, 80, 75, 25);
        Other.SetCaption("Other");
        Other.ModalResult = mrRetry;
        // The form opens with the focus in Edit, which is no button, so Enter there must fall
        // through to the default button.
        SetActiveControl(&Edit);
    }
    // Members are built in declaration order and each is parented to the form through this; the
    // tab test takes that order as the tab order: Edit, Ok, Cancel, Other, then back to Edit.
    TLabel Label{this};
    TEdit Edit{this};
    TButton Ok{this};
    TButton Cancel{this};
    TButton Other{this};
};

class FormsTest : public ::testing::Test {
protected:
    // Runs once before the first fixture is built, so Application is initialized before any
    // DialogForm exists; every test still gets a fresh form because gtest builds the fixture per
    // test.
    static void SetUpTestSuite() { Application().Initialize(); }
    DialogForm form;
};

TEST_F(FormsTest, EnterPressesTheFocusedOrTheDefaultButtonAndEscTheCancelButton) {
    // The key is pressed before ShowModal, so the test relies on the press waiting until the modal
    // loop handles it and lets Edit pass Enter on to the default Ok.
    driver::PressKey(form.Edit.Handle(), vkReturn);
    EXPECT_EQ(form.ShowModal(), mrOk);
    driver::PressKey(form.Edit.Handle(), vkEscape);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // Moving the focus to Other, which is not the default, makes Enter press that button, so the
    // result is mrRetry and not mrOk.
    form.OnShow = [this](TComponent&) {
        form.Other.SetFocus();
        driver::PressKey(form.Other.Handle(), vkReturn);
    };
    EXPECT_EQ(form.ShowModal(), mrRetry);
    EXPECT_FALSE(form.Visible());
}

TEST_F(FormsTest, ClosingAModalFormAsksOnCloseQueryAndGivesCancel) {
    int questions = 0;
    // Counts each question: the first gives 1 > 1, false, and refuses; the second gives 2 > 1,
    // true, and lets the form close.
    form.OnCloseQuery = [&](TComponent&, bool& canClose) { canClose = ++questions > 1; };
    form.OnShow = [this](TComponent&) {
        driver::RequestClose(form.Handle());
        driver::RequestClose(form.Handle());
    };
    // No button set a result, so a close request that is allowed ends the modal loop with
    // mrCancel.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(questions, 2) << "the first refusal kept the form open";
}

TEST_F(FormsTest, ModalFormDisablesTheOtherForms) {
    DialogForm& owner = Application().CreateForm<DialogForm>();
    owner.Show();
    bool ownerEnabledWhileModal = true;
    form.OnShow = [&](TComponent&) {
        // Sampled inside OnShow, while ShowModal's loop runs; after it returns the owner must be
        // enabled again.
        ownerEnabledWhileModal = driver::IsEnabled(owner.Handle());
        driver::ClickButton(form.Ok.Handle());
    };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(ownerEnabledWhileModal);
    EXPECT_TRUE(driver::IsEnabled(owner.Handle()));
    owner.Hide();
}

TEST_F(FormsTest, KeyPreviewSeesKeysBeforeTheFocusedControl) {
    std::uint16_t keyDown = 0;
    wchar_t keyPressed = 0;
    form.KeyPreview = true;
    form.OnKeyDown = [&](TComponent&, std::uint16_t& key, TShiftState) { keyDown = key; };
    form.OnKeyPress = [&](TComponent&, wchar_t& key) {
        keyPressed = key;
        // Setting the key to 0 swallows it, so Edit never receives the Escape character and its
        // text stays empty.
        key = 0;
    };
    // Without this the Esc press would go to the cancel button instead of reaching OnKeyPress as a
    // character.
    form.Cancel.Cancel = false;
    // Show, unlike ShowModal, runs no loop of its own, so each check pumps messages through
    // PumpUntil.
    form.Show();
    driver::PressKey(form.Edit.Handle(), vkF1);
    EXPECT_TRUE(PumpUntil([&] { return keyDown == vkF1; }));
    driver::PressKey(form.Edit.Handle(), vkEscape);
    EXPECT_TRUE(PumpUntil([&] { return keyPressed == EscapeChar; }));
    EXPECT_EQ(form.Edit.Text(), "") << "the form took the key";
    form.Hide();
}

TEST_F(FormsTest, TabMovesTheFocusInCreationOrderOverHiddenControls) {
    // With Cancel hidden, Tab from Ok has to skip it and land on Other.
    form.Cancel.Hide();
    form.Show();
    form.Edit.SetFocus();
    driver::PressKey(form.Edit.Handle(), TabKey);
    EXPECT_TRUE(PumpUntil([&] { return form.Ok.Focused(); }));
    driver::PressKey(form.Ok.Handle(), TabKey);
    EXPECT_TRUE(PumpUntil([&] { return form.Other.Focused(); }));
    driver::PressKey(form.Other.Handle(), TabKey);
    EXPECT_TRUE(PumpUntil([&] { return form.Edit.Focused(); }));
    form.Hide();
}

TEST_F(FormsTest, TimerFiresFromTheMessageLoop) {
    TTimer timer;
    int fired = 0;
    timer.OnTimer = [&](TComponent&) {
        // The handler turns the timer off before counting, so only one tick is taken and Enabled()
        // reads false afterwards.
        timer.SetEnabled(false);
        ++fired;
    };
    timer.SetInterval(20);
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return fired == 1; }));
    EXPECT_FALSE(timer.Enabled());
}

TEST_F(FormsTest, LabelWindowsCarryTheirCaptions) {
    form.Label.SetCaption("Выбор программных сред");
    // The label owns a window whose class name and window text other programs can read; non-ASCII
    // text must come back unchanged.
    EXPECT_EQ(driver::ClassName(form.Label.Handle()), "TLabel");
    EXPECT_EQ(driver::Text(form.Label.Handle()), "Выбор программных сред");
    form.Edit.SetText("C:\\Program Files\\Морване");
    EXPECT_EQ(form.Edit.Text(), "C:\\Program Files\\Морване");
}

class ResizableForm : public TForm {
public:
    ResizableForm() : TForm("TTestResizable") {
        SetBorderStyle(TBorderStyle::Sizeable);
        SetClientSize(400, 300);
        Panel.BevelOuter = TPanelBevel::None;
        Panel.SetBounds(0, 0, 400, 46);
        // The panel keeps its height of 46 and is pinned to the bottom edge of the client area;
        // the memo, aligned to the client, takes whatever is left above it.
        Panel.SetAlign(TAlign::Bottom);
        Button.SetBounds(310, 12, 75, 25);
        // Anchored top and right but not left, so the button keeps its distance from the panel's
        // right edge and its top as the panel widens.
        Button.SetAnchors({.Left = false, .Top = true, .Right = true, .Bottom = false});
        Memo.SetAlign(TAlign::Client);
    }
    TPanel Panel{this};
    TButton Button{&Panel};
    TMemo Memo{this};
};

TEST(FormLayout, AlignedControlsFillTheClientAndAnchoredOnesKeepTheirMargin) {
    Application().Initialize();
    ResizableForm form;
    // Worked numbers: 300 client height minus 46 panel height puts the panel's top at 254, and the
    // memo fills the 254 above it at the full width of 400.
    EXPECT_EQ(form.Panel.Top(), 254);
    EXPECT_EQ(form.Memo.Height(), 254);
    EXPECT_EQ(form.Memo.Width(), 400);
    form.SetClientSize(500, 400);
    EXPECT_EQ(form.ClientWidth(), 500);
    // After the resize the panel sits at 400 - 46 = 354 and stretches to 500, and the memo grows
    // to 354.
    EXPECT_EQ(form.Panel.Top(), 354);
    EXPECT_EQ(form.Panel.Width(), 500);
    EXPECT_EQ(form.Memo.Height(), 354);
    // The designed right margin is 400 - (310 + 75) = 15; in a 500-wide panel that gives 500 - 15
    // - 75 = 410.
    EXPECT_EQ(form.Button.Left(), 410) << "15 pixels from the right edge, as designed";
    EXPECT_EQ(form.Button.Top(), 12);
}

class ListForm : public TForm {
public:
    ListForm() : TForm("TTestLists") {
        SetClientSize(300, 200);
        Checks.SetBounds(8, 8, 200, 120);
        Progress.SetBounds(8, 140, 200, 16);
    }
    TCheckListBox Checks{this};
    TProgressBar Progress{this};
};

TEST(FormLists, SpaceTogglesTheSelectedCheckBoxAndTellsOnClickCheck) {
    Application().Initialize();
    ListForm form;
    form.Checks.AddItem("Borland Delphi 7");
    form.Checks.AddItem("Microsoft Visual Basic 6");
    // Both items start checked, so unchecking the first shows that Space toggled only the selected
    // item.
    form.Checks.SetChecked(0, true);
    form.Checks.SetChecked(1, true);
    int toggles = 0;
    // OnClickCheck is set after SetChecked, so the two programmatic checks are not counted and the
    // one toggle from Space is.
    form.Checks.OnClickCheck = [&](TComponent&) { ++toggles; };
    form.Show();
    form.Checks.SetFocus();
    driver::PressKey(form.Checks.Handle(), 0x26);  // up arrow: the first item
    driver::PressKey(form.Checks.Handle(), 0x20);  // space
    EXPECT_TRUE(PumpUntil([&] { return toggles == 1; }));
    EXPECT_FALSE(form.Checks.Checked(0));
    EXPECT_TRUE(form.Checks.Checked(1));
    form.Hide();
}

TEST(FormLists, ProgressStaysWithinItsRange) {
    Application().Initialize();
    ListForm form;
    form.Progress.SetMax(125);
    // 140 exceeds the maximum of 125 and is clamped to it; -5 below is clamped to the lower end,
    // which the test expects to be 0 without setting it.
    form.Progress.SetPosition(140);
    EXPECT_EQ(form.Progress.Position(), 125);
    form.Progress.SetPosition(-5);
    EXPECT_EQ(form.Progress.Position(), 0);
}

TEST(FormLayout, MemoLinesRoundTrip) {
    Application().Initialize();
    ResizableForm form;
    // The empty middle line checks that blank lines survive the round trip, and the last line
    // checks non-ASCII text.
    const std::vector<std::string> lines{"first", "", "третья"};
    form.Memo.SetLines(lines);
    EXPECT_EQ(form.Memo.Lines(), lines);
    form.Memo.Clear();
    EXPECT_TRUE(form.Memo.Lines().empty());
}

}  // namespace
