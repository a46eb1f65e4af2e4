// Panels: containers with a raised, lowered or no bevel along their edge. Aligned children
// are laid out inside the bevel.
#include "platform/Controls.h"
#include "platform/win32/FormInternals.h"

namespace forms {

using namespace detail;

TPanel::TPanel(TWinControl* parent) : TWinControl(parent) {
    CreateHandle(ContainerClass(L"TPanel", false), 0, WS_EX_CONTROLPARENT);
}

// In design units, matching the bevel PaintFrame draws.
int TPanel::BorderInset() const { return BevelOuter == TPanelBevel::None ? 0 : BevelWidth; }

// Draws the bevel as rings one pixel wide, shrinking the area by a pixel on every side per ring.
void TPanel::PaintFrame(void* deviceContext) {
    if (BevelOuter == TPanelBevel::None) return;
    HDC dc = Hdc(deviceContext);
    RECT area{};
    GetClientRect(Hwnd(Handle()), &area);
    const TColor topLeft = BevelOuter == TPanelBevel::Raised ? clBtnHighlight : clBtnShadow;
    const TColor bottomRight = BevelOuter == TPanelBevel::Raised ? clBtnShadow : clBtnHighlight;
    // BevelWidth is in design units, so the number of rings is its pixel size at the form's DPI.
    const int width = ParentForm()->ToPixels(BevelWidth);
    for (int i = 0; i < width; ++i) {
        RECT top{area.left, area.top, area.right, area.top + 1};
        RECT left{area.left, area.top, area.left + 1, area.bottom};
        RECT bottom{area.left, area.bottom - 1, area.right, area.bottom};
        RECT right{area.right - 1, area.top, area.right, area.bottom};
        FillRect(dc, &top, BrushOf(topLeft));
        FillRect(dc, &left, BrushOf(topLeft));
        // Bottom and right are filled after top and left, so the bottom-left and top-right corner
        // pixels take the bottom-right colour.
        FillRect(dc, &bottom, BrushOf(bottomRight));
        FillRect(dc, &right, BrushOf(bottomRight));
        InflateRect(&area, -1, -1);
    }
}

}  // namespace forms
