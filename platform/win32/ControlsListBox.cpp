// The plain list box: texts, one selected item, and a double click that opens it.
#include "platform/Controls.h"
#include "platform/win32/FormInternals.h"
#include "platform/win32/WideText.h"

namespace forms {

using namespace detail;

TListBox::TListBox(TWinControl* parent) : TControl(parent) {
    // LBS_NOTIFY makes the box send LBN_DBLCLK, which HandleCommand needs; LBS_NOINTEGRALHEIGHT
    // keeps the height as set instead of trimming it to whole rows.
    CreateHandle(L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE);
}

void TListBox::AddItem(const std::string& text) {
    items_.push_back(text);
    // Without LBS_SORT, items_ and the box keep the same order.
    SendMessageW(Hwnd(Handle()), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::win32::Utf8ToWide(text).c_str()));
}

void TListBox::ClearItems() {
    items_.clear();
    SendMessageW(Hwnd(Handle()), LB_RESETCONTENT, 0, 0);
}

int TListBox::ItemIndex() const {
    const LRESULT index = SendMessageW(Hwnd(Handle()), LB_GETCURSEL, 0, 0);
    // LB_ERR, when nothing is selected, becomes -1.
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

// An index of -1 removes the selection.
void TListBox::SetItemIndex(int index) { SendMessageW(Hwnd(Handle()), LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void TListBox::HandleCommand(unsigned notification) {
    // Double clicks are the only notification acted on.
    if (notification == LBN_DBLCLK && OnDblClick) OnDblClick(*this);
}

}  // namespace forms
