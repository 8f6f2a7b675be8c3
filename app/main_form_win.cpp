#include "app/main_form_win.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "app/startup_trace_win.h"
#include "editor/prop_form_win.h"
#include "res/resource.h"
#include "settings/file_name.h"
#include "win/dpi.h"
#include "win/exceptions_win.h"
#include "win/text.h"

namespace torvane {

namespace {

constexpr wchar_t kClassName[] = L"TMainForm";
constexpr char kApplicationTitle[] = "Torvane";
constexpr char kActiveIcon[] = "ACTIVE";
constexpr char kSleepIcon[] = "SLEEP";
// Posted to itself when another program takes the foreground.
constexpr UINT kNoteForeground = WM_APP + 20;
// Posted to itself once it is activated, after the activation has raised it.
constexpr UINT kKeepMiniToolOnTop = WM_APP + 21;
// Posted to itself when the user comes back to the program: the data file may have changed.
constexpr UINT kCheckFile = WM_APP + 22;

void AddIfFocusable(std::vector<HWND>& order, HWND control) {
    if (control && IsWindowVisible(control) && IsWindowEnabled(control)) order.push_back(control);
}

// The controls Tab visits, in order: the page's tree or company list, the item list, then
// whatever is docked below it, by its own WS_TABSTOP children in their order.
std::vector<HWND> TabOrder(const MainControls& c) {
    std::vector<HWND> order;
    AddIfFocusable(order, IsWindowVisible(c.TabSheet2) ? c.CompanyList : c.TreeView1);
    AddIfFocusable(order, c.ListView1);
    EnumChildWindows(
        c.DockPanel1,
        [](HWND child, LPARAM list) -> BOOL {
            if (GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) {
                AddIfFocusable(*reinterpret_cast<std::vector<HWND>*>(list), child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&order));
    return order;
}

// Tab and Shift+Tab between the controls of the window, as in a dialog; a control that wants
// Tab for itself (a multi-line edit) keeps it.
bool MoveFocusByTab(const MainControls& controls, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || GetKeyState(VK_CONTROL) < 0) return false;
    if (SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTTAB) return false;
    const std::vector<HWND> order = TabOrder(controls);
    if (order.empty()) return false;
    // The focus may be inside one of them (the tree's edit box, a combo box's edit).
    const HWND focus = GetFocus();
    auto current = std::find_if(order.begin(), order.end(),
                                [focus](HWND control) { return control == focus || IsChild(control, focus); });
    const bool backwards = GetKeyState(VK_SHIFT) < 0;
    size_t next = 0;
    if (current == order.end()) {
        next = backwards ? order.size() - 1 : 0;
    } else {
        const size_t at = static_cast<size_t>(current - order.begin());
        next = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    }
    SetFocus(order[next]);
    return true;
}

}  // namespace

TMainForm::TMainForm(TInitParam& params, AppWindow& app, std::string programPath)
    : params_(params),
      app_(app),
      programPath_(std::move(programPath)) {}

TMainForm::~TMainForm() {
    // Gone without a close (the message loop ended some other way): the close sequence runs
    // all the same, while the window is still whole, so unsaved changes are written.
    if (created_ && Handle()) close_.Request(CloseKind::Forced);
    // The controls' last notifications find a window that fills nothing any more.
    close_.MarkDestroying();
    // Controls and menus go with the window; the menus that no window holds go with the actions.
    Destroy();
}

bool TMainForm::CreateForm() {
    WNDCLASSEXW wc{};
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    if (!RegisterWindowClass(kClassName, wc)) return false;
    // Owned by the application window, so the main window has no task-bar button of its own.
    // Made on the main display, whose resolution the system's is.
    const DisplayScale scale(win::WindowDpi(nullptr));
    if (!Create(kClassName, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                scale(kDesignWidth), scale(kDesignHeight), app_.Handle())) {
        return false;
    }
    prompts_.SetOwner(Handle());
    app_.SetMainWindow(Handle());
    TCloseSequence::Host closing;
    closing.window = Handle();
    closing.closeCatalogue = [this](CloseKind kind) {
        bool close = true;
        if (TCatalogue* catalogue = files_.Catalogue()) win::Guarded(Handle(), [&] { close = catalogue->Close(kind); });
        return close;
    };
    closing.recordState = [this] { RecordState(); };
    closing.releaseOwned = [this] { ReleaseOwned(); };
    closing.catalogueWorking = [this] { return files_.Catalogue() && files_.Catalogue()->Working(); };
    close_.SetHost(std::move(closing));
    created_ = true;
    FormCreate();
    return true;
}

bool TMainForm::PreTranslateMessage(MSG& msg) {
    // Esc cancels a drag whichever control has the focus.
    if (folders_.Dragging() != DragSource::None && msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        folders_.EndDrag();
        return true;
    }
    // The menus answer Alt+letter and F10 wherever the keyboard is in the program while the main
    // window shows: in the panel, docked or floating, before its dialog navigation takes the
    // letter for a mnemonic (or the memo for typing), and in the mini tool window.
    if (Handle() && IsWindowVisible(Handle())) {
        for (const HWND frame : {panel_.Form() ? panel_.Form()->Handle() : nullptr, mini_.Window()}) {
            if (frame && actions_.Bar().PreTranslate(msg, frame)) return true;
        }
    }
    if (panel_.Form() && panel_.Form()->PreTranslateMessage(msg)) return true;
    // Tab and the arrow keys move between the mini tool window's lists.
    const HWND mini = mini_.Window();
    if (mini && (msg.hwnd == mini || IsChild(mini, msg.hwnd)) && IsDialogMessageW(mini, &msg)) {
        return true;
    }
    if (!Handle() || (msg.hwnd != Handle() && !IsChild(Handle(), msg.hwnd))) return false;
    if (actions_.Bar().PreTranslate(msg, Handle())) return true;
    return MoveFocusByTab(layout_.Controls(), msg);
}

// Start-up: later steps rely on earlier ones.
void TMainForm::FormCreate() {
    // The start-up prompt for the password runs inside; a close asked for meanwhile ends the
    // run once start-up is complete.
    ModalScope starting(*this);
    typingTarget_.Start();
    const std::wstring title = L"Torvane (v." + win::ToWide(aboutDialog_.GetShortVersion()) + L")";
    SetWindowTextW(Handle(), title.c_str());
    app_.OnMinimize = [this] { HideBtnClick(); };

    params_.LoadParams(ChangeFileExt(programPath_, ".ini"));
    StartupMark("settings");
    SetupHelp();

    files_.Start(params_.LastOpen.empty() ? ChangeFileExt(programPath_, ".tvd") : params_.LastOpen);
    statusBar_.SetVisible(params_.StatusBar);
    layout_.Arrange();

    trayIcon_ = std::make_unique<TTrayIcon>();
    trayIcon_->SetIcon(params_.StartFor ? kSleepIcon : kActiveIcon, kApplicationTitle);
    trayIcon_->SetOwnerWindow(Handle());
    trayIcon_->ShowInTray(true);
    wwwLink_ = std::make_unique<TWWWLink>(Handle());

    panel_.Create(layout_.Controls().DockPanel1);
    layout_.ShowPage(0);
    layout_.PlaceBottomRight();
    Actions()[kCmdDispProp].SetChecked(panel_.Visible());
    Actions()[kCmdStatusAction].SetChecked(statusBar_.Visible());
    StartupMark("windows");

    files_.LoadDataFile();
    folders_.SelectNodeByPath(params_.LastNode);
    StartupMark("list");

    // A window about to close is not shown first.
    if (!params_.StartFor && !close_.Pending()) {
        ShowWindow(Handle(), SW_SHOW);
    } else {
        FormHide();
    }
}

void TMainForm::FormShow() {
    if (showingBehind_) {
        ShowWindow(app_.Handle(), SW_SHOWNA);
    } else {
        ShowWindow(app_.Handle(), SW_RESTORE);
        ShowWindow(app_.Handle(), SW_SHOW);
        SetForegroundWindow(app_.Handle());
    }
    if (IsDestroying()) return;
    if (trayIcon_) trayIcon_->SetIcon(kActiveIcon, kApplicationTitle);
    mini_.SetMainButton(true);
    if (TPropForm* panel = panel_.Form()) panel->OwnerShown(true);
}

void TMainForm::FormHide() {
    ShowWindow(app_.Handle(), SW_HIDE);
    if (IsDestroying()) return;
    if (trayIcon_) trayIcon_->SetIcon(kSleepIcon, kApplicationTitle);
    mini_.SetMainButton(false);
    // A floating panel is owned but not hidden with us by the system: it goes to the tray too.
    if (TPropForm* panel = panel_.Form()) panel->OwnerShown(false);
}

void TMainForm::TrayMessage(LPARAM mouseMessage) {
    // Where the user was before turning to the tray: a macro from the window it shows goes there.
    typingTarget_.NoteForeground();
    switch (mouseMessage) {
        case WM_LBUTTONDOWN:
            if (InModal()) {
                // The open prompt is what the user can work with; a window it disables is not.
                SetForegroundWindow(GetLastActivePopup(Handle()));
            } else if (IsWindowVisible(Handle())) {
                SetForegroundWindow(Handle());
            } else if (!(Actions()[kCmdDispMiniWin].Checked() && mini_.BringToFront())) {
                ShowMenuClick();
            }
            break;
        case WM_RBUTTONDOWN:
            actions_.ShowTrayMenu();
            break;
    }
}

void TMainForm::HideBtnClick() {
    ShowWindow(Handle(), SW_HIDE);
}

void TMainForm::ShowBehind(HWND front) {
    showingBehind_ = true;
    ShowWindow(Handle(), SW_SHOWNA);
    showingBehind_ = false;
    if (front) SetWindowPos(Handle(), front, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    mini_.KeepOnTop();
}

void TMainForm::ShowMenuClick() {
    // A window minimised some other way comes back in its normal size.
    ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(Handle());
}

void TMainForm::ExitBtnClick() {
    SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

void TMainForm::DispMiniWinExecute() {
    win::Action& action = Actions()[kCmdDispMiniWin];
    action.SetChecked(!action.Checked());
    if (action.Checked()) mini_.Make();
    if (const HWND mini = mini_.Window()) ShowWindow(mini, action.Checked() ? SW_SHOW : SW_HIDE);
}

void TMainForm::SetModified() {
    if (TCatalogue* catalogue = files_.Catalogue()) catalogue->MarkChanged();
}

// Closing by any means ends the program: what the next start needs is recorded, and the
// catalogue saves what is unsaved (see TCloseSequence).
void TMainForm::RecordState() {
    params_.PropView = panel_.Visible();
    params_.StatusBar = statusBar_.Visible();
    if (files_.Catalogue()) params_.LastOpen = files_.CurrentFile();
    params_.LastNode = folders_.SelectedNodePath();
    folders_.EndDrag();
}

void TMainForm::ReleaseOwned() {
    if (!files_.Catalogue() && !trayIcon_ && !mini_.Window()) return;
    // The rows and the mini tool window's titles point into the record list.
    records_.ClearItemList();
    mini_.Release();
    files_.Release();
    trayIcon_.reset();
}

LRESULT TMainForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
            actions_.CreateActions();
            return layout_.Create() ? 0 : -1;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) {
                // Minimised without the minimise box (ShowWindow): to the tray all the same.
                if (created_) HideBtnClick();
                return 0;
            }
            layout_.Arrange();
            return 0;
        case WM_DPICHANGED:
            layout_.DpiChanged(HIWORD(wParam), lParam);
            return 0;
        case WM_SHOWWINDOW:
            // Only ShowWindow's own changes: an owner being minimised or restored says nothing
            // about this window's state.
            if (lParam == 0 && created_) {
                if (wParam) {
                    FormShow();
                } else {
                    FormHide();
                }
            }
            break;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    HideBtnClick();
                    return 0;
                case SC_KEYMENU:
                    if (lParam != 0 && actions_.Bar().OpenByAccessKey(static_cast<wchar_t>(lParam))) return 0;
                    break;
            }
            break;
        case WM_MOUSEACTIVATE:
            // Sent before a click activates the window: the window in front is the user's.
            typingTarget_.NoteForeground();
            break;
        case WM_ACTIVATEAPP:
            // Another program took the foreground; it is known once the switch has happened.
            // Coming back, the user may have changed the data file elsewhere meanwhile.
            PostMessageW(Handle(), wParam ? kCheckFile : kNoteForeground, 0, 0);
            break;
        case kNoteForeground:
            typingTarget_.NoteForeground();
            return 0;
        case kCheckFile:
            if (IsWindowVisible(Handle())) files_.CheckFileOutside();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                actions_.Bar().SelectTitle(-1);
                layout_.RememberFocus();
            } else if (!HIWORD(wParam)) {
                layout_.RestoreFocus();
                PostMessageW(Handle(), kKeepMiniToolOnTop, 0, 0);
            }
            return 0;
        case kKeepMiniToolOnTop:
            mini_.KeepOnTop();
            return 0;
        case WM_COMMAND:
            if (actions_.IgnoredWhileBusy(LOWORD(wParam))) return 0;
            if (Actions().Execute(LOWORD(wParam))) return 0;
            if (LOWORD(wParam) >= kCmdMacroFirst && LOWORD(wParam) <= kCmdMacroLast) {
                commands_.MacroExecute(LOWORD(wParam) - kCmdMacroFirst);
                return 0;
            }
            break;
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (actions_.OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return result;
            break;
        }
        case WM_MOUSEMOVE:
            if (folders_.Dragging() == DragSource::None) break;
            folders_.DragMouseMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_LBUTTONUP:
            if (folders_.Dragging() == DragSource::None) break;
            folders_.DragButtonUp(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_KEYDOWN:
            if (folders_.Dragging() == DragSource::None || wParam != VK_ESCAPE) break;
            folders_.EndDrag();
            return 0;
        case WM_CAPTURECHANGED:
            // Taken away (another window, the system): the drag ends without a drop.
            if (folders_.Dragging() != DragSource::None && reinterpret_cast<HWND>(lParam) != Handle()) folders_.EndDrag();
            return 0;
        case WM_CONTEXTMENU:
            // Anything but the item list (the title bar's window menu, say) is the system's.
            if (reinterpret_cast<HWND>(wParam) != layout_.Controls().ListView1) break;
            actions_.ShowContextMenu(layout_.Controls().ListView1,
                            POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_MEASUREITEM:
            if (Actions().MeasureMenuImage(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_DRAWITEM:
            if (Actions().DrawMenuImage(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case kTrayMessage:
            TrayMessage(lParam);
            return 0;
        case WM_CLOSE:
            RequestClose();
            return 0;
        case WM_ENABLE:
            // A modal window shown without a scope has ended.
            if (wParam) close_.PostIfPending();
            break;
        case WM_DESTROY:
            // Destroyed without WM_CLOSE (the destructor, the owner going): the children are
            // still there, so the state can be recorded and the changes saved.
            if (created_) close_.Request(CloseKind::Forced);
            close_.MarkDestroying();
            break;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // The session ends without the message loop ending: close and write the settings now.
            // Inside a load, a save or a prompt the process ends all the same; the close then
            // records and saves what it safely can and frees nothing.
            if (wParam) {
                close_.Request(CloseKind::SessionEnd);
                std::string ignored;
                params_.SaveParams(ignored);
            }
            return 0;
        default:
            if (msg == taskbarCreated_ && taskbarCreated_ != 0) {
                // The shell restarted and forgot the icon.
                if (trayIcon_) trayIcon_->Restore();
                return 0;
            }
            break;
    }
    return Window::HandleMessage(msg, wParam, lParam);
}

void TMainForm::OnWindowGone() {
    if (OnClosed) OnClosed();
}

// ---- Links to the help viewer, the mini tool window and the property panel -------------------
// Called at their places in the life of the window; without those windows each does what
// leaves the rest of the window working.

// The help viewer link: HelpAction is enabled only when the help component is usable.
void TMainForm::SetupHelp() {
    htmHelp_.SetFileName(ChangeFileExt(programPath_, ".chm"));
    Actions()[kCmdHelpAction].SetEnabled(htmHelp_.Enabled());
}

// Links the panel's and the mini window's URL buttons share.
void TMainForm::BrowseURL(const std::string& url) {
    if (!wwwLink_ || Busy()) return;
    ModalScope opening(*this);
    wwwLink_->BrowseURL(url);
}

void TMainForm::DispVersion() {
    if (Busy()) return;
    ModalScope showing(*this);
    aboutDialog_.ShowAbout(Handle());
}

// SetupHelp keeps HelpAction disabled without the viewer or the help file.
void TMainForm::HelpActionExecute() {
    if (Busy() || !htmHelp_.Enabled()) return;
    htmHelp_.ShowTopic(Handle(), "");
}

}  // namespace torvane
