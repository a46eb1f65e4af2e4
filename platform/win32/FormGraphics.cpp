// Colours, brushes and fonts of the toolkit, and the dpi queries. Brushes and fonts are made
// once per colour or per font and dpi and kept until the program ends: a setup program
// uses a handful of each.
#include <map>
#include <tuple>

#include "platform/win32/FormInternals.h"
#include "platform/win32/WideText.h"

namespace forms::detail {

namespace {

// A colour with any bit of this top byte set is a system colour, whose index is the low byte;
// other values are used as a COLORREF unchanged.
constexpr TColor SystemColorFlag = 0xFF000000;
constexpr int DesignDpi = 96;

using FontKey = std::tuple<std::string, int, bool, bool, int>;

// Deletes the cached GDI objects when the program ends.
template <typename Key, typename Object>
struct GdiCache {
    // Objects are deleted only when the static cache is destroyed at program end, so callers must
    // not delete the handles that BrushOf or FontOf return.
    std::map<Key, Object> objects;
    ~GdiCache() {
        for (auto& entry : objects) DeleteObject(entry.second);
    }
};

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Looked up at run time so that the program still starts where user32 lacks the function; a null
// result makes the callers fall back.
template <typename Function>
Function User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

}  // namespace

COLORREF ColorRef(TColor color) {
    if (color & SystemColorFlag) return GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<COLORREF>(color);
}

HBRUSH BrushOf(TColor color) {
    // System-colour brushes belong to the system and are neither cached nor deleted.
    if (color & SystemColorFlag) return GetSysColorBrush(static_cast<int>(color & 0xFF));
    static GdiCache<TColor, HBRUSH> brushes;
    auto found = brushes.objects.find(color);
    if (found == brushes.objects.end()) {
        found = brushes.objects.emplace(color, CreateSolidBrush(ColorRef(color))).first;
    }
    return found->second;
}

HFONT FontOf(const TFont& font, int dpi) {
    static GdiCache<FontKey, HFONT> fonts;
    // Each dpi gets its own font, so one TFont on monitors of two dpis makes two handles.
    const FontKey key{font.Name, font.Height, font.Bold, font.Italic, dpi};
    auto found = fonts.objects.find(key);
    if (found != fonts.objects.end()) return found->second;
    LOGFONTW description{};
    // A negative height asks for the character height rather than the cell height; height 8 at 120
    // dpi gives -10.
    description.lfHeight = -MulDiv(font.Height, dpi, DesignDpi);
    description.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.Italic ? TRUE : FALSE;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = DEFAULT_QUALITY;
    const std::wstring name = platform::win32::Utf8ToWide(font.Name);
    // A face name too long for the buffer is cut to fit, with its terminator.
    lstrcpynW(description.lfFaceName, name.c_str(), LF_FACESIZE);
    HFONT created = CreateFontIndirectW(&description);
    fonts.objects.emplace(key, created);
    return created;
}

// When GetDpiForWindow is missing, there is no window, or it returns 0, the screen's logical dpi
// is used, and 96 if that is not positive.
int DpiOf(HWND hwnd) {
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (hwnd && getDpiForWindow) {
        const UINT dpi = getDpiForWindow(hwnd);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : DesignDpi;
}

void AdjustForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    static const auto adjustForDpi = User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    // Without the dpi-aware function, the frame is measured at the system's dpi, whatever dpi was
    // given.
    if (adjustForDpi) {
        adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
}

}  // namespace forms::detail
