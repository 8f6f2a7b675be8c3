/*
 * Helpers for report-style list views: adding columns scaled to the list's display, rescaling
 * their current widths when the DPI changes, and moving the selection to one row.
 */
#include "win/list_view.h"

#include <commctrl.h>

#include "win/dpi.h"

namespace torvane::win {

void AddListColumns(HWND list, const ListColumn* columns, int count) {
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    // A header that already has columns means the form made them itself; adding more would
    // duplicate them.
    if (header && SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) > 0) return;
    const DisplayScale scale = ScaleOf(list);
    for (int i = 0; i < count; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = columns[i].format;
        // The declared width is at 96 DPI; scale converts it for the display the list is on.
        column.cx = scale(columns[i].width);
        column.pszText = const_cast<wchar_t*>(columns[i].caption);
        column.iSubItem = i;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
}

void RescaleListColumns(HWND list, int fromDpi, int toDpi) {
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    // Without a header the count is 0 and nothing changes.
    const int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        // The width read back includes any width the user dragged, so that width is rescaled
        // rather than the declared one.
        const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                     MAKELPARAM(RescaleDpi(width, fromDpi, toDpi), 0));
    }
}

void SelectListRow(HWND list, int row, int count) {
    LVITEMW state{};
    if (row < 0 || row >= count) {
        state.stateMask = LVIS_SELECTED;
        // An index of -1 applies the state to every item; state is 0 under the LVIS_SELECTED mask,
        // so each item's selection is cleared.
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        return;
    }
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    // FALSE asks for the row to be entirely visible, not just partly.
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

}  // namespace torvane::win
