#pragma once
// Which window a macro may be typed into, and what the user is told when a run types nothing
// or stops early, decided apart from any window: the Win32 side only gathers the facts.
#include <string>

namespace torvane {

// What the program can learn about a top-level window without touching it.
struct WindowFacts {
    bool exists = false;
    bool visible = false;
    bool minimised = false;
    bool enabled = false;
    bool ownProcess = false;  // one of this program's windows
    bool toolWindow = false;  // WS_EX_TOOLWINDOW
    bool noActivate = false;  // WS_EX_NOACTIVATE: never the window the user works in
    int width = 0;
    int height = 0;
    std::string className;  // the window class, ASCII
};

// The task bar, the desktop and the shell's other windows: the foreground can be theirs for a
// moment (a click on the tray), but nobody types a password into them.
bool IsShellWindowClass(const std::string& className);

// A window the user last worked in: shown, not minimised, taking input and not ours.
bool CanTypeInto(const WindowFacts& facts);

// The stricter test of the window-order walk, which sees every top-level window, tool tips and
// menus included: only a window the user could have been working in counts.
bool CanTypeIntoBelow(const WindowFacts& facts);

// How a macro run ended.
enum class SendOutcome {
    Typed,          // everything was posted
    NoTarget,       // no window to type into: nothing was typed
    NotForeground,  // the target could not be brought forward: nothing was typed
    Interrupted,    // another window came to the front while typing: the rest was not typed
    NotResponding,  // the target stopped reading its input: the rest was not typed
};

// What the user is told of an outcome (Shift_JIS), short enough for the mini window's label;
// empty for Typed.
std::string SendOutcomeText(SendOutcome outcome);

}  // namespace torvane
