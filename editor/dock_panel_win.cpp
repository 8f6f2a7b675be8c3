/*
 * Turns an existing child window into a dock site along one edge of its parent. It tracks the
 * forms docked in it and sizes itself along the docking direction, to DockSize while one of them
 * is visible and to 0 otherwise. It also works out the drop outline for a form dragged over it,
 * and paints and handles a grabber strip that holds a close box. During a drag, DockOver gives the
 * outline and DockDrop docks the form; SetSize then resizes the panel, or hands the size to
 * OnSizeChanged, and lays the forms out again. Attach must come first, since every other method
 * works on the attached window.
 */
#include "editor/dock_panel_win.h"

// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "editor/dock_client_form_win.h"
#include "win/dpi.h"
#include "win/exceptions_win.h"

namespace torvane {

namespace {
constexpr UINT_PTR kSubclassId = 0x444F434B;  // "DOCK"
}

TDockPanel::~TDockPanel() {
    // WM_NCDESTROY clears hwnd_, so a panel whose window is already gone skips the removal.
    if (hwnd_) RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
}

void TDockPanel::Attach(HWND panel, DockAlign align) {
    hwnd_ = panel;
    align_ = align;
    // The object's address travels as the subclass data, so SubclassProc can reach it; the
    // destructor removes the subclass before the object goes.
    SetWindowSubclass(panel, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

// The first visible form in docking order, or null; painting and clicks on the strip do nothing
// without one.
TDockClientForm* TDockPanel::VisibleClient() const {
    for (TDockClientForm* form : clients_) {
        if (form->Visible()) return form;
    }
    return nullptr;
}

// excluded lets a caller leave out a form that still counts as visible; DoUnDock passes the form
// it has just erased.
void TDockPanel::UpdatePanelSize(TDockClientForm* excluded) {
    int visible = 0;
    for (TDockClientForm* form : clients_) {
        if (form != excluded && form->Visible()) ++visible;
    }
    // One dockable form exists; several visible ones would share the remembered size.
    SetSize(visible == 0 ? 0 : DockSize);
}

void TDockPanel::SetSize(int size) {
    // A panel with no edge never resizes, and size_ keeps its value.
    if (align_ == DockAlign::None) return;
    size_ = size;
    if (OnSizeChanged) {
        OnSizeChanged(size);
    } else {
        RECT rect;
        GetWindowRect(hwnd_, &rect);
        MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&rect), 2);
        // Only the extent along the docking direction changes. A Left panel that is 300 tall and
        // gets size 150 becomes 150 wide and 300 tall.
        const int width = Horizontal() ? rect.right - rect.left : size;
        const int height = Horizontal() ? size : rect.bottom - rect.top;
        SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The forms are laid out even when OnSizeChanged did the resizing.
    LayoutClients();
}

bool TDockPanel::InfluenceContains(POINT screen) const {
    RECT rect;
    GetWindowRect(hwnd_, &rect);
    // The margin is scaled for the panel's display, like the grabber.
    const int margin = win::ScaleOf(hwnd_)(kInfluenceMargin);
    InflateRect(&rect, margin, margin);
    return PtInRect(&rect, screen) != FALSE;
}

bool TDockPanel::DockOver(const TDockClientForm& form, POINT screen, RECT& dockRect) const {
    if (!InfluenceContains(screen) || align_ == DockAlign::None) return false;
    RECT r;
    GetClientRect(hwnd_, &r);
    const int clientWidth = r.right;
    const int clientHeight = r.bottom;
    if (clients_.empty()) {
        // An empty site shows the outline the form would get: the panel's own size, else the
        // form's floating size up to half its parent.
        RECT parent{};
        GetClientRect(GetParent(hwnd_), &parent);
        const SIZE undocked = form.UndockedSize();
        // For example, a collapsed Bottom site has clientHeight 0. With an undocked height of 400
        // and a parent 600 tall, s = min(400, 300) = 300, and r.top = -300 makes the outline reach
        // 300 above the panel's edge.
        const int s = Horizontal() ? (clientHeight != 0 ? clientHeight : std::min<int>(undocked.cy, parent.bottom / 2))
                                   : (clientWidth != 0 ? clientWidth : std::min<int>(undocked.cx, parent.right / 2));
        switch (align_) {
            case DockAlign::Top: r.bottom = s; break;
            case DockAlign::Bottom: r.top = -s; break;
            case DockAlign::Left: r.right = s; break;
            case DockAlign::Right: r.left = -s; break;
            case DockAlign::None: break;
        }
    } else {
        // The side of the panel nearest to the mouse is where the form would go.
        POINT p = screen;
        ScreenToClient(hwnd_, &p);
        // These are the distances to the top, bottom, left and right edges. On a tie, min_element
        // keeps the first, so top beats bottom. For a 200×100 client and the point (50,80), the
        // distances are {80,20,50,150}, so side 1 gives the lower 50 rows.
        const int distances[] = {p.y, clientHeight - p.y, p.x, clientWidth - p.x};
        const int side = static_cast<int>(std::min_element(distances, distances + 4) - distances);
        switch (side) {
            case 0: r.bottom = r.top + clientHeight / 2; break;
            case 1: r.top = r.bottom - clientHeight / 2; break;
            case 2: r.right = r.left + clientWidth / 2; break;
            default: r.left = r.right - clientWidth / 2; break;
        }
    }
    // Both corners go to screen coordinates, as callers expect.
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    dockRect = r;
    return true;
}

void TDockPanel::DockDrop(TDockClientForm& form, const RECT& dockRect) {
    // A form already in the list is not added again, but AttachTo still runs.
    if (std::find(clients_.begin(), clients_.end(), &form) == clients_.end()) clients_.push_back(&form);
    form.AttachTo(*this);
    // With other forms present, DockSize and the panel's size stay as they are.
    if (clients_.size() > 1) return;
    // For a Left drop outline 250 wide, DockSize becomes 250.
    DockSize = Horizontal() ? dockRect.bottom - dockRect.top : dockRect.right - dockRect.left;
    UpdatePanelSize(nullptr);
}

bool TDockPanel::DoUnDock(TDockClientForm& form) {
    const auto it = std::find(clients_.begin(), clients_.end(), &form);
    // A form not docked here changes nothing.
    if (it == clients_.end()) return false;
    clients_.erase(it);
    UpdatePanelSize(&form);
    return true;
}

void TDockPanel::Forget(TDockClientForm& form) {
    // Every occurrence is removed; nothing is resized or laid out again.
    clients_.erase(std::remove(clients_.begin(), clients_.end(), &form), clients_.end());
}

int TDockPanel::GrabberSize() const {
    return win::ScaleOf(hwnd_)(kGrabberSize);
}

RECT TDockPanel::GrabberRect() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    if (Horizontal()) {
        // Top and bottom panels carry the strip down their left side, and side panels carry it
        // across their top. Either way it is clamped to the client area.
        client.right = std::min<LONG>(client.right, GrabberSize());
    } else {
        client.bottom = std::min<LONG>(client.bottom, GrabberSize());
    }
    return client;
}

RECT TDockPanel::CloseBoxRect() const {
    const RECT grabber = GrabberRect();
    // The box is inset 1 pixel. With a strip of 12 on a side panel whose strip ends at 200, the
    // box is {189,1,199,11}.
    const int box = GrabberSize() - 2;
    if (Horizontal()) return RECT{1, 1, 1 + box, 1 + box};
    return RECT{grabber.right - box - 1, 1, grabber.right - 1, 1 + box};
}

void TDockPanel::LayoutClients() {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int grabber = GrabberSize();
    for (TDockClientForm* form : clients_) {
        if (Horizontal()) {
            // Each form gets the same rectangle beside the strip, clamped to 0 when the panel is
            // smaller than the strip.
            MoveWindow(form->Handle(), grabber, 0, std::max(0L, client.right - grabber), client.bottom, TRUE);
        } else {
            MoveWindow(form->Handle(), 0, grabber, client.right, std::max(0L, client.bottom - grabber), TRUE);
        }
    }
    // The whole panel is repainted so that the strip follows the new layout.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TDockPanel::Paint(HDC dc) {
    if (!VisibleClient()) return;
    const RECT grabber = GrabberRect();
    RECT close = CloseBoxRect();
    DrawFrameControl(dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT);
    // Two raised lines along the strip, below or beside the close box.
    for (int i = 0; i < 2; ++i) {
        RECT line = grabber;
        if (Horizontal()) {
            line.top = close.bottom + 3;
            line.bottom -= 3;
            line.left = 3 + i * 3;
            line.right = line.left + 3;
        } else {
            line.left += 3;
            line.right = close.left - 3;
            line.top = 3 + i * 3;
            line.bottom = line.top + 3;
        }
        DrawEdge(dc, &line, BDR_RAISEDINNER, BF_RECT);
    }
}

LRESULT CALLBACK TDockPanel::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR refData) {
    auto* self = reinterpret_cast<TDockPanel*>(refData);
    // This message is handled outside the guard. Clearing hwnd_ here keeps the destructor from
    // removing the subclass a second time.
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        self->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    LRESULT result = 0;
    // When Guarded returns false, result stays 0. A WM_PAINT is then validated, so that Windows
    // stops sending it again for the same invalid region.
    if (!win::Guarded(GetAncestor(hwnd, GA_ROOT), [&] { result = self->HandleMessage(msg, wParam, lParam); })) {
        if (msg == WM_PAINT) ValidateRect(hwnd, nullptr);
    }
    return result;
}

LRESULT TDockPanel::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SIZE:
            LayoutClients();
            break;
        case WM_PAINT: {
            // The default painting, which validates the window, runs first; the strip is drawn
            // over it afterwards so that it does not get painted over.
            const LRESULT result = DefSubclassProc(hwnd_, msg, wParam, lParam);
            HDC dc = GetDC(hwnd_);
            Paint(dc);
            ReleaseDC(hwnd_, dc);
            return result;
        }
        case WM_LBUTTONDOWN: {
            TDockClientForm* form = VisibleClient();
            // Casting to short keeps negative coordinates negative.
            const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            const RECT grabber = GrabberRect();
            // Clicks outside the strip, or with no visible form, go on to the default handling.
            if (!form || !PtInRect(&grabber, point)) break;
            const RECT close = CloseBoxRect();
            if (PtInRect(&close, point)) {
                form->SetVisible(false);
                return 0;
            }
            POINT screen = point;
            ClientToScreen(hwnd_, &screen);
            // The drag starts from the click's screen position.
            form->BeginDrag(screen);
            return 0;
        }
    }
    return DefSubclassProc(hwnd_, msg, wParam, lParam);
}

}  // namespace torvane
