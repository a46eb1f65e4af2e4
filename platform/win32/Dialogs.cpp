// The system's file-open dialog and folder browser. The folder browser is the shell's, in
// its newer form that offers to make a new folder; it opens at the start folder.
#include "platform/Ui.h"

#include "platform/win32/WideText.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

using win32::WidePath;

constexpr DWORD kLongestPath = 32768;

// "Text|*.ext|..." as the dialog wants it: pairs separated by NULs, two NULs at the end.
std::wstring FilterOf(const std::string& filter) {
    std::wstring wide = win32::Utf8ToWide(filter);
    std::replace(wide.begin(), wide.end(), L'|', L'\0');
    wide.append(2, L'\0');
    return wide;
}

int CALLBACK SelectStartFolder(HWND dialog, UINT message, LPARAM /*lParam*/, LPARAM startFolder) {
    if (message == BFFM_INITIALIZED && startFolder != 0) {
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, startFolder);
    }
    return 0;
}

// COM for the folder browser, for as long as it is open.
class ComApartment {
public:
    ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (initialised_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_;
};

}  // namespace

bool SelectOpenFile(const std::string& title, const std::string& filter,
                    const std::string& startFolder, std::string& chosen) {
    const std::wstring wideTitle = win32::Utf8ToWide(title);
    const std::wstring wideFilter = FilterOf(filter);
    const std::wstring wideStart = WidePath(startFolder);
    std::vector<wchar_t> file(kLongestPath, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = wideFilter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = kLongestPath;
    dialog.lpstrInitialDir = wideStart.empty() ? nullptr : wideStart.c_str();
    dialog.lpstrTitle = wideTitle.empty() ? nullptr : wideTitle.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return false;
    chosen = win32::WideToUtf8(file.data());
    return true;
}

bool SelectFolder(const std::string& startFolder, std::string& chosen) {
    const ComApartment com;
    const std::wstring wideStart = WidePath(startFolder);
    BROWSEINFOW browse{};
    browse.hwndOwner = GetActiveWindow();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = SelectStartFolder;
    browse.lParam = wideStart.empty() ? 0 : reinterpret_cast<LPARAM>(wideStart.c_str());
    PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&browse);
    if (picked == nullptr) return false;
    std::vector<wchar_t> folder(kLongestPath, L'\0');
    const bool named = SHGetPathFromIDListEx(picked, folder.data(), kLongestPath, GPFIDL_DEFAULT) != 0;
    CoTaskMemFree(picked);
    if (!named) return false;
    chosen = win32::WideToUtf8(folder.data());
    return true;
}

}  // namespace platform
