// Which windows a macro may be typed into.
#include "autoinput/typing_target.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

// A visible, enabled, 640 by 480 Notepad window of another process; it passes both checks, and
// each case below changes one fact.
WindowFacts UserWindow() {
    WindowFacts facts;
    facts.exists = facts.visible = facts.enabled = true;
    facts.width = 640;
    facts.height = 480;
    facts.className = "Notepad";
    return facts;
}

TEST(TypingTargetTest, OnlyAWindowTheUserCouldBeTypingInQualifies) {
    struct Case {
        const char* what;
        // A lambda that captures nothing converts to this function pointer.
        void (*change)(WindowFacts&);
        bool remembered;  // CanTypeInto
        bool below;       // CanTypeIntoBelow
    };
    // A tool window and a window without width pass CanTypeInto but fail CanTypeIntoBelow. Every
    // other change fails both, whether it is the window's state, our own process, no activation,
    // or a shell, desktop or menu class.
    const Case cases[] = {
        {"another program's window", [](WindowFacts&) {}, true, true},
        {"gone", [](WindowFacts& f) { f.exists = false; }, false, false},
        {"hidden", [](WindowFacts& f) { f.visible = false; }, false, false},
        {"minimised", [](WindowFacts& f) { f.minimised = true; }, false, false},
        {"disabled behind a dialog", [](WindowFacts& f) { f.enabled = false; }, false, false},
        {"ours", [](WindowFacts& f) { f.ownProcess = true; }, false, false},
        {"never activated", [](WindowFacts& f) { f.noActivate = true; }, false, false},
        {"task bar", [](WindowFacts& f) { f.className = "Shell_TrayWnd"; }, false, false},
        {"desktop", [](WindowFacts& f) { f.className = "Progman"; }, false, false},
        {"Wine's desktop", [](WindowFacts& f) { f.className = "#32769"; }, false, false},
        {"a menu", [](WindowFacts& f) { f.className = "#32768"; }, false, false},
        // Someone's tool palette the user clicked into counts; met on the way down it doesn't.
        {"tool window", [](WindowFacts& f) { f.toolWindow = true; }, true, false},
        {"no size", [](WindowFacts& f) { f.width = 0; }, true, false},
    };
    for (const Case& c : cases) {
        WindowFacts facts = UserWindow();
        c.change(facts);
        EXPECT_EQ(c.remembered, CanTypeInto(facts)) << c.what;
        EXPECT_EQ(c.below, CanTypeIntoBelow(facts)) << c.what;
    }
}

}  // namespace
}  // namespace torvane
