/*
 * Backs the property panel's macro list. It keeps the list box in step with the names of the shown
 * record's macros, previews and runs the picked macro, and edits the record's comma-separated
 * macro text through a popup menu and the macro dialog. The record, the change notice, the runner
 * and the dialog corner all come from PropMacroLinks, so each action first asks Record() and does
 * nothing when that is null. Attach must run before any other call, since each one uses list_,
 * preview_ or owner_.
 */
#include "editor/prop_macros_win.h"

#include <algorithm>
#include <utility>

#include "autoinput/comma_list.h"
#include "autoinput/macro.h"
#include "autoinput/macro_form_win.h"
#include "editor/prop_item.h"
#include "tools/bevel_label_win.h"
#include "win/message_box.h"
#include "win/text.h"

namespace torvane {

namespace {

// Ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu is dismissed,
// and 0 then matches no case.
enum MacroCommand { kNew = 1, kEdit, kDel, kCopy, kPaste, kExec };

}  // namespace

PropMacroList::PropMacroList(PropMacroLinks links) : links_(std::move(links)) {}

void PropMacroList::Attach(HWND owner, HWND list, TBevelLabel* preview) {
    owner_ = owner;
    list_ = list;
    preview_ = preview;
}

// The list box is refilled only when the names differ: every keystroke refills the panel. What
// a refill would clear, the selection, goes all the same.
void PropMacroList::ShowMacroNames(const std::vector<std::string>& names) {
    // The rows are compared one by one with the names converted to UTF-16. The loop stops at the
    // first difference, and a count that differs skips it entirely.
    const int count = static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
    bool same = count == static_cast<int>(names.size());
    for (int i = 0; same && i < count; ++i) {
        const int length = static_cast<int>(SendMessageW(list_, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
        // LB_GETTEXTLEN gives LB_ERR (-1) on failure, so the length is clamped to 0. One more slot
        // holds the terminating null, which the resize then cuts off.
        std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
        SendMessageW(list_, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max(length, 0)));
        same = text == win::ToWide(names[static_cast<size_t>(i)]);
    }
    if (same) {
        // Only an existing selection is cleared, so an unchanged list with nothing picked gets no
        // further message.
        if (SendMessageW(list_, LB_GETCURSEL, 0, 0) != LB_ERR) {
            SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        }
        return;
    }
    // Redraw is held off while the list is emptied and refilled, and the InvalidateRect at the end
    // paints it once.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : names) {
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::ToWide(name).c_str()));
    }
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

int PropMacroList::PickedMacro() const {
    return static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0));
}

void PropMacroList::MacroClick() {
    const int index = PickedMacro();
    const TPassItem* record = Record();
    if (index < 0 || !record) return;
    // The row index is used directly as the entry index in the record's macro text.
    preview_->SetCaption("マクロ： " + PreviewText(MacroTemplate(MacroEntry(record->Macro, index))));
}

void PropMacroList::MacroExecute() {
    const int index = PickedMacro();
    if (index < 0 || !Record() || !links_.Execute) return;
    // The record's macros follow kDefaultMacroCount entries in the main window's macro menu, so
    // row 0 runs entry kDefaultMacroCount.
    links_.Execute(kDefaultMacroCount + index);
}

PropMacroList::MacroMenuState PropMacroList::MacorEditPopup() const {
    const bool attached = Record() != nullptr;
    const bool picked = PickedMacro() >= 0;
    // Adding needs only a record. Editing, deleting, copying and running need a picked row.
    // Pasting needs a non-empty clipboard and a record.
    return {attached, picked, picked, picked, !MacroClip.empty() && attached, picked};
}

void PropMacroList::ShowMacroMenu(POINT screen) {
    const MacroMenuState state = MacorEditPopup();
    HMENU menu = CreatePopupMenu();
    const auto add = [menu](int id, const wchar_t* caption, bool enabled) {
        AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), static_cast<UINT_PTR>(id), caption);
    };
    add(kNew, L"追加", state.add);
    add(kEdit, L"修正", state.edit);
    add(kDel, L"削除", state.del);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kCopy, L"マクロコピー", state.copy);
    add(kPaste, L"マクロ貼付け", state.paste);
    add(kExec, L"マクロ実行", state.exec);
    const int command =
        static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner_, nullptr));
    DestroyMenu(menu);
    switch (command) {
        case kNew: N_NewClick(); break;
        case kEdit: N_EditClick(); break;
        case kDel: N_DelClick(); break;
        case kCopy: N_CopyClick(); break;
        case kPaste: N_PasteClick(); break;
        case kExec: MacroExecute(); break;
    }
}

void PropMacroList::N_NewClick() {
    // Position -1 marks an added macro for SetMacro, and the empty entry opens the dialog with no
    // name or template.
    if (Record()) EditMacro(-1, "");
}

void PropMacroList::N_EditClick() {
    const int index = PickedMacro();
    const TPassItem* record = Record();
    if (index >= 0 && record) EditMacro(index, MacroEntry(record->Macro, index));
}

void PropMacroList::EditMacro(int position, const std::string& entry) {
    TMacroForm dialog;
    dialog.Name = MacroName(entry);
    dialog.Macro = MacroTemplate(entry);
    dialog.placed = true;
    // Without a DialogCorner link the dialog still opens placed, at the screen origin.
    dialog.topLeft = links_.DialogCorner ? links_.DialogCorner() : POINT{0, 0};
    // Only OK stores the result; a cancelled dialog leaves the record untouched.
    if (dialog.ShowModal(owner_) == IDOK) StoreMacro(position, dialog.Name, dialog.Macro);
}

// A macro change leaves the record's last-change date as it was.
void PropMacroList::StoreMacro(int position, const std::string& name, const std::string& templ) {
    TPassItem* record = Record();
    if (!record) return;
    SetMacro(*record, position, name, templ);
    if (links_.Changed) links_.Changed(record);
}

void PropMacroList::N_DelClick() {
    TPassItem* record = Record();
    const int index = PickedMacro();
    if (!record || index < 0) return;
    // The entry is read before asking, so the question can show its name and a preview of its
    // template.
    const std::string entry = MacroEntry(record->Macro, index);
    const std::string question =
        MacroName(entry) + " を削除していいですか？\r\n内容: " + PreviewText(MacroTemplate(entry));
    if (!win::Confirm(owner_, question)) return;
    // The macro text is split again and the row is checked against it; a row with no matching
    // entry changes nothing.
    std::vector<std::string> entries = ReadCommaList(record->Macro);
    if (static_cast<size_t>(index) >= entries.size()) return;
    entries.erase(entries.begin() + index);
    record->Macro = WriteCommaList(entries);
    // Deleting the row directly keeps the list box in step without a refill, before Changed has
    // the panel attach the record again.
    SendMessageW(list_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    if (links_.Changed) links_.Changed(record);
}

void PropMacroList::N_CopyClick() {
    const int index = PickedMacro();
    const TPassItem* record = Record();
    // The whole raw entry is kept, name and template together, so that paste can split it again.
    if (index >= 0 && record) MacroClip = MacroEntry(record->Macro, index);
}

void PropMacroList::N_PasteClick() {
    // Paste stores through position -1, as adding does, and StoreMacro drops it when no record is
    // shown.
    if (!MacroClip.empty()) StoreMacro(-1, MacroName(MacroClip), MacroTemplate(MacroClip));
}

}  // namespace torvane
