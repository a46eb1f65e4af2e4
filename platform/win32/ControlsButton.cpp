// Push buttons. A click sets the form's modal result to the button's ModalResult and then
// runs OnClick; the default button also shows as such.
#include "platform/Controls.h"
#include "platform/win32/FormInternals.h"

namespace forms {

using namespace detail;

TButton::TButton(TWinControl* parent) : TControl(parent) {
    CreateHandle(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0);
}

void TButton::SetDefault(bool isDefault) {
    default_ = isDefault;
    if (Handle()) {
        SendMessageW(Hwnd(Handle()), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void TButton::Click() {
    if (TForm* form = ParentForm()) form->SetModalResult(ModalResult);
    TControl::Click();
}

void TButton::HandleCommand(unsigned notification) {
    if (notification == BN_CLICKED) Click();
}

}  // namespace forms
