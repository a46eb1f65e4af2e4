// The form design of the main window: a 632 x 248 dialog at the centre of the desktop with
// the title over its grey shadow, the subtitle, the version and copyright lines sharing one
// row, two separators, the destination prompt and edit, and five buttons.
#include "frontend/MainWindow.h"

using namespace forms;

namespace {

// One flag turns on both bold and italic; the title and its shadow use it.
TFont ArialFont(int height, bool boldItalic = false) {
    TFont font;
    font.Name = "Arial";
    font.Height = height;
    font.Bold = boldItalic;
    font.Italic = boldItalic;
    return font;
}

void PlaceLabel(TLabel& label, const char* caption, int left, int top, int width, int height) {
    label.SetBounds(left, top, width, height);
    label.SetCaption(caption);
}

void PlaceButton(TButton& button, const char* caption, int left, int top, int width, int height) {
    button.SetBounds(left, top, width, height);
    button.SetCaption(caption);
}

}  // namespace

TInstF1::TInstF1() : TForm("TInstF1") {
    DesignControls();
    BindEvents();
}

void TInstF1::DesignControls() {
    SetCaption("InstF1");
    SetBorderStyle(TBorderStyle::Dialog);
    SetBorderIcons({.SystemMenu = true, .Minimize = true, .Maximize = false});
    SetPosition(TPosition::DesktopCenter);
    SetClientSize(632, 248);
    SetColor(clBtnFace);
    // With KeyPreview the form's key handlers see Esc and F1 before the focused control does.
    KeyPreview = true;

    // Label2 is the grey shadow of the title at 22,18, two pixels right and one down from Label1
    // at 20,17. Both labels are transparent so the title shows over it, and start-up copies
    // Label1's caption into it.
    TFont shadow = ArialFont(27, true);
    shadow.Color = clGray;
    Label2.SetFont(shadow);
    Label2.Transparent = true;
    PlaceLabel(Label2, "Label1", 22, 18, 594, 32);
    Label1.SetFont(ArialFont(27, true));
    Label1.Transparent = true;
    PlaceLabel(Label1, "Label1", 20, 17, 594, 32);
    Label3.SetFont(ArialFont(19));
    PlaceLabel(Label3, "Label3", 20, 59, 605, 23);
    Label4.SetFont(ArialFont(13));
    Label4.Alignment = TAlignment::RightJustify;
    // Label4 is right-justified at top 97. Label6, at top 96, is left-aligned in the same
    // 594-pixel span, so both texts share one row at opposite ends.
    PlaceLabel(Label4, "Label4", 20, 97, 594, 19);
    Bevel1.Shape = TBevelShape::BottomLine;
    Bevel1.SetBounds(8, 127, 616, 9);
    Label5.WordWrap = true;
    PlaceLabel(Label5, "Label5", 20, 148, 221, 33);
    Bevel2.Shape = TBevelShape::BottomLine;
    Bevel2.SetBounds(8, 184, 616, 9);
    Label6.SetFont(ArialFont(16));
    Label6.Transparent = true;
    PlaceLabel(Label6, "Label6", 20, 96, 594, 19);

    // Start-up moves the left edge to the prompt's right edge plus 20 and keeps the right edge at
    // 529. For example, 20 + 221 + 20 = 261, and the width grows by 51 to 268.
    Edit1.SetBounds(312, 153, 217, 21);
    PlaceButton(Button1, "Button1", 542, 151, 75, 25);
    PlaceButton(Button2, "Button2", 15, 208, 178, 25);
    // The Tag of Button2 and Button3 tells Button2Click which text file to open.
    Button2.Tag = 1;
    PlaceButton(Button3, "Button3", 207, 208, 178, 25);
    Button3.Tag = 2;
    PlaceButton(Button4, "Button4", 424, 208, 89, 25);
    // As the default and active button, Button4 makes Enter run the Install command.
    Button4.SetDefault(true);
    PlaceButton(Button5, "Button5", 528, 208, 89, 25);
    SetActiveControl(&Button4);

    Timer1.SetEnabled(false);
    // The timer stays off until FormShow turns it on for AutoRun.
    Timer1.SetInterval(200);
}

void TInstF1::BindEvents() {
    OnCreate = [this](TComponent& sender) { FormCreate(sender); };
    OnShow = [this](TComponent& sender) { FormShow(sender); };
    OnCloseQuery = [this](TComponent& sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnClose = [this](TComponent& sender, TCloseAction& action) { FormClose(sender, action); };
    OnKeyDown = [this](TComponent& sender, std::uint16_t& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    OnKeyPress = [this](TComponent& sender, wchar_t& key) { FormKeyPress(sender, key); };
    Button1.OnClick = [this](TComponent& sender) { Button1Click(sender); };
    Button2.OnClick = [this](TComponent& sender) { Button2Click(sender); };
    // Button3 shares Button2's handler.
    Button3.OnClick = [this](TComponent& sender) { Button2Click(sender); };
    Button4.OnClick = [this](TComponent& sender) { Button4Click(sender); };
    Button5.OnClick = [this](TComponent& sender) { Button5Click(sender); };
    Timer1.OnTimer = [this](TComponent& sender) { Timer1Timer(sender); };
}
