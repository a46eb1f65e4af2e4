// The window classes of the toolkit: one per form or panel class name, whose procedure
// hands every message to the control that owns the window, and one per kind of
// parent-painted control, whose windows only carry the text and the bounds (they let
// other programs, such as the end-to-end tests, find and read labels).
#include <exception>
#include <set>

#include "platform/win32/FormInternals.h"

namespace forms::detail {

namespace {

constexpr int ProgramIconId = 1;

LRESULT CALLBACK ContainerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* control = dynamic_cast<TWinControl*>(TControl::FromHandle(ToHandle(hwnd)));
    if (message == WM_NCDESTROY && control) control->HandleDestroyed();
    if (!control || control->Handle() != ToHandle(hwnd)) return DefWindowProcW(hwnd, message, wParam, lParam);
    // An exception never unwinds through the system's frames: it is reported here, as the
    // application's general error report does.
    try {
        return control->WindowProc(message, wParam, lParam);
    } catch (const std::exception& error) {
        Application().ShowException(error);
        return 0;
    }
}

LRESULT CALLBACK GraphicControlProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_NCDESTROY:
        if (TControl* control = TControl::FromHandle(ToHandle(hwnd))) control->HandleDestroyed();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

const wchar_t* RegisterOnce(const std::wstring& name, WNDPROC procedure, bool withIcon) {
    static std::set<std::wstring> registered;
    auto found = registered.find(name);
    if (found != registered.end()) return found->c_str();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = name.c_str();
    if (withIcon) {
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(ProgramIconId));
        windowClass.hIconSm = static_cast<HICON>(LoadImageW(windowClass.hInstance, MAKEINTRESOURCEW(ProgramIconId),
                                                            IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                            GetSystemMetrics(SM_CYSMICON), 0));
    }
    RegisterClassExW(&windowClass);
    return registered.insert(name).first->c_str();
}

}  // namespace

const wchar_t* ContainerClass(const std::wstring& name, bool withIcon) {
    return RegisterOnce(name, ContainerProcedure, withIcon);
}

const wchar_t* GraphicControlClass(const std::wstring& name) {
    return RegisterOnce(name, GraphicControlProcedure, false);
}

}  // namespace forms::detail
