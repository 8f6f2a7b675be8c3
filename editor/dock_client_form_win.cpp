/*
 * A window that either floats as a topmost tool window owned by another window or sits as a child
 * of a TDockPanel, and moves between the two by dragging or ManualDock. BeginDrag, DragMove and
 * DragEnd follow the mouse under capture, DropRect asks the dock target for a docking rect, and a
 * hollow outline window shows where the form would land. AttachTo and Float swap the styles and
 * the parent. Visibility is mirrored on an optional checked tool bar button whose bar is
 * subclassed, so the form learns when the button goes; hiddenWithOwner_ marks a floating form
 * hidden only because its owner was.
 */
#include "editor/dock_client_form_win.h"

// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "editor/dock_panel_win.h"
#include "win/action.h"
#include "win/dpi.h"
#include "win/exceptions_win.h"

namespace torvane {

namespace {

// Floating: a popup with a caption and system menu, hence the close box that WM_CLOSE handles. The
// tool-window and topmost ex-styles keep it off the taskbar and above other windows.
constexpr DWORD kFloatingStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFloatingExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
constexpr DWORD kDockedStyle = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr DWORD kDockedExStyle = WS_EX_CONTROLPARENT;
constexpr int kOutlineWidth = 3;
constexpr wchar_t kOutlineClass[] = L"TorvaneDockOutline";

// Mouse messages pack client coordinates as signed 16-bit halves. The short casts keep negative
// values, as when the pointer is left of the window under capture: 0xFFFB becomes -5.
POINT ScreenPoint(HWND hwnd, LPARAM lParam) {
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(hwnd, &point);
    return point;
}

// The class is registered only when GetClassInfoExW does not find it, so every form shares it. The
// window starts hidden at size 0 until ShowOutline places it, and no-activate keeps focus where it
// was.
HWND CreateOutlineWindow() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(instance, kOutlineClass, &wc)) {
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = instance;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DDKSHADOW + 1);
        wc.lpszClassName = kOutlineClass;
        RegisterClassExW(&wc);
    }
    return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, kOutlineClass,
                           nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
}

}  // namespace

// destroying_ is set first so the hide below does not reach the button or the panel. The subclass
// and the action's handler are removed so neither calls into a freed form.
TDockClientForm::~TDockClientForm() {
    destroying_ = true;
    HideOutline();
    if (outline_) DestroyWindow(outline_);
    // The panel's owner may be going too: nothing is laid out any more.
    if (dockedIn_) dockedIn_->Forget(*this);
    if (toolBar_) {
        RemoveWindowSubclass(toolBar_, ToolBarProc, reinterpret_cast<UINT_PTR>(this));
        if (action_) action_->SetHandler({});
    }
}

// undockedSize_ becomes the whole window size that gives the requested client area under the
// floating styles at the owner's DPI, and the form is created at 0,0 with that size.
bool TDockClientForm::CreateForm(HWND owner, const wchar_t* className, const std::wstring& caption, int clientWidth,
                                 int clientHeight) {
    owner_ = owner;
    WNDCLASSEXW wc{};
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    if (!RegisterWindowClass(className, wc)) return false;
    // The frame as the owner's display draws it: the form starts there.
    undockedSize_ = win::WindowSizeForClient(clientWidth, clientHeight, kFloatingStyle, kFloatingExStyle, false,
                                             win::WindowDpi(owner));
    return Create(className, caption.c_str(), kFloatingStyle, kFloatingExStyle, 0, 0, undockedSize_.cx,
                  undockedSize_.cy, owner) != nullptr;
}

// A form hidden only with its owner counts as visible, since it returns with the owner. Otherwise
// the WS_VISIBLE bit is read, so a docked form under a hidden panel still counts as shown.
bool TDockClientForm::Visible() const {
    return Handle() && (hiddenWithOwner_ || (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0);
}

void TDockClientForm::SetVisible(bool visible) {
    // With hiddenWithOwner_ set, Visible() is true, so the branch below is reached only for a
    // hide, which needs no ShowWindow because the window is already hidden.
    if (!Handle() || visible == Visible()) return;
    if (hiddenWithOwner_) {
        // Hidden meanwhile: it stays away when the owner comes back.
        hiddenWithOwner_ = false;
        VisibilityChanged();
        return;
    }
    // Floating forms use SW_SHOWNA so that showing a tool window does not take activation.
    ShowWindow(Handle(), visible ? (dockedIn_ ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
    // Under a hidden parent ShowWindow only flips the style and sends nothing.
    VisibilityChanged();
}

// Docked forms follow their parent, so only floating ones act. A form is shown again only if this
// method hid it, so a form the user hid stays hidden.
void TDockClientForm::OwnerShown(bool shown) {
    if (!Handle() || dockedIn_) return;
    if (shown) {
        if (!hiddenWithOwner_) return;
        hiddenWithOwner_ = false;
        ShowWindow(Handle(), SW_SHOWNA);
    } else if (!hiddenWithOwner_ && Visible()) {
        hiddenWithOwner_ = true;
        ShowWindow(Handle(), SW_HIDE);
    }
}

// Replaces any earlier button. The subclass id and the ref data are both this, so several forms
// can subclass one tool bar. The form then takes the button's checked state.
void TDockClientForm::SetVisibleButton(HWND toolBar, int id, win::Action* action) {
    if (toolBar_) RemoveWindowSubclass(toolBar_, ToolBarProc, reinterpret_cast<UINT_PTR>(this));
    toolBar_ = toolBar;
    buttonId_ = id;
    action_ = toolBar ? action : nullptr;
    if (!toolBar_) return;
    // Told when the button goes, through its tool bar.
    SetWindowSubclass(toolBar_, ToolBarProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
    SetVisible(ButtonDown());
    if (action_) action_->SetHandler([this] { VisibleButtonClick(); });
}

void TDockClientForm::VisibleButtonClick() {
    if (toolBar_) SetVisible(ButtonDown());
}

bool TDockClientForm::ButtonDown() const {
    return toolBar_ && SendMessageW(toolBar_, TB_ISBUTTONCHECKED, static_cast<WPARAM>(buttonId_), 0) != 0;
}

void TDockClientForm::SetButtonDown(bool down) {
    if (!toolBar_) return;
    if (action_) action_->SetChecked(down);
    SendMessageW(toolBar_, TB_CHECKBUTTON, static_cast<WPARAM>(buttonId_), MAKELPARAM(down ? TRUE : FALSE, 0));
}

void TDockClientForm::DropButton() {
    if (!toolBar_) return;
    RemoveWindowSubclass(toolBar_, ToolBarProc, reinterpret_cast<UINT_PTR>(this));
    toolBar_ = nullptr;
    action_ = nullptr;
}

// TB_DELETEBUTTON's wParam is the button's index, read here before DefSubclassProc lets the bar
// delete it, and only this form's id drops the link. WM_NCDESTROY is the tool bar's last message.
LRESULT CALLBACK TDockClientForm::ToolBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR refData) {
    auto* self = reinterpret_cast<TDockClientForm*>(refData);
    if (msg == TB_DELETEBUTTON) {
        TBBUTTON button{};
        if (SendMessageW(hwnd, TB_GETBUTTON, wParam, reinterpret_cast<LPARAM>(&button)) &&
            button.idCommand == self->buttonId_) {
            self->DropButton();
        }
    } else if (msg == WM_NCDESTROY) {
        self->DropButton();
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

void TDockClientForm::ManualDock(TDockPanel& panel) {
    RECT bounds;
    GetWindowRect(Handle(), &bounds);
    if (dockedIn_ && dockedIn_ != &panel) dockedIn_->DoUnDock(*this);
    panel.DockDrop(*this, bounds);
}

void TDockClientForm::AttachTo(TDockPanel& panel) {
    // Set even when the form is already docked there, so later drags offer this panel.
    dockTarget_ = &panel;
    if (dockedIn_ == &panel) return;
    if (dockedIn_) dockedIn_->DoUnDock(*this);
    if (!dockedIn_) {
        RECT rect;
        GetWindowRect(Handle(), &rect);
        undockedSize_ = SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }
    // SetWindowLongPtrW replaces the whole style, so the visibility bit is carried over.
    const DWORD visible = Visible() ? WS_VISIBLE : 0;
    hiddenWithOwner_ = false;  // docked, it shows and hides with its parent
    SetWindowLongPtrW(Handle(), GWL_STYLE, kDockedStyle | visible);
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, kDockedExStyle);
    SetParent(Handle(), panel.Handle());
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    dockedIn_ = &panel;
}

void TDockClientForm::Float(const RECT& windowRect) {
    const DWORD visible = Visible() ? WS_VISIBLE : 0;
    dockedIn_ = nullptr;
    SetWindowLongPtrW(Handle(), GWL_STYLE, kFloatingStyle | visible);
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, kFloatingExStyle);
    // SetParent(nullptr) makes the form top-level, and GWLP_HWNDPARENT then restores owner_ as its
    // owner, so it stays above the owner.
    SetParent(Handle(), nullptr);
    SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
    undockedSize_ = SIZE{windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
    SetWindowPos(Handle(), HWND_TOPMOST, windowRect.left, windowRect.top, undockedSize_.cx, undockedSize_.cy,
                 SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Acts only on a real change; while destroying, only lastVisible_ is updated. Otherwise it sets
// the button to match, has the panel relayout and calls VisibleChanged.
void TDockClientForm::VisibilityChanged() {
    const bool visible = Visible();
    if (visible == lastVisible_) return;
    lastVisible_ = visible;
    if (destroying_) return;
    SetButtonDown(visible);
    if (dockedIn_) dockedIn_->UpdatePanelSize(nullptr);
    VisibleChanged(visible);
}

// For example, grabbed at x 350 on a docked form with undockedSize_.cx 200, grabOffset_.x is
// clamped to 199, which keeps the floating outline under the pointer.
void TDockClientForm::BeginDrag(POINT screen) {
    RECT rect;
    GetWindowRect(Handle(), &rect);
    pressed_ = true;
    dragging_ = false;
    dragStart_ = screen;
    // The floating window keeps the mouse where it took hold, within its floating size.
    grabOffset_ = POINT{std::clamp<LONG>(screen.x - rect.left, 0, undockedSize_.cx - 1),
                        std::clamp<LONG>(screen.y - rect.top, 0, undockedSize_.cy - 1)};
    // Out of the dock, the floating window hangs from its caption.
    if (dockedIn_) grabOffset_.y = GetSystemMetrics(SM_CYSMCAPTION) / 2;
    SetCapture(Handle());
}

// Over the dock target, its DockOver rect wins; otherwise the floating size is placed so the grab
// point stays under the pointer.
RECT TDockClientForm::DropRect(POINT screen, TDockPanel*& target) const {
    RECT rect;
    target = nullptr;
    if (dockTarget_ && dockTarget_->DockOver(*this, screen, rect)) {
        target = dockTarget_;
        return rect;
    }
    const LONG left = screen.x - grabOffset_.x;
    const LONG top = screen.y - grabOffset_.y;
    return RECT{left, top, left + undockedSize_.cx, top + undockedSize_.cy};
}

void TDockClientForm::DragMove(POINT screen) {
    if (!dragging_) {
        // Until the pointer leaves the kDragThreshold square on either axis, the press is no drag
        // and nothing is drawn.
        if (std::abs(screen.x - dragStart_.x) < kDragThreshold && std::abs(screen.y - dragStart_.y) < kDragThreshold) {
            return;
        }
        dragging_ = true;
    }
    TDockPanel* target = nullptr;
    ShowOutline(DropRect(screen, target));
}

// State is cleared before ReleaseCapture, whose WM_CAPTURECHANGED then finds pressed_ false and
// does not end the drag a second time.
void TDockClientForm::DragEnd(POINT screen, bool cancelled) {
    const bool wasDragging = dragging_;
    pressed_ = false;
    dragging_ = false;
    if (GetCapture() == Handle()) ReleaseCapture();
    HideOutline();
    if (cancelled || !wasDragging) return;
    TDockPanel* target = nullptr;
    const RECT rect = DropRect(screen, target);
    if (target) {
        target->DockDrop(*this, rect);
    } else if (dockedIn_) {
        dockedIn_->DoUnDock(*this);
        Float(rect);
    } else {
        SetWindowPos(Handle(), nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

RECT TDockClientForm::DragOutline() const {
    return outline_ && IsWindowVisible(outline_) ? outlineRect_ : RECT{};
}

// The region keeps a kOutlineWidth band: for 200×100 with width 3, the full rect minus the rect
// from 3,3 to 197,97.
void TDockClientForm::ShowOutline(const RECT& rect) {
    if (!outline_) outline_ = CreateOutlineWindow();
    if (!outline_) return;
    outlineRect_ = rect;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HRGN frame = CreateRectRgn(0, 0, width, height);
    HRGN inner = CreateRectRgn(kOutlineWidth, kOutlineWidth, width - kOutlineWidth, height - kOutlineWidth);
    CombineRgn(frame, frame, inner, RGN_DIFF);
    DeleteObject(inner);
    SetWindowRgn(outline_, frame, TRUE);  // the window owns the region now
    SetWindowPos(outline_, HWND_TOPMOST, rect.left, rect.top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TDockClientForm::HideOutline() {
    if (outline_) ShowWindow(outline_, SW_HIDE);
}

LRESULT TDockClientForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            const LRESULT result = Window::HandleMessage(msg, wParam, lParam);
            // Runs after the base handler, so the show and hide flags catch visibility changes
            // made from outside.
            if (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) VisibilityChanged();
            return result;
        }
        case WM_CLOSE:
            // The close box hides the form; the owner frees it.
            SetVisible(false);
            return 0;
        case WM_NCLBUTTONDOWN:
            // Non-client messages give screen coordinates, so no conversion is needed; returning 0
            // keeps the system's own move loop from starting.
            if (wParam == HTCAPTION && !dockedIn_) {
                BeginDrag(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            if (pressed_) {
                DragMove(ScreenPoint(Handle(), lParam));
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (pressed_) {
                DragEnd(ScreenPoint(Handle(), lParam), false);
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            // lParam is the window taking capture, so losing capture to another window cancels the
            // drag.
            if (pressed_ && reinterpret_cast<HWND>(lParam) != Handle()) DragEnd(POINT{}, true);
            break;
        case WM_DESTROY:
            // Set here so that the hiding during destruction is not reported to the button or the
            // panel.
            destroying_ = true;
            HideOutline();
            break;
    }
    return Window::HandleMessage(msg, wParam, lParam);
}

}  // namespace torvane
