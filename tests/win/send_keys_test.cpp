// The keystroke sender typing into other processes in the session's desktop: our own key
// target (tests/apps/keytarget.cpp) and Wine's notepad.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "autoinput/macro.h"
#include "autoinput/send_keys_win.h"
#include "autoinput/target_tracker_win.h"
#include "tests/win/child_app.h"
#include "win/text.h"

namespace torvane::win {
namespace {

using wintest::ChildApp;
using wintest::ControlText;
using wintest::ExeDirectory;
using wintest::StackOnTop;
using wintest::TextWhenSettled;
using Clock = std::chrono::steady_clock;

constexpr UINT kKeyTargetReset = WM_APP + 1;    // keytarget: empty the boxes, focus the first
constexpr UINT kKeyTargetSlowTab = WM_APP + 2;  // keytarget: every Tab takes wParam ms
constexpr int kFirstBoxId = 101;
constexpr int kTestKeyDelay = 5;
constexpr int kTestKeyPause = 100;
constexpr int kNotepadKeyPause = 500;

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A hidden top-level window of the test's thread.
HWND CreateOwnWindow() {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TorvaneSendKeysStart";
        return RegisterClassW(&wc);
    }();
    return CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(atom)), L"start", WS_POPUP, 0, 0, 10, 10,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// One run as the program makes it: a fresh sender, small delays.
SendOutcome TypeInto(HWND target, const std::string& text, int keyPause = kTestKeyPause, int responseLimit = 5000) {
    TSendKeys keys;
    keys.KeyDelay = kTestKeyDelay;
    keys.KeyPause = keyPause;
    keys.ResponseLimit = responseLimit;
    return keys.Type(target, text);
}

class SendKeysTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        target_ = new ChildApp;
        if (!target_->Start(L"\"" + ExeDirectory() + L"keytarget.exe\"", L"TorvaneKeyTarget")) {
            delete target_;
            target_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete target_;
        target_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(nullptr, target_) << "keytarget.exe did not start or show its window";
        Reset();
    }

    static void Reset(DWORD tabDelay = 0) {
        DWORD_PTR done = 0;
        SendMessageTimeoutW(Target(), kKeyTargetReset, 0, 0, SMTO_ABORTIFHUNG, 2000, &done);
        SendMessageTimeoutW(Target(), kKeyTargetSlowTab, tabDelay, 0, SMTO_ABORTIFHUNG, 2000, &done);
    }
    static HWND Target() { return target_->Window(); }
    static HWND Box(int index) { return GetDlgItem(Target(), kFirstBoxId + index); }

    static ChildApp* target_;
};

ChildApp* SendKeysTest::target_ = nullptr;

// No input attachment: the focused control is read from the target's thread, and nothing of
// the target's input state is bound to ours, during the run or after it.
TEST_F(SendKeysTest, SetTargetBringsTheWindowForwardWithoutSharingInput) {
    HWND own = CreateOwnWindow();
    ShowWindow(own, SW_SHOW);
    SetForegroundWindow(own);
    TSendKeys keys;
    keys.KeyPause = kTestKeyPause;
    const auto begin = Clock::now();
    ASSERT_TRUE(keys.SetTarget(Target()));
    EXPECT_GE(MillisecondsSince(begin), kTestKeyPause);
    EXPECT_EQ(target_->ThreadId(), keys.TargetThread());
    EXPECT_EQ(Target(), GetForegroundWindow());
    EXPECT_EQ(nullptr, GetFocus());
    EXPECT_EQ(SendOutcome::Typed, keys.SendText("a"));
    EXPECT_EQ("a", TextWhenSettled(Box(0), "a"));
    DestroyWindow(own);
}

TEST_F(SendKeysTest, WithoutATargetNothingIsTyped) {
    HWND own = CreateOwnWindow();
    EXPECT_EQ(SendOutcome::NoTarget, TypeInto(nullptr, "secret"));
    MSG msg{};
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) << "typed into our own queue";
    EXPECT_EQ("", ControlText(Box(0)));
    DestroyWindow(own);
}

// The window the user was in is the target while it lasts; the program's own windows never
// are; once it is gone, the first window below the start window that a user could have been
// typing in, and none when there is none.
TEST_F(SendKeysTest, TrackerKeepsTheUsersWindowAndFallsBackToTheWindowOrder) {
    HWND own = CreateOwnWindow();
    ShowWindow(own, SW_SHOWNA);
    TTargetTracker tracker;
    tracker.Note(Target());
    tracker.Note(own);
    tracker.Note(FindWindowW(L"Shell_TrayWnd", nullptr));
    EXPECT_EQ(Target(), tracker.Target(nullptr));
    {
        ChildApp notepad;
        ASSERT_TRUE(notepad.Start(L"notepad.exe", L"Notepad"));
        tracker.Note(notepad.Window());
        EXPECT_EQ(notepad.Window(), tracker.Target(nullptr));
    }
    EXPECT_EQ(nullptr, tracker.Target(nullptr));
    StackOnTop({own, Target()});
    EXPECT_EQ(Target(), tracker.Target(own));
    SetWindowPos(own, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(nullptr, tracker.Target(own));
    DestroyWindow(own);
}

// A Tab the target is slow to handle still moves the rest into the next box; a target that
// does not catch up within the limit gets nothing more.
TEST_F(SendKeysTest, TabKeepsStepWithASlowTarget) {
    struct Case {
        DWORD tabDelay;
        int responseLimit;
        SendOutcome outcome;
        const char* box1;
    };
    for (const Case& c : {Case{800, 5000, SendOutcome::Typed, "cd"}, Case{3000, 600, SendOutcome::NotResponding, ""}}) {
        Reset(c.tabDelay);
        EXPECT_EQ(c.outcome, TypeInto(Target(), "ab\\tcd", 50, c.responseLimit)) << c.tabDelay;
        EXPECT_EQ("ab", TextWhenSettled(Box(0), "ab")) << c.tabDelay;
        Sleep(c.tabDelay);
        EXPECT_EQ(c.box1, TextWhenSettled(Box(1), c.box1)) << c.tabDelay;
    }
    Reset();
}

// The user clicks elsewhere in the middle of a run: not one more character goes out, to the
// target or to the window now in front.
TEST_F(SendKeysTest, AnotherWindowInFrontStopsTheRun) {
    ChildApp notepad;
    ASSERT_TRUE(notepad.Start(L"notepad.exe", L"Notepad"));
    const HWND edit = FindWindowExW(notepad.Window(), nullptr, L"Edit", nullptr);
    const std::string text(60, 'x');
    std::thread other([&] {
        Sleep(500);
        SetForegroundWindow(notepad.Window());
    });
    TSendKeys keys;
    keys.KeyDelay = 20;
    keys.KeyPause = 50;
    const SendOutcome outcome = keys.Type(Target(), text);
    other.join();
    EXPECT_EQ(SendOutcome::Interrupted, outcome);
    Sleep(200);
    const std::string typed = ControlText(Box(0));
    EXPECT_FALSE(typed.empty());
    EXPECT_LT(typed.size(), text.size());
    EXPECT_EQ("", ControlText(edit));
}

TEST_F(SendKeysTest, TabCarriesTheRestIntoTheNextBox) {
    // ソ ends in the byte 0x5C and must not start a code; the backslash pair is a typed backslash.
    TypeInto(Target(), "taro.yamada\\tパス\\\\ソワード\\tｶﾀｶﾅ日本");
    EXPECT_EQ("taro.yamada", TextWhenSettled(Box(0), "taro.yamada"));
    EXPECT_EQ("パス\\ソワード", TextWhenSettled(Box(1), "パス\\ソワード"));
    EXPECT_EQ("ｶﾀｶﾅ日本", TextWhenSettled(Box(2), "ｶﾀｶﾅ日本"));
}

TEST_F(SendKeysTest, KeysMoveTheCaret) {
    TypeInto(Target(), "abc\\HX");
    EXPECT_EQ("Xabc", TextWhenSettled(Box(0), "Xabc"));
    SendMessageTimeoutW(Target(), kKeyTargetReset, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
    // In a one-line box Up and Down move like Left and Right.
    TypeInto(Target(), "abcd\\L\\LX\\EY\\H\\RZ\\U\\D\\DW");
    EXPECT_EQ("aZbWXcdY", TextWhenSettled(Box(0), "aZbWXcdY"));
}

TEST_F(SendKeysTest, ControlCharactersAreDropped) {
    TypeInto(Target(), "a\rb\nc\td\x1Fz");
    EXPECT_EQ("abcdz", TextWhenSettled(Box(0), "abcdz"));
    EXPECT_EQ("", ControlText(Box(1)));
}

TEST_F(SendKeysTest, PauseCodeWaitsAndTypesNothing) {
    TSendKeys keys;
    keys.KeyDelay = 0;
    keys.KeyPause = 150;
    ASSERT_TRUE(keys.SetTarget(Target()));
    auto begin = Clock::now();
    keys.SendText("a\\pb");
    EXPECT_GE(MillisecondsSince(begin), 150);
    EXPECT_EQ("ab", TextWhenSettled(Box(0), "ab"));
    begin = Clock::now();
    keys.SendText("\\p\\p");
    EXPECT_GE(MillisecondsSince(begin), 300);
}

TEST(SendKeysPostTest, KeyWordsPostTheirMessagesInOrder) {
    HWND own = CreateOwnWindow();
    TSendKeys keys;
    keys.KeyDelay = 20;
    const auto begin = Clock::now();
    keys.PostVirtualKey(own, 0x0200 | 0x0100 | 0x1000 | VK_LEFT);
    EXPECT_GE(MillisecondsSince(begin), 6 * 20);
    struct Expected {
        UINT message;
        WPARAM key;
        LPARAM lParam;
    };
    const Expected expected[] = {
        {WM_KEYDOWN, VK_CONTROL, 0x01000001}, {WM_KEYDOWN, VK_SHIFT, 0x00000001}, {WM_KEYDOWN, VK_LEFT, 0x01000001},
        {WM_KEYUP, VK_LEFT, 0xC1000001},      {WM_KEYUP, VK_SHIFT, 0xC0000001},   {WM_KEYUP, VK_CONTROL, 0xC1000001},
    };
    for (const Expected& e : expected) {
        MSG msg{};
        ASSERT_TRUE(PeekMessageW(&msg, own, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
        EXPECT_EQ(e.message, msg.message);
        EXPECT_EQ(e.key, msg.wParam);
        EXPECT_EQ(e.lParam, msg.lParam);
    }
    MSG rest{};
    EXPECT_FALSE(PeekMessageW(&rest, own, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    DestroyWindow(own);
}

// A target nobody here wrote: Wine's notepad, whose multi-line edit takes Tab and Enter as
// characters and moves between lines with the arrows and page keys.
TEST(SendKeysNotepadTest, MacroReadsBackExactly) {
    ChildApp notepad;
    ASSERT_TRUE(notepad.Start(L"notepad.exe", L"Notepad"));
    HWND edit = FindWindowExW(notepad.Window(), nullptr, L"Edit", nullptr);
    ASSERT_NE(nullptr, edit);

    // Notepad turns a posted Tab key into its character only when it reads the key; under load a
    // short pause lets later characters overtake it, so these runs take the program's own pause.
    TypeInto(notepad.Window(), "ab\\ncd\\U\\EX\\D\\HY\\^\\HP\\v\\EQ\\tｶﾅ\\\\ソ日本", kNotepadKeyPause);
    std::string expected = "PabX\r\nYcdQ\tｶﾅ\\ソ日本";
    EXPECT_EQ(expected, TextWhenSettled(edit, expected));

    // The first built-in macro run with ADDENTER, on a record whose fields hold backslashes
    // that look like codes: they are typed, and the run ends with an Enter key.
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_ABORTIFHUNG, 2000, nullptr);
    TPassItem record;
    record.UserID = "山田\\taro";
    record.Passwd = "pa\\n\\\\ソ\\";
    TypeInto(notepad.Window(), BuildMacroText(0, true, record), kNotepadKeyPause);
    expected = record.UserID + "\t" + record.Passwd + "\r\n";
    EXPECT_EQ(expected, TextWhenSettled(edit, expected));
}

}  // namespace
}  // namespace torvane::win
