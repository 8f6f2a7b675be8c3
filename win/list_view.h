#pragma once
// Small pieces shared by our report-style list views.
#include <windows.h>

namespace torvane::win {

struct ListColumn {
    const wchar_t* caption;
    int width;  // at 96 DPI
    int format;  // LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_RIGHT
};

// Adds the columns, as wide as the list's display wants, unless the list has columns already
// (a form that created them itself).
void AddListColumns(HWND list, const ListColumn* columns, int count);
// The list moved to a display of another resolution: every column keeps its share, the widths
// the user dragged included.
void RescaleListColumns(HWND list, int fromDpi, int toDpi);

// Selects, focuses and scrolls to a row; a row outside 0 to count - 1 clears the selection.
void SelectListRow(HWND list, int row, int count);

}  // namespace torvane::win
