/*
 * Implements the core's prompts with message boxes modal to owner_ and with the password dialog.
 * Each notice shows a box of its own type, while Confirm and WarnAndAsk turn the button that was
 * pressed back into an Answer.
 */
#include "win/prompts_win.h"

#include "win/pass_form_win.h"
#include "win/message_box.h"

namespace torvane::win {

void WinPrompts::Warning(const std::string& text) {
    ShowMessageBox(owner_, BoxType::Warning, text);
}

void WinPrompts::Error(const std::string& text) {
    ShowMessageBox(owner_, BoxType::Error, text);
}

void WinPrompts::Plain(const std::string& text) {
    ShowMessageBox(owner_, BoxType::Plain, text);
}

void WinPrompts::Information(const std::string& text) {
    ShowMessageBox(owner_, BoxType::Information, text);
}

namespace {

Answer AnswerOf(int result) {
    // Any result other than IDYES or IDNO maps to Cancel, even for a box that offered only Yes and
    // No.
    return result == IDYES ? Answer::Yes : result == IDNO ? Answer::No : Answer::Cancel;
}

}  // namespace

Answer WinPrompts::Confirm(const std::string& text, bool cancel) {
    return AnswerOf(ShowMessageBox(owner_, BoxType::Confirmation, text, cancel ? MB_YESNOCANCEL : MB_YESNO));
}

Answer WinPrompts::WarnAndAsk(const std::string& text) {
    return AnswerOf(ShowMessageBox(owner_, BoxType::Warning, text, MB_YESNO));
}

std::unique_ptr<IPasswordDialog> WinPrompts::CreatePasswordDialog() {
    // Uses WinPasswordDialog's default text kind, Shift_JIS.
    return std::make_unique<WinPasswordDialog>();
}

std::unique_ptr<IPasswordDialog> WinPrompts::CreatePasswordDialog(PasswordText text) {
    return std::make_unique<WinPasswordDialog>(text);
}

}  // namespace torvane::win
