// The program with strong files: saving a .tvd as .tvdx asks for a new password twice, which
// takes any character; starting again asks for it and shows the records; the status bar names
// the kind; the .tvd password dialog refuses what Shift_JIS cannot hold instead of changing it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "res/resource.h"
#include "settings/setup_form_win.h"
#include "store/strong_file.h"
#include "tests/win/main_window_fixture.h"
#include "win/pass_form_win.h"

namespace torvane {
namespace {

using wintest::ModalAnswerer;
using wintest::Reply;

constexpr wchar_t kPasswordCaption[] = L"パスワードを入力してください";
constexpr wchar_t kConfirmCaption[] = L"確認のためもう一度入力してください";
// 鍵, a key emoji (a surrogate pair), é: two of them have no Shift_JIS code.
const std::wstring kWidePassword = L"\u9375\U0001F511\u00E9";
const std::string kUtf8Password = "\xE9\x8D\xB5\xF0\x9F\x94\x91\xC3\xA9";

Reply Password(const wchar_t* caption, const std::wstring& text) {
    Reply reply = Reply::Press(caption, IDOK);
    reply.setTexts = {{IDC_PASSFORM_PASSWD, text}};
    return reply;
}

class StrongFileWinTest : public wintest::MainWindowTest {
protected:
    std::wstring StatusText() {
        wchar_t text[MAX_PATH * 2] = {};
        SendMessageW(C().StatusBar1, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }
    void SaveProtected(const std::string& path, const std::string& password) {
        win::WinPrompts prompts;
        win::LocaleCollator collator;
        TPassList list(prompts, collator, fileOps_);
        list.Password = password;
        list.AddItem(wintest::Record("Soft", "Alpha"));
        list.AddItem(wintest::Record("Web", "Beta"));
        ASSERT_TRUE(list.SaveToFile(path));
    }
};

TEST_F(StrongFileWinTest, ATvdSavedAsTvdxTakesANewPasswordOfAnyCharacterAndOpensWithIt) {
    const std::string tvd = folder_.File("data.tvd"), tvdx = folder_.File("データ.TVDX");
    SaveProtected(tvd, "old");
    WriteSettings("LASTOPEN=" + tvd + "\r\n");
    {
        ModalAnswerer answerer({Reply::Press(L"警告", IDOK), Password(kPasswordCaption, L"old")});
        Start();
        ASSERT_TRUE(answerer.Done());
    }
    EXPECT_EQ(StatusText(), L"[暗号化] " + win::ToWide(tvd));
    {
        // The held password of the .tvd is not used: a new one, twice.
        ModalAnswerer answerer({Reply::Press(L"警告", IDOK), Password(kPasswordCaption, kWidePassword),
                                Password(kConfirmCaption, kWidePassword)});
        ASSERT_TRUE(form_->Files().SaveDataFile(tvdx));
        EXPECT_TRUE(answerer.Done());
        EXPECT_TRUE(answerer.Unexpected().empty());
    }
    EXPECT_EQ(StatusText(), L"[強力暗号化] " + win::ToWide(tvdx));
    SecretBuffer plain;
    ASSERT_EQ(OpenStrong(wintest::ReadBytes(tvdx), kUtf8Password, plain), StrongOpenResult::Opened);
    EXPECT_NE(plain.View().find("Alpha"), std::string_view::npos);
    // Saved again under the same name: no question.
    {
        ModalAnswerer none({}, 300);
        List().MarkChanged();
        ASSERT_TRUE(form_->Files().SaveDataFile(tvdx));
        EXPECT_TRUE(none.Unexpected().empty());
    }
    CloseAndEndRun();
    form_.reset();

    // The next start asks for the password of the file it opens, and the records are there.
    ModalAnswerer answerer({Reply::Press(L"警告", IDOK), Password(kPasswordCaption, kWidePassword)});
    Start();
    EXPECT_TRUE(answerer.Done());
    EXPECT_EQ(form_->Files().CurrentFile(), tvdx);
    EXPECT_EQ(List().Count(), 2);
}

TEST_F(StrongFileWinTest, TheTvdPasswordDialogRefusesACharacterShiftJisCannotHold) {
    for (const PasswordText kind : {PasswordText::ShiftJis, PasswordText::Utf8}) {
        TPassForm form;
        form.textKind = kind;
        std::vector<Reply> replies{Password(kPasswordCaption, L"a\u00E9b")};
        if (kind == PasswordText::ShiftJis) {
            replies.push_back(Reply::Press(L"警告", IDOK));
            replies.push_back(Password(kPasswordCaption, L"a\u00E0b\uFF21"));  // à has a look-alike "a"
            replies.push_back(Reply::Press(L"警告", IDOK));
            replies.push_back(Password(kPasswordCaption, L"aパスｶﾅＡb"));
        }
        ModalAnswerer answerer(replies);
        std::string text;
        EXPECT_TRUE(ShowPasswordDialog(form, "パスワードを入力してください", text));
        EXPECT_TRUE(answerer.Done());
        EXPECT_TRUE(answerer.Unexpected().empty());
        if (kind == PasswordText::ShiftJis) {
            EXPECT_EQ(answerer.Seen(1).text.find(L"「\u00E9」"), 0u) << answerer.Seen(1).text;
            EXPECT_EQ(answerer.Seen(3).text.find(L"「\u00E0」"), 0u) << answerer.Seen(3).text;
            EXPECT_EQ(text, "aパスｶﾅＡb");
        } else {
            EXPECT_EQ(text,
                      "a\xC3\xA9"
                      "b");
        }
    }
}

TEST_F(StrongFileWinTest, TheSettingsChangeAStrongFilesPasswordToAnyCharacters) {
    const std::string tvdx = folder_.File("s.tvdx");
    WriteSettings("LASTOPEN=" + tvdx + "\r\n");
    Start();
    List().AddItem(wintest::Record("", "Gamma"));
    {
        ModalAnswerer answerer(
            {Reply::Press(L"警告", IDOK), Password(kPasswordCaption, L"first"), Password(kConfirmCaption, L"first")});
        ASSERT_TRUE(form_->Files().SaveDataFile(tvdx));
    }
    Reply settings = Reply::Press(L"オプション設定", IDOK);
    settings.setTexts = {{IDC_SETUP_PASSWORD, kWidePassword}};
    ModalAnswerer answerer(
        {settings, Password(L"確認のため新しいパスワードをもう一度入力してください", kWidePassword)});
    ShowSetupForm(Main(), *params_, &List());
    EXPECT_TRUE(answerer.Done());
    EXPECT_EQ(params_->Password, kUtf8Password);
    ASSERT_TRUE(List().Modified);
    ASSERT_TRUE(form_->Files().SaveDataFile(tvdx));
    SecretBuffer plain;
    EXPECT_EQ(OpenStrong(wintest::ReadBytes(tvdx), kUtf8Password, plain), StrongOpenResult::Opened);
}

}  // namespace
}  // namespace torvane
