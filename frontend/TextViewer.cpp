// The text viewer: its design (696 x 480, at least 300 x 300, an OK panel at the bottom and
// the memo above it) and the loading of a text file with paragraph re-flow.
#include "frontend/TextViewer.h"

#include "platform/AnsiText.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "profile/MessageFormat.h"
#include "profile/Profile.h"
#include "profile/TextReflow.h"

using namespace forms;

namespace {

// Gap between the OK button's right edge and the panel's, used at design and again at creation.
constexpr int ButtonRightMargin = 15;

}  // namespace

TInstF2::TInstF2() : TForm("TInstF2") {
    DesignControls();
    OnCreate = [this](TComponent& sender) { FormCreate(sender); };
    OnShow = [this](TComponent& sender) { FormShow(sender); };
    OnKeyPress = [this](TComponent& sender, wchar_t& key) { FormKeyPress(sender, key); };
}

void TInstF2::DesignControls() {
    SetCaption("InstF2");
    SetBorderStyle(TBorderStyle::Sizeable);
    SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = true});
    SetPosition(TPosition::ScreenCenter);
    SetBounds(0, 0, 696, 480);
    SetMinimumSize(300, 300);
    KeyPreview = true;

    Panel1.BevelOuter = TPanelBevel::None;
    // The panel gets the design's client width before bottom alignment, so the button's left edge
    // below is figured from that width.
    Panel1.SetBounds(0, 0, ClientWidth(), 46);
    Panel1.SetAlign(TAlign::Bottom);
    // 75 is the button's width; the right anchor keeps the margin as the window is resized.
    Button1.SetBounds(Panel1.Width() - 75 - ButtonRightMargin, 12, 75, 25);
    Button1.SetAnchors({.Left = false, .Top = true, .Right = true, .Bottom = false});
    Button1.SetCaption("OK");
    Button1.SetDefault(true);
    Button1.ModalResult = mrOk;

    // With WantReturns off, Enter goes to the default OK button, whose mrOk ends the modal
    // display.
    Memo1.WantReturns = false;
    Memo1.SetAlign(TAlign::Client);
    SetActiveControl(&Memo1);
}

void TInstF2::FormCreate(TComponent&) {
    // Places the button again from the panel's width once the form exists, keeping the same right
    // margin.
    Button1.SetLeft(Panel1.Width() - Button1.Width() - ButtonRightMargin);
}

void TInstF2::FormShow(TComponent&) {
    Memo1.SetFocus();
    Memo1.MoveCaretToStart();
}

// KeyPreview lets the form see Esc before the focused control, so Esc closes the viewer from
// either control.
void TInstF2::FormKeyPress(TComponent&, wchar_t& key) {
    if (key == EscapeChar) Close();
}

void TInstF2::ShowTextFile(int kind) {
    const TProductProfile& profile = Profile();
    std::string path;
    if (kind == ReadmeKind) {
        SetCaption(FormatText(profile.ReadmeViewerCaption, {profile.ProductKind}));
        path = profile.SourceDir + "\\readme.txt";
    } else if (kind == LicenseKind) {
        SetCaption(profile.LicenseViewerCaption);
        path = profile.SourceDir + "\\license.txt";
    } else {
        // Any other kind returns with caption and memo untouched.
        return;
    }
    // A missing file returns after the caption is already set, showing nothing.
    if (!platform::FileExists(path)) return;
    const std::string content = ReadWholeFile(path);
    // Paragraphs are re-flowed on the raw code-page text, then each resulting line is converted to
    // UTF-8 for the memo.
    std::vector<std::string> lines = ReflowParagraphs(content);
    for (std::string& line : lines) line = platform::AnsiToUtf8(line);
    Memo1.SetLines(lines);
    // Blocks until the user closes the viewer with OK, Esc or the close box.
    ShowModal();
}
