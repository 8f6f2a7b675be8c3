#pragma once
// The main window: the category tree and company list on the left, the item list with the dock
// site of the property panel on the right, the cool bar with the menu bar and the button bar
// on top, the status bar below. It owns the record list and the tray icon, shows itself in the
// tray while hidden, and ends the program when it closes.
//
// The program's path (given, so tests can run the window from a folder of their own) decides
// where the settings file (".ini"), the default data file (".tvd") and the help file (".chm")
// are.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_window_win.h"
#include "app/busy_scope_win.h"
#include "app/close_sequence_win.h"
#include "app/display_scale.h"
#include "app/file_commands_win.h"
#include "app/folder_pane_win.h"
#include "app/main_commands.h"
#include "app/main_exchange_win.h"
#include "app/main_status_bar_win.h"
#include "app/mini_tool_link_win.h"
#include "app/panel_link_win.h"
#include "app/record_commands_win.h"
#include "app/record_list_pane_win.h"
#include "autoinput/mini_tool_win.h"
#include "autoinput/target_tracker_win.h"
#include "settings/init_param.h"
#include "store/catalogue.h"
#include "store/pass_list.h"
#include "tools/about_dialog_win.h"
#include "tools/htm_help_win.h"
#include "tools/tray_icon_win.h"
#include "tools/www_link_win.h"
#include "win/action.h"
#include "win/font.h"
#include "win/image_strip.h"
#include "win/menu_bar.h"
#include "win/platform_win.h"
#include "win/prompts_win.h"
#include "win/splitter.h"

namespace torvane {

// The window's controls, by their design names.
struct MainControls {
    HWND CoolBar1 = nullptr;      // rebar: the menu bar band and the button bar band
    HWND MenuBar1 = nullptr;      // tool bar whose buttons open the menus
    HWND ToolBar1 = nullptr;      // the button bar
    HWND PageControl1 = nullptr;  // tab control with flat buttons
    HWND TabSheet1 = nullptr;     // page "カテゴリ"
    HWND TabSheet2 = nullptr;     // page "会社（作者）名"
    HWND ToolBar2 = nullptr;      // new-folder and delete-folder buttons above the tree
    HWND TreeView1 = nullptr;
    HWND CompanyList = nullptr;
    HWND Splitter1 = nullptr;
    HWND ListView1 = nullptr;  // report style, owner data
    HWND DockPanel1 = nullptr;
    HWND StatusBar1 = nullptr;
};

// Menus that are not the menu bar's.
struct MainMenus {
    HMENU PopupMenu2 = nullptr;  // the item list's context menu
    HMENU TrayPopup = nullptr;
    HMENU MacroPopup = nullptr;  // SendTo's drop-down, rebuilt for every selected record
};

class TMainForm : public win::Window {
public:
    static constexpr int kDesignWidth = 635;
    static constexpr int kDesignHeight = 450;
    static constexpr int kPageControlWidth = 186;
    static constexpr int kTaskBarAllowance = 30;  // kept free below the window at start

    TMainForm(TInitParam& params, AppWindow& app, std::string programPath);
    ~TMainForm() override;

    // Creates the window and its controls and runs FormCreate. False when the window could not
    // be created.
    bool CreateForm();
    // For the message loop: lets the form's modeless windows handle their keyboard messages.
    // True when the message was handled and must not be dispatched.
    bool PreTranslateMessage(MSG& msg);
    // Called once the window is gone; the program entry ends the message loop here.
    std::function<void()> OnClosed;

    // Marks a run of the form that shows a modal window (a dialog, a question): a message loop
    // of its own runs inside it, and the tray menu or the task bar can ask to close meanwhile.
    // While any scope lives (or the catalogue loads or saves), a close request waits and is
    // carried out once the last has ended, and commands are ignored.
    class ModalScope {
    public:
        explicit ModalScope(TMainForm& form) : form_(form) { form_.close_.BeginModal(); }
        ~ModalScope() { form_.close_.EndModal(); }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        TMainForm& form_;
    };
    // True while a scope lives, a load or a save runs, a modal window of the form's has
    // disabled it, or a close request is waiting for its turn.
    bool Busy() const { return close_.Busy(); }
    // WM_CLOSE, ExitBtnClick and the application window's close all end here: closes the
    // window, or defers that until the running load, save or prompt has returned.
    void RequestClose() { close_.Request(CloseKind::Asked); }

    // Life of the window.
    void FormCreate();
    void FormShow();
    void FormHide();
    void TrayMessage(LPARAM mouseMessage);
    void HideBtnClick();
    void ShowMenuClick();
    void ExitBtnClick();
    // Flips DispMiniWin's check mark; the mini tool window shows exactly while it is set.
    void DispMiniWinExecute();
    void SetModified();


    // Import and export (main_exchange_win.cpp).
    MainExchange& Exchange() { return exchange_; }
    // After records were added: the tree and lists are built again and the folder and the
    // record given are selected.
    void ShowImported(const std::string& folder, const TPassItem& record);

    // Record commands and the macro menu.
    RecordCommands& Commands() { return commands_; }
    void DispVersion();
    void HelpActionExecute();

    // The folder pane and the record list pane with the company page.
    FolderPane& Folders() { return folders_; }
    RecordListPane& Records() { return records_; }

    // The full path of the current data file: the target of Save and of the save at close.

    // Null before FormCreate and after the close.
    TPassList* PassList() { return passList_; }
    // The data-file commands and the open catalogue.
    FileCommands& Files() { return files_; }
    TTrayIcon* TrayIcon() { return trayIcon_.get(); }
    TAboutDialog& AboutDialog1() { return aboutDialog_; }
    // The help file beside the program; HelpAction opens it with ShowTopic(nullptr, "").
    THtmHelp& HtmHelp() { return htmHelp_; }
    // The link opener; null before FormCreate.
    TWWWLink* WWWLink1() { return wwwLink_.get(); }
    // Made when first shown or asked for; null before FormCreate and after the close.
    TMiniTool* MiniTool() { return mini_.Get(); }
    win::ActionList& Actions() { return actions_; }
    const MainControls& Controls() const { return controls_; }
    const MainMenus& Menus() const { return menus_; }
    const win::MenuBar& MenuBar() const { return menuBar_; }
    AppWindow& Application() { return app_; }
    MainStatusBar& StatusBar() { return statusBar_; }
    bool IsDestroying() const { return close_.Destroying(); }
    // The property panel and its dock site.
    PanelLink& Panel() { return panel_; }
    // The link opener's BrowseURL, for the panel's and the mini window's URL buttons.
    void BrowseURL(const std::string& url);

protected:
    friend class MainCatalogueView;
    friend class FileCommands;
    friend class FolderPane;
    friend class RecordListPane;
    friend class MiniToolLink;
    friend class PanelLink;
    friend class RecordCommands;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnWindowGone() override;

private:
    // main_layout_win.cpp
    bool CreateControls();
    void CreateCoolBar();
    void CreatePages();
    void CreateItemList();
    void Layout();
    void LayoutPages(const RECT& pageRect);
    void ShowPage(int index);
    void MoveSplitter(int x);
    // The display's resolution: at creation, and again when the window moves to a display of
    // another (WM_DPICHANGED, with the rectangle Windows suggests).
    void AdoptDpi(int dpi);
    void DpiChanged(int dpi, LPARAM suggestedRect);
    void SizeCoolBarBands();

    // main_actions_win.cpp
    void CreateActions();
    void CreateMenus();
    void AddButtons();
    bool OnNotify(const NMHDR& header, LRESULT& result);
    void ShowContextMenu(HWND control, POINT screenPoint);
    void ShowTrayMenu();
    void ShowMacroMenu();

    // The help viewer: HelpAction is enabled only when the help component is usable.
    void SetupHelp();

    // Inside a load, a save or a prompt: what they work on must stay.
    bool InModal() const { return close_.InModal(); }
    // What the next start needs: recorded once, when the window closes.
    void RecordState();
    // The close's last step: the record list, the tray icon and the mini tool window go.
    void ReleaseOwned();
    // Commands (menus, buttons) that a running load, save or prompt keeps out.
    bool IgnoredWhileBusy(int command) const;

    // Shows the window again after a macro run without taking the foreground from the window
    // typed into, and below it.
    void ShowBehind(HWND front);
    void PlaceBottomRight();
    void RememberFocus();
    void RestoreFocus();

    TInitParam& params_;
    AppWindow& app_;
    std::string programPath_;

    win::WinPrompts prompts_;
    win::LocaleCollator collator_;
    win::WinFileOps fileOps_;
    TAboutDialog aboutDialog_;
    THtmHelp htmHelp_;
    FileCommands files_{*this};
    // The catalogue's record list, while there is one.
    TPassList* passList_ = nullptr;
    std::unique_ptr<TTrayIcon> trayIcon_;
    std::unique_ptr<TWWWLink> wwwLink_;
    // Where the user worked last outside the program: where macros go.
    win::TTargetTracker typingTarget_;
    MiniToolLink mini_{*this};

    FolderPane folders_{*this};
    RecordListPane records_{*this};
    RecordCommands commands_{*this};

    win::ImageStrip toolImages_;
    win::ImageStrip treeImages_;
    win::ActionList actions_;
    win::MenuBar menuBar_;
    win::Splitter splitter_;
    MainControls controls_;
    MainStatusBar statusBar_;
    MainMenus menus_;
    win::Font font_{win::kFormFontFace, win::kFormFontHeight};

    DisplayScale scale_;  // the layout's, by the window's display
    int pageWidth_ = kPageControlWidth;
    bool showingBehind_ = false;  // inside ShowBehind: the show takes no foreground
    HWND focusedControl_ = nullptr;
    bool created_ = false;
    TCloseSequence close_;
    UINT taskbarCreated_ = 0;

    MainExchange exchange_{*this};

    // Last: the panel goes before the actions it is bound to.
    PanelLink panel_{*this};
};

}  // namespace torvane
