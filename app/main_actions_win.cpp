// The main window's actions, its menus and tool-bar buttons, and the notifications they send.
#include "app/main_actions_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "app/main_form_win.h"

namespace torvane {

namespace {

HMENU BuildPopup(win::ActionList& actions, std::initializer_list<std::pair<int, const wchar_t*>> items) {
    const HMENU menu = CreatePopupMenu();
    for (const auto& [id, caption] : items) {
        if (id == 0) {
            win::AppendMenuSeparator(menu);
        } else {
            actions.AppendMenuItem(menu, id, caption);
        }
    }
    return menu;
}

constexpr std::pair<int, const wchar_t*> kSeparator{0, nullptr};

}  // namespace

MainActions::MainActions(TMainForm& form, const win::ImageStrip& images) : form_(form), actions_(&images) {}

MainActions::~MainActions() {
    for (HMENU menu : {menus_.PopupMenu2, menus_.TrayPopup, menus_.MacroPopup}) {
        if (menu) DestroyMenu(menu);
    }
}

// Disabled at start: AddNew, DelAction, OpenWWW, OpenMail, NewFolder, DelFolder and SendTo,
// which follow the selection; HelpAction, which follows the help component; DispProp and PropBtn,
// which follow the property panel.
void MainActions::CreateActions() {
    win::ActionList& a = actions_;
    // The design's actions: caption, hint, image.
    a.Add(kCmdAddNew, L"項目を追加", L"新規項目の追加", 3, [this] { form_.commands_.P_NewClick(); }).SetEnabled(false);
    a.Add(kCmdDelAction, L"項目を削除", L"項目を削除", 5, [this] { form_.commands_.P_DeleteClick(); }).SetEnabled(false);
    a.Add(kCmdOpenWWW, L"URLを開く", L"URLを開く", 6, [this] { form_.commands_.OpenWWWExecute(); }).SetEnabled(false);
    a.Add(kCmdOpenMail, L"メール送信", L"メール送信", 7, [this] { form_.commands_.OpenMailExecute(); }).SetEnabled(false);
    a.Add(kCmdVersionInfo, L"バージョン情報(&V)", L"バージョン情報", 13, [this] { form_.DispVersion(); });
    a.Add(kCmdNewFolder, L"フォルダー作成(&N)", L"新規フォルダー", 10, [this] { form_.folders_.MakeFolderClick(); }).SetEnabled(false);
    a.Add(kCmdDelFolder, L"フォルダ削除(&R)", L"フォルダを削除", 11, [this] {
         // It asks before the folder goes.
         TMainForm::ModalScope asking(form_);
         form_.folders_.RmFolderClick();
     }).SetEnabled(false);
    a.Add(kCmdExitAction, L"終了(&X)", L"アプリケーションを終了", 0, [this] { form_.ExitBtnClick(); });
    a.Add(kCmdHelpAction, L"目次(&C)", L"ヘルプを開く", 8, [this] { form_.HelpActionExecute(); });
    a.Add(kCmdDispProp, L"編集パネル表示", L"", 9).SetEnabled(false);
    a.Add(kCmdStatusAction, L"ステータスバー(&S)", L"", -1, [this] {
        MainStatusBar& statusBar = form_.statusBar_;
        statusBar.SetVisible(!statusBar.Visible());
        form_.layout_.Arrange();
        actions_[kCmdStatusAction].SetChecked(statusBar.Visible());
    });
    a.Add(kCmdSetupAction, L"オプション設定", L"", -1, [this] { form_.commands_.N_SetupClick(); });
    a.Add(kCmdDispMiniWin, L"Miniウィンドウ表示", L"", 17, [this] { form_.DispMiniWinExecute(); });

    // Menu items and buttons with handlers of their own.
    a.Add(kCmdOpen, L"開く...(&O)", L"", 12, [this] { form_.files_.Open1Click(); });
    a.Add(kCmdSave, L"上書き保存(&S)", L"", 14, [this] { form_.files_.SaveBtnClick(); });
    a.Add(kCmdSaveAs, L"名前を付けて保存(&A)...", L"", -1, [this] { form_.files_.SaveAs2Click(); });
    a.Add(kCmdReload, L"再読み込み...", L"", 15, [this] { form_.files_.N_ReloadClick(); });
    a.Add(kCmdHide, L"ウィンドウを隠す(&T)", L"タスクトレイに入れる", 1, [this] { form_.HideBtnClick(); });
    a.Add(kCmdMoney, L"￥いくら使ったかな？", L"", -1, [this] { form_.files_.N_MoneyClick(); });
    a.Add(kCmdSendTo, L"マクロ実行", L"マクロ実行", 2, [this] { form_.commands_.SendToClick(); }).SetEnabled(false);
    a.Add(kCmdPropBtn, L"編集パネル表示", L"編集パネル表示", 9).SetEnabled(false);
    a.Add(kCmdShowMenu, L"表示...", L"", -1, [this] { form_.ShowMenuClick(); });
    a.Add(kCmdTrayExit, L"終了", L"", -1, [this] { form_.ExitBtnClick(); });
    a.Add(kCmdImport, L"インポート(&I)...", L"", -1, [this] { form_.exchange_.ImportClick(); });
    a.Add(kCmdExport, L"エクスポート(&E)...", L"", -1, [this] { form_.exchange_.ExportClick(); });
}

// No keyboard shortcuts: only the access keys of the captions.
HWND MainActions::CreateMenus(HWND coolBar, HFONT font) {
    const HWND bar = menuBar_.Create(coolBar, form_.Handle(), kCmdMenuFirst, font);
    win::ActionList& a = actions_;
    menuBar_.AddMenu(L"ファイル(&F)", BuildPopup(a, {{kCmdOpen, nullptr},
                                                     {kCmdSave, nullptr},
                                                     {kCmdSaveAs, nullptr},
                                                     {kCmdReload, nullptr},
                                                     kSeparator,
                                                     {kCmdImport, nullptr},
                                                     {kCmdExport, nullptr},
                                                     kSeparator,
                                                     {kCmdExitAction, nullptr}}));
    menuBar_.AddMenu(L"編集(&E)", BuildPopup(a, {{kCmdNewFolder, L"フォルダー作成(&M)"},
                                                 {kCmdDelFolder, nullptr},
                                                 kSeparator,
                                                 {kCmdAddNew, L"項目を追加(&N)"},
                                                 {kCmdDelAction, L"項目を削除(&D)"},
                                                 kSeparator,
                                                 {kCmdSetupAction, nullptr}}));
    menuBar_.AddMenu(L"表示(&V)", BuildPopup(a, {{kCmdStatusAction, nullptr},
                                                 {kCmdDispProp, nullptr},
                                                 {kCmdHide, nullptr},
                                                 {kCmdDispMiniWin, nullptr},
                                                 kSeparator,
                                                 {kCmdMoney, nullptr}}));
    menuBar_.AddMenu(L"ツール(&T)",
                     BuildPopup(a, {{kCmdSendTo, nullptr}, {kCmdOpenWWW, nullptr}, {kCmdOpenMail, nullptr}}));
    menuBar_.AddMenu(L"ヘルプ(&H)", BuildPopup(a, {{kCmdHelpAction, nullptr}, {kCmdVersionInfo, nullptr}}));

    menus_.PopupMenu2 = BuildPopup(a, {{kCmdAddNew, nullptr},
                                       {kCmdDelAction, nullptr},
                                       kSeparator,
                                       {kCmdOpenWWW, nullptr},
                                       {kCmdOpenMail, nullptr},
                                       kSeparator,
                                       {kCmdDispProp, nullptr}});
    menus_.TrayPopup = BuildPopup(a, {{kCmdShowMenu, nullptr},
                                      {kCmdDispMiniWin, nullptr},
                                      kSeparator,
                                      {kCmdSetupAction, nullptr},
                                      {kCmdHelpAction, L"ヘルプ"},
                                      {kCmdVersionInfo, nullptr},
                                      kSeparator,
                                      {kCmdTrayExit, nullptr}});
    menus_.MacroPopup = CreatePopupMenu();
    return bar;
}

// The button bar, in its design's order: TraySetBtn, add and delete item, SendTo with the macro
// menu, open URL, send mail, PropBtn, version information and help.
void MainActions::AddButtons(HWND bar) {
    actions_.AddToolButton(bar, kCmdHide);
    win::AddToolSeparator(bar);
    actions_.AddToolButton(bar, kCmdAddNew);
    actions_.AddToolButton(bar, kCmdDelAction);
    win::AddToolSeparator(bar);
    actions_.AddToolButton(bar, kCmdSendTo, BTNS_DROPDOWN);
    actions_.AddToolButton(bar, kCmdOpenWWW);
    actions_.AddToolButton(bar, kCmdOpenMail);
    actions_.AddToolButton(bar, kCmdPropBtn, BTNS_CHECK);
    win::AddToolSeparator(bar);
    actions_.AddToolButton(bar, kCmdVersionInfo);
    actions_.AddToolButton(bar, kCmdHelpAction);
    SendMessageW(bar, TB_AUTOSIZE, 0, 0);
}

bool MainActions::OnNotify(const NMHDR& header, LRESULT& result) {
    result = 0;
    if (menuBar_.OnNotify(header)) return true;
    // The controls' notifications carry structures that the handlers fill in.
    auto& fillable = const_cast<NMHDR&>(header);
    const MainControls& c = form_.layout_.Controls();
    if (header.hwndFrom == c.TreeView1) {
        // Its handlers may ask first (Delete on a folder).
        TMainForm::ModalScope treeHandler(form_);
        return form_.folders_.OnNotify(fillable, result);
    }
    if (header.hwndFrom == c.ListView1) return form_.records_.OnListNotify(fillable, result);
    if (header.hwndFrom == c.CompanyList) return form_.records_.OnCompanyNotify(fillable, result);
    switch (header.code) {
        case TTN_GETDISPINFOW: {
            // Tool tips of the tool-bar buttons: the hint of the button's action.
            auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
            if (const wchar_t* hint = actions_.HintFor(static_cast<int>(header.idFrom))) {
                info.lpszText = const_cast<wchar_t*>(hint);
                info.hinst = nullptr;
            }
            return true;
        }
        case TBN_DROPDOWN:
            if (reinterpret_cast<const NMTOOLBARW&>(header).iItem == kCmdSendTo) {
                ShowMacroMenu();
                result = TBDDRET_DEFAULT;
                return true;
            }
            return false;
        case TCN_SELCHANGE:
            if (header.hwndFrom == c.PageControl1) {
                form_.layout_.ShowPage(static_cast<int>(SendMessageW(c.PageControl1, TCM_GETCURSEL, 0, 0)));
                form_.records_.PageControl1Change();
                return true;
            }
            return false;
    }
    return false;
}

void MainActions::ShowContextMenu(HWND control, POINT screenPoint) {
    if (control != form_.layout_.Controls().ListView1) return;
    if (screenPoint.x == -1 && screenPoint.y == -1) {
        // From the keyboard: at the list's top-left corner.
        screenPoint = POINT{0, 0};
        ClientToScreen(control, &screenPoint);
    }
    actions_[kCmdDispProp].SetChecked(form_.panel_.Visible());
    // A menu runs a message loop too; its command is posted and comes after the scope.
    TMainForm::ModalScope menuOpen(form_);
    TrackPopupMenuEx(menus_.PopupMenu2, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, form_.Handle(),
                     nullptr);
}

void MainActions::ShowTrayMenu() {
    POINT cursor{};
    GetCursorPos(&cursor);
    // A menu of a window that is not in front would stay open when the user clicks elsewhere.
    SetForegroundWindow(form_.Handle());
    {
        TMainForm::ModalScope menuOpen(form_);
        TrackPopupMenuEx(menus_.TrayPopup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, form_.Handle(), nullptr);
    }
    PostMessageW(form_.Handle(), WM_NULL, 0, 0);
}

void MainActions::ShowMacroMenu() {
    const HWND bar = form_.layout_.Controls().ToolBar1;
    RECT button{};
    SendMessageW(bar, TB_GETRECT, kCmdSendTo, reinterpret_cast<LPARAM>(&button));
    MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&button), 2);
    TPMPARAMS params{sizeof params, button};
    TMainForm::ModalScope menuOpen(form_);
    TrackPopupMenuEx(menus_.MacroPopup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_RIGHTBUTTON, button.left,
                     button.bottom, form_.Handle(), &params);
}

// Only a close gets through, and waits: anything else could start a second load or save on
// top of the first, or change the list under it.
bool MainActions::IgnoredWhileBusy(int command) const {
    if (command == kCmdExitAction || command == kCmdTrayExit || !form_.Busy()) return false;
    return actions_.Find(command) != nullptr || (command >= kCmdMacroFirst && command <= kCmdMacroLast);
}

}  // namespace torvane
