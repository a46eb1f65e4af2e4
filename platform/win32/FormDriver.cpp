// Driving another program's windows with window messages, for the end-to-end tests. Texts
// are read with WM_GETTEXT, which the system carries across processes; clicks and keys are
// posted, so a handler that opens a modal box never blocks the driving program.
#include "platform/FormDriver.h"

#include <windows.h>
#include <commctrl.h>

#include <stdexcept>
#include <thread>

#include "platform/win32/WideText.h"

namespace platform::driver {

namespace {

// Delay between window searches in WaitForWindow.
constexpr auto PollInterval = std::chrono::milliseconds(50);
// Limit for cross-process sends, and for waiting on a program after terminating it.
constexpr UINT SendTimeoutMilliseconds = 5000;
// Dialog item identifier that MessageBoxText looks up in a message box.
constexpr int MessageBoxTextId = 0xFFFF;

HWND Hwnd(Window window) { return static_cast<HWND>(window); }

// Filters and results for EnumWindows; an empty class name or caption matches any window.
struct TopLevelSearch {
    DWORD processId;
    std::wstring className;
    std::wstring caption;
    bool visibleOnly;
    std::vector<HWND> found;
};

// Class names longer than 255 characters are cut; a failed call gives an empty name.
std::wstring ClassNameOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

// Always returns TRUE so every top-level window is visited. Windows of other processes are skipped
// first, and the caption is read last because Text sends messages with a timeout.
BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM data) {
    auto& search = *reinterpret_cast<TopLevelSearch*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    if (processId != search.processId) return TRUE;
    if (!search.className.empty() && ClassNameOf(hwnd) != search.className) return TRUE;
    if (search.visibleOnly && !IsWindowVisible(hwnd)) return TRUE;
    if (!search.caption.empty() && win32::Utf8ToWide(Text(hwnd)) != search.caption) return TRUE;
    search.found.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> FindTopLevel(DWORD processId, const std::string& className, const std::string& caption,
                               bool visibleOnly) {
    TopLevelSearch search{processId, win32::Utf8ToWide(className), win32::Utf8ToWide(caption), visibleOnly, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Accepts either slash; with no separator the result is empty, and the program is then started in
// the driver's own current folder.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

// Builds lParam for key messages: repeat count 1 in the low word and the scan code from bit 16; a
// release also sets bit 30 (key was down) and bit 31 (key going up).
LPARAM KeyData(std::uint16_t virtualKey, bool release) {
    const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM data = 1 | (static_cast<LPARAM>(scanCode) << 16);
    if (release) data |= (1LL << 30) | (1LL << 31);
    return data;
}

// Detects Wine by an export that its ntdll has and the system's does not.
bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace

// Sets Managed to "N" under the current user's Wine X11 Driver key; on Windows, or when the key
// cannot be opened, nothing is written.
void UseUnmanagedWindowsUnderWine() {
    if (!RunningUnderWine()) return;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return;
    }
    const wchar_t value[] = L"N";
    RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof(value));
    RegCloseKey(key);
}

// The path is quoted in the command line so spaces in it survive, and the program starts in its
// own folder; on failure the system's error text goes into the exception. The thread handle is
// closed because only the process handle is used for waits.
TProgram::TProgram(const std::string& program, const std::string& arguments) {
    const std::wstring path = win32::Utf8ToWide(program);
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!arguments.empty()) commandLine += L" " + win32::Utf8ToWide(arguments);
    const std::wstring folder = FolderOf(path);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        throw std::runtime_error("cannot start " + program + ": " + win32::SystemErrorText(GetLastError()));
    }
    CloseHandle(started.hThread);
    process_ = started.hProcess;
    processId_ = started.dwProcessId;
}

// A program still running is terminated with exit code 1 and waited on for at most the send
// timeout before its handle is closed.
TProgram::~TProgram() {
    if (Running()) {
        TerminateProcess(static_cast<HANDLE>(process_), 1);
        WaitForSingleObject(static_cast<HANDLE>(process_), SendTimeoutMilliseconds);
    }
    CloseHandle(static_cast<HANDLE>(process_));
}

// Polls every 50 ms, hidden windows included, and returns the first match; it gives up when the
// deadline passes or the program has exited.
std::optional<Window> TProgram::WaitForWindow(const std::string& className, const std::string& caption,
                                              std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const std::vector<HWND> found = FindTopLevel(processId_, className, caption, false);
        if (!found.empty()) return found.front();
        if (std::chrono::steady_clock::now() >= deadline || !Running()) return std::nullopt;
        std::this_thread::sleep_for(PollInterval);
    }
}

// Only visible windows count here; an empty class name matches any.
std::vector<Window> TProgram::VisibleWindows(const std::string& className) const {
    std::vector<Window> windows;
    for (HWND hwnd : FindTopLevel(processId_, className, std::string(), true)) windows.push_back(hwnd);
    return windows;
}

// Nothing when the program has not exited within the timeout; otherwise its exit code.
std::optional<std::uint32_t> TProgram::WaitForExit(std::chrono::milliseconds timeout) const {
    if (WaitForSingleObject(static_cast<HANDLE>(process_), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(static_cast<HANDLE>(process_), &code);
    return code;
}

// A zero-length wait times out only while the process has not ended.
bool TProgram::Running() const { return WaitForSingleObject(static_cast<HANDLE>(process_), 0) == WAIT_TIMEOUT; }

// Depth first: each child is listed before its own descendants, at any depth.
std::vector<Window> Children(Window window, const std::string& className) {
    std::vector<Window> children;
    const std::wstring wanted = win32::Utf8ToWide(className);
    for (HWND child = GetWindow(Hwnd(window), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (wanted.empty() || ClassNameOf(child) == wanted) children.push_back(child);
        for (Window inner : Children(child, className)) children.push_back(inner);
    }
    return children;
}

// Returns the first match in the depth-first order of Children.
std::optional<Window> ChildWithText(Window window, const std::string& className, const std::string& text) {
    for (Window child : Children(window, className)) {
        if (Text(child) == text) return child;
    }
    return std::nullopt;
}

std::string ClassName(Window window) { return win32::WideToUtf8(ClassNameOf(Hwnd(window))); }

// Reads the length first and makes room for one more character for the terminator, then keeps only
// what was copied; a hung window or a timeout gives an empty text.
std::string Text(Window window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(Hwnd(window), WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, SendTimeoutMilliseconds,
                             &length)) {
        return std::string();
    }
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(Hwnd(window), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, SendTimeoutMilliseconds, &copied);
    text.resize(static_cast<std::size_t>(copied));
    return win32::WideToUtf8(text);
}

bool Exists(Window window) { return IsWindow(Hwnd(window)) != FALSE; }

bool IsVisible(Window window) { return IsWindowVisible(Hwnd(window)) != FALSE; }

bool IsEnabled(Window window) { return IsWindowEnabled(Hwnd(window)) != FALSE; }

bool HasOwner(Window window) { return GetWindow(Hwnd(window), GW_OWNER) != nullptr; }

bool IsForeground(Window window) { return GetForegroundWindow() == Hwnd(window); }

// GetWindowRect gives screen coordinates; for a child window both corners are mapped into the
// parent's client area, while top-level windows keep screen coordinates.
WindowBounds Bounds(Window window) {
    RECT rect{};
    GetWindowRect(Hwnd(window), &rect);
    HWND parent = GetAncestor(Hwnd(window), GA_PARENT);
    if (parent && parent != GetDesktopWindow()) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The client rectangle always starts at 0,0, so its bottom is the height.
int ClientHeight(Window window) {
    RECT client{};
    GetClientRect(Hwnd(window), &client);
    return client.bottom;
}

int ProgressBarPosition(Window bar) {
    return static_cast<int>(SendMessageW(Hwnd(bar), PBM_GETPOS, 0, 0));
}

// Posts the BN_CLICKED notification the parent would receive, with the button's id and window, and
// returns without waiting for the handler.
void ClickButton(Window button) {
    HWND hwnd = Hwnd(button);
    PostMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

// The key goes to the window that has the focus in the target's thread when there is one, else to
// the given window; a down and an up message are posted.
void PressKey(Window window, std::uint16_t virtualKey) {
    HWND target = Hwnd(window);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    if (GetGUIThreadInfo(GetWindowThreadProcessId(target, nullptr), &thread) && thread.hwndFocus) {
        target = thread.hwndFocus;
    }
    PostMessageW(target, WM_KEYDOWN, virtualKey, KeyData(virtualKey, false));
    PostMessageW(target, WM_KEYUP, virtualKey, KeyData(virtualKey, true));
}

// Posts the same system command as the title bar's close button, so the program's close handling
// runs.
void RequestClose(Window topLevel) { PostMessageW(Hwnd(topLevel), WM_SYSCOMMAND, SC_CLOSE, 0); }

// Sent with a timeout, not posted, because the system copies the WM_SETTEXT string across
// processes only while the call lasts.
void SetEditText(Window edit, const std::string& text) {
    const std::wstring wide = win32::Utf8ToWide(text);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(Hwnd(edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_ABORTIFHUNG,
                        SendTimeoutMilliseconds, &result);
}

// Empty when the box has no item with that identifier.
std::string MessageBoxText(Window box) {
    HWND text = GetDlgItem(Hwnd(box), MessageBoxTextId);
    return text ? Text(text) : std::string();
}

// Posts the click to the box itself with the button's id; if no button has that id, lParam is
// null.
void AnswerMessageBox(Window box, int buttonId) {
    HWND button = GetDlgItem(Hwnd(box), buttonId);
    PostMessageW(Hwnd(box), WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace platform::driver
