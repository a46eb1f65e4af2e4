// The keyboard of a form, in the order the VCL gives it: first the dialog keys that the
// focused control does not take (Tab moves the focus, Enter presses the focused or the
// default button, Esc the cancel button), then, with KeyPreview, the form's OnKeyDown and
// OnKeyPress before the focused control sees the key.
#include "platform/Controls.h"
#include "platform/win32/FormInternals.h"

namespace forms {

using namespace detail;

namespace {

bool IsDialogKey(std::uint16_t key) { return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE; }

TShiftState CurrentShiftState() {
    return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

// The focusable controls under container, in creation order, depth first.
void CollectFocusable(const TWinControl& container, std::vector<TControl*>& found) {
    for (TControl* child : container.Controls()) {
        if (child->CanFocus() && !dynamic_cast<TWinControl*>(child)) found.push_back(child);
        if (auto* inner = dynamic_cast<TWinControl*>(child); inner && inner->Visible()) {
            CollectFocusable(*inner, found);
        }
    }
}

// The visible, enabled button with Default (or Cancel) set, searched depth first.
TButton* FindButton(const TWinControl& container, bool cancel) {
    for (TControl* child : container.Controls()) {
        if (auto* button = dynamic_cast<TButton*>(child)) {
            const bool marked = cancel ? button->Cancel : button->Default();
            if (marked && button->Visible() && button->Enabled()) return button;
        }
        if (auto* inner = dynamic_cast<TWinControl*>(child); inner && inner->Visible()) {
            if (TButton* found = FindButton(*inner, cancel)) return found;
        }
    }
    return nullptr;
}

}  // namespace

void TForm::FocusFirstControl() {
    if (activeControl_ && activeControl_->CanFocus()) {
        activeControl_->SetFocus();
        return;
    }
    std::vector<TControl*> focusable;
    CollectFocusable(*this, focusable);
    if (!focusable.empty()) focusable.front()->SetFocus();
}

void TForm::FocusNextControl(bool backwards) {
    std::vector<TControl*> focusable;
    CollectFocusable(*this, focusable);
    if (focusable.empty()) return;
    const auto count = static_cast<int>(focusable.size());
    int current = -1;
    for (int i = 0; i < count; ++i) {
        if (focusable[static_cast<std::size_t>(i)]->Focused()) current = i;
    }
    int next = 0;
    if (current < 0) next = backwards ? count - 1 : 0;
    else next = (current + (backwards ? count - 1 : 1)) % count;
    focusable[static_cast<std::size_t>(next)]->SetFocus();
}

bool TForm::DialogKey(WindowHandle target, std::uint16_t key) {
    if (key == VK_TAB) {
        FocusNextControl(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    TButton* button = nullptr;
    if (key == VK_RETURN) {
        button = dynamic_cast<TButton*>(TControl::FromHandle(target));
        if (!button) button = FindButton(*this, false);
    } else if (key == VK_ESCAPE) {
        button = FindButton(*this, true);
    }
    if (!button) return false;
    button->Click();
    return true;
}

bool TForm::PreTranslateKey(WindowHandle target, unsigned message, MessageWParam wParam, MessageLParam) {
    // The key belongs to the control that has the focus now, even when it was queued for
    // another window before the focus moved.
    HWND focus = GetFocus();
    if (focus && IsChild(Hwnd(Handle()), focus)) target = ToHandle(focus);
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        std::uint16_t key = static_cast<std::uint16_t>(wParam);
        if (message == WM_KEYDOWN && IsDialogKey(key)) {
            TControl* control = TControl::FromHandle(target);
            const bool taken = control && control->WantsKey(key);
            if (!taken && DialogKey(target, key)) return true;
        }
        if (KeyPreview && OnKeyDown) {
            OnKeyDown(*this, key, CurrentShiftState());
            if (key == 0) return true;
        }
        return false;
    }
    if (message == WM_CHAR && KeyPreview && OnKeyPress) {
        wchar_t key = static_cast<wchar_t>(wParam);
        OnKeyPress(*this, key);
        return key == 0;
    }
    return false;
}

}  // namespace forms
