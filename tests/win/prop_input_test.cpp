// Bad input through the property panel and the folder tree: refused where it is typed, with a
// word, and the record stays as it was; and a record added and edited from the keyboard.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstring>

#include <functional>

#include "autoinput/macro_form_win.h"
#include "editor/edit_button_win.h"
#include "editor/prop_form_win.h"
#include "res/resource.h"
#include "tests/win/main_window_fixture.h"
#include "settings/init_param.h"
#include "settings/setup_form_win.h"
#include "tools/about_form_win.h"
#include "tools/pass_gen_win.h"
#include "tools/value_edit_win.h"
#include "win/platform_win.h"

namespace torvane {
namespace {

using wintest::ModalAnswerer;
using wintest::PumpMessages;
using wintest::PumpUntil;
using wintest::Reply;
using wintest::TypeText;

void PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

bool ClipboardHoldsText() {
    return IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
}

class PropInputTest : public wintest::MainWindowTest {
protected:
    void StartWith(std::vector<TPassItem> records, const std::string& settings = "PROPVIEW=1\r\n") {
        WriteData(records, settings);
        Start();
    }
    TPropForm* Panel() { return form_->Panel().Form(); }
    const PropControls& P() { return Panel()->Controls(); }
    void SelectRow(int row) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = state.stateMask;
        SendMessageW(C().ListView1, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
    static HWND EditOf(HWND control) {
        const HWND inner = FindWindowExW(control, nullptr, L"Edit", nullptr);
        return inner ? inner : control;
    }
    static void TypeAtEnd(HWND control, const std::wstring& text) {
        const HWND edit = EditOf(control);
        SendMessageW(edit, EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
        TypeText(edit, text);
    }
};

// Every kind of field: a plain edit, the edit inside an edit-with-button, a combo box and the
// memo, typed into and pasted into, with characters Shift_JIS has no code for.
TEST_F(PropInputTest, CharactersTheFileCannotHoldAreRefusedWhereTypedAndNamed) {
    TPassItem record = wintest::Record("", "alpha");
    record.Passwd = "pw";
    record.ShopName = "Shop";
    record.Memo = "memo";
    StartWith({record});
    SelectRow(0);
    TPassItem* item = Panel()->CurrentItem();
    ASSERT_NE(item, nullptr);
    const TPassItem before = *item;
    struct Case {
        const char* field;
        HWND control;
        std::wstring input;
        const wchar_t* code;
        bool paste;
    } const cases[] = {
        {"Title", P().Title, L"\u20AC", L"U+20AC", false},
        {"Passwd", P().Passwd->Edit(), L"\u20AC", L"U+20AC", false},
        {"UserID", P().UserID->Edit(), L"\U0001F600", L"U+1F600", true},
        {"ShopName", P().ShopName, L"\uD55C", L"U+D55C", false},
        {"URL", P().URL, L"a\u00A0b", L"U+00A0", true},
        {"Memo", P().Memo, L"\u0301", L"U+0301", false},
        {"Memo", P().Memo, L"\r\nline\u00A9", L"U+00A9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::wstring shownBefore = wintest::TextOf(c.control);
        ModalAnswerer warning({Reply::Press(L"警告", IDOK)});
        if (c.paste) {
            PutOnClipboard(c.input);
            SendMessageW(EditOf(c.control), EM_SETSEL, 0x7FFFFFFF, 0x7FFFFFFF);
            SendMessageW(EditOf(c.control), WM_PASTE, 0, 0);
        } else {
            TypeAtEnd(c.control, c.input);
        }
        ASSERT_TRUE(PumpUntil([&] { return warning.Done(); }));
        EXPECT_NE(warning.Seen(0).text.find(c.code), std::wstring::npos) << warning.Seen(0).text;
        EXPECT_EQ(wintest::TextOf(c.control).find(c.input.back()), std::wstring::npos);
        EXPECT_EQ(FormatLine(*item), FormatLine(before));
    }
    EXPECT_FALSE(List().Modified);
    // What the file can hold still goes in.
    TypeAtEnd(P().Title, L"\u00A7");  // §, which Shift_JIS has
    EXPECT_EQ(item->Title, "alpha§");
}

TEST_F(PropInputTest, PriceBoxHoldsWhatTheRecordCanAndSaysSo) {
    TPassItem low = wintest::Record("", "low");
    low.Price = INT32_MIN;
    StartWith({wintest::Record("", "a"), low});
    SelectRow(0);
    TPassItem* item = Panel()->CurrentItem();
    {
        ModalAnswerer warning({Reply::Press(L"警告", IDOK)});
        TypeAtEnd(P().Price->Handle(), L"3000000000");
        ASSERT_TRUE(PumpUntil([&] { return warning.Done(); }));
        EXPECT_EQ(warning.Seen(0).text, L"金額に入力できるのは 2147483647 までです");
    }
    EXPECT_EQ(P().Price->Text(), "300000000");
    EXPECT_EQ(item->Price, 300000000);

    // The lowest dollar price shows, and typing elsewhere neither fails nor changes it.
    SelectRow(1);
    item = Panel()->CurrentItem();
    ASSERT_EQ(item->Title, "low");
    EXPECT_EQ(P().Price->Text(), "2147483648");
    {
        ModalAnswerer none({});
        TypeAtEnd(P().Title, L"x");
        EXPECT_TRUE(none.Unexpected().empty());
    }
    EXPECT_EQ(item->Title, "lowx");
    EXPECT_EQ(item->Price, INT32_MIN);
    // In yen that price does not exist: "US$" stays ticked.
    ModalAnswerer warning({Reply::Press(L"警告", IDOK)});
    SendMessageW(P().Doller, BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return warning.Done(); }));
    EXPECT_EQ(SendMessageW(P().Doller, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(item->Price, INT32_MIN);
}

TEST_F(PropInputTest, DatesThePickersCannotShowAndTheLimitFlagStayUntilChanged) {
    TPassItem old = wintest::Record("", "old");
    old.FirstDate = wintest::Day(1600, 3, 4);
    old.LimitDate = wintest::Day(1700, 5, 6);
    old.Flags = HasLimitDate | KeySplit;
    StartWith({old});
    SelectRow(0);
    TPassItem* item = Panel()->CurrentItem();
    TypeAtEnd(P().Title, L"x");
    EXPECT_EQ(item->Title, "oldx");
    EXPECT_EQ(item->FirstDate, wintest::Day(1600, 3, 4));
    EXPECT_EQ(item->LimitDate, wintest::Day(1700, 5, 6));
    EXPECT_EQ(item->Flags, HasLimitDate | KeySplit);
    // A day the user picks goes in.
    SYSTEMTIME picked{};
    picked.wYear = 2030;
    picked.wMonth = 1;
    picked.wDay = 2;
    SendMessageW(P().FirstDate, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
    NMHDR changed{P().FirstDate, static_cast<UINT_PTR>(GetDlgCtrlID(P().FirstDate)),
                  static_cast<UINT>(DTN_DATETIMECHANGE)};
    SendMessageW(Panel()->Handle(), WM_NOTIFY, changed.idFrom, reinterpret_cast<LPARAM>(&changed));
    EXPECT_EQ(item->FirstDate, wintest::Day(2030, 1, 2));
    EXPECT_EQ(item->LimitDate, wintest::Day(1700, 5, 6));
    EXPECT_EQ(item->Flags, HasLimitDate | KeySplit);
}

// The password is cleared from the clipboard also when the user unmasked it.
TEST_F(PropInputTest, CopiedPasswordIsClearedWhateverTheMaskShows) {
    TPassItem record = wintest::Record("", "alpha");
    record.Passwd = "secret";
    StartWith({record});
    SelectRow(0);
    TEditButton::MaskedClearDelayMs = 100;
    SendMessageW(P().PassHidden, BM_CLICK, 0, 0);
    ASSERT_EQ(P().Passwd->PasswordChar(), 0);
    P().Passwd->ButtonClick();
    EXPECT_TRUE(ClipboardHoldsText());
    EXPECT_TRUE(PumpUntil([] { return !ClipboardHoldsText(); }, 3000));
    // A serial number is no secret: it stays.
    P().Serial->SetText("S-1");
    P().Serial->ButtonClick();
    PumpMessages(300);
    EXPECT_TRUE(ClipboardHoldsText());
    TEditButton::MaskedClearDelayMs = 30000;
}

// A memo of one line of megabytes pasted into the wrapping box: the box stops wrapping before
// the paste, which would otherwise take Wine hours to lay out, and the record gets it all.
TEST_F(PropInputTest, AHugeOneLineMemoPastedLeavesTheBoxUnwrapped) {
    StartWith({wintest::Record("", "alpha")});
    SelectRow(0);
    TPassItem* item = Panel()->CurrentItem();
    const auto wraps = [this] { return (GetWindowLongW(P().Memo, GWL_STYLE) & ES_AUTOHSCROLL) == 0; };
    TypeAtEnd(P().Memo, L"ab");
    ASSERT_TRUE(wraps());
    PutOnClipboard(std::wstring(2 * 1024 * 1024, L'x'));
    SetFocus(P().Memo);
    SendMessageW(P().Memo, EM_SETSEL, 1, 1);
    SendMessageW(P().Memo, WM_CHAR, 0x16, 0);  // Ctrl+V
    EXPECT_FALSE(wraps());
    EXPECT_EQ(item->Memo, "a" + std::string(2 * 1024 * 1024, 'x') + "b");
    EXPECT_EQ(GetFocus(), P().Memo);
    // Read-only until all of it is in the box.
    ASSERT_TRUE(PumpUntil([this] { return (GetWindowLongW(P().Memo, GWL_STYLE) & ES_READONLY) == 0; }, 30000));
    TypeAtEnd(P().Memo, L"c");
    EXPECT_EQ(item->Memo.size(), 2u * 1024 * 1024 + 3);
}

// A memo of megabytes goes into the box while the panel stays usable: read-only until it is
// whole, given up for the next record selected meanwhile, and never stored back changed. A
// paste too big for the box's own paste, holding a character the file cannot hold, is refused
// with a word like any other.
TEST_F(PropInputTest, AHugeMemoFillsTheBoxWhileThePanelStaysUsable) {
    TPassItem big = wintest::Record("", "a"), small = wintest::Record("", "b");
    big.Memo = std::string(3 * 1000 * 1000, 'q') + "\r\nend";
    small.Memo = "short";
    StartWith({big, small});
    const auto readOnly = [this] { return (GetWindowLongW(P().Memo, GWL_STYLE) & ES_READONLY) != 0; };
    SelectRow(1);
    SelectRow(0);
    TPassItem* item = Panel()->CurrentItem();
    ASSERT_EQ(item->Title, "a");
    const TPassItem before = *item;
    EXPECT_TRUE(readOnly());
    SelectRow(1);
    EXPECT_FALSE(readOnly());
    EXPECT_EQ(wintest::TextOf(P().Memo), L"short");
    SelectRow(0);
    ASSERT_TRUE(PumpUntil([&] { return !readOnly(); }, 30000));
    EXPECT_FALSE(Panel()->UndoEnabled());
    EXPECT_EQ(item->Memo, before.Memo);
    EXPECT_EQ(item->LastDate, before.LastDate);
    // A copy over the end of a row takes no line break the record does not hold.
    const size_t rowEnd = TMemoBox::kRowLimit;
    SendMessageW(P().Memo, EM_SETSEL, rowEnd - 4, static_cast<LPARAM>(rowEnd + 6));
    SendMessageW(P().Memo, WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), L"qqqqqqqq");
    // All of it typed over, then the box's undo: the memo comes back as it was, rows and all.
    SetFocus(P().Memo);
    SendMessageW(P().Memo, EM_SETSEL, 0, -1);
    SendMessageW(P().Memo, WM_CHAR, L'x', 1);
    EXPECT_EQ(item->Memo, "x");
    SendMessageW(P().Memo, WM_CHAR, 0x1A, 1);  // Ctrl+Z
    EXPECT_EQ(item->Memo, before.Memo);

    PutOnClipboard(std::wstring(200000, L'x') + L"\u20ac");
    SetFocus(P().Memo);
    SendMessageW(P().Memo, EM_SETSEL, 0, 0);
    {
        ModalAnswerer warning({Reply::Press(L"警告", IDOK)});
        SendMessageW(P().Memo, WM_PASTE, 0, 0);
        EXPECT_TRUE(warning.Done());
    }
    EXPECT_EQ(item->Memo, before.Memo);
    EXPECT_FALSE(readOnly());
}

TEST_F(PropInputTest, LinkButtonsSayWhatTheyDo) {
    StartWith({wintest::Record("", "alpha")});
    EXPECT_EQ(Panel()->ToolTipText(P().URLOpenBtn), L"URLを開く");
    EXPECT_EQ(Panel()->ToolTipText(P().SendMailBtn), L"メール送信");
}

// "項目を追加" with the panel hidden, as it is by default: the panel shows and typing replaces
// the new record's title.
TEST_F(PropInputTest, ANewRecordIsTypedIntoItsSelectedTitle) {
    StartWith({wintest::Record("Soft", "s1")}, "LASTNODE=Soft\r\n");
    ASSERT_FALSE(form_->Panel().Visible());
    SetForegroundWindow(Main());
    form_->Commands().P_NewClick();
    ASSERT_TRUE(form_->Panel().Visible());
    EXPECT_EQ(GetFocus(), P().Title);
    TypeText(P().Title, L"Acme Editor");
    TPassItem* added = Panel()->CurrentItem();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Title, "Acme Editor");
    EXPECT_EQ(added->Path, "Soft");
}

// Enter after typing a length draws a new password; it never hands one over.
TEST_F(PropInputTest, EnterInThePasswordGeneratorDrawsAndEscCloses) {
    StartWith({wintest::Record("", "alpha")});
    SelectRow(0);
    TPassItem* item = Panel()->CurrentItem();
    ModalAnswerer keys({Reply::Keys(L"パスワード生成", {VK_RETURN, VK_ESCAPE}).Then([](HWND dialog) {
        SetFocus(GetDlgItem(dialog, IDC_PASSGEN_LENGTH));
    })});
    Panel()->PassBtnClick();
    EXPECT_TRUE(keys.Done());
    EXPECT_EQ(item->Passwd, "");
    EXPECT_FALSE(List().Modified);
}

// Folder names a category path cannot carry, and characters the file cannot hold.
TEST_F(PropInputTest, FolderRenamesThePathCannotCarryAreRefusedWithAWord) {
    StartWith({wintest::Record("Soft", "s1")}, "");
    struct Case {
        const wchar_t* name;
        const wchar_t* said;
    } const cases[] = {
        {L"", L"フォルダー名を入力してください"},
        {L"  ", L"フォルダー名を入力してください"},
        {L"A\\B", L"フォルダー名に \\ は使えません"},
        {L"So\u20ACft", L"U+20AC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.said);
        const HTREEITEM node = Node("Soft");
        ModalAnswerer warning({Reply::Press(L"警告", IDOK)});
        SetFocus(C().TreeView1);
        const auto edit =
            reinterpret_cast<HWND>(SendMessageW(C().TreeView1, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(node)));
        ASSERT_NE(nullptr, edit);
        SetWindowTextW(edit, c.name);
        SendMessageW(C().TreeView1, TVM_ENDEDITLABELNOW, FALSE, 0);
        ASSERT_TRUE(PumpUntil([&] { return warning.Done(); }));
        EXPECT_NE(warning.Seen(0).text.find(c.said), std::wstring::npos) << warning.Seen(0).text;
        PumpMessages(50);
        EXPECT_TRUE(warning.Unexpected().empty()) << "told twice";
        EXPECT_EQ(TreeText(), "カテゴリ分類(Soft)");
        EXPECT_EQ(List().Item(0).Path, "Soft");
    }
    EXPECT_FALSE(List().Modified);
}

}  // namespace
}  // namespace torvane

namespace torvane {
namespace {

// Enter takes a dialog's default button and Esc cancels it, in every dialog of the program;
// a dialog opens with the focus where a press of Enter does no harm.
TEST(DialogKeysTest, EnterAndEscAnswerEveryDialog) {
    win::WinFileOps fileOps;
    TInitParam params(fileOps);
    params.KeyDelay = 50;
    params.KeyPause = 500;
    params.AlermDate = 7;
    struct Case {
        const char* what;
        std::function<INT_PTR()> show;
        Reply reply;
        INT_PTR result;
    };
    const auto about = [] {
        TAboutForm form;
        form.caption = "Torvane の情報";
        return form.ShowModal(nullptr);
    };
    const auto setup = [&params] {
        TSetupForm form(params);
        return form.ShowModal(nullptr);
    };
    const auto macro = [] {
        TMacroForm form;
        return form.ShowModal(nullptr);
    };
    const auto generator = [] {
        TPassGen form;
        return form.ShowModal(nullptr);
    };
    const Case cases[] = {
        {"about, Enter", about, Reply::Keys(L"Torvane の情報", {VK_RETURN}), IDOK},
        {"about, Esc", about, Reply::Keys(L"Torvane の情報", {VK_ESCAPE}), IDCANCEL},
        {"settings, Enter on the focused Cancel", setup, Reply::Keys(L"オプション設定", {VK_RETURN}), IDCANCEL},
        {"settings, Esc", setup, Reply::Keys(L"オプション設定", {VK_ESCAPE}), IDCANCEL},
        {"macro, Enter", macro,
         Reply::Keys(L"マクロ定義", {VK_RETURN}).Type(IDC_MACROFORM_NAME, L"n").Type(IDC_MACROFORM_MACRO, L"%U"), IDOK},
        {"macro, Esc", macro, Reply::Keys(L"マクロ定義", {VK_ESCAPE}), IDCANCEL},
        {"generator, Esc", generator, Reply::Keys(L"パスワード生成", {VK_ESCAPE}), IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reply reply = c.reply;
        ModalAnswerer answerer({std::move(reply)});
        EXPECT_EQ(c.result, c.show());
        EXPECT_TRUE(answerer.Done());
        EXPECT_TRUE(answerer.Unexpected().empty());
    }
}

}  // namespace
}  // namespace torvane
