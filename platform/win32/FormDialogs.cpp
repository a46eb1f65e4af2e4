// The message dialog of the four kinds and the folder-selection dialog. The message dialog
// uses the platform's message box and keeps the program's forms disabled while it is open;
// the folder dialog is the shell's, with an edit box whose unknown paths are confirmed by
// the question the designs expect.
#include <shlobj.h>

#include "platform/FormDialogs.h"
#include "platform/win32/FormInternals.h"
#include "platform/win32/WideText.h"

namespace forms {

using namespace detail;

namespace {

const char* KindCaption(TMsgDlgType kind) {
    switch (kind) {
    case TMsgDlgType::Error: return "Error";
    case TMsgDlgType::Warning: return "Warning";
    case TMsgDlgType::Confirmation: return "Confirm";
    case TMsgDlgType::Information: return "Information";
    }
    return "";
}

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
    FormsDisabled() : focus_(GetFocus()), active_(GetActiveWindow()) {
        for (const auto& form : Application().Forms()) {
            HWND hwnd = Hwnd(form->Handle());
            if (IsWindowEnabled(hwnd)) {
                EnableWindow(hwnd, FALSE);
                disabled_.push_back(hwnd);
            }
        }
    }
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

struct BrowseState {
    std::wstring startFolder;
    std::wstring typedPath;
    bool typedPathAccepted = false;
};

int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    auto* state = reinterpret_cast<BrowseState*>(data);
    if (message == BFFM_INITIALIZED) {
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(state->startFolder.c_str()));
        return 0;
    }
    if (message == BFFM_VALIDATEFAILEDW) {
        state->typedPath = reinterpret_cast<const wchar_t*>(lParam);
        const std::wstring question = platform::win32::Utf8ToWide(CreateFolderQuestion);
        const int answer = MessageBoxW(dialog, question.c_str(), L"Confirm", MB_YESNO | MB_ICONQUESTION);
        state->typedPathAccepted = answer == IDYES;
        return state->typedPathAccepted ? 0 : 1;
    }
    return 0;
}

// Frees an item identifier list of the shell when it goes out of scope.
struct ItemIdList {
    LPITEMIDLIST list = nullptr;
    ~ItemIdList() { CoTaskMemFree(list); }
};

}  // namespace

TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, platform::MessageButtons buttons) {
    FormsDisabled disabled;
    return platform::ShowMessageBox(text, KindCaption(kind), buttons, PlatformKind(kind));
}

bool SelectDirectory(const std::string& startFolder, std::string& chosen) {
    BrowseState state;
    state.startFolder = platform::win32::Utf8ToWide(startFolder);
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW browse{};
    browse.hwndOwner = GetActiveWindow();
    browse.pszDisplayName = displayName;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE;
    browse.lpfn = BrowseCallback;
    browse.lParam = reinterpret_cast<LPARAM>(&state);
    ItemIdList selected;
    selected.list = SHBrowseForFolderW(&browse);
    if (state.typedPathAccepted) {
        chosen = platform::win32::WideToUtf8(state.typedPath);
        return true;
    }
    if (!selected.list) return false;
    wchar_t path[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(selected.list, path)) return false;
    chosen = platform::win32::WideToUtf8(path);
    return true;
}

}  // namespace forms
