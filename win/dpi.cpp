/*
 * Finds the resolution a window is drawn at. The newer user32 functions are bound by name, and the
 * screen's value is used when they are absent or fail; frames are sized for a client area the same
 * way. FixedPlaces keeps each control's 96 DPI rectangle so that Apply can move every control
 * still alive at a new scale.
 */
#include "win/dpi.h"

namespace torvane::win {

namespace {

// Looked up at run time: Windows 7 and 8 have neither, and the program still starts there.
template <typename Function>
Function User32Function(const char* name) {
    // A missing function gives null, which callers treat as absent.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int WindowDpi(HWND hwnd) {
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (hwnd && getDpiForWindow) {
        // GetDpiForWindow returns 0 for a window it cannot read, which falls back to the system
        // value.
        if (const UINT dpi = getDpiForWindow(hwnd)) return static_cast<int>(dpi);
    }
    return SystemDpi();
}

void ApplySuggestedRect(HWND hwnd, LPARAM lParam) {
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    if (!suggested) return;
    SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, int dpi) {
    static const auto adjustForDpi = User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, clientWidth, clientHeight};
    // When the per-DPI function is absent or fails, AdjustWindowRectEx measures the frame at the
    // system DPI instead.
    if (!adjustForDpi || !adjustForDpi(&rect, style, menu, exStyle, static_cast<UINT>(dpi))) {
        AdjustWindowRectEx(&rect, style, menu, exStyle);
    }
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

namespace {

void Move(HWND control, const RECT& design, const DisplayScale& scale) {
    // Each edge is scaled on its own and the size is taken from the difference, so controls
    // sharing an edge at 96 DPI still share it when scaled; FALSE leaves repainting to the caller.
    MoveWindow(control, scale(design.left), scale(design.top), scale(design.right) - scale(design.left),
               scale(design.bottom) - scale(design.top), FALSE);
}

}  // namespace

HWND FixedPlaces::Place(HWND control, RECT design, const DisplayScale& scale) {
    if (!control) return control;
    entries_.push_back(Entry{control, design});
    Move(control, design, scale);
    return control;
}

void FixedPlaces::Apply(const DisplayScale& scale) const {
    for (const Entry& entry : entries_) {
        // Entries of destroyed controls stay in the list and are skipped.
        if (IsWindow(entry.control)) Move(entry.control, entry.design, scale);
    }
}

}  // namespace torvane::win
