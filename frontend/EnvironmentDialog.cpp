// The environment dialog's design (359 x 366, prompt at the top, OK and Cancel on a panel at
// the bottom, the check list between them) and its preparation from the profile.
#include "frontend/EnvironmentDialog.h"

#include "engine/RunPreparation.h"

#include "platform/LocaleText.h"

using namespace forms;

TInstF4::TInstF4() : TForm("TInstF4") {
    DesignControls();
    OnShow = [this](TComponent& sender) { FormShow(sender); };
    CheckListBox1.OnClickCheck = [this](TComponent& sender) { CheckListBox1Click(sender); };
}

void TInstF4::DesignControls() {
    SetCaption("InstF4");
    SetBorderStyle(TBorderStyle::Dialog);
    SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = false});
    SetPosition(TPosition::ScreenCenter);
    SetClientSize(359, 366);

    StaticText1.SetCaption("StaticText1");
    StaticText1.WordWrap = true;
    StaticText1.SetAlign(TAlign::Top);
    StaticText1.AdjustHeightToText();

    Panel1.BevelOuter = TPanelBevel::None;
    Panel1.SetBounds(0, 0, ClientWidth(), 46);
    Panel1.SetAlign(TAlign::Bottom);
    Button1.SetBounds(180, 11, 75, 25);
    Button1.SetCaption("OK");
    Button1.SetDefault(true);
    Button1.ModalResult = mrOk;
    Button2.SetBounds(268, 11, 75, 25);
    Button2.SetCaption("Cancel");
    Button2.Cancel = true;
    Button2.ModalResult = mrCancel;

    CheckListBox1.ItemHeight = 13;
    CheckListBox1.SetAlign(TAlign::Client);
}

void TInstF4::Prepare(const TProductProfile& profile) {
    if (profile.AllowEmptyEnvSelection) CheckListBox1.OnClickCheck = nullptr;
    if (profile.EnvironmentCount > 0) {
        SetCaption(profile.EnvDialogCaption);
        Button2.SetCaption(profile.CancelCaption);
        StaticText1.SetCaption(profile.EnvDialogPrompt);
        StaticText1.AdjustHeightToText();
        SetClientHeight(Panel1.Height() + StaticText1.Height() + profile.EnvListHeight);
    }
    for (int i = 0; i < profile.EnvironmentCount; ++i) CheckListBox1.AddItem(profile.EnvironmentNames[i]);
    const std::vector<bool> marks = StartUpEnvironmentMarks(profile);
    for (int i = 0; i < CheckListBox1.Count() && i < static_cast<int>(marks.size()); ++i)
        CheckListBox1.SetChecked(i, marks[i]);
}

std::vector<bool> TInstF4::CheckMarks() const {
    std::vector<bool> marks;
    for (int i = 0; i < CheckListBox1.Count(); ++i) marks.push_back(CheckListBox1.Checked(i));
    return marks;
}

void TInstF4::FormShow(TComponent&) { CheckListBox1.SetFocus(); }

// OK needs at least one checked environment; the rule is looked at only when the user
// toggles a box, so a dialog that opens with none checked still accepts OK at first.
void TInstF4::CheckListBox1Click(TComponent&) {
    bool anyChecked = false;
    for (int i = 0; i < CheckListBox1.Count() && !anyChecked; ++i) anyChecked = CheckListBox1.Checked(i);
    Button1.SetEnabled(anyChecked);
}
