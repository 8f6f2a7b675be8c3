#include "autoinput/typing_target.h"

namespace torvane {

bool IsShellWindowClass(const std::string& className) {
    static const char* const kShellClasses[] = {
        "Shell_TrayWnd", "Shell_SecondaryTrayWnd", "Progman", "WorkerW", "#32769", "#32768", "NotifyIconOverflowWindow",
    };
    for (const char* shell : kShellClasses) {
        if (className == shell) return true;
    }
    return false;
}

bool CanTypeInto(const WindowFacts& facts) {
    return facts.exists && facts.visible && !facts.minimised && facts.enabled && !facts.ownProcess &&
           !facts.noActivate && !IsShellWindowClass(facts.className);
}

// Tool windows, tool tips and windows of no size lie about in every desktop's window order
// without ever having had the user's keyboard.
bool CanTypeIntoBelow(const WindowFacts& facts) {
    return CanTypeInto(facts) && !facts.toolWindow && facts.width > 0 && facts.height > 0;
}

std::string SendOutcomeText(SendOutcome outcome) {
    switch (outcome) {
        case SendOutcome::Typed: return "";
        case SendOutcome::NoTarget: return "入力先のウィンドウがありません";
        case SendOutcome::NotForeground: return "入力先を前面にできません";
        case SendOutcome::Interrupted: return "前面が替わったため中止しました";
        case SendOutcome::NotResponding: return "入力先が応答しないため中止しました";
    }
    return "";
}

}  // namespace torvane
