#pragma once
// The password dialog: one masked edit box, OK and Cancel. The caller gives the caption and
// takes the entered text.
#include <windows.h>

#include <memory>
#include <string>

#include "store/platform.h"
#include "win/dialog.h"
#include "win/font.h"

namespace torvane {

class TPassForm : public win::Dialog {
public:
    TPassForm();

    std::string caption = "パスワード入力";  // in: the window caption (Shift_JIS)
    // in: what the text is for. Shift_JIS (a .tvd file): OK refuses a character Shift_JIS cannot
    // hold, naming it, and the dialog stays open; UTF-8 (a .tvdx file): any character.
    PasswordText textKind = PasswordText::ShiftJis;
    // in/out: the text of Passwd, in the kind above. It is read back whenever the dialog closes,
    // so a second showing of the same object opens with the text the first one left.
    std::string passwd;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void LayOut();
    void KeepText();
    // False, after telling the user, when the typed text cannot be what it is for.
    bool TextAcceptable();

    win::Font font_{win::kFormFontFace, win::kFormFontHeight};
};

// A password edit box's text in the kind given, and back. Reading a Shift_JIS text first checks
// it with RefusedPasswordCharacter.
std::string GetPasswordText(HWND edit, PasswordText kind);
void SetPasswordText(HWND edit, const std::string& text, PasswordText kind);
// The first character of the edit box that a password of the kind cannot hold, or nothing:
// for Shift_JIS one it has no code for; for UTF-8 half a surrogate pair.
std::wstring RefusedPasswordCharacter(HWND edit, PasswordText kind);
// Tells the user, over owner, that the character cannot be in the password.
void TellRefusedPasswordCharacter(HWND owner, const std::wstring& character, PasswordText kind);

// Shows the dialog, unowned, with the caption. OK: text gets Passwd's text and the result is
// true. Cancel or closing otherwise: text becomes empty and the result is false.
bool ShowPasswordDialog(TPassForm& dialog, const std::string& caption, std::string& text);

// The record list's password dialog: one TPassForm for the whole request, so its edit box keeps
// its text between showings.
class WinPasswordDialog : public IPasswordDialog {
public:
    explicit WinPasswordDialog(PasswordText textKind = PasswordText::ShiftJis) { form_.textKind = textKind; }
    bool Show(const std::string& caption, std::string& text) override;

private:
    TPassForm form_;
};

}  // namespace torvane
