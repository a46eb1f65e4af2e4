// Forms and panels as containers: they paint their background and their graphic children
// (labels, bevels) in creation order, pass their children's notifications back to them,
// lay out aligned children and move anchored ones when they are resized.
#include "platform/win32/FormInternals.h"

namespace forms {

using namespace detail;

namespace {

// Paints into a memory bitmap and copies it to the window at once, so that overlapping
// labels never flicker.
class BufferedPaint {
public:
    // The memory DC holds a bitmap of the area's size compatible with the target; the bitmap it
    // had before is kept so it can be selected back before deletion.
    BufferedPaint(HDC target, const RECT& area) : target_(target), area_(area) {
        memory_ = CreateCompatibleDC(target);
        bitmap_ = CreateCompatibleBitmap(target, area.right - area.left, area.bottom - area.top);
        previous_ = SelectObject(memory_, bitmap_);
    }
    // Copies the whole buffer to the target at (0,0) in one BitBlt, then restores the original
    // bitmap, since a bitmap still selected into a DC cannot be deleted.
    ~BufferedPaint() {
        BitBlt(target_, 0, 0, area_.right - area_.left, area_.bottom - area_.top, memory_, 0, 0, SRCCOPY);
        SelectObject(memory_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
    }
    // A copy would delete the same DC and bitmap a second time.
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    HDC Dc() const { return memory_; }

private:
    HDC target_;
    RECT area_;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace

void TWinControl::AddChild(TControl* child) { children_.push_back(child); }

// std::erase removes every occurrence of the pointer, so a child added twice is fully removed.
void TWinControl::RemoveChild(TControl* child) { std::erase(children_, child); }

// Without a window the color is only stored and takes effect at the first paint.
void TWinControl::SetColor(TColor color) {
    color_ = color;
    if (Handle()) InvalidateRect(Hwnd(Handle()), nullptr, TRUE);
}

// aligning_ stops reentry, since MoveTo on an aligned child calls Realign again. Top children
// stack downward, Bottom children upward, and Client children take what remains, all spanning the
// width inside the inset. Example: client height 300, inset 0, a Top child of 30 and a Bottom
// child of 20: Top goes to y 0, Bottom to y 280, and a Client child gets y 30 with height 250.
void TWinControl::Realign() {
    if (aligning_) return;
    aligning_ = true;
    const int inset = BorderInset();
    int left = inset, top = inset;
    const int right = ClientWidth() - inset;
    int bottom = ClientHeight() - inset;
    for (TControl* child : children_) {
        if (!child->Visible() || child->Align() != TAlign::Top) continue;
        child->MoveTo(left, top, right - left, child->Height());
        top += child->Height();
    }
    for (TControl* child : children_) {
        if (!child->Visible() || child->Align() != TAlign::Bottom) continue;
        bottom -= child->Height();
        child->MoveTo(left, bottom, right - left, child->Height());
    }
    for (TControl* child : children_) {
        if (!child->Visible() || child->Align() != TAlign::Client) continue;
        child->MoveTo(left, top, right - left, bottom - top);
    }
    aligning_ = false;
}

// Aligned children are skipped because Realign places them. Growth is measured against the parent
// size recorded by SetBounds. Example: a child set at left 10, width 80 in a 200-wide parent, now
// 260 wide: anchored Left and Right it gets width 140; anchored only Right it moves to left 70. A
// recorded size of zero (no parent when bounds were set) disables that axis.
void TWinControl::ChildrenFollowResize() {
    for (TControl* child : children_) {
        if (child->Align() != TAlign::None) continue;
        const TAnchors anchors = child->Anchors();
        const TControl::AnchorReference& reference = child->anchorReference_;
        int left = child->Left(), top = child->Top(), width = child->Width(), height = child->Height();
        if (anchors.Right && reference.parentWidth > 0) {
            const int grown = ClientWidth() - reference.parentWidth;
            if (anchors.Left) width = reference.width + grown;
            else left = reference.left + grown;
        }
        if (anchors.Bottom && reference.parentHeight > 0) {
            const int grown = ClientHeight() - reference.parentHeight;
            if (anchors.Top) height = reference.height + grown;
            else top = reference.top + grown;
        }
        child->MoveTo(left, top, width, height);
    }
}

// Only children without a font of their own inherit this one through Font(), so only they are
// told; children with font_ keep theirs.
void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* child : children_) {
        if (!child->font_) child->FontChanged();
    }
}

// Empty here; it is called after the background fill and before the graphic children, so anything
// drawn in it lies between them.
void TWinControl::PaintFrame(void*) {}

// Children painted by the parent are drawn in children_ order, which is creation order, so a later
// label covers an earlier one where they overlap.
void TWinControl::PaintBackgroundAndGraphics(void* deviceContext) {
    HDC dc = Hdc(deviceContext);
    RECT client{};
    GetClientRect(Hwnd(Handle()), &client);
    FillRect(dc, &client, BrushOf(color_));
    PaintFrame(dc);
    for (TControl* child : children_) {
        if (child->PaintedByParent() && child->Visible()) child->PaintOn(dc);
    }
}

// Returns true with result set when the container handles the message itself; false sends it on to
// default processing.
bool TWinControl::HandleContainerMessage(unsigned message, MessageWParam wParam, MessageLParam lParam,
                                         MessageResultValue& result) {
    HWND hwnd = Hwnd(Handle());
    switch (message) {
    // Erasing is skipped because WM_PAINT fills the background into the buffer; an erase here
    // would flash the window.
    case WM_ERASEBKGND:
        result = 1;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd, &paint);
        RECT client{};
        GetClientRect(hwnd, &client);
        // A zero-size client area would need a zero-size bitmap, so drawing is skipped, while
        // BeginPaint and EndPaint still validate the update region.
        if (client.right > 0 && client.bottom > 0) {
            BufferedPaint buffer(dc, client);
            PaintBackgroundAndGraphics(buffer.Dc());
        }
        EndPaint(hwnd, &paint);
        result = 0;
        return true;
    }
    // A child's notification arrives with its window in lParam and the code in HIWORD(wParam);
    // menu and accelerator commands carry a zero lParam, so FromHandle returns null and default
    // handling runs.
    case WM_COMMAND:
        if (TControl* child = FromHandle(reinterpret_cast<WindowHandle>(lParam))) {
            child->HandleCommand(HIWORD(wParam));
            result = 0;
            return true;
        }
        return false;
    // These messages give the child's control ID in wParam rather than a window, so the child is
    // found by ID; the base HandleReflected returns false, leaving default handling.
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        HWND item = GetDlgItem(hwnd, static_cast<int>(wParam));
        TControl* child = FromHandle(item);
        return child && child->HandleReflected(message, wParam, lParam, result);
    }
    // Buttons are given the container's own color so the area around them matches its background.
    case WM_CTLCOLORBTN:
        SetBkColor(reinterpret_cast<HDC>(wParam), ColorRef(color_));
        result = reinterpret_cast<MessageResultValue>(BrushOf(color_));
        return true;
    // Only children of this toolkit get the child's font color on the window color; other windows
    // fall through to default colors.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        TControl* child = FromHandle(reinterpret_cast<WindowHandle>(lParam));
        if (!child) return false;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, ColorRef(child->Font().Color));
        SetBkColor(dc, ColorRef(clWindow));
        result = reinterpret_cast<MessageResultValue>(BrushOf(clWindow));
        return true;
    }
    default:
        return false;
    }
}

MessageResultValue TWinControl::WindowProc(unsigned message, MessageWParam wParam, MessageLParam lParam) {
    MessageResultValue result = 0;
    if (HandleContainerMessage(message, wParam, lParam, result)) return result;
    return DefWindowProcW(Hwnd(Handle()), message, wParam, lParam);
}

// The base control handles no reflected owner-draw messages.
bool TControl::HandleReflected(unsigned, MessageWParam, MessageLParam, MessageResultValue&) { return false; }

}  // namespace forms
