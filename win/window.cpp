/*
 * Binds each Window object to its window handle and routes the window's messages to that object's
 * HandleMessage. Create passes the object as the creation parameter; WndProc stores it in
 * GWLP_USERDATA on WM_NCCREATE and looks it up for every later message. Unbinding on WM_NCDESTROY,
 * or in the destructor, stops dispatch to an object that is gone. Each handler runs through
 * Guarded with the root window. The free functions size a window by its client area and place it
 * on the screen.
 */
#include "win/window.h"

#include "win/dpi.h"
#include "win/exceptions_win.h"

namespace torvane::win {

Window::~Window() {
    if (hwnd_) {
        // Unbind first: the derived part of this object is already gone, so the messages of the
        // destruction must not reach HandleMessage.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        // With the user data zeroed, WndProc will not reach its WM_NCDESTROY branch, so hwnd_ is
        // cleared here instead, and OnWindowGone is not called on this path.
        const HWND hwnd = hwnd_;
        hwnd_ = nullptr;
        DestroyWindow(hwnd);
    }
}

bool Window::RegisterWindowClass(const wchar_t* className, WNDCLASSEXW wc) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // An existing class returns true and leaves wc unused, so a later registration cannot change
    // that class's fields.
    if (GetClassInfoExW(instance, className, &existing)) return true;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    if (!wc.hCursor) wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    return RegisterClassExW(&wc) != 0;
}

HWND Window::Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId) {
    // The object pointer travels as lpCreateParams, where WndProc picks it up on WM_NCCREATE.
    return CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menuOrId,
                           GetModuleHandleW(nullptr), this);
}

void Window::Destroy() {
    // Destruction runs through WndProc, whose WM_NCDESTROY branch clears hwnd_ and calls
    // OnWindowGone.
    if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Window::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* self = nullptr;
    if (msg == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Setting hwnd_ here, before CreateWindowExW returns, lets handlers of WM_NCCREATE and
        // WM_CREATE use Handle().
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) and after unbinding have no object.
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);

    LRESULT result = 0;
    // When Guarded reports a failure, result stays 0.
    if (!Guarded(GetAncestor(hwnd, GA_ROOT), [&] { result = self->HandleMessage(msg, wParam, lParam); })) {
        // A paint handler that failed left the window invalid: without this, the next WM_PAINT
        // would fail again at once, for ever.
        if (msg == WM_PAINT) ValidateRect(hwnd, nullptr);
    }
    // This runs after HandleMessage, so the object still sees WM_NCDESTROY while it is bound;
    // OnWindowGone is guarded with no owner because the window is gone.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        Guarded(nullptr, [&] { self->OnWindowGone(); });
    }
    return result;
}

void SetClientSize(HWND hwnd, int width, int height) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    // The frame as the window's own display draws it, which may not be the system's.
    const SIZE size = WindowSizeForClient(width, height, style, exStyle,
                                          GetMenu(hwnd) != nullptr && !(style & WS_CHILD), WindowDpi(hwnd));
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CenterOnScreen(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // This uses the primary screen; a window 400 pixels wide on a screen 1920 pixels wide gets x =
    // 760.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlaceDialog(HWND hwnd, int width, int height, const POINT* topLeft) {
    SetClientSize(hwnd, width, height);
    // topLeft is in screen coordinates and becomes the window's outer top-left corner.
    if (topLeft) {
        SetWindowPos(hwnd, nullptr, topLeft->x, topLeft->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        CenterOnScreen(hwnd);
    }
}

}  // namespace torvane::win
