// Labels and bevels. Their windows only carry the caption and the bounds; the parent paints
// them in creation order, so a transparent label drawn over another (a title over its
// shadow) shows both, as graphic controls do in the VCL.
#include "platform/Controls.h"
#include "platform/win32/FormInternals.h"
#include "platform/win32/WideText.h"

namespace forms {

using namespace detail;

namespace {

// Each edge is converted from design units on its own, so the right edge is ToPixels(Left + Width)
// and not the pixel left plus a converted width.
RECT PixelBounds(const TControl& control) {
    const TForm* form = control.ParentForm();
    return RECT{form->ToPixels(control.Left()), form->ToPixels(control.Top()),
                form->ToPixels(control.Left() + control.Width()), form->ToPixels(control.Top() + control.Height())};
}

UINT TextFlags(TAlignment alignment, bool wordWrap) {
    // DT_NOPREFIX shows "&" as itself instead of underlining the next letter; left alignment adds
    // no flag because DT_LEFT is zero.
    UINT flags = DT_EXPANDTABS | DT_NOPREFIX;
    if (wordWrap) flags |= DT_WORDBREAK;
    if (alignment == TAlignment::RightJustify) flags |= DT_RIGHT;
    else if (alignment == TAlignment::Center) flags |= DT_CENTER;
    return flags;
}

// A line one pixel high across the bevel, in the colour given.
void HorizontalLine(HDC dc, TColor color, int left, int right, int y) {
    RECT line{left, y, right, y + 1};
    FillRect(dc, &line, BrushOf(color));
}

}  // namespace

TLabel::TLabel(TWinControl* parent) : TControl(parent) {
    CreateHandle(GraphicControlClass(L"TLabel"), 0, 0);
}

// The parent draws the label, so the area it covered is invalidated for the parent to repaint
// without it.
TLabel::~TLabel() { InvalidateArea(); }

void TLabel::PaintOn(void* deviceContext) {
    HDC dc = Hdc(deviceContext);
    RECT area = PixelBounds(*this);
    // An opaque label paints the parent's colour over whatever lies beneath; a transparent one
    // keeps what was painted before it.
    if (!Transparent) FillRect(dc, &area, BrushOf(Parent()->Color()));
    // The previous font is put back at the end, so the parent's device context comes back as it
    // was passed in.
    const HGDIOBJ previousFont = SelectObject(dc, FontOf(Font(), ParentForm()->Dpi()));
    // With a transparent background mode the glyphs alone are drawn, so text over another label
    // leaves that label visible.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorRef(Enabled() ? Font().Color : clBtnShadow));
    const std::wstring text = platform::win32::Utf8ToWide(caption_);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, TextFlags(Alignment, WordWrap));
    SelectObject(dc, previousFont);
}

// Measures the caption with DT_CALCRECT at the label's present width, then sets the height to the
// measured bottom, converted back to design units.
void TLabel::AdjustHeightToText() {
    TForm* form = ParentForm();
    HWND parentWindow = Hwnd(Parent()->Handle());
    // The parent's DC gives the measurement the same device as painting; ReleaseDC below pairs
    // with this GetDC.
    HDC dc = GetDC(parentWindow);
    const HGDIOBJ previousFont = SelectObject(dc, FontOf(Font(), form->Dpi()));
    RECT area{0, 0, form->ToPixels(Width()), 0};
    // An empty caption is measured as one space, so the label keeps the height of one line instead
    // of shrinking to zero.
    const std::wstring text = platform::win32::Utf8ToWide(caption_.empty() ? std::string(" ") : caption_);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, TextFlags(Alignment, WordWrap) | DT_CALCRECT);
    SelectObject(dc, previousFont);
    ReleaseDC(parentWindow, dc);
    SetHeight(form->ToDesign(area.bottom));
}

TBevel::TBevel(TWinControl* parent) : TControl(parent) {
    CreateHandle(GraphicControlClass(L"TBevel"), 0, 0);
}

TBevel::~TBevel() { InvalidateArea(); }

void TBevel::PaintOn(void* deviceContext) {
    HDC dc = Hdc(deviceContext);
    RECT area = PixelBounds(*this);
    // Lowered puts the shadow line first and the highlight after it; Raised swaps the two colours.
    const TColor dark = Style == TBevelStyle::Lowered ? clBtnShadow : clBtnHighlight;
    const TColor light = Style == TBevelStyle::Lowered ? clBtnHighlight : clBtnShadow;
    switch (Shape) {
    case TBevelShape::BottomLine:
        // RECT bottoms are exclusive, so the last two pixel rows inside the bevel are bottom - 2
        // and bottom - 1.
        HorizontalLine(dc, dark, area.left, area.right, area.bottom - 2);
        HorizontalLine(dc, light, area.left, area.right, area.bottom - 1);
        break;
    case TBevelShape::TopLine:
        HorizontalLine(dc, dark, area.left, area.right, area.top);
        HorizontalLine(dc, light, area.left, area.right, area.top + 1);
        break;
    case TBevelShape::Box:
        // Box and Frame draw all four sides through DrawEdge; the two lines above cover only one
        // edge.
        DrawEdge(dc, &area, Style == TBevelStyle::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        break;
    case TBevelShape::Frame:
        DrawEdge(dc, &area, Style == TBevelStyle::Lowered ? EDGE_ETCHED : EDGE_BUMP, BF_RECT);
        break;
    }
}

}  // namespace forms
