// The application object: common controls and COM for the shell dialogs, the message loop
// with the forms' keyboard handling, a hidden window for the timers, and the end of the
// program. Forms are destroyed in reverse order of creation when the object goes.
#include "platform/win32/FormInternals.h"  // windows.h before the other system headers

#include <commctrl.h>
#include <objbase.h>

#include "platform/Controls.h"
#include "platform/Ui.h"

namespace forms {

using namespace detail;

namespace {

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR;
}

// Runs timer callbacks for the hidden window: WM_TIMER's wParam is the timer identifier passed to
// FireTimer, and an exception from a timer handler is shown in an error box so it never leaves the
// window procedure; other messages get default handling.
LRESULT CALLBACK MessageWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        try {
            FireTimer(wParam);
        } catch (const std::exception& error) {
            Application().ShowException(error);
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

// A function-local static, made on the first call and destroyed at program exit, so every caller
// shares the one application object.
TApplication& Application() {
    static TApplication application;
    return application;
}

// Forms are popped from the back, so the last one added is destroyed first and the main form,
// added first, goes last; the message window is destroyed after all of them.
TApplication::~TApplication() {
    while (!forms_.empty()) forms_.pop_back();
    if (messageWindow_) DestroyWindow(Hwnd(messageWindow_));
}

void TApplication::Initialize() {
    // Registers the common control classes and apartment-threaded COM, then creates a message-only
    // window (parent HWND_MESSAGE) whose procedure receives WM_TIMER; results are not checked, and
    // a null messageWindow_ is skipped by the destructor.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = MessageWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TApplicationTimers";
    RegisterClassExW(&windowClass);
    messageWindow_ = ToHandle(CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            windowClass.hInstance, nullptr));
}

// The first form added becomes the main form that Run shows; the application owns every form from
// here on.
void TApplication::AddForm(std::unique_ptr<TForm> form) {
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

// Null when the window has no control attached or its control is not a form.
TForm* TApplication::FormOfWindow(WindowHandle handle) const {
    return dynamic_cast<TForm*>(TControl::FromHandle(handle));
}

// msg.hwnd is the focused child, and its root ancestor is the top-level window, so the form
// holding the focus sees the key first; when PreTranslateKey returns true the message is consumed
// before TranslateMessage, so no WM_CHAR is made from it.
void TApplication::Dispatch(void* message) {
    MSG& msg = *static_cast<MSG*>(message);
    if (IsKeyMessage(msg.message) && msg.hwnd) {
        TForm* form = FormOfWindow(ToHandle(GetAncestor(msg.hwnd, GA_ROOT)));
        if (form && form->PreTranslateKey(ToHandle(msg.hwnd), msg.message, msg.wParam, msg.lParam)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// GetMessageW blocks until a message arrives; 0 means WM_QUIT was taken and -1 an error, and both
// end Run's loop.
void TApplication::HandleMessage() {
    MSG msg{};
    const BOOL result = GetMessageW(&msg, nullptr, 0, 0);
    if (result == 0 || result == -1) {
        terminated_ = true;
        return;
    }
    Dispatch(&msg);
}

// Empties the queue without blocking; on WM_QUIT it stops at once and marks the application
// terminated, leaving later messages queued.
void TApplication::ProcessMessages() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            return;
        }
        Dispatch(&msg);
    }
}

// A main form whose state is Minimized is not shown here; the loop runs until terminated_ is set.
void TApplication::Run() {
    if (!mainForm_) return;
    if (!terminated_ && mainForm_->WindowState() != TWindowState::Minimized) mainForm_->Show();
    while (!terminated_) HandleMessage();
}

// Setting terminated_ ends Run's loop after the current message even before WM_QUIT arrives, and
// the guard keeps the quit message from being posted twice.
void TApplication::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::ShowException(const std::exception& error) {
    platform::ShowMessageBox(error.what(), Title, platform::MessageButtons::Ok, platform::MessageKind::Error);
}

}  // namespace forms
