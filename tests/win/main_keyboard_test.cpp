// The main window from the keyboard: real keystrokes through the program's own message loop.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoinput/mini_tool_win.h"
#include "editor/prop_form_win.h"
#include "tests/win/main_window_fixture.h"

namespace torvane {
namespace {

// Keys pressed together, released in reverse: {VK_MENU, 'V'} is Alt+V.
using Chord = std::vector<WORD>;

// Fixture that starts the main window in front with one folder selected and feeds it real
// keystrokes, so menu and focus behaviour is seen as a user would see it.
class MainKeyboardTest : public wintest::MainWindowTest {
protected:
    // Writes one record in folder Soft with LASTNODE=Soft, so the tree starts on a folder that has
    // a row. The window is made topmost and foreground because SendInput goes to whatever window
    // is in the foreground. Focus goes to the tree unless a caller names another control.
    void StartInFront(HWND focus = nullptr) {
        WriteData({wintest::Record("Soft", "s1")}, "LASTNODE=Soft\r\n");
        Start();
        SetWindowPos(Main(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(Main());
        SetFocus(focus ? focus : C().TreeView1);
        wintest::PumpMessages(50);
    }

    // Sends the chords as input and runs them through the program's message loop until every
    // key has been read. A menu left open is closed after a while, so no case hangs.
    void Type(const std::vector<Chord>& chords) {
        // Each chord becomes its key-downs in order, then its key-ups in reverse. For example,
        // {VK_MENU, 'V'} gives Alt down, V down, V up, Alt up.
        std::vector<INPUT> inputs;
        auto add = [&](WORD key, bool up) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            // The scan code is filled in as well as the virtual key, so a handler that reads
            // either one sees the same key.
            input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        };
        for (const Chord& chord : chords) {
            for (WORD key : chord) add(key, false);
            for (auto key = chord.rbegin(); key != chord.rend(); ++key) add(*key, true);
        }
        // This is a thread timer with no window. Its callback runs wherever WM_TIMER is
        // dispatched, including inside a modal menu loop, so EndMenu can close a menu that would
        // otherwise keep the loop waiting for input.
        const UINT_PTR stuck = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        // Unsigned tick subtraction stays correct across a GetTickCount wraparound. The 5000 limit
        // caps a case even if messages keep arriving.
        for (const DWORD start = GetTickCount(); GetTickCount() - start < 5000;) {
            MSG msg;
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // The high word of GetQueueStatus lists the kinds of message still queued. Zero
                // means every key has been handled and the loop can stop. Otherwise input is
                // queued but not yet retrievable, so the loop keeps polling.
                if (HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0) break;
                continue;
            }
            // The form sees each message before translation, as in the program's own loop. A
            // message it consumes, such as a menu key, is neither translated nor dispatched, so it
            // never reaches the focused control.
            if (form_->PreTranslateMessage(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // The timer is killed so it cannot end a menu in a later case. The final pump lets
        // anything posted by the last dispatch settle.
        KillTimer(nullptr, stuck);
        wintest::PumpMessages(30);
    }

    // Returns the highlighted menu bar title, or -1 when the bar is not selected.
    int SelectedTitle() { return form_->MenuBar().SelectedTitle(); }
};

// All cases run in turn on one window. Each case therefore measures the change in the status bar
// rather than its state, and leaves the bar before the next case starts.
TEST_F(MainKeyboardTest, MenuBarWorksAsAWindowsMenuBar) {
    constexpr WORD kAlt = VK_MENU;
    struct Case {
        const char* what;
        std::vector<Chord> keys;
        bool statusBarToggled;
        int titleLeftSelected;  // -1: the bar is left
    };
    // Worked cases: Alt+E opens title 1, and one Esc leaves title 1 highlighted. F10 highlights
    // title 0, and Left wraps round to 4. After Alt+Q, F10 and Q, title 0 is still highlighted
    // because Q names no menu.
    const Case cases[] = {
        {"Alt+V, then the item's letter", {{kAlt, 'V'}, {'S'}}, true, -1},
        {"F10 selects the bar, arrows move, Down opens", {{VK_F10}, {VK_RIGHT}, {VK_RIGHT}, {VK_DOWN}, {'S'}}, true, -1},
        {"Alt alone selects the bar, Enter opens", {{kAlt}, {VK_LEFT}, {VK_LEFT}, {VK_LEFT}, {VK_RETURN}, {'S'}}, true,
         -1},
        {"a letter on the selected bar opens its menu", {{VK_F10}, {'V'}, {VK_RETURN}}, true, -1},
        {"Right in an open menu moves to the next one", {{kAlt, 'E'}, {VK_RIGHT}, {'S'}}, true, -1},
        {"Esc closes the menu back to its title", {{kAlt, 'E'}, {VK_ESCAPE}}, false, 1},
        {"a second Esc leaves the bar", {{kAlt, 'H'}, {VK_ESCAPE}, {VK_ESCAPE}}, false, -1},
        {"Left wraps round to the last title", {{VK_F10}, {VK_LEFT}}, false, 4},
        {"F10 again leaves the bar", {{VK_F10}, {VK_F10}}, false, -1},
        {"Alt again leaves the bar", {{kAlt}, {kAlt}}, false, -1},
        {"keys that name no menu are ignored", {{kAlt, 'Q'}, {VK_F10}, {'Q'}}, false, 0},
    };
    StartInFront();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool before = form_->StatusBar().Visible();
        Type(c.keys);
        EXPECT_EQ(c.statusBarToggled, form_->StatusBar().Visible() != before);
        EXPECT_EQ(c.titleLeftSelected, SelectedTitle());
        // A title still highlighted is left with Esc, so the next case starts with the bar
        // unselected.
        if (SelectedTitle() >= 0) Type({{VK_ESCAPE}});
        // Nothing went elsewhere: the tree still has the keyboard.
        EXPECT_EQ(C().TreeView1, GetFocus());
    }
}

// The menus answer Alt+letter and F10 wherever the keyboard is: the item list, the panel's
// fields (docked or floating), its memo, which would take the letter as typing, and the mini
// tool window while the main window shows.
TEST_F(MainKeyboardTest, MenuKeysWorkWhereverTheFocusIs) {
    // Same start as StartInFront, plus PROPVIEW=1. No focus is set here because each case sets its
    // own.
    WriteData({wintest::Record("Soft", "s1")}, "LASTNODE=Soft\r\nPROPVIEW=1\r\n");
    Start();
    SetWindowPos(Main(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Main());
    TPropForm* panel = form_->Panel().Form();
    ASSERT_NE(panel, nullptr);
    // Selecting row 0 hands its record to the panel, so the panel's fields are filled before they
    // take focus.
    LVITEMW selected{};
    selected.stateMask = selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(C().ListView1, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
    panel->ShowPage(3);
    struct Case {
        const char* where;
        HWND focus;
        std::vector<Chord> keys;
    };
    const Case cases[] = {
        {"item list", C().ListView1, {{VK_MENU, 'V'}, {'S'}}},
        {"panel title", panel->Controls().Title, {{VK_MENU, 'V'}, {'S'}}},
        {"panel memo", panel->Controls().Memo, {{VK_MENU, 'V'}, {'S'}}},
        {"panel memo, F10", panel->Controls().Memo, {{VK_F10}, {'V'}, {'S'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SetFocus(c.focus);
        // The memo's text is kept so the check after typing proves the letters V and S went to the
        // menu and not into the memo.
        const std::wstring memo = wintest::TextOf(panel->Controls().Memo);
        const bool before = form_->StatusBar().Visible();
        Type(c.keys);
        EXPECT_NE(before, form_->StatusBar().Visible());
        EXPECT_EQ(memo, wintest::TextOf(panel->Controls().Memo));
        EXPECT_EQ(-1, SelectedTitle());
    }
    // Opens the mini tool window and gives focus to its first child, while the main window stays
    // shown. The menu keys must still reach the main form's menu from there.
    form_->DispMiniWinExecute();
    TMiniTool* mini = form_->MiniTool();
    ASSERT_NE(mini, nullptr);
    SetForegroundWindow(mini->Handle());
    SetFocus(GetWindow(mini->Handle(), GW_CHILD));
    const bool before = form_->StatusBar().Visible();
    Type({{VK_MENU, 'V'}, {'S'}});
    EXPECT_NE(before, form_->StatusBar().Visible());
}

// From the tree, Tab must visit the list, then the docked panel's tab stops, then wrap back to the
// tree.
TEST_F(MainKeyboardTest, TabMovesBetweenTheTreeOrCompanyListTheItemListAndWhatIsDocked) {
    StartInFront();
    // A docked panel's controls join by their own tab stops.
    const HWND first = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 1,
                                       C().DockPanel1, nullptr, nullptr, nullptr);
    // This static has no WS_TABSTOP and the second edit is not visible, so both are skipped. That
    // is why the expected forward order goes from first straight to last.
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 1, C().DockPanel1, nullptr, nullptr, nullptr);
    const HWND hidden = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_TABSTOP, 0, 0, 50, 1, C().DockPanel1, nullptr,
                                        nullptr, nullptr);
    const HWND last = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 1,
                                      C().DockPanel1, nullptr, nullptr, nullptr);
    ASSERT_TRUE(first && hidden && last);

    const std::vector<HWND> forward{C().ListView1, first, last, C().TreeView1};
    for (HWND expected : forward) {
        Type({{VK_TAB}});
        EXPECT_EQ(expected, GetFocus());
    }
    // Shift+Tab from the tree wraps backward to the last docked control.
    Type({{VK_SHIFT, VK_TAB}});
    EXPECT_EQ(last, GetFocus());

    // On page 1 the company list takes the tree's place in the tab order.
    ShowPage(1);
    SetFocus(C().ListView1);
    Type({{VK_SHIFT, VK_TAB}});
    EXPECT_EQ(C().CompanyList, GetFocus());
}

TEST_F(MainKeyboardTest, ContextMenuOfAnythingButTheItemListIsTheSystems) {
    StartInFront();
    // Static because the timer callback is a captureless lambda passed as a TIMERPROC, so it can
    // only reach state that needs no capture.
    static std::vector<HMENU> seen;
    auto opened = [&](HWND from, POINT at) {
        seen.clear();
        // Every 50 ms the timer looks for a visible window of class #32768, the system popup menu
        // class. It records the menu's HMENU and closes it, so the call that opened the menu can
        // return.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
            const HWND menu = FindWindowW(L"#32768", nullptr);
            if (!menu || !IsWindowVisible(menu)) return;
            seen.push_back(reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0)));
            EndMenu();
        });
        // WM_CONTEXTMENU is sent rather than posted, so any menu it tracks runs inside this call.
        // PumpUntil covers a menu that is shown after the call returns.
        SendMessageW(Main(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(from), MAKELPARAM(at.x, at.y));
        wintest::PumpUntil([] { return !seen.empty(); }, 1000);
        KillTimer(nullptr, timer);
        return seen;
    };
    RECT frame{};
    GetWindowRect(Main(), &frame);
    // Horizontally centred and a few pixels below the top resize border, a point inside the title
    // bar.
    const POINT caption{(frame.left + frame.right) / 2, frame.top + GetSystemMetrics(SM_CYFRAME) + 4};
    const std::vector<HMENU> onCaption = opened(Main(), caption);
    // A context menu on the caption must be the system window menu, not the program's list menu.
    ASSERT_EQ(1u, onCaption.size()) << "the title bar's window menu";
    EXPECT_NE(form_->Menus().PopupMenu2, onCaption[0]);
    // The point (-1, -1) is the form WM_CONTEXTMENU takes when it comes from the keyboard. The
    // item list answers it with PopupMenu2.
    EXPECT_EQ(std::vector<HMENU>{form_->Menus().PopupMenu2}, opened(C().ListView1, POINT{-1, -1}));
}

}  // namespace
}  // namespace torvane
