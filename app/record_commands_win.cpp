/*
 * Carries out the main window's commands on records: adding and deleting, the settings dialog, the
 * macro menu, typing a macro into another window, and opening a record's URL or mail address. Each
 * command does nothing when no list is loaded or the window is busy. It then works through the
 * form's record pane, mini tool link and panel link, so every view of a record changes together.
 * UpdateMacroMenu rebuilds the macro popup for a record and resets the chosen entry to the first.
 * MacroExecute picks an entry by its position in that popup and types it through SendToClick,
 * which otherwise types the entry last chosen.
 */
#include "app/record_commands_win.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/item_view.h"
#include "app/main_form_win.h"
#include "app/new_item.h"
#include "autoinput/comma_list.h"
#include "autoinput/macro.h"
#include "autoinput/send_keys_win.h"
#include "settings/setup_form_win.h"
#include "store/date.h"
#include "win/message_box.h"
#include "win/text.h"

namespace torvane {

namespace {

constexpr char kDeleteQuestion[] = " を削除します！\r\nよろしいですか？";

}  // namespace

void RecordCommands::P_NewClick() {
    TPassList* list = form_.PassList();
    if (!list || form_.Busy()) return;
    RecordListPane& records = form_.records_;
    std::string path;
    std::string company;
    // Page 0 is the folder tree, so the new record goes into the selected folder. Otherwise it
    // goes under the selected company, where the kNoCompanyRow row stands for an empty company.
    if (records.ActivePage() == 0) {
        const HTREEITEM node = form_.folders_.Tree().Selected();
        if (!node) return;
        path = form_.folders_.Tree().GetNodePath(node);
    } else {
        const int row = records.Companies().SelectedIndex();
        if (row < 0) return;
        company = records.Companies().RowText(row);
        if (company == kNoCompanyRow) company.clear();
    }
    const TPassItem item = MakeNewItem(*list, path, company, records.Items().Count(), Today());
    // AddItem returns an index, and the record's address is taken from the list. The row, the mini
    // tool and the panel therefore point at the stored record, not at the local copy.
    TPassItem* record = &list->Item(list->AddItem(item));
    records.Items().Select(records.Items().AddRow(record));
    form_.mini_.AddTitle(record);
    form_.panel_.FocusTitle();
}

void RecordCommands::P_DeleteClick() {
    TPassList* list = form_.PassList();
    if (!list || form_.Busy()) return;
    RecordListPane& records = form_.records_;
    TPassItem* record = records.Items().Selected();
    if (!record) return;
    {
        TMainForm::ModalScope asking(form_);
        if (!win::Confirm(form_.Handle(), record->Title + kDeleteQuestion)) return;
    }
    // Nothing can change the list while the question is open; the row still shows the record.
    if (!form_.PassList() || records.Items().IndexOf(record) < 0) return;
    // The row and whatever shows the record let go of it before it is freed.
    records.Items().RemoveRow(record);
    form_.mini_.RemoveTitle(record);
    list->DeleteItem(record);
}

// The redisplay runs whatever the settings dialog answered, so changed warning settings show at
// once.
void RecordCommands::N_SetupClick() {
    TPassList* list = form_.PassList();
    if (!list || form_.Busy()) return;
    RecordListPane& records = form_.records_;
    {
        TMainForm::ModalScope asking(form_);
        ShowSetupForm(form_.Handle(), form_.params_, list);
    }
    if (records.ActivePage() == 0) {
        records.TreeView1Change();
    } else {
        const int row = records.Companies().SelectedIndex();
        records.CompanyListSelectItem(row, row >= 0);
    }
}

void RecordCommands::UpdateMacroMenu(TPassItem* record) {
    macroMenuItem_ = record;
    const HMENU menu = form_.Menus().MacroPopup;
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);

    // These three commands follow the record, and a null record turns all of them off.
    form_.Actions()[kCmdOpenWWW].SetEnabled(record && !record->URL.empty());
    form_.Actions()[kCmdOpenMail].SetEnabled(record && !record->Mail.empty());
    form_.Actions()[kCmdDelAction].SetEnabled(record != nullptr);

    const std::vector<std::string> entries = ReadCommaList(FullMacroList(record));
    // At most kCmdMacroLast - kCmdMacroFirst + 1 entries get a menu item, each with command ID
    // kCmdMacroFirst + i. Any further entries are left out of the menu.
    const int count = std::min(static_cast<int>(entries.size()), kCmdMacroLast - kCmdMacroFirst + 1);
    for (int i = 0; i < count; ++i) {
        const std::wstring caption = win::ToWide(MacroName(entries[static_cast<size_t>(i)]));
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(kCmdMacroFirst + i), caption.c_str());
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        // MFT_RADIOCHECK draws the check as a radio dot, so CheckMenuRadioItem marks exactly one
        // entry among them.
        info.fType = MFT_STRING | MFT_RADIOCHECK;
        SetMenuItemInfoW(menu, static_cast<UINT>(kCmdMacroFirst + i), FALSE, &info);
    }
    if (count > 0) CheckMenuRadioItem(menu, kCmdMacroFirst, kCmdMacroFirst + count - 1, kCmdMacroFirst, MF_BYCOMMAND);
    form_.Actions()[kCmdSendTo].SetEnabled(count > 0);
    // A rebuilt menu starts again at the first entry. SendToClick types entry 0 until MacroExecute
    // chooses another.
    sendToMacro_ = 0;
}

void RecordCommands::MacroExecute(int number) {
    const int count = GetMenuItemCount(form_.Menus().MacroPopup);
    // number is a position in the popup, checked against its current item count so that a stale
    // position does nothing.
    if (number < 0 || number >= count) return;
    CheckMenuRadioItem(form_.Menus().MacroPopup, kCmdMacroFirst, kCmdMacroFirst + count - 1, kCmdMacroFirst + number,
                       MF_BYCOMMAND);
    sendToMacro_ = number;
    SendToClick();
}

// The target is the window the user worked in before turning to Torvane, taken before this
// window hides: hiding the active window hands the foreground to whatever lies below it.
void RecordCommands::SendToClick() {
    TPassList* list = form_.PassList();
    if (!list || form_.Busy()) return;
    RecordListPane& records = form_.records_;
    const TPassItem* record = records.Items().Selected();
    if (!record) return;
    const std::string entry = MacroEntry(FullMacroList(record), sendToMacro_);
    const TInitParam& params = form_.params_;
    const std::string text = BuildMacroText(entry, params.AddEnter, *record);
    // An empty macro text stops here, before the window hides or any key is sent.
    if (text.empty()) return;
    const HWND target = form_.typingTarget_.Target(form_.app_.Handle());
    win::TSendKeys keys;
    keys.KeyDelay = params.KeyDelay;
    keys.KeyPause = params.KeyPause;
    // The window hides only when a target was found and the settings ask for it.
    if (target && params.WindowHide) form_.HideBtnClick();
    ReportMacroRun(keys.Type(target, text));
}

void RecordCommands::ReportMacroRun(SendOutcome outcome) {
    form_.statusBar_.ShowMessage(SendOutcomeText(outcome));
    // Any outcome other than Typed beeps as well as showing its text in the status bar.
    if (outcome != SendOutcome::Typed) MessageBeep(MB_ICONWARNING);
}

void RecordCommands::OpenWWWExecute() {
    if (!form_.PassList() || !form_.wwwLink_ || form_.Busy()) return;
    const TPassItem* record = form_.records_.Items().Selected();
    if (!record || record->URL.empty()) return;
    // Its error boxes are modal.
    TMainForm::ModalScope opening(form_);
    form_.wwwLink_->BrowseURL(record->URL);
}

void RecordCommands::OpenMailExecute() {
    TPassList* list = form_.PassList();
    if (!list || form_.Busy()) return;
    RecordListPane& records = form_.records_;
    const TPassItem* record = records.Items().Selected();
    if (!record || record->Mail.empty()) return;
    OpenMailTo(form_.Handle(), record->Mail);
}

}  // namespace torvane
