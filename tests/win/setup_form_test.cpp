// The settings dialog, shown for real over the settings holder and answered as a user would;
// the password it takes is checked in the data file with torvane-cli.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "res/resource.h"
#include "settings/setup_form_win.h"
#include "store/pass_list.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/modal_helper.h"
#include "tests/win/program_folder.h"
#include "tests/win/screenshot.h"
#include "tools/value_spin_win.h"
#include "win/platform_win.h"
#include "win/prompts_win.h"

namespace torvane {
namespace {

using wintest::ModalAnswerer;
using wintest::Reply;

// Caption the answerers match to find the settings dialog that ShowSetupForm opens.
constexpr wchar_t kCaption[] = L"オプション設定";
// Caption of the second prompt the settings dialog raises when its password box holds a new entry;
// the password tests answer it with the same text or with a different one.
constexpr wchar_t kConfirm[] = L"確認のため新しいパスワードをもう一度入力してください";

// BM_CLICK acts like a real click, so the dialog's own click handling runs, not only a change of
// check state.
void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
// Anything but BST_CHECKED, an indeterminate box included, reads as unchecked.
bool IsChecked(HWND dialog, int id) { return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
// Reads what the spin's inner edit shows, not the spin's value, so tests compare strings such as
// "50".
std::wstring SpinText(HWND dialog, int id) {
    return wintest::TextOf(TValueSpin::From(GetDlgItem(dialog, id))->Edit()->Handle());
}

// Each test gets a new program folder and a settings holder loaded from its settings file; no test
// here writes that file first, so the values start as the defaults of a missing file.
class SetupFormTest : public testing::Test {
protected:
    // Members are built in declaration order, so folder_ and fileOps_ exist before params_ is
    // built over fileOps_ and loads from folder_.
    SetupFormTest() : params_(fileOps_) { params_.LoadParams(folder_.SettingsFile()); }

    wintest::ProgramFolder folder_;
    win::WinFileOps fileOps_;
    TInitParam params_;
};

// A .tvd's key is made of Shift_JIS bytes: a character without one is refused as typed. A strong
// file's key is the UTF-8 of what was typed: the same character is taken.
TEST_F(SetupFormTest, APasswordCharacterTheKeyCannotHoldIsRefusedWhereTyped) {
    win::WinPrompts prompts;
    ByteCollator collator;
    // The same typing runs against a .tvd-kind list (Strong false) and a strong one; only the
    // first must warn.
    for (const bool strong : {false, true}) {
        TPassList records(prompts, collator, fileOps_);
        records.Strong = strong;
        std::wstring said, left;
        // Cancel is pressed only after the Then step has typed the password and waited for any
        // warning, so nothing is stored.
        ModalAnswerer answerer({Reply::Press(kCaption, IDCANCEL).Then([&](HWND dialog) {
            // Built before the typing, because the warning appears while the characters are still
            // being typed.
            ModalAnswerer warning({Reply::Press(L"警告", IDOK)});
            wintest::TypeText(GetDlgItem(dialog, IDC_SETUP_PASSWORD), L"ab\u20ACc");
            // A strong list should raise no warning, so the wait is cut to 300 ms; for a .tvd it
            // waits up to 5000 ms and keeps the warning's text.
            if (wintest::PumpUntil([&] { return warning.Done(); }, strong ? 300 : 5000)) said = warning.Seen(0).text;
            // What the box holds once typing ends: for a .tvd the refused character is dropped, so
            // "ab€c" leaves "abc".
            left = wintest::TextOf(GetDlgItem(dialog, IDC_SETUP_PASSWORD));
        })});
        ShowSetupForm(nullptr, params_, &records);
        EXPECT_TRUE(answerer.Done());
        // Only the .tvd case names the refused character by its code point; in the strong case
        // said stays empty.
        EXPECT_EQ(!strong, said.find(L"U+20AC") != std::wstring::npos) << said;
        EXPECT_EQ(strong ? L"ab\u20ACc" : L"abc", left);
    }
}

TEST_F(SetupFormTest, ShowsTheStoredSettingsWithTheFocusOnCancel) {
    std::wstring keyDelay, keyPause, alermDate;
    std::vector<bool> checks;
    // Reads every control as shown, then cancels so nothing is written.
    ModalAnswerer answerer({Reply::Press(kCaption, IDCANCEL).Then([&](HWND dialog) {
        keyDelay = SpinText(dialog, IDC_SETUP_KEYDELAY);
        keyPause = SpinText(dialog, IDC_SETUP_KEYPAUSE);
        alermDate = SpinText(dialog, IDC_SETUP_ALERMDATE);
        for (int id : {IDC_SETUP_WINDOWHIDE, IDC_SETUP_EXECHIDE, IDC_SETUP_ADDENTER, IDC_SETUP_NOTIFYITEM}) {
            checks.push_back(IsChecked(dialog, id));
        }
        wintest::SaveScreenshot(dialog, "setup_form");
    })});
    EXPECT_EQ(IDCANCEL, ShowSetupForm(nullptr, params_, nullptr));
    ASSERT_TRUE(answerer.Done());
    // Seen(0) is the dialog as it first appeared: the focus on Cancel and the topmost extended
    // style set.
    EXPECT_EQ(IDCANCEL, answerer.Seen(0).focusId);
    EXPECT_TRUE(answerer.Seen(0).exStyle & WS_EX_TOPMOST);
    // The defaults of a missing settings file, not the spins' own.
    EXPECT_EQ(L"50", keyDelay);
    EXPECT_EQ(L"500", keyPause);
    EXPECT_EQ(L"7", alermDate);
    // In loop order: window-hide, exec-hide, add-enter, notify-item. These match StartFor false,
    // WindowHide true, AddEnter false and NotifyTop true.
    EXPECT_EQ((std::vector<bool>{false, true, false, true}), checks);
}

TEST_F(SetupFormTest, CancelEscapeAndCloseWriteNothingAfterEveryControlWasEdited) {
    // Flips every check box and types a 9 into every spin, so each control differs from what was
    // stored.
    auto editAll = [](HWND dialog) {
        for (int id : {IDC_SETUP_WINDOWHIDE, IDC_SETUP_EXECHIDE, IDC_SETUP_ADDENTER, IDC_SETUP_NOTIFYITEM}) {
            Click(dialog, id);
        }
        for (int id : {IDC_SETUP_KEYDELAY, IDC_SETUP_KEYPAUSE, IDC_SETUP_ALERMDATE}) {
            wintest::TypeText(TValueSpin::From(GetDlgItem(dialog, id))->Edit()->Handle(), L"9");
        }
        SetFocus(GetDlgItem(dialog, IDCANCEL));
    };
    // Three ways out, the Cancel button, the Escape key and closing the window; each must return
    // IDCANCEL and write nothing back.
    for (const Reply& answer : {Reply::Press(kCaption, IDCANCEL), Reply::Keys(kCaption, {VK_ESCAPE}),
                                Reply::Close(kCaption)}) {
        // Reply(answer) copies the shared reply before the password typing and the edits are
        // added, so each pass starts from a clean reply.
        ModalAnswerer answerer({Reply(answer)
                                    .Type(IDC_SETUP_PASSWORD, L"typed")
                                    .Then(editAll)});
        // A password already held must survive; the typed "typed" must not replace it.
        params_.Password = "held";
        EXPECT_EQ(IDCANCEL, ShowSetupForm(nullptr, params_, nullptr));
        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(50, params_.KeyDelay);
        EXPECT_EQ(500, params_.KeyPause);
        EXPECT_EQ(7, params_.AlermDate);
        EXPECT_EQ("held", params_.Password);
        EXPECT_TRUE(params_.WindowHide && params_.NotifyTop);
        EXPECT_FALSE(params_.StartFor || params_.AddEnter);
    }
}

// The window-hide box edits StartFor and the exec-hide box edits WindowHide.
TEST_F(SetupFormTest, CheckBoxesEditTheirCrossedSettings) {
    struct Case {
        int box;
        bool startFor, windowHide;
    };
    // Starting from StartFor false and WindowHide true, a click on the window-hide box turns
    // StartFor on and leaves WindowHide on. A click on the exec-hide box turns WindowHide off.
    for (const Case& c : {Case{IDC_SETUP_WINDOWHIDE, true, true}, Case{IDC_SETUP_EXECHIDE, false, false}}) {
        params_.StartFor = false;
        params_.WindowHide = true;
        ModalAnswerer answerer({Reply::Press(kCaption, IDOK).Then([&](HWND dialog) { Click(dialog, c.box); })});
        EXPECT_EQ(IDOK, ShowSetupForm(nullptr, params_, nullptr));
        EXPECT_EQ(c.startFor, params_.StartFor);
        EXPECT_EQ(c.windowHide, params_.WindowHide);
    }
}

TEST_F(SetupFormTest, StoredValuesOutsideTheRangesComeBackAsTheNearestBound) {
    struct Case {
        int keyDelay, keyPause, alermDate;
        const wchar_t* shownDelay;
        int storedDelay, storedPause, storedAlerm;
    };
    // Below the ranges, delay 5 becomes 10, pause 20000 becomes 10000 and 0 days becomes 1. Above
    // them, 5000 becomes 1000, 50 becomes 100 and 365 becomes 90. The spin shows the bound, and OK
    // writes it back.
    for (const Case& c : {Case{5, 20000, 0, L"10", 10, 10000, 1}, Case{5000, 50, 365, L"1000", 1000, 100, 90}}) {
        params_.KeyDelay = c.keyDelay;
        params_.KeyPause = c.keyPause;
        params_.AlermDate = c.alermDate;
        std::wstring shown;
        ModalAnswerer answerer({Reply::Press(kCaption, IDOK).Then(
            [&](HWND dialog) { shown = SpinText(dialog, IDC_SETUP_KEYDELAY); })});
        ShowSetupForm(nullptr, params_, nullptr);
        EXPECT_EQ(c.shownDelay, shown);
        EXPECT_EQ(c.storedDelay, params_.KeyDelay);
        EXPECT_EQ(c.storedPause, params_.KeyPause);
        EXPECT_EQ(c.storedAlerm, params_.AlermDate);
    }
}

// The data file as torvane-cli reads it with a password: its exit code and its output.
int Dump(const std::string& file, const std::string& password, std::string* out = nullptr) {
    std::ostringstream output, errors;
    // Runs the command-line program in process; its environment lookup answers only
    // TORVANE_PASSWORD and reports every other name as absent.
    const int code = cli::Run(
        {"dump", file},
        [&](const std::string& name) -> std::optional<std::string> {
            if (name == "TORVANE_PASSWORD") return password;
            return std::nullopt;
        },
        output, errors);
    // The output is handed back only when a caller asks for it; the exit code alone tells whether
    // the password opened the file.
    if (out) *out = output.str();
    return code;
}

class SetupPasswordTest : public wintest::MainWindowTest {
protected:
    // A protected data file under the password "old", opened at start.
    void StartWithProtectedFile() {
        const std::string plain = folder_.File("plain.csv");
        // One plain record, written as a CSV line, as the source for the conversion.
        wintest::WriteBytes(plain, FormatLine(wintest::Record("Soft", "Editor")) + "\r\n");
        dataFile_ = folder_.File("data.tvd");
        std::ostringstream out, err;
        // Every environment lookup answers "old", so the converted file is protected under that
        // password.
        ASSERT_EQ(0, cli::Run({"convert", plain, dataFile_},
                              [](const std::string&) -> std::optional<std::string> { return "old"; }, out, err));
        // Naming the file as last opened makes Start open it and ask for its password.
        WriteSettings("LASTOPEN=" + dataFile_ + "\r\n");
        ModalAnswerer answerer({Reply::Press(L"警告", IDOK),
                                Reply::Press(L"パスワードを入力してください", IDOK).Type(IDC_PASSFORM_PASSWD, L"old")});
        Start();
        ASSERT_TRUE(answerer.Done());
        // One record and no changes, so the later checks on Modified show what the settings dialog
        // did.
        ASSERT_EQ(1, List().Count());
        ASSERT_FALSE(List().Modified);
    }
};

TEST_F(SetupPasswordTest, ConfirmedPasswordIsUsedByTheSaveAtCloseAndNeverWrittenToTheSettings) {
    StartWithProtectedFile();
    ModalAnswerer answerer({Reply::Press(kCaption, IDOK)
                                .Then([](HWND dialog) {
                                    SetDlgItemTextW(dialog, IDC_SETUP_PASSWORD, L"新しいパス9");
                                }),
                            Reply::Press(kConfirm, IDOK).Type(IDC_PASSFORM_PASSWD, L"新しいパス9")});
    EXPECT_EQ(IDOK, ShowSetupForm(Main(), *params_, form_->PassList()));
    ASSERT_TRUE(answerer.Done());
    EXPECT_EQ("新しいパス9", params_->Password);
    // Nothing else was edited: the new password alone is a change to write.
    EXPECT_TRUE(List().Modified);
    // Closing the window writes the modified list, using the password now held.
    CloseAndEndRun();

    std::string out;
    EXPECT_EQ(0, Dump(dataFile_, "新しいパス9", &out));
    EXPECT_NE(std::string::npos, out.find("Editor"));
    // The old password no longer opens the file: the dump exits with 3.
    EXPECT_EQ(3, Dump(dataFile_, "old"));
    // The settings file's bytes hold no copy of the new password.
    EXPECT_EQ(std::string::npos, wintest::ReadBytes(folder_.SettingsFile()).find("新しいパス9"));
}

TEST_F(SetupPasswordTest, DifferingEntriesKeepTheOldPasswordWithAMessage) {
    StartWithProtectedFile();
    std::wstring message;
    ModalAnswerer answerer(
        {Reply::Press(kCaption, IDOK).Then([](HWND dialog) { SetDlgItemTextW(dialog, IDC_SETUP_PASSWORD, L"new1"); }),
         Reply::Press(kConfirm, IDOK).Type(IDC_PASSFORM_PASSWD, L"new2"), Reply::Press(L"警告", IDOK)});
    EXPECT_EQ(IDOK, ShowSetupForm(Main(), *params_, form_->PassList()));
    ASSERT_TRUE(answerer.Done());
    EXPECT_NE(std::wstring::npos, answerer.Seen(2).text.find(L"パスワードが一致しません"));
    // The password and the list are left as they were, so nothing is pending to save.
    EXPECT_EQ("old", params_->Password);
    EXPECT_FALSE(List().Modified);
    // A save now still writes under "old", which the dump then opens.
    form_->Files().SaveBtnClick();
    EXPECT_EQ(0, Dump(dataFile_, "old"));
}

}  // namespace
}  // namespace torvane
