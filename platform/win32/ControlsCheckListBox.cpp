// The check-list box: an owner-drawn list box whose items carry a check box. A click on the
// box or the space bar toggles the item and tells OnClickCheck. Each item's check state is
// also kept as its item data, where other programs (the end-to-end tests) can read it.
#include "platform/win32/FormInternals.h"  // windows.h before the other system headers

#include <commctrl.h>
#include <windowsx.h>

#include "platform/Controls.h"
#include "platform/win32/WideText.h"

namespace forms {

using namespace detail;

namespace {

constexpr UINT_PTR CheckListSubclassId = 1;

// data is the TCheckListBox pointer given to SetWindowSubclass in the constructor.
LRESULT CALLBACK CheckListProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR data) {
    auto* list = reinterpret_cast<TCheckListBox*>(data);
    switch (message) {
    // Default processing runs first, so selection and focus move before the toggle. The high word
    // of the hit is set when the point lies below the last item. Only a click in the check-box
    // square at the item's left edge toggles; with 16-pixel items, x from item.left to item.left +
    // 15 does.
    case WM_LBUTTONDOWN: {
        const LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lParam);
        const int index = LOWORD(hit);
        const int x = GET_X_LPARAM(lParam);
        RECT item{};
        SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        if (!HIWORD(hit) && x < item.left + (item.bottom - item.top)) list->ToggleByUser(index);
        return result;
    }
    case WM_KEYDOWN:
        // The space bar toggles the selected item and returns 0, so default handling never sees
        // the key.
        if (wParam == VK_SPACE) {
            const LRESULT index = SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
            if (index != LB_ERR) list->ToggleByUser(static_cast<int>(index));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        // The subclass is removed on the window's last message, so the procedure stops receiving
        // messages once the window is gone.
        RemoveWindowSubclass(hwnd, CheckListProcedure, CheckListSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

TCheckListBox::TCheckListBox(TWinControl* parent) : TControl(parent) {
    CreateHandle(L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                 WS_EX_CLIENTEDGE);
    // The procedure reads this pointer on every message, so the object must stay at this address
    // while its window exists.
    SetWindowSubclass(Hwnd(Handle()), CheckListProcedure, CheckListSubclassId, reinterpret_cast<DWORD_PTR>(this));
    FontChanged();
}

void TCheckListBox::FontChanged() {
    TControl::FontChanged();
    TForm* form = ParentForm();
    // ItemHeight is converted to pixels by the form; with no handle or form, the height is left
    // unchanged.
    if (Handle() && form) SendMessageW(Hwnd(Handle()), LB_SETITEMHEIGHT, 0, form->ToPixels(ItemHeight));
}

// items_ and checked_ stay index-aligned with the list box. Without LBS_SORT, LB_ADDSTRING appends
// at the end.
void TCheckListBox::AddItem(const std::string& text) {
    items_.push_back(text);
    checked_.push_back(false);
    SendMessageW(Hwnd(Handle()), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::win32::Utf8ToWide(text).c_str()));
}

void TCheckListBox::ClearItems() {
    items_.clear();
    checked_.clear();
    SendMessageW(Hwnd(Handle()), LB_RESETCONTENT, 0, 0);
}

// at() throws on an index outside the items.
bool TCheckListBox::Checked(int index) const { return checked_.at(static_cast<std::size_t>(index)); }

void TCheckListBox::SetChecked(int index, bool checked) {
    checked_.at(static_cast<std::size_t>(index)) = checked;
    HWND hwnd = Hwnd(Handle());
    // Item data mirrors the check state for outside readers. Only that item's rectangle is
    // repainted.
    SendMessageW(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    RECT item{};
    if (SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != LB_ERR) {
        InvalidateRect(hwnd, &item, TRUE);
    }
}

void TCheckListBox::ToggleByUser(int index) {
    // Out-of-range indexes, such as a click on an empty list, are ignored. OnClickCheck sees the
    // new state.
    if (index < 0 || index >= Count()) return;
    SetChecked(index, !Checked(index));
    if (OnClickCheck) OnClickCheck(*this);
}

bool TCheckListBox::HandleReflected(unsigned message, MessageWParam, MessageLParam lParam,
                                    MessageResultValue& result) {
    if (message != WM_DRAWITEM) return false;
    const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    result = TRUE;
    // itemID is -1 when an empty list draws only its focus.
    if (draw.itemID == static_cast<UINT>(-1) || draw.itemID >= items_.size()) return true;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    RECT box = draw.rcItem;
    // The box is a square as wide as the item is tall; the text starts 2 pixels to its right.
    box.right = box.left + (box.bottom - box.top);
    RECT text = draw.rcItem;
    text.left = box.right + 2;
    // The whole row is painted in the window colour, and the highlight covers only the text, so
    // the check box is never highlighted.
    FillRect(draw.hDC, &draw.rcItem, GetSysColorBrush(COLOR_WINDOW));
    FillRect(draw.hDC, &text, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    InflateRect(&box, -1, -1);
    DrawFrameControl(draw.hDC, &box, DFC_BUTTON,
                     DFCS_BUTTONCHECK | DFCS_FLAT | (checked_[draw.itemID] ? DFCS_CHECKED : 0));
    // Transparent mode lets the text sit on the background just filled.
    SetBkMode(draw.hDC, TRANSPARENT);
    SetTextColor(draw.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::wstring caption = platform::win32::Utf8ToWide(items_[draw.itemID]);
    DrawTextW(draw.hDC, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (draw.itemState & ODS_FOCUS) DrawFocusRect(draw.hDC, &text);
    return true;
}

}  // namespace forms
