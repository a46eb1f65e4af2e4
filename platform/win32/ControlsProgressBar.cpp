// The progress bar of the common controls, with a 32-bit range.
#include "platform/win32/FormInternals.h"  // windows.h before the other system headers

#include <commctrl.h>

#include "platform/Controls.h"

namespace forms {

using namespace detail;

TProgressBar::TProgressBar(TWinControl* parent) : TControl(parent) {
    CreateHandle(PROGRESS_CLASSW, 0, 0);
    SetRange(min_, max_);
}

void TProgressBar::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    SendMessageW(Hwnd(Handle()), PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    SetPosition(position_);
}

void TProgressBar::SetPosition(int position) {
    position_ = position < min_ ? min_ : (position > max_ ? max_ : position);
    SendMessageW(Hwnd(Handle()), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

}  // namespace forms
