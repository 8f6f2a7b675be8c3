#pragma once
// The main window's controls and their places: the cool bar with the menu bar and the button
// bar on top, the pages with the category tree and the company list on the left, the item list
// with the panel's dock site below it on the right, the status bar at the bottom. It makes the
// controls, places them, and makes fonts and images again when the window moves to a display
// of another resolution.
#include <windows.h>

#include "app/display_scale.h"
#include "win/font.h"
#include "win/image_strip.h"
#include "win/splitter.h"

namespace torvane {

class TMainForm;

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

class MainLayout {
public:
    static constexpr int kPageControlWidth = 186;
    static constexpr int kTaskBarAllowance = 30;  // kept free below the window at start

    explicit MainLayout(TMainForm& form);
    // Its splitter's handler points back at it.
    MainLayout(const MainLayout&) = delete;
    MainLayout& operator=(const MainLayout&) = delete;

    // At WM_CREATE, at the window's resolution. False when a control could not be made.
    bool Create();
    // Every control to its place, after a size, a splitter move, the status bar or the dock
    // site changing.
    void Arrange();
    // 0: the category page, 1: the company page.
    void ShowPage(int index);
    // At start: the window in the display's bottom right corner, above the task bar.
    void PlaceBottomRight();
    // WM_DPICHANGED, with the rectangle Windows suggests.
    void DpiChanged(int dpi, LPARAM suggestedRect);

    // The control that had the focus when the window was left gets it back when it returns;
    // the item list when that control is gone.
    void RememberFocus();
    void RestoreFocus();

    const MainControls& Controls() const { return controls_; }
    const win::ImageStrip& ToolImages() const { return toolImages_; }
    HFONT Font() const { return font_.Handle(); }

private:
    void CreateCoolBar();
    void CreatePages();
    void CreateItemList();
    void LayoutPages(const RECT& pageRect);
    void MoveSplitter(int x);
    // Before the controls exist, and when the display changes: the font, the images and the
    // pane width they are made with.
    void AdoptDpi(int dpi);
    void SizeCoolBarBands();
    HWND Window() const;

    TMainForm& form_;
    MainControls controls_;
    win::ImageStrip toolImages_;
    win::ImageStrip treeImages_;
    win::Splitter splitter_;
    win::Font font_{win::kFormFontFace, win::kFormFontHeight};
    DisplayScale scale_;
    int pageWidth_ = kPageControlWidth;
    HWND focusedControl_ = nullptr;
};

}  // namespace torvane
