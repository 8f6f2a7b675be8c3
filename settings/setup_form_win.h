#pragma once
// The settings dialog "オプション設定": the data-file password, start hidden, the timing of
// macro keystrokes and the two options of a macro run, and the expiry warning. It edits the
// settings holder in memory; the holder writes the settings file when the program ends, and
// never the password.
#include <windows.h>

#include <string>

#include "settings/init_param.h"
#include "store/platform.h"
#include "win/dialog.h"
#include "win/font.h"

namespace torvane {

class TPassList;

class TSetupForm : public win::Dialog {
public:
    // passwordText: the kind of the open data file's password (UTF-8 for a strong file).
    explicit TSetupForm(TInitParam& params, PasswordText passwordText = PasswordText::ShiftJis);

    // After OK: the password was changed, typed twice alike.
    bool PasswordChanged() const { return passwordChanged_; }

    // The spins' ranges, those the settings are read into.
    static constexpr int kKeyDelayMin = torvane::kKeyDelayMin, kKeyDelayMax = torvane::kKeyDelayMax;
    static constexpr int kKeyPauseMin = torvane::kKeyPauseMin, kKeyPauseMax = torvane::kKeyPauseMax;
    static constexpr int kAlermDateMin = torvane::kAlermDateMin, kAlermDateMax = torvane::kAlermDateMax;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code, HWND control) override;
    void OnOK() override;

private:
    // False, after telling the user, when the password holds a character its file cannot use.
    bool PasswordAcceptable();
    void FormCreate();
    void OkBtnClick();
    // The new password once it was confirmed; otherwise the held one stays, with a message
    // when the two entries differed.
    void TakePassword(const std::string& typed);
    // A character the data file's key cannot hold, typed or pasted into the password: the box
    // goes back to what it held, and the user is told which character it was.
    void PasswordEdited();
    void CreateSpins();
    void LayOut();
    int SpinValue(int id) const;
    void SetSpin(int id, int value);
    bool Checked(int id) const;
    void SetChecked(int id, bool checked);

    TInitParam& params_;
    PasswordText passwordText_;
    bool passwordChanged_ = false;
    std::wstring passwordShown_;
    win::Font font_{win::kFormFontFace, win::kFormFontHeight};
};

// The settings command: shows the dialog over owner. A password taken marks the records as
// changed, so that the next save, or the one at close, writes the data file under it. Returns
// the dialog's result; the caller then redisplays its selection whatever the result.
INT_PTR ShowSetupForm(HWND owner, TInitParam& params, TPassList* records);

}  // namespace torvane
