#pragma once
// PropLayout: the property panel's controls and their places. It makes the controls on the
// panel's window, lays them out for the panel's size and the display's resolution, and lays
// them out again when either changes; what the controls show is the panel's business.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "editor/memo_box_win.h"
#include "win/dpi.h"
#include "win/font.h"
#include "win/splitter.h"

namespace torvane {

class TEditButton;
class TValueEdit;
class TBevelLabel;

// The panel's controls, by their design names.
struct PropControls {
    HWND ToolBar3 = nullptr;  // CloseBtn, UndoBtn
    HWND TitleLabel = nullptr;
    HWND Title = nullptr;
    HWND KindLabel = nullptr;
    HWND KindList = nullptr;
    HWND PageControl1 = nullptr;
    HWND TabSheet[4] = {};  // 登録情報, 付加情報, 問合わせ先, マクロとメモ
    TEditButton* UserID = nullptr;
    TEditButton* Passwd = nullptr;
    TEditButton* Serial = nullptr;
    TEditButton* ProdKey = nullptr;
    TEditButton* Hint = nullptr;
    TEditButton* Answer = nullptr;
    HWND PassBtn = nullptr;
    HWND PassHidden = nullptr;
    HWND SerSplit = nullptr;
    HWND KeySplit = nullptr;
    HWND LastDateInfo = nullptr;
    HWND FirstDate = nullptr;
    HWND LimitDate = nullptr;
    HWND ShopName = nullptr;
    TValueEdit* Price = nullptr;
    HWND Doller = nullptr;
    HWND Label6 = nullptr;  // "会社/作者名(%V)："
    HWND Company = nullptr;
    HWND URLOpenBtn = nullptr;
    HWND URL = nullptr;
    HWND SendMailBtn = nullptr;
    HWND Mail = nullptr;
    HWND HeaderControl1 = nullptr;
    HWND Macro = nullptr;
    HWND Splitter2 = nullptr;
    HWND Memo = nullptr;
    TBevelLabel* MacroVal = nullptr;
};

class PropLayout {
public:
    // The panel's client area as designed, in pixels at 96 DPI.
    static constexpr int kDesignWidth = 429;
    static constexpr int kDesignHeight = 198;

    // toolImages: the main window's button images (CloseBtn, UndoBtn take theirs from there).
    explicit PropLayout(HIMAGELIST toolImages) : toolImages_(toolImages) {}
    // Its splitter's handler points back at it.
    PropLayout(const PropLayout&) = delete;
    PropLayout& operator=(const PropLayout&) = delete;

    // Makes the controls on panel at its display's resolution. The memo box is the panel's;
    // it is made here, on the last page, and placed here whenever it is made again.
    void Create(HWND panel, TMemoBox& memo);
    const PropControls& Controls() const { return c_; }
    // After the panel's size changed.
    void Layout();
    // The panel's display changed resolution (it moved, or the main window it is docked in
    // did): the font, the images and every place are made again for the new one.
    void FollowDpi(int dpi);
    // The splitter between the macro list and the memo was dragged to left.
    void Splitter2Moved(int left);

private:
    void CreateToolBar();
    void LayoutTitleRow();
    void CreatePage1();
    void CreatePage2();
    void CreatePage3();
    void CreatePage4();
    void LayoutMacroPage();
    void CreateMemo();

    HWND panel_ = nullptr;
    HIMAGELIST toolImages_;
    TMemoBox* memo_ = nullptr;
    PropControls c_;
    win::Font font_{win::kFormFontFace, win::kFormFontHeight};
    DisplayScale scale_;
    win::FixedPlaces places_;
    win::Splitter splitter_;
    int macroWidth_ = 100;
};

}  // namespace torvane
