#pragma once
// Remembers the top-level window the user last worked in outside this program: that is where a
// macro goes. The program's own windows, the task bar and the desktop never count.
//
// Windows reports every change of the foreground window to an out-of-context event hook. Wine 8
// does not, so the program also tells the tracker what was in front whenever a click is about
// to activate one of its windows (WM_MOUSEACTIVATE comes before the activation) and when it
// loses the foreground to another program.
#include <windows.h>

#include "autoinput/typing_target.h"

namespace torvane::win {

// The facts CanTypeInto judges, read from a window.
WindowFacts FactsOf(HWND wnd);

class TTargetTracker {
public:
    TTargetTracker() = default;
    ~TTargetTracker();
    TTargetTracker(const TTargetTracker&) = delete;
    TTargetTracker& operator=(const TTargetTracker&) = delete;

    // Starts listening to foreground changes and takes the present foreground window.
    void Start();
    void Stop();

    // A window that was in front: kept when the user could have been typing into it.
    void Note(HWND wnd);
    // Note the window in front now (call before one of ours takes the foreground).
    void NoteForeground() { Note(GetForegroundWindow()); }

    // The window to type into: the remembered one while it still qualifies; otherwise the
    // first qualifying window below start in the window order; null when there is none.
    HWND Target(HWND start) const;
    HWND Remembered() const { return last_; }

private:
    static void CALLBACK ForegroundChanged(HWINEVENTHOOK hook, DWORD event, HWND wnd, LONG object, LONG child,
                                           DWORD thread, DWORD time);

    HWINEVENTHOOK hook_ = nullptr;
    HWND last_ = nullptr;
};

}  // namespace torvane::win
