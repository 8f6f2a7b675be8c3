/*
 * Edits one macro, a name and its action text, in a modal dialog. OnInitDialog sizes the dialog
 * for its display, marks the two buttons and copies Name and Macro into the edit boxes, and OnOK
 * copies them back. A name with "=" is refused and the dialog stays open. An empty name or action
 * closes it as a cancel, but Name and Macro by then already hold what was typed.
 */
#include "autoinput/macro_form_win.h"

#include <windows.h>

#include "res/resource.h"
#include "win/button_glyph.h"
#include "win/dpi.h"
#include "win/message_box.h"
#include "win/text.h"
#include "win/window.h"

namespace torvane {

const char kMacroNameEqualsMessage[] = "マクロ名に「=」は使えません。";

namespace {
// Client size at 96 DPI, which LayOut scales to the dialog's display like every other measure in
// it.
constexpr int kClientWidth = 328;
constexpr int kClientHeight = 103;
}  // namespace

TMacroForm::TMacroForm() : Dialog(IDD_MACROFORM) {}

bool TMacroForm::OnInitDialog() {
    font_.SetDpi(win::WindowDpi(Handle()));  // the display the dialog opened on
    font_.ApplyTo(Handle());
    LayOut();
    win::SetButtonGlyph(Item(IDOK), win::ButtonGlyph::Ok);
    win::SetButtonGlyph(Item(IDCANCEL), win::ButtonGlyph::Cancel);
    win::SetWindowTextSjis(Item(IDC_MACROFORM_NAME), Name);
    win::SetWindowTextSjis(Item(IDC_MACROFORM_MACRO), Macro);
    return true;
}

void TMacroForm::LayOut() {
    const HWND dialog = Handle();
    const DisplayScale px = win::ScaleOf(dialog);
    win::PlaceDialog(dialog, px(kClientWidth), px(kClientHeight), placed ? &topLeft : nullptr);
    // The labels get the room left of the wide action box: "アクション：" needs all of it.
    win::PlaceItem(dialog, IDC_MACROFORM_NAMELABEL, px(5), px(14), px(77), px(14));
    win::PlaceItem(dialog, IDC_MACROFORM_NAME, px(82), px(10), px(121), px(21));
    win::PlaceItem(dialog, IDC_MACROFORM_MACROLABEL, px(5), px(42), px(77), px(14));
    win::PlaceItem(dialog, IDC_MACROFORM_MACRO, px(82), px(38), px(241), px(21));
    win::PlaceItem(dialog, IDOK, px(129), px(70), px(92), px(26));
    win::PlaceItem(dialog, IDCANCEL, px(231), px(70), px(92), px(26));
}

void TMacroForm::OnOK() {
    const std::string name = win::GetWindowTextSjis(Item(IDC_MACROFORM_NAME));
    const std::string macro = win::GetWindowTextSjis(Item(IDC_MACROFORM_MACRO));
    // Checked before anything is stored, so a refused name leaves Name and Macro as they were, and
    // the whole name is selected so the next keystroke replaces it.
    if (name.find('=') != std::string::npos) {
        win::ShowWarning(Handle(), kMacroNameEqualsMessage);
        const HWND edit = Item(IDC_MACROFORM_NAME);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        return;
    }
    Name = name;
    Macro = macro;
    // Blanks count as filled: nothing is trimmed.
    End(name.empty() || macro.empty() ? IDCANCEL : IDOK);
}

}  // namespace torvane
