// What the toolkit's Win32 sources share: handle conversions, colours, the font cache, the
// registration of the toolkit's window classes and the window procedure that forwards
// messages to the controls. Not for use outside the toolkit.
#pragma once

#include <windows.h>

#include <string>

#include "platform/Forms.h"

namespace forms::detail {

// The window property that links a window to its control.
inline constexpr const wchar_t* ControlProperty = L"MorvaneControl";

inline HWND Hwnd(WindowHandle handle) { return static_cast<HWND>(handle); }
inline WindowHandle ToHandle(HWND hwnd) { return static_cast<WindowHandle>(hwnd); }
inline HDC Hdc(void* deviceContext) { return static_cast<HDC>(deviceContext); }

COLORREF ColorRef(TColor color);
// A solid brush of the colour, cached for the program's life.
HBRUSH BrushOf(TColor color);
// The font at the dpi given, cached for the program's life.
HFONT FontOf(const TFont& font, int dpi);

// Registers, once, a window class of the toolkit whose procedure forwards messages to the
// TWinControl given at creation (forms and panels).
const wchar_t* ContainerClass(const std::wstring& name, bool withIcon);
// Registers, once, the class of the parent-painted controls (labels, bevels).
const wchar_t* GraphicControlClass(const std::wstring& name);

// Runs the OnTimer of the timer with this identifier, if that timer still exists.
void FireTimer(UINT_PTR id);

// The dpi of a window, or of the primary screen before a window exists.
int DpiOf(HWND hwnd);
// AdjustWindowRectEx at the dpi given where the system can.
void AdjustForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

}  // namespace forms::detail
