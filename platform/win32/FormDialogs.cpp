// The message dialog of the four kinds: the platform's message box, with the program's
// forms disabled while it is open.
#include "platform/FormDialogs.h"
#include "platform/win32/FormInternals.h"

namespace forms {

using namespace detail;

namespace {

// The caption of the box; a value outside the four kinds gives an empty caption.
const char* KindCaption(TMsgDlgType kind) {
    switch (kind) {
    case TMsgDlgType::Error: return "Error";
    case TMsgDlgType::Warning: return "Warning";
    case TMsgDlgType::Confirmation: return "Confirm";
    case TMsgDlgType::Information: return "Information";
    }
    return "";
}

// A value outside the four kinds maps to None.
platform::MessageKind PlatformKind(TMsgDlgType kind) {
    switch (kind) {
    case TMsgDlgType::Error: return platform::MessageKind::Error;
    case TMsgDlgType::Warning: return platform::MessageKind::Warning;
    case TMsgDlgType::Confirmation: return platform::MessageKind::Confirmation;
    case TMsgDlgType::Information: return platform::MessageKind::Information;
    }
    return platform::MessageKind::None;
}

// Disables every enabled form for its lifetime and gives the focus back afterwards.
class FormsDisabled {
public:
    // Focus and active window are recorded before disabling, because disabling the window that
    // holds the focus moves it; only forms enabled now are disabled, so forms already disabled
    // stay that way afterwards.
    FormsDisabled() : focus_(GetFocus()), active_(GetActiveWindow()) {
        for (const auto& form : Application().Forms()) {
            HWND hwnd = Hwnd(form->Handle());
            if (IsWindowEnabled(hwnd)) {
                EnableWindow(hwnd, FALSE);
                disabled_.push_back(hwnd);
            }
        }
    }
    // Forms are enabled again before reactivation, since a disabled window cannot be activated;
    // IsWindow skips windows closed in the meantime.
    ~FormsDisabled() {
        for (HWND hwnd : disabled_) EnableWindow(hwnd, TRUE);
        if (active_ && IsWindow(active_)) SetActiveWindow(active_);
        if (focus_ && IsWindow(focus_)) SetFocus(focus_);
    }
    FormsDisabled(const FormsDisabled&) = delete;
    FormsDisabled& operator=(const FormsDisabled&) = delete;

private:
    std::vector<HWND> disabled_;
    HWND focus_;
    HWND active_;
};

}  // namespace

// The guard lasts for the whole call, so forms are enabled again when the box returns or throws.
TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, platform::MessageButtons buttons) {
    FormsDisabled disabled;
    return platform::ShowMessageBox(text, KindCaption(kind), buttons, PlatformKind(kind));
}

}  // namespace forms
