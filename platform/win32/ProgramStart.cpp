// Starting a program with ShellExecuteExW: no owner window and no verb, so the file's default
// action runs. The process handle the shell hands back is closed at once, as nothing waits
// for the program.
#include "platform/ProgramStart.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

int ShowCommandFor(int mode) {
    switch (mode) {
        case ProgramShowNormal: return SW_SHOW;
        case ProgramShowMaximized: return SW_SHOWMAXIMIZED;
        case ProgramShowMinimized: return SW_SHOWMINIMIZED;
        case ProgramShowMinimizedInactive: return SW_SHOWMINNOACTIVE;
        default: return SW_HIDE;
    }
}

// The shell reads an absent text as "none"; an empty one is passed as absent.
const wchar_t* OptionalText(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

bool RunProgram(const std::string& file, const std::string& parameters, const std::string& folder, int mode) {
    const std::wstring wideFile = win32::Utf8ToWide(file);
    const std::wstring wideParameters = win32::Utf8ToWide(parameters);
    const std::wstring wideFolder = win32::Utf8ToWide(folder);

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = nullptr;
    info.lpVerb = nullptr;
    info.lpFile = wideFile.c_str();
    info.lpParameters = OptionalText(wideParameters);
    info.lpDirectory = OptionalText(wideFolder);
    info.nShow = ShowCommandFor(mode);

    const bool started = ShellExecuteExW(&info) != FALSE;
    if (info.hProcess != nullptr) CloseHandle(info.hProcess);
    return started;
}

}  // namespace platform
