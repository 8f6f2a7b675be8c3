#pragma once
// The main window's commands: its actions with their captions, hints and images, the menus and
// tool-bar buttons bound to them, and the notifications of the window's controls.
#include <windows.h>

#include "win/action.h"
#include "win/image_strip.h"
#include "win/menu_bar.h"

namespace torvane {

class TMainForm;

// Menus that are not the menu bar's.
struct MainMenus {
    HMENU PopupMenu2 = nullptr;  // the item list's context menu
    HMENU TrayPopup = nullptr;
    HMENU MacroPopup = nullptr;  // SendTo's drop-down, rebuilt for every selected record
};

class MainActions {
public:
    // images: the pictures the menu items show.
    MainActions(TMainForm& form, const win::ImageStrip& images);
    ~MainActions();  // the menus no window holds
    MainActions(const MainActions&) = delete;
    MainActions& operator=(const MainActions&) = delete;

    // Before the controls: every action, bound to its handler.
    void CreateActions();
    // The menu bar, a child of coolBar, with its menus; and the other menus.
    HWND CreateMenus(HWND coolBar, HFONT font);
    // The button bar's buttons, in its design's order.
    void AddButtons(HWND bar);

    // The window's WM_NOTIFY; true when handled.
    bool OnNotify(const NMHDR& header, LRESULT& result);
    // Commands (menus, buttons) that a running load, save or prompt keeps out.
    bool IgnoredWhileBusy(int command) const;
    void ShowContextMenu(HWND control, POINT screenPoint);
    void ShowTrayMenu();

    win::ActionList& List() { return actions_; }
    const win::ActionList& List() const { return actions_; }
    win::MenuBar& Bar() { return menuBar_; }
    const win::MenuBar& Bar() const { return menuBar_; }
    const MainMenus& Menus() const { return menus_; }

private:
    void ShowMacroMenu();

    TMainForm& form_;
    win::ActionList actions_;
    win::MenuBar menuBar_;
    MainMenus menus_;
};

}  // namespace torvane
