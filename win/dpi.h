#pragma once
// A window's resolution, by which the layouts given for 96 DPI scale (app/display_scale.h).
#include <windows.h>

#include <vector>

#include "app/display_scale.h"

namespace torvane::win {

// The dots per inch the window is drawn at: its monitor's under per-monitor awareness
// (GetDpiForWindow, Windows 10 1607 and later), else the system's (LOGPIXELSY of the screen).
// A null window gives the system's.
int WindowDpi(HWND hwnd);
// The scale of the window's layout.
inline DisplayScale ScaleOf(HWND hwnd) {
    return DisplayScale(WindowDpi(hwnd));
}
// Resizes the window to the rectangle WM_DPICHANGED suggests (lParam), which Windows picked so
// that the window stays under the mouse on the new display.
void ApplySuggestedRect(HWND hwnd, LPARAM lParam);
// The size a window of the given client size takes on the screen at dpi, with its frame (and
// menu bar, when it has one) as style and exStyle draw it there.
SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, int dpi);

// Controls at fixed places given for 96 DPI (a form laid out in pixels): each is made at its
// place scaled, and placed again when the window's resolution changes.
class FixedPlaces {
public:
    // Remembers the control's place (parent coordinates at 96 DPI) and moves it there at scale.
    HWND Place(HWND control, RECT design, const DisplayScale& scale);
    // Every control still alive, at scale.
    void Apply(const DisplayScale& scale) const;

private:
    struct Entry {
        HWND control;
        RECT design;
    };
    std::vector<Entry> entries_;
};

}  // namespace torvane::win
