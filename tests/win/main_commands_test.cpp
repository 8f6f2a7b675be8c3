// The main window's record commands and macro menu, in-process on the shared window fixture.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "autoinput/macro.h"
#include "store/date.h"
#include "tests/win/child_app.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/modal_helper.h"

namespace torvane::wintest {
namespace {

// A private message in the WM_APP range, sent to the key-target child before each pass;
// SendMessageTimeoutW with SMTO_ABORTIFHUNG and a 2000 ms limit keeps a hung child from stalling
// the whole test.
constexpr UINT kKeyTargetReset = WM_APP + 1;
// Control id of the key target's first text box; the macro test reads kFirstBoxId and kFirstBoxId
// + 1, so the second box must carry the next id, 102.
constexpr int kFirstBoxId = 101;

// Adds readers for the item list, the selection, the company list and the macro popup, plus a
// command sender. Each helper reads form_ directly, so it can only be used after Start() has built
// the window.
class MainCommandsTest : public MainWindowTest {
protected:
    // The records the item list shows, by title, with their path and company.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        // Rows are read in display order, so the vector compares the list's order as well as its
        // content; each entry is Path|Title|Company, e.g. "A|Items0|" for a record with no
        // company.
        for (int row = 0; row < form_->Records().Items().Count(); ++row) {
            const TPassItem* item = form_->Records().Items().RowRecord(row);
            rows.push_back(item->Path + "|" + item->Title + "|" + item->Company);
        }
        return rows;
    }
    // An empty selection reads as "(none)", so a test can compare the selection as a plain string.
    std::string SelectedTitle() {
        const TPassItem* item = form_->Records().Items().Selected();
        return item ? item->Title : "(none)";
    }
    // Sends WM_COMMAND with the id in WPARAM and no control handle, as a menu choice does. This
    // goes through the window's command dispatch, so a disabled action ignores it, unlike calling
    // a Commands() handler directly.
    void Command(int id) { SendMessageW(Main(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
    // Captions are read by position; a checked entry gets a "*" prefix, so an expected list marks
    // the default entry as "*" plus its caption.
    std::vector<std::wstring> MacroMenu() {
        std::vector<std::wstring> captions;
        const HMENU menu = form_->Menus().MacroPopup;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // GetMenuStringW cuts captions longer than 127 characters to fit this buffer.
            wchar_t text[128] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            const bool checked = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED;
            captions.push_back(std::wstring(checked ? L"*" : L"") + text);
        }
        return captions;
    }
    // Every row whose text equals name is selected in turn, so with duplicates the last one wins.
    // The ASSERT only leaves this helper, not the calling test.
    void SelectCompany(const std::string& name) {
        for (int row = 0; row < form_->Records().Companies().Count(); ++row) {
            if (form_->Records().Companies().RowText(row) == name) form_->Records().Companies().Select(row);
        }
        ASSERT_EQ(name, form_->Records().Companies().SelectedText());
    }
};

// Folder A holds no records of its own ("deep" lies in A\B), so the first add there sees zero rows
// and gets Items0, and the second gets Items1.
TEST_F(MainCommandsTest, AddNumbersTitlesFromTheRowCountAndNeverOverwrites) {
    // New records have no user name or password: these two share their key but for the title.
    TPassItem first = Record("C", "Items0");
    TPassItem kept = Record("C", "Items2");
    // Clearing UserID makes both records look like freshly added ones. The Serial then marks
    // Items2: if an add replaced it, the later Serial check would read an empty value.
    first.UserID = kept.UserID = "";
    kept.Serial = "SERIAL-2";
    WriteData({Record("A\\B", "deep"), first, kept});
    Start();
    const TDate today = Today();

    Select(Node("A"));
    Command(kCmdAddNew);
    Command(kCmdAddNew);
    EXPECT_EQ((std::vector<std::string>{"A|Items0|", "A|Items1|"}), Rows());
    EXPECT_EQ("Items1", SelectedTitle());
    // The new record is both the selected row and the edit panel's item.
    EXPECT_EQ(form_->Records().Items().Selected(), form_->Panel().Item());
    const TPassItem* added = form_->Records().Items().Selected();
    EXPECT_EQ(today, added->FirstDate);
    EXPECT_EQ(today, added->LimitDate);
    EXPECT_EQ(0, added->Flags);
    EXPECT_TRUE(List().Modified);

    // Two rows, and Items2 is taken: the new record must not replace it.
    Select(Node("C"));
    // Folder C starts with two rows, but Items2 is taken. The expected rows show the two adds land
    // on Items3 and Items4 and leave the existing Items2 in place.
    form_->Commands().P_NewClick();
    form_->Commands().P_NewClick();
    EXPECT_EQ((std::vector<std::string>{"C|Items0|", "C|Items2|", "C|Items3|", "C|Items4|"}), Rows());
    EXPECT_EQ("SERIAL-2", Find("Items2")->Serial);
    // Seven records in all: the three written, plus two adds in A and two in C.
    EXPECT_EQ(7, List().Count());
}

TEST_F(MainCommandsTest, AddOnTheCompanyPageTakesTheCompanyAndLiesAtTheTop) {
    // Record's third argument is the company. Soft holds one record with company 会社 and one
    // without.
    WriteData({Record("Soft", "a", "会社"), Record("Soft", "b")});
    Start();
    ShowPage(1);
    SelectCompany("会社");
    // The company page has no folder selected; the two added records get an empty Path, which is
    // why they show under the top node.
    form_->Commands().P_NewClick();
    // "(未登録)" is the row for records with no company. Each company holds one record when its add
    // runs, which is why both new titles come out as Items1.
    SelectCompany("(未登録)");
    form_->Commands().P_NewClick();
    ShowPage(0);
    Select(Tree().Top());
    EXPECT_EQ((std::vector<std::string>{"|Items1|会社", "|Items1|"}), Rows());
}

// A Delete command that is refused must leave the list unmodified; an accepted one must remove
// only the selected row.
TEST_F(MainCommandsTest, DeleteAsksFirstAndRemovesOnlyOnYes) {
    WriteData({Record("Soft", "one"), Record("Soft", "two")});
    Start();
    Select(Node("Soft"));
    form_->Records().Items().Select(1);
    {
        // Each block gets its own answerer with one reply, so Done() proves that exactly this box
        // appeared.
        ModalAnswerer answerer({Reply::PressText(L"確認", L"いいえ(&N)")});
        Command(kCmdDelAction);
        ASSERT_TRUE(answerer.Done());
        // The question names the selected row's title, "two", because row 1 is selected.
        EXPECT_EQ(L"two を削除します！\r\nよろしいですか？", answerer.Seen(0).text);
        EXPECT_EQ((std::vector<std::wstring>{L"はい(&Y)", L"いいえ(&N)"}), answerer.Seen(0).buttons);
    }
    EXPECT_EQ(2, List().Count());
    EXPECT_FALSE(List().Modified);
    {
        ModalAnswerer answerer({Reply::PressText(L"確認", L"はい(&Y)")});
        // The second pass calls the handler directly rather than going through WM_COMMAND.
        form_->Commands().P_DeleteClick();
        EXPECT_TRUE(answerer.Done());
    }
    EXPECT_EQ((std::vector<std::string>{"Soft|one|"}), Rows());
    EXPECT_EQ(1, List().Count());
    EXPECT_TRUE(List().Modified);
    // After the delete no row is selected, so the panel holds no item and Delete is disabled.
    EXPECT_EQ(nullptr, form_->Panel().Item());
    EXPECT_FALSE(Enabled(kCmdDelAction));
}

TEST_F(MainCommandsTest, MacroMenuFollowsTheSelectedRecord) {
    TPassItem web = Record("Soft", "a-web");
    web.URL = "http://example.com/";
    // A record's own macros are stored as a comma list of name=body entries; the menu shows only
    // the name part.
    web.Macro = WriteCommaList({"my login=%U\\t%P", "second=%S"});
    TPassItem mail = Record("Soft", "b-mail");
    mail.Mail = "a@example.com";
    WriteData({web, mail});
    Start();
    Select(Node("Soft"));

    std::vector<std::wstring> captions;
    // The expected default captions come from DefaultMacros, read through the same MacroName rule
    // the menu uses.
    for (const std::string& entry : ReadCommaList(DefaultMacros)) captions.push_back(win::ToWide(MacroName(entry)));
    // The first default entry is the one expected checked.
    captions[0] = L"*" + captions[0];
    std::vector<std::wstring> withOwn = captions;
    // The record's own macros follow the defaults, in the order they were written.
    withOwn.insert(withOwn.end(), {L"my login", L"second"});
    EXPECT_EQ(withOwn, MacroMenu());
    EXPECT_TRUE(Enabled(kCmdSendTo));
    EXPECT_TRUE(Enabled(kCmdOpenWWW));
    EXPECT_FALSE(Enabled(kCmdOpenMail));
    EXPECT_TRUE(Enabled(kCmdDelAction));

    // b-mail has a mail address but no URL and no macros of its own, so only the defaults remain
    // and Open WWW gives way to Open Mail.
    form_->Records().Items().Select(1);
    EXPECT_EQ(captions, MacroMenu());
    EXPECT_FALSE(Enabled(kCmdOpenWWW));
    EXPECT_TRUE(Enabled(kCmdOpenMail));

    // Row -1 clears the selection. That empties the macro popup, disables all four record commands
    // and leaves SendToMacro at 0.
    form_->Records().Items().Select(-1);
    EXPECT_TRUE(MacroMenu().empty());
    for (int id : {kCmdSendTo, kCmdOpenWWW, kCmdOpenMail, kCmdDelAction}) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(0, form_->Commands().SendToMacro());
}

// Every menu entry and button names an action, and every enabled one has a handler: at start,
// with a record selected, and on the company page.
TEST_F(MainCommandsTest, NoEnabledCommandIsADeadEnd) {
    // A single record with a URL, a mail address and a company, so every record command can become
    // enabled.
    TPassItem full = Record("Soft", "full", "会社");
    full.URL = "http://example.com/";
    full.Mail = "a@example.com";
    WriteData({full});
    Start();
    std::set<int> ids;
    // The ids are gathered from the context popup, the tray popup and each popup on the menu bar.
    std::vector<HMENU> menus = {form_->Menus().PopupMenu2, form_->Menus().TrayPopup};
    for (int i = 0; i < form_->MenuBar().Count(); ++i) menus.push_back(form_->MenuBar().Menu(i));
    for (HMENU menu : menus) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT id = GetMenuItemID(menu, i);
            // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu;
            // neither is a command.
            if (id != 0 && id != static_cast<UINT>(-1)) ids.insert(static_cast<int>(id));
        }
    }
    const int buttons = static_cast<int>(SendMessageW(C().ToolBar1, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < buttons; ++i) {
        TBBUTTON button{};
        SendMessageW(C().ToolBar1, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        // Toolbar separators carry no command.
        if (!(button.fsStyle & BTNS_SEP)) ids.insert(button.idCommand);
    }
    // Checks that the gathering found the menus at all; with no ids, every later check would pass
    // without testing anything.
    EXPECT_GE(ids.size(), 20u);
    auto check = [&](const char* when) {
        for (int id : ids) {
            const win::Action* action = form_->Actions().Find(id);
            // An ASSERT inside the lambda only returns from the lambda, so a missing action ends
            // that pass's checks, not the test.
            ASSERT_NE(nullptr, action) << id;
            if (action->Enabled()) {
                EXPECT_TRUE(action->HasHandler()) << when << ": " << id;
            }
        }
    };
    check("start");
    Select(Node("Soft"));
    ASSERT_EQ("full", SelectedTitle());
    // Confirms the record pass really has its record commands enabled; otherwise the "record"
    // check would not reach their handlers.
    for (int id : {kCmdAddNew, kCmdDelAction, kCmdOpenWWW, kCmdOpenMail, kCmdSendTo, kCmdSetupAction}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    check("record");
    ShowPage(1);
    SelectCompany("会社");
    check("company");
}

TEST_F(MainCommandsTest, SetupRedisplaysTheSelection) {
    WriteData({Record("Soft", "a"), Record("Soft", "b")});
    Start();
    Select(Node("Soft"));
    form_->Records().Items().Select(1);
    // The title is changed in the list behind the window's back, so "b2" can only show if Setup
    // refills the rows.
    TPassItem& b = *Find("b");
    b.Title = "b2";
    // Setup is only opened and cancelled; the refill happens anyway.
    ModalAnswerer answerer({Reply::Press(L"オプション設定", IDCANCEL)});
    Command(kCmdSetupAction);
    EXPECT_TRUE(answerer.Done());
    // The folder's rows are filled again, from the first.
    EXPECT_EQ((std::vector<std::string>{"Soft|a|", "Soft|b2|"}), Rows());
    // The refill selects the first row, so the selection moves from b to a.
    EXPECT_EQ("a", SelectedTitle());
}

// A macro run from the main window types into the window the user worked in before turning
// to Torvane (here: the key target, left for the main window by a click), not into the window
// that lies below the application window (notepad).
TEST_F(MainCommandsTest, MacroRunTypesIntoTheWindowTheUserLeftAndHidesAsSet) {
    TPassItem record = Record("Soft", "login");
    // In C++ source this UserID holds a literal backslash-t. The first box must show it exactly,
    // while the macro body's \t moves the typing to the second box.
    record.UserID = "山田\\taro";
    record.Passwd = "pass";
    record.Macro = WriteCommaList({"with blank=%U\\t%P"});
    ChildApp target;
    // The key target is a helper program in the test's own folder, found by its window class.
    ASSERT_TRUE(target.Start(L"\"" + ExeDirectory() + L"keytarget.exe\"", L"TorvaneKeyTarget"));
    ChildApp decoy;
    ASSERT_TRUE(decoy.Start(L"notepad.exe", L"Notepad"));
    // Notepad's edit control must stay empty, which shows no keys went to the window stacked
    // below.
    const HWND decoyEdit = FindWindowExW(decoy.Window(), nullptr, L"Edit", nullptr);
    // Two passes, one with WINDOWHIDE=0 and one with WINDOWHIDE=1. Each pass rewrites the data and
    // settings and starts a new window.
    for (const bool hide : {false, true}) {
        SendMessageTimeoutW(target.Window(), kKeyTargetReset, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
        WriteData({record}, std::string("KEYDELAY=5\r\nKEYPAUSE=300\r\nADDENTER=0\r\nWINDOWHIDE=") + (hide ? "1" : "0") +
                                "\r\n");
        Start();
        Select(Node("Soft"));
        // The target is made the foreground window, then a click-activation reaches the main
        // window, so the target is the window the user left.
        SetForegroundWindow(target.Window());
        PumpMessages(100);
        SendMessageW(Main(), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        form_->ShowMenuClick();
        // The decoy lies directly below the application window, so a macro sent to "the window
        // below" would type into notepad.
        StackOnTop({Main(), app_->Handle(), decoy.Window(), target.Window()});
        PumpMessages(50);
        // Index kDefaultMacroCount is the first entry after the defaults, the record's own "with
        // blank" macro. SendToMacro must then report that same index.
        form_->Commands().MacroExecute(kDefaultMacroCount);
        EXPECT_EQ(kDefaultMacroCount, form_->Commands().SendToMacro());
        const HWND box0 = GetDlgItem(target.Window(), kFirstBoxId);
        const HWND box1 = GetDlgItem(target.Window(), kFirstBoxId + 1);
        // TextWhenSettled waits for the typed text to arrive before the compare.
        EXPECT_EQ(record.UserID, TextWhenSettled(box0, record.UserID)) << hide;
        EXPECT_EQ("pass", TextWhenSettled(box1, "pass")) << hide;
        EXPECT_EQ("", ControlText(decoyEdit));
        // The main window must stay visible only in the pass where WINDOWHIDE is 0.
        EXPECT_EQ(!hide, IsWindowVisible(Main()) != FALSE) << hide;
        // The form and the application are dropped so that the next pass's Start() builds new ones
        // from the rewritten settings.
        CloseAndEndRun();
        form_.reset();
        app_.reset();
    }
}

}  // namespace
}  // namespace torvane::wintest
