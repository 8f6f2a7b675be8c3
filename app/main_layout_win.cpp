// The main window's controls and their places.
#include "app/main_layout_win.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "app/main_form_win.h"
#include "editor/prop_form_win.h"
#include "res/resource.h"
#include "win/dpi.h"
#include "win/list_view.h"
#include "win/panel.h"

namespace torvane {

namespace {

// At 96 DPI, as every size here.
constexpr int kSplitterWidth = 3;
constexpr int kMinPaneWidth = 30;  // neither side of the splitter gets narrower

// The child's id travels in the HMENU parameter of CreateWindowExW, which carries the id for a
// child window; going through INT_PTR widens the int to pointer size first.
HMENU ControlId(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

// Every control starts at zero size at the origin, and Arrange gives it its place later. The
// result is null when creation fails, and Create checks each handle only at its end. The font is
// set with FALSE because nothing has been drawn yet.
HWND CreateControl(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent, int id, HFONT font) {
    const HWND control = CreateWindowExW(exStyle, className, nullptr, style, 0, 0, 0, 0, parent, ControlId(id),
                                         GetModuleHandleW(nullptr), nullptr);
    if (control && font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The font of a control made elsewhere, as CreateControl sets it.
HWND WithFont(HWND control, HFONT font) {
    // A null control passes through unchanged, so Create's final check still sees the failure.
    if (control && font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// A tool bar of image buttons whose commands and tool tips go to owner.
HWND CreateButtonBar(HWND parent, HWND owner, int id, HIMAGELIST images, DWORD extraStyle) {
    // The button bars get no font of their own: nullptr goes to CreateControl.
    const HWND bar = CreateControl(
        TOOLBARCLASSNAMEW,
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | extraStyle, 0,
        parent, id, nullptr);
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Commands and tool-tip requests go to owner, the main window, rather than to the parent,
    // which is the rebar or a tab page. This way the form's command handling sees every button.
    SendMessageW(bar, TB_SETPARENT, reinterpret_cast<WPARAM>(owner), 0);
    // DpiChanged sets this list again after its images are reloaded.
    SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    return bar;
}

// Shown when its parent is: the window itself may still be hidden.
bool HasVisibleStyle(HWND window) {
    // IsWindowVisible would report false for every control while the main window is hidden in the
    // tray, and the layout would then drop the status bar and the folder bar.
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

int HeightOf(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

}  // namespace

MainLayout::MainLayout(TMainForm& form) : form_(form), toolImages_(IDB_TOOLBAR), treeImages_(IDB_TREE) {}

HWND MainLayout::Window() const {
    return form_.Handle();
}

bool MainLayout::Create() {
    // The DPI comes first, so the font, the images and the pane width exist at the window's
    // resolution before any control is made with them.
    AdoptDpi(win::WindowDpi(Window()));
    CreateCoolBar();
    CreatePages();
    CreateItemList();
    controls_.StatusBar1 = CreateControl(STATUSCLASSNAMEW, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, Window(),
                                         kIdStatusBar, font_.Handle());
    // The panes take their handles only after all controls are made; they are attached even when a
    // handle is null.
    form_.statusBar_.Attach(controls_.StatusBar1);
    form_.folders_.Attach(controls_.TreeView1);
    form_.records_.Attach(controls_.PageControl1, controls_.ListView1, controls_.CompanyList);
    const MainControls& c = controls_;
    // True only when all thirteen handles are non-null.
    return c.CoolBar1 && c.MenuBar1 && c.ToolBar1 && c.PageControl1 && c.TabSheet1 && c.TabSheet2 && c.ToolBar2 &&
           c.TreeView1 && c.CompanyList && c.Splitter1 && c.ListView1 && c.DockPanel1 && c.StatusBar1;
}

// Two bands, each on its own row: the menu bar above the button bar.
void MainLayout::CreateCoolBar() {
    // RBS_VARHEIGHT lets each row take the height of its own band, so the menu row and the button
    // row can differ.
    controls_.CoolBar1 = CreateControl(REBARCLASSNAMEW,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT |
                                           RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP,
                                       0, Window(), kIdCoolBar, font_.Handle());
    controls_.MenuBar1 = form_.actions_.CreateMenus(controls_.CoolBar1, font_.Handle());
    // CCS_NORESIZE and CCS_NOPARENTALIGN leave the bar's size and place to the rebar band that
    // holds it.
    controls_.ToolBar1 = CreateButtonBar(controls_.CoolBar1, Window(), kIdButtonBar, toolImages_.List(),
                                         CCS_NORESIZE | CCS_NOPARENTALIGN);
    // Buttons with a drop-down get a separate arrow part.
    SendMessageW(controls_.ToolBar1, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    form_.actions_.AddButtons(controls_.ToolBar1);

    const struct {
        HWND child;
        UINT style;
    } bands[] = {{controls_.MenuBar1, RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS},
                 {controls_.ToolBar1, RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS | RBBS_BREAK}};
    for (const auto& band : bands) {
        REBARBANDINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_STYLE | RBBIM_CHILD;
        info.fStyle = band.style;
        info.hwndChild = band.child;
        // Index -1 appends, so band 0 is the menu bar and band 1 the button bar; SizeCoolBarBands
        // addresses them by these numbers.
        SendMessageW(controls_.CoolBar1, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info));
    }
    SizeCoolBarBands();
}

// Each band as large as its bar wants, which follows the font and the images.
void MainLayout::SizeCoolBarBands() {
    // The bar is sized first, so the measurements below reflect its current font and images.
    SendMessageW(controls_.ToolBar1, TB_AUTOSIZE, 0, 0);
    SIZE buttonSize{};
    SendMessageW(controls_.ToolBar1, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&buttonSize));
    // The buttons may sit a little below the bar's top: the band holds them whole.
    RECT first{};
    SendMessageW(controls_.ToolBar1, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    // For example, if TB_GETMAXSIZE gives a height of 22 but the first button's rectangle ends at
    // 24, the band is given 24.
    buttonSize.cy = std::max<LONG>(buttonSize.cy, first.bottom);
    const SIZE sizes[] = {form_.actions_.Bar().IdealSize(), buttonSize};
    for (UINT band = 0; band < 2; ++band) {
        REBARBANDINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_IDEALSIZE;
        info.cxMinChild = 0;
        info.cyMinChild = static_cast<UINT>(sizes[band].cy);
        // A cxMinChild of 0 lets a band shrink when the window is narrow. For a bar 300 wide at 96
        // DPI, cx is 316 and cxIdeal is 300.
        info.cx = static_cast<UINT>(sizes[band].cx + scale_(16));
        info.cxIdeal = static_cast<UINT>(sizes[band].cx);
        SendMessageW(controls_.CoolBar1, RB_SETBANDINFOW, band, reinterpret_cast<LPARAM>(&info));
    }
}

void MainLayout::CreatePages() {
    controls_.PageControl1 =
        CreateControl(WC_TABCONTROLW, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_BUTTONS | TCS_FLATBUTTONS, 0,
                      Window(), kIdPageControl, font_.Handle());
    const wchar_t* const captions[] = {L"カテゴリ", L"会社（作者）名"};
    for (int i = 0; i < 2; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(captions[i]);
        SendMessageW(controls_.PageControl1, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    // The pages lie over the tab control's display area, as its siblings, so their controls
    // report to this window.
    controls_.TabSheet1 = win::CreatePanel(Window(), kIdTabSheet1);
    controls_.TabSheet2 = win::CreatePanel(Window(), kIdTabSheet2, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    for (HWND page : {controls_.TabSheet1, controls_.TabSheet2}) {
        SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    // The folder bar sits at the top of its page, and LayoutPages puts the tree below its height.
    controls_.ToolBar2 = CreateButtonBar(controls_.TabSheet1, Window(), kIdFolderBar, toolImages_.List(), CCS_TOP);
    form_.actions_.List().AddToolButton(controls_.ToolBar2, kCmdNewFolder);
    form_.actions_.List().AddToolButton(controls_.ToolBar2, kCmdDelFolder);
    // The bar is sized now so that its height is known on the first Arrange.
    SendMessageW(controls_.ToolBar2, TB_AUTOSIZE, 0, 0);

    // The controls as their classes define them, the same ones their own tests check.
    controls_.TreeView1 =
        WithFont(CategoryTree::Create(controls_.TabSheet1, kIdTreeView, treeImages_.List()), font_.Handle());
    controls_.CompanyList = WithFont(CompanyListView::Create(controls_.TabSheet2, kIdCompanyList), font_.Handle());

    // MoveSplitter clamps the dragged x before anything moves.
    controls_.Splitter1 = splitter_.Create(Window(), kIdSplitter);
    splitter_.OnMoved = [this](int x) { MoveSplitter(x); };
}

void MainLayout::CreateItemList() {
    // The item list uses the tree's image list, so a record row and a folder can show the same
    // pictures.
    controls_.ListView1 = WithFont(ItemList::Create(Window(), kIdListView, treeImages_.List()), font_.Handle());

    // The dock site's height comes from the panel in Arrange; the item list takes what is left
    // above it.
    controls_.DockPanel1 = win::CreatePanel(Window(), kIdDockPanel);
}

void MainLayout::Arrange() {
    // StatusBar1 is the last control made, so a WM_SIZE during creation does nothing until every
    // control exists.
    if (!controls_.StatusBar1) return;
    RECT client;
    GetClientRect(Window(), &client);
    const int width = client.right;

    // The cool bar and the status bar place themselves along the edges.
    SendMessageW(controls_.CoolBar1, WM_SIZE, 0, 0);
    const int top = HeightOf(controls_.CoolBar1);
    int bottom = client.bottom;
    // Also while hidden: a message written meanwhile needs its part.
    form_.statusBar_.LayoutParts(width);
    // With the status bar hidden, the panes reach the bottom of the client area.
    if (HasVisibleStyle(controls_.StatusBar1)) {
        SendMessageW(controls_.StatusBar1, WM_SIZE, 0, 0);
        bottom -= HeightOf(controls_.StatusBar1);
    }
    // The height is clamped to 0 when the window is shorter than its bars.
    const int height = std::max(0, bottom - top);

    const int splitterWidth = scale_(kSplitterWidth);
    // The stored width itself is clamped, so it stays narrower after the window grows again. For
    // example, a client 200 wide with a 3-pixel splitter allows at most 197.
    pageWidth_ = std::max(0, std::min(pageWidth_, width - splitterWidth));
    const RECT pageRect{0, top, pageWidth_, top + height};
    MoveWindow(controls_.PageControl1, 0, top, pageWidth_, height, TRUE);
    LayoutPages(pageRect);
    MoveWindow(controls_.Splitter1, pageWidth_, top, splitterWidth, height, TRUE);

    const int right = pageWidth_ + splitterWidth;
    const int rightWidth = std::max(0, width - right);
    // A dock site taller than the pane takes the whole height, and the item list gets 0.
    const int dockHeight = std::min(form_.panel_.DockHeight(), height);
    MoveWindow(controls_.ListView1, right, top, rightWidth, height - dockHeight, TRUE);
    MoveWindow(controls_.DockPanel1, right, top + height - dockHeight, rightWidth, dockHeight, TRUE);
}

void MainLayout::LayoutPages(const RECT& pageRect) {
    RECT display = pageRect;
    // Only the edges move, so the rectangle may be in this window's coordinates.
    SendMessageW(controls_.PageControl1, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    const int width = std::max(0, static_cast<int>(display.right - display.left));
    const int height = std::max(0, static_cast<int>(display.bottom - display.top));
    for (HWND page : {controls_.TabSheet1, controls_.TabSheet2}) {
        MoveWindow(page, display.left, display.top, width, height, TRUE);
    }
    SendMessageW(controls_.ToolBar2, TB_AUTOSIZE, 0, 0);
    // Without a visible folder bar, the tree fills its page from the top.
    const int barHeight = HasVisibleStyle(controls_.ToolBar2) ? HeightOf(controls_.ToolBar2) : 0;
    // The tree and the company list are children of their pages, so their places are relative to
    // the page.
    MoveWindow(controls_.TreeView1, 0, barHeight, width, std::max(0, height - barHeight), TRUE);
    MoveWindow(controls_.CompanyList, 0, 0, width, height, TRUE);
}

void MainLayout::ShowPage(int index) {
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the pages are shown and hidden here directly. Any
    // index other than 0 or 1 hides both.
    SendMessageW(controls_.PageControl1, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowWindow(controls_.TabSheet1, index == 0 ? SW_SHOW : SW_HIDE);
    ShowWindow(controls_.TabSheet2, index == 1 ? SW_SHOW : SW_HIDE);
}

void MainLayout::MoveSplitter(int x) {
    RECT client;
    GetClientRect(Window(), &client);
    // At 96 DPI in a client 635 wide, widest is 635 − 3 − 30 = 602. An x of 700 becomes 602, and
    // an x of 10 becomes 30.
    const int widest = client.right - scale_(kSplitterWidth) - scale_(kMinPaneWidth);
    const int wanted = std::max(scale_(kMinPaneWidth), std::min(x, widest));
    // An unchanged width skips the whole Arrange during a drag.
    if (wanted == pageWidth_) return;
    pageWidth_ = wanted;
    Arrange();
}

// Before the controls exist: the font, the images and the pane width they are made with.
void MainLayout::AdoptDpi(int dpi) {
    // The pane width is rescaled from the old DPI, so this line must run before scale_ is
    // replaced.
    pageWidth_ = RescaleDpi(pageWidth_, scale_.Dpi(), dpi);
    scale_ = DisplayScale(dpi);
    font_.SetDpi(dpi);
    toolImages_.SetDpi(dpi);
    treeImages_.SetDpi(dpi);
}

// Everything drawn at the old resolution is made again for the new one; the window takes the
// place Windows suggests, and the layout follows from its WM_SIZE.
void MainLayout::DpiChanged(int dpi, LPARAM suggestedRect) {
    const int oldDpi = scale_.Dpi();
    // With the resolution unchanged, only the suggested rectangle is applied.
    if (dpi == oldDpi) {
        win::ApplySuggestedRect(Window(), suggestedRect);
        return;
    }
    AdoptDpi(dpi);
    const MainControls& c = controls_;
    for (HWND control :
         {c.CoolBar1, c.MenuBar1, c.PageControl1, c.TreeView1, c.CompanyList, c.ListView1, c.StatusBar1}) {
        // The fonts are set without a redraw; the RedrawWindow at the end repaints everything
        // once.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), FALSE);
    }
    // Told again, the controls measure the images anew (they were reloaded into the same lists).
    for (HWND bar : {c.ToolBar1, c.ToolBar2}) {
        SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolImages_.List()));
        // The image lists are square, so the one size gives both the width and the height.
        SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(toolImages_.Size(), toolImages_.Size()));
        SendMessageW(bar, TB_AUTOSIZE, 0, 0);
    }
    SendMessageW(c.TreeView1, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(treeImages_.List()));
    SendMessageW(c.ListView1, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(treeImages_.List()));
    // The column widths change from the old DPI to the new one in the same proportion as the font.
    win::RescaleListColumns(c.ListView1, oldDpi, dpi);
    win::RescaleListColumns(c.CompanyList, oldDpi, dpi);
    SendMessageW(c.MenuBar1, TB_AUTOSIZE, 0, 0);
    SizeCoolBarBands();
    // The panel follows before Arrange, so DockHeight is already at the new resolution when
    // Arrange reads it.
    form_.panel_.FollowDpi(oldDpi, dpi);
    win::ApplySuggestedRect(Window(), suggestedRect);
    Arrange();
    // RDW_ALLCHILDREN also reaches the children whose fonts changed without a redraw.
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void MainLayout::PlaceBottomRight() {
    RECT rect;
    GetWindowRect(Window(), &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // This uses the size of the whole primary screen, not the work area. For example, on a
    // 1920×1080 screen a 635×450 window at 96 DPI goes to x 1285 and y 1080 − 450 − 30 = 600.
    SetWindowPos(Window(), nullptr, GetSystemMetrics(SM_CXSCREEN) - width,
                 GetSystemMetrics(SM_CYSCREEN) - height - scale_(kTaskBarAllowance), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainLayout::RememberFocus() {
    const HWND focus = GetFocus();
    // Focus held by another top-level window is ignored, and the last control remembered stays as
    // it was.
    if (focus && IsChild(Window(), focus)) focusedControl_ = focus;
}

void MainLayout::RestoreFocus() {
    // The handle may belong to a control destroyed since then, or to one on the page that is now
    // hidden; IsWindow and IsWindowVisible rule both out before SetFocus.
    if (focusedControl_ && IsWindow(focusedControl_) && IsWindowVisible(focusedControl_)) {
        SetFocus(focusedControl_);
    } else if (IsWindowVisible(controls_.ListView1)) {
        SetFocus(controls_.ListView1);
    }
}

}  // namespace torvane
