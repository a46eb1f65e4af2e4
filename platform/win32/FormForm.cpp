// Forms: top-level windows with a border style, a position rule, a client size in design
// pixels scaled to the monitor's dpi, shown normally or modally, and closed through
// OnCloseQuery and OnClose as the VCL forms of the designs are.
#include "platform/win32/FormInternals.h"
#include "platform/win32/WideText.h"

namespace forms {

using namespace detail;

#ifndef WM_DPICHANGED
// Defined here only when the Windows headers in use lack it, so that the per-monitor dpi case of
// WindowProc still compiles.
#define WM_DPICHANGED 0x02E0
#endif

namespace {

// Sizes of a form are kept in pixels of a 96 dpi screen; at 144 dpi, ToPixels(100) is MulDiv(100,
// 144, 96) = 150.
constexpr int DesignDpi = 96;
// Posted to a form when it has become active, so that OnActivate runs from the message loop
// and never inside the activation message itself.
constexpr UINT FormActivatedMessage = WM_APP + 1;

// None returns before the icon flags, so a borderless popup never gets a system menu or boxes; a
// Dialog never gets a maximize box even when the icons ask for one.
DWORD StyleOf(TBorderStyle style, TBorderIcons icons) {
    DWORD result = WS_CLIPSIBLINGS;
    switch (style) {
    case TBorderStyle::None: return result | WS_POPUP;
    case TBorderStyle::Dialog: result |= WS_POPUP | WS_CAPTION | DS_MODALFRAME; break;
    case TBorderStyle::Single: result |= WS_OVERLAPPED | WS_CAPTION | WS_BORDER; break;
    case TBorderStyle::Sizeable: result |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME; break;
    }
    if (icons.SystemMenu) result |= WS_SYSMENU;
    if (icons.Minimize) result |= WS_MINIMIZEBOX;
    if (icons.Maximize && style != TBorderStyle::Dialog) result |= WS_MAXIMIZEBOX;
    return result;
}

// Only Dialog adds the modal frame; every style keeps the window edge.
DWORD ExStyleOf(TBorderStyle style) {
    return style == TBorderStyle::Dialog ? (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE) : WS_EX_WINDOWEDGE;
}

// A form made while a main form exists is owned by it, so it stays above the main form. The first
// form finds none and gets no owner.
HWND OwnerForNewForm() {
    TForm* main = Application().MainForm();
    return main ? Hwnd(main->Handle()) : nullptr;
}

}  // namespace

// dpi_ is first the primary screen's, so that creation can run before any window exists. It is
// read again from the new window, which may sit on another monitor. Position and size are left to
// the system and then read back into the design bounds.
TForm::TForm(const std::string& className) : TWinControl(nullptr) {
    StoreVisible(false);
    dpi_ = DpiOf(nullptr);
    HWND hwnd = CreateWindowExW(ExStyleOf(borderStyle_), ContainerClass(platform::win32::Utf8ToWide(className), true), L"",
                                StyleOf(borderStyle_, borderIcons_), CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                                OwnerForNewForm(), nullptr, GetModuleHandleW(nullptr), nullptr);
    AdoptHandle(ToHandle(hwnd));
    dpi_ = DpiOf(hwnd);
    UpdateBoundsFromWindow();
}

// The window is unlinked from this object before DestroyWindow, so the messages sent during
// destruction are not forwarded to a form that is being destroyed.
TForm::~TForm() {
    HWND hwnd = Hwnd(Handle());
    if (hwnd && IsWindow(hwnd)) {
        RemovePropW(hwnd, ControlProperty);
        DestroyWindow(hwnd);
    }
    HandleDestroyed();
}

// MulDiv rounds to the nearest value; at 120 dpi, ToPixels(75) is 93.75, which gives 94, and
// ToDesign(94) is 75.2, which gives 75.
int TForm::ToPixels(int designPixels) const { return MulDiv(designPixels, dpi_, DesignDpi); }
int TForm::ToDesign(int pixels) const { return MulDiv(pixels, DesignDpi, dpi_); }

void TForm::DoCreate() {
    if (OnCreate) OnCreate(*this);
}

// A style change takes effect on the frame only with SWP_FRAMECHANGED. The new frame has another
// thickness, so the outer size is recomputed from the kept client size; without the last call the
// client area would change instead.
void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    HWND hwnd = Hwnd(Handle());
    SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(StyleOf(borderStyle_, borderIcons_)));
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(ExStyleOf(borderStyle_)));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SetClientSize(clientWidth_, clientHeight_);
}

// The icons are part of the window style, so the whole style is rebuilt through SetBorderStyle.
void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    SetBorderStyle(borderStyle_);
}

// The width and height are design pixels of the client area. They are scaled, then grown by the
// frame of the window's current styles at its dpi, to give the outer size that is set.
void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    HWND hwnd = Hwnd(Handle());
    RECT outer{0, 0, ToPixels(width), ToPixels(height)};
    AdjustForDpi(outer, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                 static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), dpi_);
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only stored here; it takes effect while the user resizes, through WM_GETMINMAXINFO.
void TForm::SetMinimumSize(int width, int height) {
    minWidth_ = width;
    minHeight_ = height;
}

// Left, Top, Width and Height are the outer bounds in design units, so the screen position is
// scaled as well.
void TForm::ApplyBounds() {
    SetWindowPos(Hwnd(Handle()), nullptr, ToPixels(Left()), ToPixels(Top()), ToPixels(Width()), ToPixels(Height()),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Called on every WM_MOVE and WM_SIZE, so the stored bounds follow moves and resizes made by the
// user or the system.
void TForm::UpdateBoundsFromWindow() {
    HWND hwnd = Hwnd(Handle());
    RECT outer{}, client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    StoreBounds(ToDesign(outer.left), ToDesign(outer.top), ToDesign(outer.right - outer.left),
                ToDesign(outer.bottom - outer.top));
    // Keep the design values while the window holds exactly their scaled size.
    if (client.right != ToPixels(clientWidth_)) clientWidth_ = ToDesign(client.right);
    if (client.bottom != ToPixels(clientHeight_)) clientHeight_ = ToDesign(client.bottom);
}

// Designed keeps the current position. DesktopCenter centres on the virtual screen, which spans
// all monitors; every other position centres on the primary screen. On a 1920-pixel-wide screen, a
// 376-wide window gets left = (1920 - 376) / 2 = 772.
void TForm::PlaceAtCentre() {
    if (position_ == TPosition::Designed) return;
    HWND hwnd = Hwnd(Handle());
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (position_ == TPosition::DesktopCenter) {
        area.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
        area.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        area.right = area.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        area.bottom = area.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    }
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    // Only the top is clamped to the area, so a window taller than the area keeps its caption
    // reachable.
    SetWindowPos(hwnd, nullptr, left, top > area.top ? top : area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Hiding only stores the state and hides the window. Showing a form that is already visible just
// brings it to the front, without OnShow. Otherwise the form is placed, marked visible and OnShow
// runs before the window appears.
void TForm::SetVisible(bool visible) {
    HWND hwnd = Hwnd(Handle());
    if (!visible) {
        StoreVisible(false);
        ShowWindow(hwnd, SW_HIDE);
        return;
    }
    if (Visible() && IsWindowVisible(hwnd)) {
        BringToFront();
        return;
    }
    PlaceAtCentre();
    StoreVisible(true);
    if (OnShow) OnShow(*this);
    ShowWindowNow();
}

// A minimized form is shown without taking the foreground or the focus. UpdateWindow paints at
// once instead of waiting for the message loop.
void TForm::ShowWindowNow() {
    HWND hwnd = Hwnd(Handle());
    ShowWindow(hwnd, windowState_ == TWindowState::Minimized ? SW_SHOWMINIMIZED : SW_SHOW);
    if (windowState_ != TWindowState::Minimized) {
        SetForegroundWindow(hwnd);
        FocusFirstControl();
    }
    UpdateWindow(hwnd);
}

// While the form is hidden the state is only stored for the next show.
void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    if (!Visible()) return;
    const int command = state == TWindowState::Minimized   ? SW_MINIMIZE
                        : state == TWindowState::Maximized ? SW_MAXIMIZE
                                                           : SW_RESTORE;
    ShowWindow(Hwnd(Handle()), command);
}

void TForm::BringToFront() {
    HWND hwnd = Hwnd(Handle());
    BringWindowToTop(hwnd);
    SetForegroundWindow(hwnd);
}

// canClose starts true, so a form without a handler may always close.
bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(*this, canClose);
    return canClose;
}

// A modal form only records mrCancel here; the ShowModal loop then runs CloseQuery and OnClose
// through CloseModal. Otherwise, any action but None on the main form terminates the application.
void TForm::Close() {
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = TCloseAction::Hide;
    if (OnClose) OnClose(*this, action);
    if (action == TCloseAction::None) return;
    if (Application().MainForm() == this) {
        Application().Terminate();
    } else if (action == TCloseAction::Minimize) {
        SetWindowState(TWindowState::Minimized);
    } else {
        Hide();
    }
}

// The result is reset to mrNone when CloseQuery refuses or OnClose chooses None, which keeps
// ShowModal's loop running; any other action lets the loop end.
void TForm::CloseModal() {
    TCloseAction action = TCloseAction::None;
    if (CloseQuery()) {
        action = TCloseAction::Hide;
        if (OnClose) OnClose(*this, action);
    }
    if (action == TCloseAction::None) modalResult_ = mrNone;
}

// A second ShowModal on a form already modal returns mrNone at once. Only the forms that were
// enabled are disabled, and only those are enabled again. If the application terminates meanwhile,
// the result is mrCancel.
TModalResult TForm::ShowModal() {
    if (modal_) return mrNone;
    std::vector<HWND> disabled;
    for (const auto& form : Application().Forms()) {
        HWND other = Hwnd(form->Handle());
        if (form.get() != this && IsWindowEnabled(other)) {
            EnableWindow(other, FALSE);
            disabled.push_back(other);
        }
    }
    // Remembered so that the window active before the dialog gets the activation back after the
    // dialog is hidden.
    HWND previous = GetActiveWindow();
    modal_ = true;
    modalResult_ = mrNone;
    Show();
    while (!Application().Terminated()) {
        Application().HandleMessage();
        if (modalResult_ != mrNone) {
            CloseModal();
            if (modalResult_ != mrNone) break;
        }
    }
    if (Application().Terminated()) modalResult_ = mrCancel;
    for (HWND other : disabled) EnableWindow(other, TRUE);
    Hide();
    if (previous && IsWindow(previous)) SetActiveWindow(previous);
    modal_ = false;
    return modalResult_;
}

// The focus goes back to the control that held it when the form was deactivated, if that control
// still exists inside this form; otherwise it goes to the first control.
void TForm::Activated() {
    HWND hwnd = Hwnd(Handle());
    if (lastFocus_ && IsWindow(Hwnd(lastFocus_)) && IsChild(hwnd, Hwnd(lastFocus_))) {
        ::SetFocus(Hwnd(lastFocus_));
    } else {
        FocusFirstControl();
    }
    PostMessageW(hwnd, FormActivatedMessage, 0, 0);
}

// dpi_ is set first so that the font and each control's ApplyBounds use the new dpi. Nested
// containers are walked with a stack, depth first. The window then takes the rectangle that the
// system suggests.
void TForm::ChangeDpi(int dpi, const void* suggestedRect) {
    dpi_ = dpi;
    FontChanged();
    std::vector<TWinControl*> pending{this};
    while (!pending.empty()) {
        TWinControl* container = pending.back();
        pending.pop_back();
        for (TControl* child : container->Controls()) {
            child->ApplyBounds();
            if (auto* inner = dynamic_cast<TWinControl*>(child)) pending.push_back(inner);
        }
    }
    const RECT* rect = static_cast<const RECT*>(suggestedRect);
    SetWindowPos(Hwnd(Handle()), nullptr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Hwnd(Handle()), nullptr, TRUE);
}

MessageResultValue TForm::WindowProc(unsigned message, MessageWParam wParam, MessageLParam lParam) {
    HWND hwnd = Hwnd(Handle());
    switch (message) {
    // Passing WM_CLOSE through Close runs OnCloseQuery and OnClose; returning 0 keeps the default
    // procedure from destroying the window.
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ACTIVATE:
        // On deactivation the focused child is remembered for Activated. A nonzero high word means
        // the form is minimized, and then no focus is restored.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus)) lastFocus_ = ToHandle(focus);
        } else if (!HIWORD(wParam)) {
            Activated();
        }
        return 0;
    case FormActivatedMessage:
        if (OnActivate && Visible()) OnActivate(*this);
        return 0;
    case WM_MOVE:
        UpdateBoundsFromWindow();
        return 0;
    case WM_SIZE:
        UpdateBoundsFromWindow();
        // windowState_ follows the system's size type, so a maximize or restore by the user is
        // recorded too; a minimized form skips layout and repaint.
        if (wParam == SIZE_MINIMIZED) windowState_ = TWindowState::Minimized;
        else if (wParam == SIZE_MAXIMIZED) windowState_ = TWindowState::Maximized;
        else windowState_ = TWindowState::Normal;
        if (wParam != SIZE_MINIMIZED) {
            ChildrenFollowResize();
            Realign();
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // A minimum of zero or less leaves the system's default track size.
        if (minWidth_ > 0) limits->ptMinTrackSize.x = ToPixels(minWidth_);
        if (minHeight_ > 0) limits->ptMinTrackSize.y = ToPixels(minHeight_);
        return 0;
    }
    case WM_DPICHANGED:
        // The high word of wParam carries the new dpi, and lParam points to the suggested window
        // rectangle.
        ChangeDpi(HIWORD(wParam), reinterpret_cast<const void*>(lParam));
        return 0;
    default:
        return TWinControl::WindowProc(message, wParam, lParam);
    }
}

}  // namespace forms
