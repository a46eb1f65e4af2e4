// Single-line edits and the read-only, word-wrapping memo. Their text lives in the window,
// where the user types it.
#include "platform/Controls.h"
#include "platform/win32/FormInternals.h"
#include "platform/win32/WideText.h"

namespace forms {

using namespace detail;

namespace {

// Gives the control's text as UTF-8, or an empty string for a null handle.
std::string WindowText(WindowHandle handle) {
    if (!handle) return std::string();
    HWND hwnd = Hwnd(handle);
    // The buffer holds one more character than the reported length because GetWindowTextW writes a
    // terminating NUL; for "abc" the length is 3, the buffer 4 and the copy 3.
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    // Trimming to the copied count drops the NUL and any unused tail the length allowed for.
    text.resize(static_cast<std::size_t>(copied));
    return platform::win32::WideToUtf8(text);
}

}  // namespace

TEdit::TEdit(TWinControl* parent) : TControl(parent) {
    CreateHandle(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}

std::string TEdit::Caption() const { return WindowText(Handle()); }

TMemo::TMemo(TWinControl* parent) : TControl(parent) {
    // Without ES_AUTOHSCROLL a multiline edit breaks long lines at its width instead of scrolling
    // sideways.
    CreateHandle(L"EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE);
}

std::string TMemo::Caption() const { return WindowText(Handle()); }

// A multiline edit starts a new line at CRLF, so {"a", "b"} becomes "a\r\nb", and an empty vector
// clears the text.
void TMemo::SetLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    SetCaption(text);
}

std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> lines;
    const std::string text = Caption();
    // Empty text gives no lines rather than one empty line.
    if (text.empty()) return lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        // A trailing CRLF yields a last, empty line: "a\r\n" reads back as {"a", ""}.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

void TMemo::MoveCaretToStart() {
    HWND hwnd = Hwnd(Handle());
    // The caret goes to the start first, and EM_SCROLLCARET then scrolls that position into view.
    SendMessageW(hwnd, EM_SETSEL, 0, 0);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

bool TMemo::WantsKey(std::uint16_t key) const {
    // Tab always goes to the form, so focus moves on out of the memo.
    if (key == VK_RETURN || key == VK_ESCAPE) return WantReturns;
    if (key == VK_TAB) return false;
    return TControl::WantsKey(key);
}

}  // namespace forms
