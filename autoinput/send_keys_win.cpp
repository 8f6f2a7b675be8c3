#include "autoinput/send_keys_win.h"

#include "autoinput/send_keys_script.h"

#include <vector>

namespace torvane::win {

namespace {

constexpr DWORD kPollInterval = 10;

void Wait(int milliseconds) {
    if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace

SendOutcome TSendKeys::Type(HWND target, const std::string& text) {
    if (target == nullptr) return SendOutcome::NoTarget;
    if (!SetTarget(target)) return SendOutcome::NotForeground;
    return SendText(text);
}

// No input attachment: the target's focused control is read with GetGUIThreadInfo. Sharing the
// input state with the target left it confused after the run (the next click into it made it
// the foreground window while keys still went elsewhere), and it is not needed to bring a window
// forward from the program the user just clicked.
bool TSendKeys::SetTarget(HWND wnd) {
    targetWnd_ = wnd;
    targetThread_ = wnd ? GetWindowThreadProcessId(wnd, nullptr) : 0;
    if (wnd == nullptr) return false;
    if (GetForegroundWindow() != wnd) {
        // Wine's X11 driver dates the keyboard focus request a window makes when it becomes
        // active with the last message its thread read; the X server refuses a request older
        // than the user's click on our window, and keys then kept going to our window after
        // the run. A message read just before the switch dates it now. Windows needs nothing
        // of it, and a WM_NULL does nothing.
        PostMessageW(wnd, WM_NULL, 0, 0);
        if (!CatchUp(nullptr, 1)) return false;
        SetForegroundWindow(wnd);
    }
    // Another thread's window becomes the foreground once that thread handles its activation.
    const DWORD start = GetTickCount();
    while (!InFront()) {
        if (GetTickCount() - start >= static_cast<DWORD>(ResponseLimit)) return false;
        Sleep(kPollInterval);
    }
    Wait(KeyPause);
    return CatchUp(nullptr, 0) && InFront();
}

HWND TSendKeys::FocusInTarget() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(targetThread_, &info) && info.hwndFocus) return info.hwndFocus;
    return targetWnd_;
}

bool TSendKeys::InFront() const {
    return targetWnd_ != nullptr && GetForegroundWindow() == targetWnd_;
}

// A message sent to the target is handled the next time its thread reads its queue, before the
// next posted message: each round trip lets at least one posted message through. So after
// posted + 1 round trips everything posted has been handled; a Tab that moved the focus ends
// the wait sooner.
bool TSendKeys::CatchUp(HWND focus, int posted) {
    const DWORD start = GetTickCount();
    for (int trip = 0; trip <= posted; ++trip) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= static_cast<DWORD>(ResponseLimit)) return false;
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(targetWnd_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                                 static_cast<UINT>(ResponseLimit) - spent, &result)) {
            return false;
        }
        if (focus != nullptr && FocusInTarget() != focus) return true;
    }
    return true;
}

// After every code the focus is read again, once the target has caught up, so that a Tab
// carries the rest into the next field. A character goes as one UTF-16 message converted from
// code page 932: byte messages would be put together by the system's code page, which garbles
// Japanese on any other Windows. A two-byte character still waits two delays.
SendOutcome TSendKeys::SendText(const std::string& text) {
    if (targetWnd_ == nullptr) return SendOutcome::NoTarget;
    HWND focus = FocusInTarget();
    int posted = 0;
    const std::vector<SendStep> steps = ScriptSendText(text);
    for (size_t i = 0; i < steps.size(); ++i) {
        // The user clicked elsewhere or a window popped up: not one more character goes out.
        if (!InFront()) return SendOutcome::Interrupted;
        const SendStep& step = steps[i];
        if (step.kind == SendStep::Kind::Char) {
            char bytes[2] = {static_cast<char>(step.byte), 0};
            int length = 1;
            if (IsDBCSLeadByteEx(932, step.byte) && i + 1 < steps.size() && steps[i + 1].kind == SendStep::Kind::Char) {
                bytes[1] = static_cast<char>(steps[++i].byte);
                length = 2;
            }
            wchar_t unit = 0;
            if (MultiByteToWideChar(932, 0, bytes, length, &unit, 1) == 1) {
                PostMessageW(focus, WM_CHAR, unit, 1);
                ++posted;
            }
            Wait(KeyDelay * length);
            continue;
        }
        if (step.keyWord != 0) posted += PostVirtualKey(focus, step.keyWord);
        Wait(KeyPause);
        if (!CatchUp(focus, posted)) return InFront() ? SendOutcome::NotResponding : SendOutcome::Interrupted;
        posted = 0;
        focus = FocusInTarget();
    }
    return SendOutcome::Typed;
}

int TSendKeys::PostVirtualKey(HWND wnd, std::uint16_t keyWord) {
    const std::vector<KeyMessage> keys = KeyMessagesFor(keyWord);
    for (const KeyMessage& key : keys) PostKey(wnd, key.message, key.virtualKey, static_cast<LPARAM>(key.lParam));
    return static_cast<int>(keys.size());
}

void TSendKeys::PostKey(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageA(wnd, message, wParam, lParam);
    Wait(KeyDelay);
}

}  // namespace torvane::win
