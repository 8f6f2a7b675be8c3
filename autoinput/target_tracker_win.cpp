#include "autoinput/target_tracker_win.h"

#include <string>

namespace torvane::win {

namespace {

// The hook's callback carries no pointer of ours; one tracker listens per process.
TTargetTracker* listening = nullptr;

}  // namespace

WindowFacts FactsOf(HWND wnd) {
    WindowFacts facts;
    if (wnd == nullptr || !IsWindow(wnd)) return facts;
    facts.exists = true;
    facts.visible = IsWindowVisible(wnd) != FALSE;
    facts.minimised = IsIconic(wnd) != FALSE;
    facts.enabled = IsWindowEnabled(wnd) != FALSE;
    DWORD process = 0;
    GetWindowThreadProcessId(wnd, &process);
    facts.ownProcess = process == GetCurrentProcessId();
    const LONG_PTR exStyle = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    facts.toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    facts.noActivate = (exStyle & WS_EX_NOACTIVATE) != 0;
    RECT rect{};
    GetWindowRect(wnd, &rect);
    facts.width = rect.right - rect.left;
    facts.height = rect.bottom - rect.top;
    char name[64] = {};
    GetClassNameA(wnd, name, sizeof name);
    facts.className = name;
    return facts;
}

TTargetTracker::~TTargetTracker() {
    Stop();
}

void TTargetTracker::Start() {
    if (!hook_) {
        hook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, ForegroundChanged, 0, 0,
                                WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
        if (hook_) listening = this;
    }
    NoteForeground();
}

void TTargetTracker::Stop() {
    if (hook_) UnhookWinEvent(hook_);
    hook_ = nullptr;
    if (listening == this) listening = nullptr;
}

// A click on the tray or a switch to the desktop passes the foreground to the shell for a
// moment: that must not make the program forget where the user was typing.
void TTargetTracker::Note(HWND wnd) {
    if (wnd == nullptr) return;
    const HWND root = GetAncestor(wnd, GA_ROOT);
    if (CanTypeInto(FactsOf(root))) last_ = root;
}

HWND TTargetTracker::Target(HWND start) const {
    if (CanTypeInto(FactsOf(last_))) return last_;
    if (start == nullptr) return nullptr;
    for (HWND wnd = GetWindow(start, GW_HWNDNEXT); wnd != nullptr; wnd = GetWindow(wnd, GW_HWNDNEXT)) {
        if (CanTypeIntoBelow(FactsOf(wnd))) return wnd;
    }
    return nullptr;
}

void CALLBACK TTargetTracker::ForegroundChanged(HWINEVENTHOOK, DWORD, HWND wnd, LONG object, LONG, DWORD, DWORD) {
    if (listening && object == OBJID_WINDOW) listening->Note(wnd);
}

}  // namespace torvane::win
