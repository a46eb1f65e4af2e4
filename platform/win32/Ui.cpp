// The system's message box, the message pump and the hourglass cursor on Windows. The box
// is modal to the active window of the program; with none active it belongs to no window,
// is modal to all the program's windows and comes to the front.
// Retry/Ignore is the system's Retry/Cancel box with its Cancel button renamed.
#include "platform/Ui.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {
namespace {

constexpr wchar_t kIgnoreCaption[] = L"&Ignore";

UINT ButtonsFlag(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel: return MB_OKCANCEL;
    case MessageButtons::YesNo: return MB_YESNO;
    case MessageButtons::RetryIgnore: return MB_RETRYCANCEL;
    case MessageButtons::Ok: break;
    }
    return MB_OK;
}

UINT IconFlag(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error: return MB_ICONERROR;
    case MessageKind::Warning: return MB_ICONWARNING;
    case MessageKind::Confirmation: return MB_ICONQUESTION;
    case MessageKind::Information: return MB_ICONINFORMATION;
    case MessageKind::None: break;
    }
    return 0;
}

MessageResult ResultOf(int pressed, MessageButtons buttons) {
    switch (pressed) {
    case IDOK: return mrOk;
    case IDYES: return mrYes;
    case IDNO: return mrNo;
    case IDRETRY: return mrRetry;
    case IDCANCEL: return buttons == MessageButtons::RetryIgnore ? mrIgnore : mrCancel;
    default: return mrNone;
    }
}

// While a Retry/Ignore box opens: give its Cancel button the caption Ignore.
HHOOK renameHook = nullptr;

LRESULT CALLBACK RenameCancelButton(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        SetDlgItemTextW(reinterpret_cast<HWND>(wParam), IDCANCEL, kIgnoreCaption);
    }
    return CallNextHookEx(renameHook, code, wParam, lParam);
}

bool busyCursor = false;

}  // namespace

MessageResult SystemMessageBox(const std::string& text, const std::string& caption,
                               MessageButtons buttons, MessageKind kind) {
    const HWND owner = GetActiveWindow();
    UINT flags = ButtonsFlag(buttons) | IconFlag(kind);
    if (owner == nullptr) flags |= MB_TASKMODAL | MB_SETFOREGROUND;
    if (buttons == MessageButtons::RetryIgnore) {
        renameHook = SetWindowsHookExW(WH_CBT, RenameCancelButton, nullptr, GetCurrentThreadId());
    }
    const int pressed = MessageBoxW(owner, win32::Utf8ToWide(text).c_str(),
                                    win32::Utf8ToWide(caption).c_str(), flags);
    if (renameHook != nullptr) {
        UnhookWindowsHookEx(renameHook);
        renameHook = nullptr;
    }
    return ResultOf(pressed, buttons);
}

// Handles what is waiting and returns; a quit request is put back for the main loop.
void ProcessMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void SetBusyCursor(bool busy) {
    busyCursor = busy;
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

bool IsBusyCursor() { return busyCursor; }

}  // namespace platform
