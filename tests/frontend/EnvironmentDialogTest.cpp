// The environment dialog in its own process: what start-up prepares from the profile
// (texts, items, the marks of ExcludeDirEntries, the height that leaves the list its room)
// and the OK button's rule when the user toggles boxes.
#include <gtest/gtest.h>

#include "frontend/EnvironmentDialog.h"

namespace {

using namespace forms;

// Names and ids pair by position. The excluded "vb6" matches the id "VB6" in another letter case,
// so the second item starts unchecked.
TProductProfile ProfileWithEnvironments() {
    TProductProfile profile;
    profile.EnvironmentCount = 3;
    for (const char* name : {"Borland Delphi 3", "Microsoft Visual Basic 6", "Borland C++Builder 4"})
        profile.EnvironmentNames.Add(name);
    for (const char* id : {"DELPHI3", "VB6", "CB4"}) profile.EnvironmentIds.Add(id);
    profile.EnvDialogCaption = "Environments";
    profile.EnvDialogPrompt = "Choose the environments:";
    profile.EnvListHeight = 185;
    profile.CancelCaption = "Cancel";
    profile.ExcludeDirEntries.Add("vb6");
    return profile;
}

class EnvironmentDialogTest : public ::testing::Test {
protected:
    // The application is initialised once for the suite, before any dialog is made.
    static void SetUpTestSuite() { Application().Initialize(); }
};

TEST_F(EnvironmentDialogTest, PreparationChecksAllButTheExcludedAndSizesTheList) {
    TInstF4 dialog;
    dialog.Prepare(ProfileWithEnvironments());
    EXPECT_EQ(dialog.Caption(), "Environments");
    EXPECT_EQ(dialog.StaticText1.Caption(), "Choose the environments:");
    ASSERT_EQ(dialog.CheckListBox1.Count(), 3);
    EXPECT_EQ(dialog.CheckListBox1.Item(1), "Microsoft Visual Basic 6");
    EXPECT_EQ(dialog.CheckMarks(), (std::vector<bool>{true, false, true}));
    // The client height is the button panel plus the prompt plus the list height of 185.
    EXPECT_EQ(dialog.ClientHeight(), dialog.Panel1.Height() + dialog.StaticText1.Height() + 185);
}

// Item 1 starts unchecked. Unchecking item 0 leaves item 2 checked, unchecking item 2 leaves none,
// and checking item 1 enables OK again.
TEST_F(EnvironmentDialogTest, OkNeedsACheckedItemOnceTheUserToggles) {
    TInstF4 dialog;
    dialog.Prepare(ProfileWithEnvironments());
    dialog.CheckListBox1.ToggleByUser(0);
    EXPECT_TRUE(dialog.Button1.Enabled());
    dialog.CheckListBox1.ToggleByUser(2);
    EXPECT_FALSE(dialog.Button1.Enabled()) << "no environment left";
    dialog.CheckListBox1.ToggleByUser(1);
    EXPECT_TRUE(dialog.Button1.Enabled());
}

TEST_F(EnvironmentDialogTest, AllowingAnEmptySelectionKeepsOkEnabled) {
    TProductProfile profile = ProfileWithEnvironments();
    profile.AllowEmptyEnvSelection = true;
    TInstF4 dialog;
    dialog.Prepare(profile);
    // Both checked items are unchecked, which leaves nothing checked, yet OK stays enabled.
    for (int i : {0, 2}) dialog.CheckListBox1.ToggleByUser(i);
    EXPECT_TRUE(dialog.Button1.Enabled());
}

TEST_F(EnvironmentDialogTest, WithoutEnvironmentsTheListStaysEmpty) {
    TInstF4 dialog;
    dialog.Prepare(TProductProfile{});
    EXPECT_EQ(dialog.CheckListBox1.Count(), 0);
    // Without a profile caption, the dialog keeps its own caption "InstF4".
    EXPECT_EQ(dialog.Caption(), "InstF4");
}

}  // namespace
