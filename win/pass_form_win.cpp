#include "win/pass_form_win.h"

#include <windows.h>

#include <algorithm>

#include "res/resource.h"
#include "store/secret.h"
#include "win/button_glyph.h"
#include "win/dpi.h"
#include "win/message_box.h"
#include "win/text.h"
#include "win/window.h"

namespace torvane {

namespace {

// The layout in pixels at 96 dots per inch.
constexpr int kClientWidth = 239;
constexpr int kClientHeight = 87;
constexpr int kBevelHeight = 46;
constexpr int kLabelLeft = 10, kLabelTop = 15;
constexpr int kEditLeft = 70, kEditTop = 10, kEditWidth = 151, kEditHeight = 20;
constexpr int kButtonTop = 55, kButtonWidth = 90, kButtonHeight = 25;
constexpr int kOkLeft = 15, kCancelLeft = 125;

constexpr wchar_t kRefusedShiftJis[] =
    L"」はこのファイル(.tvd)のパスワードに使えない文字です。\r\n"
    L"Shift_JISで表せる文字だけを使うか、強力暗号化ファイル(.tvdx)として保存してください";
constexpr wchar_t kRefusedBroken[] = L"」は文字として完結していないため、パスワードに使えません";

std::wstring EditText(HWND edit) {
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), length + 1)));
    return text;
}

// One character at a time, a surrogate pair being one: [at, end).
size_t CharacterEnd(const std::wstring& text, size_t at) {
    const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF && text[at + 1] >= 0xDC00 &&
                      text[at + 1] <= 0xDFFF;
    return at + (pair ? 2 : 1);
}

// The first character that does not come back from Shift_JIS as itself, or nothing. Windows
// would otherwise put "?" or a look-alike ("a" for "à") in its place without a word, and the
// password would silently be another one. A round trip, not the conversion's own report, since
// not every system's conversion reports a look-alike.
std::wstring FirstNotInShiftJis(const std::wstring& text) {
    for (size_t at = 0; at < text.size();) {
        const size_t end = CharacterEnd(text, at);
        const std::wstring one = text.substr(at, end - at);
        char bytes[8] = {};
        BOOL usedDefault = FALSE;
        const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, one.data(), static_cast<int>(one.size()), bytes,
                                          sizeof bytes, nullptr, &usedDefault);
        wchar_t back[4] = {};
        const int m = n > 0 ? MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, n, back, 4) : 0;
        if (n <= 0 || usedDefault || std::wstring(back, static_cast<size_t>(std::max(m, 0))) != one) return one;
        at = end;
    }
    return {};
}

// A half of a surrogate pair standing alone: no character, and no UTF-8 for it.
std::wstring LoneSurrogate(const std::wstring& text) {
    for (size_t at = 0; at < text.size();) {
        const size_t end = CharacterEnd(text, at);
        if (end == at + 1 && text[at] >= 0xD800 && text[at] <= 0xDFFF) return std::wstring(1, L'?');
        at = end;
    }
    return {};
}

std::string ToUtf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

}  // namespace

TPassForm::TPassForm() : Dialog(IDD_PASSFORM) {}

bool TPassForm::OnInitDialog() {
    win::SetWindowTextSjis(Handle(), caption);
    font_.SetDpi(win::WindowDpi(Handle()));  // the display the dialog opened on
    font_.ApplyTo(Handle());
    LayOut();
    win::SetButtonGlyph(Item(IDOK), win::ButtonGlyph::Ok);
    win::SetButtonGlyph(Item(IDCANCEL), win::ButtonGlyph::Cancel);

    const HWND edit = Item(IDC_PASSFORM_PASSWD);
    // Common controls 6 would mask with a black circle; the masking character is "*".
    SendMessageW(edit, EM_SETPASSWORDCHAR, L'*', 0);
    SetPasswordText(edit, passwd, textKind);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return false;
}

// The template is in dialog units, whose size follows the font the system picked; the form is
// laid out in pixels, scaled only by the screen's resolution.
void TPassForm::LayOut() {
    const HWND dialog = Handle();
    const DisplayScale px = win::ScaleOf(dialog);
    HDC screen = GetDC(dialog);

    const HWND label = Item(IDC_PASSFORM_LABEL);
    SIZE labelSize{0, 0};
    const std::wstring labelText = win::ToWide(win::GetWindowTextSjis(label));
    HGDIOBJ oldFont = SelectObject(screen, font_.Handle());
    GetTextExtentPoint32W(screen, labelText.c_str(), static_cast<int>(labelText.size()), &labelSize);
    SelectObject(screen, oldFont);
    ReleaseDC(dialog, screen);

    win::SetClientSize(dialog, px(kClientWidth), px(kClientHeight));
    // The bevel is only its bottom line: shadow above highlight, the last two rows of the area.
    win::PlaceItem(dialog, IDC_PASSFORM_BEVEL, 0, px(kBevelHeight) - 2, px(kClientWidth), 2);
    win::PlaceItem(dialog, IDC_PASSFORM_LABEL, px(kLabelLeft), px(kLabelTop), labelSize.cx, labelSize.cy);
    win::PlaceItem(dialog, IDC_PASSFORM_PASSWD, px(kEditLeft), px(kEditTop), px(kEditWidth), px(kEditHeight));
    win::PlaceItem(dialog, IDOK, px(kOkLeft), px(kButtonTop), px(kButtonWidth), px(kButtonHeight));
    win::PlaceItem(dialog, IDCANCEL, px(kCancelLeft), px(kButtonTop), px(kButtonWidth), px(kButtonHeight));
    win::CenterOnScreen(dialog);
}

void TPassForm::KeepText() {
    WipeString(passwd);
    passwd = GetPasswordText(Item(IDC_PASSFORM_PASSWD), textKind);
}

bool TPassForm::TextAcceptable() {
    const HWND edit = Item(IDC_PASSFORM_PASSWD);
    const std::wstring refused = RefusedPasswordCharacter(edit, textKind);
    if (refused.empty()) return true;
    // The text keeps its place, so the user takes out or changes only that character.
    TellRefusedPasswordCharacter(Handle(), refused, textKind);
    SetFocus(edit);
    return false;
}

void TPassForm::OnOK() {
    if (!TextAcceptable()) return;
    KeepText();
    Dialog::OnOK();
}

void TPassForm::OnCancel() {
    KeepText();
    Dialog::OnCancel();
}

std::string GetPasswordText(HWND edit, PasswordText kind) {
    if (kind == PasswordText::ShiftJis) return win::GetWindowTextSjis(edit);
    std::wstring wide = EditText(edit);
    std::string text = ToUtf8(wide);
    WipeBytes(wide.data(), wide.size() * sizeof(wchar_t));
    return text;
}

void SetPasswordText(HWND edit, const std::string& text, PasswordText kind) {
    if (kind == PasswordText::ShiftJis) {
        win::SetWindowTextSjis(edit, text);
        return;
    }
    std::wstring wide = FromUtf8(text);
    SetWindowTextW(edit, wide.c_str());
    WipeBytes(wide.data(), wide.size() * sizeof(wchar_t));
}

std::wstring RefusedPasswordCharacter(HWND edit, PasswordText kind) {
    std::wstring wide = EditText(edit);
    const std::wstring refused = kind == PasswordText::Utf8 ? LoneSurrogate(wide) : FirstNotInShiftJis(wide);
    WipeBytes(wide.data(), wide.size() * sizeof(wchar_t));
    return refused;
}

void TellRefusedPasswordCharacter(HWND owner, const std::wstring& character, PasswordText kind) {
    win::ShowMessageBox(owner, win::BoxType::Warning,
                        L"「" + character + (kind == PasswordText::Utf8 ? kRefusedBroken : kRefusedShiftJis));
}

bool ShowPasswordDialog(TPassForm& dialog, const std::string& caption, std::string& text) {
    dialog.caption = caption;
    if (dialog.ShowModal(nullptr) == IDOK) {
        text = dialog.passwd;
        return true;
    }
    text.clear();
    return false;
}

bool WinPasswordDialog::Show(const std::string& caption, std::string& text) {
    return ShowPasswordDialog(form_, caption, text);
}

}  // namespace torvane
