#pragma once
// Types an expanded macro into another application by posting character and key messages to
// the control that has the focus there. One sender per run: create, set the delays, Type into
// the window the user worked in, destroy.
//
// The sender keeps step with the target instead of trusting its sleeps: it starts only once the
// target really is in front, stops the moment another window comes to the front, and after every
// key code waits (within ResponseLimit) until the target has handled what was posted, so that
// the characters after a Tab go into the field the Tab moved to, however slow the target is.
#include <windows.h>

#include <cstdint>
#include <string>

#include "autoinput/typing_target.h"

namespace torvane::win {

class TSendKeys {
public:
    TSendKeys() = default;
    TSendKeys(const TSendKeys&) = delete;
    TSendKeys& operator=(const TSendKeys&) = delete;

    // Milliseconds: after the target comes forward and after every backslash code.
    int KeyPause = 500;
    // Milliseconds after every posted message.
    int KeyDelay = 10;
    // Milliseconds the target may take to come forward or to catch up before the run stops.
    int ResponseLimit = 5000;

    // SetTarget, then SendText; nothing is typed without a target that came forward.
    SendOutcome Type(HWND target, const std::string& text);
    // Brings the window forward and waits until it is in front and has handled that, then
    // KeyPause. False when it did not come forward within ResponseLimit.
    bool SetTarget(HWND wnd);
    // Posts the text (Shift_JIS, backslash codes) to the focused control of the target.
    SendOutcome SendText(const std::string& text);
    // One key press, with Ctrl and Shift around it as the key word asks; the messages it posted.
    int PostVirtualKey(HWND wnd, std::uint16_t keyWord);
    void PostKey(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND TargetWnd() const { return targetWnd_; }
    DWORD TargetThread() const { return targetThread_; }

private:
    HWND FocusInTarget() const;
    bool InFront() const;
    bool CatchUp(HWND focus, int posted);

    HWND targetWnd_ = nullptr;
    DWORD targetThread_ = 0;
};

}  // namespace torvane::win
