// The base of every control: its window, bounds in design pixels, caption, font, visibility
// and the anchors that keep it in place when its parent is resized.
#include "platform/win32/FormInternals.h"
#include "platform/win32/WideText.h"

namespace forms {

using namespace detail;

namespace {

// Child window identifiers, unique in the program; the toolkit finds controls by handle.
int nextControlId = 100;

// Returned when neither a control nor any of its parents holds a font.
const TFont& DefaultFont() {
    static const TFont font;
    return font;
}

}  // namespace

// Registration at construction makes the parent's children_ follow creation order, which fixes
// paint and alignment order.
TControl::TControl(TWinControl* parent) : parent_(parent) {
    if (parent_) parent_->AddChild(this);
}

// The property is removed before DestroyWindow so messages sent during destruction no longer lead
// to this object; IsWindow is checked because destroying a parent window also destroys its child
// windows.
TControl::~TControl() {
    if (parent_) parent_->RemoveChild(this);
    HWND hwnd = Hwnd(handle_);
    if (hwnd && IsWindow(hwnd)) {
        RemovePropW(hwnd, ControlProperty);
        DestroyWindow(hwnd);
    }
}

// Reads the object pointer AdoptHandle stored; null for a null handle or for a window with no such
// property.
TControl* TControl::FromHandle(WindowHandle handle) {
    if (!handle) return nullptr;
    return static_cast<TControl*>(GetPropW(Hwnd(handle), ControlProperty));
}

// Walks up to the root of the parent chain; null when that root is not a form.
TForm* TControl::ParentForm() const {
    const TControl* control = this;
    while (control->parent_) control = control->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

// Bounds are kept in design units and scaled by the root form's ToPixels; a window without a
// parent is created at 0,0 with size 0, no id, no WS_CHILD and without WS_VISIBLE. Each child
// takes the next identifier from the shared counter, and `this` is passed as the creation
// parameter.
void TControl::CreateHandle(const wchar_t* className, unsigned long style, unsigned long exStyle) {
    TForm* form = ParentForm();
    HWND parentWindow = parent_ ? Hwnd(parent_->Handle()) : nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    if (parent_ && form) {
        x = form->ToPixels(left_);
        y = form->ToPixels(top_);
        width = form->ToPixels(width_);
        height = form->ToPixels(height_);
    }
    const HMENU id = parent_ ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextControlId++)) : nullptr;
    const DWORD visibleStyle = (parent_ && visible_) ? WS_VISIBLE : 0;
    const DWORD childStyle = parent_ ? WS_CHILD : 0;
    HWND hwnd = CreateWindowExW(exStyle, className, platform::win32::Utf8ToWide(caption_).c_str(),
                                style | visibleStyle | childStyle, x, y, width, height, parentWindow, id,
                                GetModuleHandleW(nullptr), this);
    AdoptHandle(ToHandle(hwnd));
}

// The property lets FromHandle map the window back to this control; the font is applied once the
// window exists.
void TControl::AdoptHandle(WindowHandle handle) {
    handle_ = handle;
    if (!handle_) return;
    SetPropW(Hwnd(handle_), ControlProperty, this);
    FontChanged();
}

// Unlike MoveTo, this records the anchor reference: the parent's client size and the control's
// bounds at this moment, which ChildrenFollowResize measures growth against.
void TControl::SetBounds(int left, int top, int width, int height) {
    MoveTo(left, top, width, height);
    anchorReference_ = {parent_ ? parent_->ClientWidth() : 0, parent_ ? parent_->ClientHeight() : 0,
                        left_, top_, width_, height_};
}

// Returns early when nothing changes, which also ends Realign chains. A control painted by its
// parent invalidates both the old and new rectangles so both get redrawn.
void TControl::MoveTo(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    if (PaintedByParent()) InvalidateArea();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyBounds();
    if (PaintedByParent()) InvalidateArea();
    if (parent_ && align_ != TAlign::None) parent_->Realign();
}

// Without a window or a form only the stored values change; a container then moves its anchored
// children and realigns the aligned ones.
void TControl::ApplyBounds() {
    TForm* form = ParentForm();
    if (!handle_ || !form) return;
    SetWindowPos(Hwnd(handle_), nullptr, form->ToPixels(left_), form->ToPixels(top_), form->ToPixels(width_),
                 form->ToPixels(height_), SWP_NOZORDER | SWP_NOACTIVATE);
    if (auto* container = dynamic_cast<TWinControl*>(this)) {
        container->ChildrenFollowResize();
        container->Realign();
    }
}

// SW_SHOWNA shows the window without activating it; an aligned control makes its parent lay out
// again, since hidden children take no space.
void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (handle_) ShowWindow(Hwnd(handle_), visible ? SW_SHOWNA : SW_HIDE);
    if (PaintedByParent()) InvalidateArea();
    if (parent_ && align_ != TAlign::None) parent_->Realign();
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (handle_) EnableWindow(Hwnd(handle_), enabled ? TRUE : FALSE);
    if (PaintedByParent()) InvalidateArea();
}

std::string TControl::Caption() const { return caption_; }

void TControl::SetCaption(const std::string& caption) {
    // The same text again (a status line set for every file) changes nothing on screen.
    const bool unchanged = caption == Caption();
    caption_ = caption;
    if (unchanged) return;
    if (handle_) SetWindowTextW(Hwnd(handle_), platform::win32::Utf8ToWide(caption_).c_str());
    if (PaintedByParent()) InvalidateArea();
}

// Resolves through the parent chain: own font, else the nearest parent's, else the default.
const TFont& TControl::Font() const {
    if (font_) return *font_;
    return parent_ ? parent_->Font() : DefaultFont();
}

// The copy makes the control independent of later changes to its parent's font.
void TControl::SetFont(const TFont& font) {
    font_ = std::make_unique<TFont>(font);
    FontChanged();
}

// Starts from the inherited font so only the color differs, but from then on the control holds its
// own font.
void TControl::SetFontColor(TColor color) {
    TFont font = Font();
    font.Color = color;
    SetFont(font);
}

// Controls painted by their parent draw their text themselves and only need a repaint; windowed
// ones get WM_SETFONT with a font made for the form's DPI, asking for a redraw.
void TControl::FontChanged() {
    if (PaintedByParent()) {
        InvalidateArea();
        return;
    }
    TForm* form = ParentForm();
    if (handle_ && form) {
        SendMessageW(Hwnd(handle_), WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(Font(), form->Dpi())), TRUE);
    }
}

// The parent realigns even when the new alignment is None, so the space the child held is given
// back.
void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_) parent_->Realign();
}

bool TControl::Focused() const { return handle_ && GetFocus() == Hwnd(handle_); }

// Controls painted by their parent have no window that could take the focus.
bool TControl::CanFocus() const {
    return handle_ && !PaintedByParent() && IsWindowVisible(Hwnd(handle_)) && IsWindowEnabled(Hwnd(handle_));
}

void TControl::SetFocus() {
    // The form keeps it as its active control, so that showing or activating the form
    // gives the focus back to it.
    TForm* form = ParentForm();
    if (form && form != this) form->SetActiveControl(this);
    if (handle_) ::SetFocus(Hwnd(handle_));
}

void TControl::Click() {
    if (OnClick) OnClick(*this);
}

void TControl::PaintOn(void*) {}

void TControl::HandleCommand(unsigned) {}

// Converts the control's rectangle to pixels in the parent's client area and invalidates it with
// erase; nothing happens before the parent has a window.
void TControl::InvalidateArea() {
    TForm* form = ParentForm();
    if (!parent_ || !parent_->Handle() || !form) return;
    RECT area{form->ToPixels(left_), form->ToPixels(top_), form->ToPixels(left_ + width_),
              form->ToPixels(top_ + height_)};
    InvalidateRect(Hwnd(parent_->Handle()), &area, TRUE);
}

}  // namespace forms

namespace forms {

// Sets the fields alone: no window move, no invalidation, no realign and no change to the anchor
// reference.
void TControl::StoreBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// Asks the control through WM_GETDLGCODE; Tab counts only with DLGC_WANTTAB, any other key only
// with DLGC_WANTALLKEYS.
bool TControl::WantsKey(std::uint16_t key) const {
    if (!handle_) return false;
    const LRESULT code = SendMessageW(detail::Hwnd(handle_), WM_GETDLGCODE, key, 0);
    if (key == VK_TAB) return (code & DLGC_WANTTAB) != 0;
    return (code & DLGC_WANTALLKEYS) != 0;
}

}  // namespace forms
