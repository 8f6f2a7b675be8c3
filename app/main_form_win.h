#pragma once
// The main window: the category tree and company list on the left, the item list with the dock
// site of the property panel on the right, the cool bar with the menu bar and the button bar
// on top, the status bar below. It is a window over the open catalogue (FileCommands owns it)
// and is made of parts, each a class of its own: the controls' layout, the actions and menus,
// the folder and record panes, the panel and mini window links, the close sequence. It owns
// the tray icon, shows itself in the tray while hidden, and ends the program when it closes.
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
#include "app/file_commands_win.h"
#include "app/folder_pane_win.h"
#include "app/main_actions_win.h"
#include "app/main_commands.h"
#include "app/main_exchange_win.h"
#include "app/main_layout_win.h"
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
#include "win/platform_win.h"
#include "win/prompts_win.h"

namespace torvane {

class TMainForm : public win::Window {
public:
    static constexpr int kDesignWidth = 635;
    static constexpr int kDesignHeight = 450;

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

    // The catalogue's record list. Null before FormCreate and after the close.
    TPassList* PassList() {
        TCatalogue* catalogue = files_.Catalogue();
        return catalogue ? &catalogue->List() : nullptr;
    }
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
    win::ActionList& Actions() { return actions_.List(); }
    const MainControls& Controls() const { return layout_.Controls(); }
    const MainMenus& Menus() const { return actions_.Menus(); }
    const win::MenuBar& MenuBar() const { return actions_.Bar(); }
    // The controls and their places.
    MainLayout& Layout() { return layout_; }
    AppWindow& Application() { return app_; }
    MainStatusBar& StatusBar() { return statusBar_; }
    bool IsDestroying() const { return close_.Destroying(); }
    // The property panel and its dock site.
    PanelLink& Panel() { return panel_; }
    // The link opener's BrowseURL, for the panel's and the mini window's URL buttons.
    void BrowseURL(const std::string& url);

protected:
    friend class MainActions;
    friend class MainCatalogueView;
    friend class MainLayout;
    friend class FileCommands;
    friend class FolderPane;
    friend class RecordListPane;
    friend class MiniToolLink;
    friend class PanelLink;
    friend class RecordCommands;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnWindowGone() override;

private:
    // The help viewer: HelpAction is enabled only when the help component is usable.
    void SetupHelp();

    // Inside a load, a save or a prompt: what they work on must stay.
    bool InModal() const { return close_.InModal(); }
    // What the next start needs: recorded once, when the window closes.
    void RecordState();
    // The close's last step: the record list, the tray icon and the mini tool window go.
    void ReleaseOwned();

    // Shows the window again after a macro run without taking the foreground from the window
    // typed into, and below it.
    void ShowBehind(HWND front);

    TInitParam& params_;
    AppWindow& app_;
    std::string programPath_;

    win::WinPrompts prompts_;
    win::LocaleCollator collator_;
    win::WinFileOps fileOps_;
    TAboutDialog aboutDialog_;
    THtmHelp htmHelp_;
    FileCommands files_{*this};
    std::unique_ptr<TTrayIcon> trayIcon_;
    std::unique_ptr<TWWWLink> wwwLink_;
    // Where the user worked last outside the program: where macros go.
    win::TTargetTracker typingTarget_;
    MiniToolLink mini_{*this};

    FolderPane folders_{*this};
    RecordListPane records_{*this};
    RecordCommands commands_{*this};

    // The actions take their menu pictures from the layout's images.
    MainLayout layout_{*this};
    MainActions actions_{*this, layout_.ToolImages()};
    MainStatusBar statusBar_;

    bool showingBehind_ = false;  // inside ShowBehind: the show takes no foreground
    bool created_ = false;
    TCloseSequence close_;
    UINT taskbarCreated_ = 0;

    MainExchange exchange_{*this};

    // Last: the panel goes before the actions it is bound to.
    PanelLink panel_{*this};
};

}  // namespace torvane
