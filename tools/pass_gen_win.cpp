/*
 * Generates passwords in a dialog: OnInitDialog finds the length spin and the result label, lays
 * them out, sets the length range and the default class boxes, and shows a first password at once.
 * Each Generate click reads the checked classes and the length, calls GeneratePassword with the
 * random source, and shows the result or a message. A click on a class box is refused if it would
 * clear the last class. OK and the close button both copy the shown text into PassString; the
 * close button ends with IDNO.
 */
#include "tools/pass_gen_win.h"

#include "res/resource.h"
#include "tools/bevel_label_win.h"
#include "tools/pass_gen_rules.h"
#include "tools/value_spin_win.h"
#include "win/dpi.h"
#include "win/message_box.h"
#include "win/secure_random_win.h"
#include "win/window.h"

namespace torvane {

namespace {

// Client size in pixels at 96 dots per inch, scaled to the display in LayOut.
constexpr int kClientWidth = 262;
constexpr int kClientHeight = 164;

// Pairs each check box with its class bit; Classes and UpAlphaClick both walk this table.
struct ClassBox {
    int id;
    unsigned passClass;
};
constexpr ClassBox kClassBoxes[] = {{IDC_PASSGEN_UPALPHA, kPassUpper},
                                    {IDC_PASSGEN_LOWALPHA, kPassLower},
                                    {IDC_PASSGEN_DIGIT, kPassDigit},
                                    {IDC_PASSGEN_SPEC, kPassSymbol}};

// Created on first use and shared by every dialog that was given no source.
win::WinSecureRandom& SystemSource() {
    static win::WinSecureRandom source;
    return source;
}

}  // namespace

// A null source means the shared system one, so source_ is never null.
TPassGen::TPassGen(ISecureRandom* source) : Dialog(IDD_PASSGEN), source_(source ? source : &SystemSource()) {
    // The template names these classes: they must exist before the dialog does.
    TValueSpin::Register();
    TBevelLabel::Register();
}

bool TPassGen::OnInitDialog() {
    font_.SetDpi(win::WindowDpi(Handle()));  // the display the dialog opened on
    font_.ApplyTo(Handle());
    length_ = TValueSpin::From(Item(IDC_PASSGEN_LENGTH));
    passString_ = TBevelLabel::From(Item(IDC_PASSGEN_STRING));
    // Later methods use both controls without checking, so without either one the dialog ends at
    // once as cancelled.
    if (!length_ || !passString_) {
        End(IDCANCEL);
        return true;
    }
    // The custom controls get the dialog's scaled font explicitly.
    SendMessageW(length_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
    SendMessageW(passString_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
    LayOut();
    length_->SetMax(kPassLengthMax);
    length_->SetMin(kPassLengthMin);
    length_->SetIncrement(1);
    length_->SetValue(kPassLengthDefault);
    for (const ClassBox& box : kClassBoxes) {
        CheckDlgButton(Handle(), box.id, (kPassClassesDefault & box.passClass) ? BST_CHECKED : BST_UNCHECKED);
    }
    passString_->SetColor(TBevelLabel::kWindowColor);
    passString_->SetTextOffset(4);
    passString_->SetLayout(TBevelLabel::Layout::Center);
    // Generates once, so the dialog opens with a password already shown.
    SpeedButton1Click();
    return true;
}

void TPassGen::LayOut() {
    const HWND dialog = Handle();
    const DisplayScale px = win::ScaleOf(dialog);
    // When placed is set, the dialog goes to topLeft; otherwise PlaceDialog gets no position.
    win::PlaceDialog(dialog, px(kClientWidth), px(kClientHeight), placed ? &topLeft : nullptr);
    win::PlaceItem(dialog, IDC_PASSGEN_GROUP, px(8), px(4), px(246), px(120));
    win::PlaceItem(dialog, IDC_PASSGEN_UPALPHA, px(14), px(20), px(120), px(18));
    win::PlaceItem(dialog, IDC_PASSGEN_LOWALPHA, px(134), px(20), px(118), px(18));
    win::PlaceItem(dialog, IDC_PASSGEN_DIGIT, px(14), px(40), px(120), px(18));
    win::PlaceItem(dialog, IDC_PASSGEN_SPEC, px(134), px(40), px(118), px(18));
    win::PlaceItem(dialog, IDC_PASSGEN_BEVEL, px(16), px(64), px(230), px(2));
    win::PlaceItem(dialog, IDC_PASSGEN_LABEL1, px(18), px(77), px(40), px(14));
    win::PlaceItem(dialog, IDC_PASSGEN_LENGTH, px(60), px(73), px(TValueSpin::kDefaultWidth), px(21));
    win::PlaceItem(dialog, IDC_PASSGEN_GENERATE, px(136), px(72), px(90), px(24));
    win::PlaceItem(dialog, IDC_PASSGEN_STRING, px(18), px(99), px(224), px(20));
    win::PlaceItem(dialog, IDOK, px(16), px(131), px(110), px(26));
    win::PlaceItem(dialog, IDC_PASSGEN_CLOSE, px(136), px(131), px(110), px(26));
}

// ORs the bits of the checked boxes. With none checked the result is 0, which GeneratePassword
// reports as NoClass.
unsigned TPassGen::Classes() const {
    unsigned classes = 0;
    for (const ClassBox& box : kClassBoxes) {
        if (IsDlgButtonChecked(Handle(), box.id) == BST_CHECKED) classes |= box.passClass;
    }
    return classes;
}

std::string TPassGen::Shown() const {
    return passString_ ? passString_->Caption() : std::string();
}

void TPassGen::SpeedButton1Click() {
    std::string password;
    switch (GeneratePassword(Classes(), length_->Value(), *source_, password)) {
        case PassGenResult::Ok:
            passString_->SetCaption(password);
            break;
        case PassGenResult::NoClass:
            win::ShowWarning(Handle(), kPassNoClassWarning);
            break;
        case PassGenResult::SourceFailed:
            // Never a password from a source that failed: the one in view stays.
            win::ShowError(Handle(), "乱数を取得できませんでした。");
            break;
    }
}

// Runs after the click has already toggled the box. If KeepOneClass refuses, because the last
// class would go, the box is checked again after the warning.
void TPassGen::UpAlphaClick(int id) {
    unsigned classes = Classes();
    for (const ClassBox& box : kClassBoxes) {
        // Only the box that was clicked is examined.
        if (box.id != id) continue;
        if (!KeepOneClass(classes, box.passClass)) {
            win::ShowWarning(Handle(), kPassNoClassWarning);
            CheckDlgButton(Handle(), id, BST_CHECKED);
        }
    }
}

bool TPassGen::OnCommand(int id, int code, HWND control) {
    switch (id) {
        case IDC_PASSGEN_GENERATE:
            if (code == BN_CLICKED) SpeedButton1Click();
            return true;
        // Hands back the shown password like OK, but ends with IDNO so the caller can tell the two
        // apart.
        case IDC_PASSGEN_CLOSE:
            if (code == BN_CLICKED) {
                PassString = Shown();
                End(IDNO);
            }
            return true;
        case IDC_PASSGEN_UPALPHA:
        case IDC_PASSGEN_LOWALPHA:
        case IDC_PASSGEN_DIGIT:
        case IDC_PASSGEN_SPEC:
            if (code == BN_CLICKED) UpAlphaClick(id);
            return true;
    }
    // All other commands, OK and Cancel among them, go to the base dialog.
    return Dialog::OnCommand(id, code, control);
}

void TPassGen::OnOK() {
    // Read before the base ends the dialog, while the label still exists.
    PassString = Shown();
    Dialog::OnOK();
}

}  // namespace torvane
