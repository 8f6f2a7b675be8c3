// The property panel's controls and their places, in pixels of the panel's 429 x 198 client area
// at 96 DPI, scaled to the display's resolution.
#include "editor/prop_layout_win.h"

#include <algorithm>

#include "editor/edit_button_win.h"
#include "editor/prop_ids.h"
#include "store/pass_item.h"
#include "tools/bevel_label_win.h"
#include "tools/value_edit_win.h"
#include "win/dpi.h"
#include "win/panel.h"
#include "win/text.h"

namespace torvane {

namespace {

// Design sizes in 96-DPI pixels, always passed through the scale before use: the tool bar row
// above the pages, the macro page's header and value label, the splitter, and each single-line
// field.
constexpr int kToolBarHeight = 26;
constexpr int kSplitterWidth = 3;
constexpr int kHeaderHeight = 17;
constexpr int kMacroValHeight = 20;
constexpr int kFieldHeight = 21;

// Where the helpers put a control: the panel's font and scale, and the fixed places that are
// scaled again when the resolution changes; null places for a control Layout places.
struct Sheet {
    HFONT font;
    DisplayScale scale;
    win::FixedPlaces* places;
};

HWND Make(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, HWND parent, int id, int x, int y,
          int width, int height, const Sheet& at) {
    // The control is made at zero size; one with places gets its scaled rectangle from Place, the
    // others wait for Layout. The id travels in the HMENU argument, as child windows take it.
    const HWND control =
        CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // On failure null comes back before any font or place is applied.
    if (!control) return control;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(at.font), FALSE);
    if (at.places) at.places->Place(control, RECT{x, y, x + width, y + height}, at.scale);
    return control;
}

HWND Label(HWND parent, const wchar_t* text, int x, int y, int width, const Sheet& at, int id = -1, DWORD style = 0) {
    // Labels are 13 design pixels high; SS_NOPREFIX shows any '&' as written instead of as a
    // mnemonic marker.
    return Make(L"STATIC", text, SS_NOPREFIX | style, 0, parent, id, x, y, width, 13, at);
}

HWND Group(HWND parent, const wchar_t* text, int x, int y, int width, int height, const Sheet& at) {
    return Make(L"BUTTON", text, BS_GROUPBOX, 0, parent, -1, x, y, width, height, at);
}

HWND Check(HWND parent, const wchar_t* text, int id, int x, int y, int width, const Sheet& at) {
    return Make(L"BUTTON", text, BS_AUTOCHECKBOX | WS_TABSTOP, 0, parent, id, x, y, width, 16, at);
}

HWND FlatButton(HWND parent, const wchar_t* text, int id, int x, int y, int width, const Sheet& at) {
    return Make(L"BUTTON", text, BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP, 0, parent, id, x, y, width, 18, at);
}

HWND Combo(HWND parent, int id, int x, int y, int width, const Sheet& at, DWORD kind = CBS_DROPDOWN) {
    // The 200 pixels are the height with the drop-down list open; the edit part keeps its own
    // height.
    return Make(WC_COMBOBOXW, nullptr, kind | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, parent, id, x, y, width,
                200, at);
}

TEditButton* Field(HWND parent, int id, int x, int y, int width, const Sheet& at) {
    // Made at once at its scaled rectangle and also registered with places, so unlike Make this
    // needs a Sheet with places; every caller here passes &places_.
    TEditButton* field =
        TEditButton::Create(parent, id, at.scale(x), at.scale(y), at.scale(width), at.scale(kFieldHeight));
    SendMessageW(field->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(at.font), FALSE);
    at.places->Place(field->Handle(), RECT{x, y, x + width, y + kFieldHeight}, at.scale);
    field->SetFlatButton(true);
    field->SetGlyph(CopyGlyph(), 2);
    return field;
}

HWND DatePicker(HWND parent, int id, int x, int y, DWORD extra, const Sheet& at) {
    // Pickers are 110 design pixels wide; extra carries DTS_SHOWNONE for the picker that may be
    // left unset.
    return Make(DATETIMEPICK_CLASSW, nullptr, DTS_SHORTDATEFORMAT | extra, 0, parent, id, x, y, 110, kFieldHeight, at);
}

}  // namespace

// The order matters: the scale is read from the panel before the font and macroWidth_ use it, the
// classes are registered before the pages make their controls, and Layout runs after all pages
// exist. macroWidth_ is scaled from its design value here and rescaled by FollowDpi afterwards.
void PropLayout::Create(HWND panel, TMemoBox& memo) {
    panel_ = panel;
    memo_ = &memo;
    scale_ = win::ScaleOf(panel_);
    font_.SetDpi(scale_.Dpi());
    macroWidth_ = scale_(macroWidth_);
    TEditButton::Register();
    TBevelLabel::Register();
    CreateToolBar();
    // Made without places, at zero size; Layout fits it to the client area below the tool bar row.
    c_.PageControl1 = Make(WC_TABCONTROLW, nullptr, WS_CLIPSIBLINGS | WS_TABSTOP, 0, panel_, kIdPropPages, 0, 0, 0, 0,
                           Sheet{font_.Handle(), scale_, nullptr});
    // One caption per TabSheet; the count of four must match TabSheet and the four CreatePage
    // calls.
    const wchar_t* const captions[] = {L"登録情報", L"付加情報", L"問合わせ先", L"マクロとメモ"};
    for (int i = 0; i < 4; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(captions[i]);
        SendMessageW(c_.PageControl1, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        // The pages lie over the tab control as its siblings, so their controls report here.
        // Not clipping its children: group boxes leave their inside to the page to paint.
        c_.TabSheet[i] = win::CreatePanel(panel_, kIdPropSheet1 + i, WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
        // HWND_TOP puts each sheet above the tab control, so a shown sheet covers its display
        // area; the sheets are made without WS_VISIBLE.
        SetWindowPos(c_.TabSheet[i], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    CreatePage1();
    CreatePage2();
    CreatePage3();
    CreatePage4();
    Layout();
}

void PropLayout::CreateToolBar() {
    const Sheet at{font_.Handle(), scale_, nullptr};
    c_.ToolBar3 =
        Make(TOOLBARCLASSNAMEW, nullptr,
             TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN, 0,
             panel_, kIdPropToolBar, 0, 0, 0, 0, at);
    // TB_BUTTONSTRUCTSIZE has to come before TB_ADDBUTTONSW so the tool bar reads the TBBUTTON
    // array correctly.
    SendMessageW(c_.ToolBar3, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(c_.ToolBar3, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolImages_));
    // With mixed buttons only a button with BTNS_SHOWTEXT shows its text, so Close shows its
    // caption and Undo only its image.
    SendMessageW(c_.ToolBar3, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    TBBUTTON buttons[3]{};
    buttons[0] = {0, kIdCloseBtn, TBSTATE_ENABLED, BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT, {}, 0,
                  reinterpret_cast<INT_PTR>(L"閉じる")};
    // Undo starts disabled, with no TBSTATE_ENABLED, and takes image 15 of toolImages_; Close
    // takes image 0.
    buttons[1] = {15, kIdUndoBtn, 0, BTNS_BUTTON | BTNS_AUTOSIZE, {}, 0, -1};
    buttons[2] = {0, 0, 0, BTNS_SEP, {}, 0, 0};
    SendMessageW(c_.ToolBar3, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));

    c_.TitleLabel = Label(panel_, L"タイトル: ", 0, 0, 0, at);
    c_.Title = Make(L"EDIT", nullptr, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, panel_, kIdTitle, 0, 0, 0, 0, at);
    c_.KindLabel = Label(panel_, L"種類：", 0, 0, 0, at);
    c_.KindList = Combo(panel_, kIdKindList, 0, 0, 0, at, CBS_DROPDOWNLIST);
    // The order of KindNames gives each kind its index in the list.
    for (const char* name : KindNames) {
        SendMessageW(c_.KindList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::ToWide(name).c_str()));
    }
}

// The row above the pages: the tool bar as wide as its buttons (their text follows the font),
// then the title and the kind, ending where the panel's design width ends.
void PropLayout::LayoutTitleRow() {
    const DisplayScale& px = scale_;
    SIZE size{};
    SendMessageW(c_.ToolBar3, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    // The row's left edge is the buttons' width plus 2 pixels, never under 90 scaled; example at
    // 96 DPI, buttons 70 wide: 72 becomes 90.
    const int left = std::max<int>(size.cx + px(2), px(90));
    const int barHeight = px(kToolBarHeight);
    MoveWindow(c_.ToolBar3, 0, px(1), left, barHeight - px(2), TRUE);
    MoveWindow(c_.TitleLabel, left + px(2), px(6), px(60), px(13), TRUE);
    MoveWindow(c_.Title, left + px(62), px(2), px(140), px(kFieldHeight), TRUE);
    MoveWindow(c_.KindLabel, left + px(206), px(6), px(40), px(13), TRUE);
    // Narrower than designed, docked beside a narrow list: the list ends inside the panel.
    RECT client{};
    GetClientRect(panel_, &client);
    // Example at 96 DPI: design width 429 in a client 400 wide gives right 398, and the kind list
    // is 398 − left − 246 wide, never below 0.
    const int right = std::min<int>(px(kDesignWidth), client.right) - px(2);
    MoveWindow(c_.KindList, left + px(246), px(2), std::max(0, right - left - px(246)), px(200), TRUE);
}

void PropLayout::CreatePage1() {
    const HWND page = c_.TabSheet[0];
    // Controls on pages 1 to 3 are placed through places_, so places_.Apply moves them on a DPI
    // change and Layout never touches them.
    const Sheet at{font_.Handle(), scale_, &places_};
    Group(page, L"ユーザー登録", 4, 0, 200, 128, at);
    Label(page, L"登録名(%U)", 12, 16, 120, at);
    c_.UserID = Field(page, kIdUserID, 12, 30, 184, at);
    c_.PassBtn = FlatButton(page, L"パスワード(%P)", kIdPassBtn, 12, 58, 92, at);
    c_.PassHidden = Check(page, L"* 表示を解除", kIdPassHidden, 110, 59, 88, at);
    c_.Passwd = Field(page, kIdPasswd, 12, 80, 184, at);

    Group(page, L"プロダクト情報", 210, 0, 207, 128, at);
    Label(page, L"シリアル(%S)", 218, 16, 100, at);
    c_.SerSplit = Check(page, L"'-'で分割", kIdSerSplit, 330, 14, 80, at);
    c_.Serial = Field(page, kIdSerial, 218, 30, 191, at);
    Label(page, L"プロダクトキー(%K)", 218, 62, 110, at);
    c_.KeySplit = Check(page, L"'-'で分割", kIdKeySplit, 330, 60, 80, at);
    c_.ProdKey = Field(page, kIdProdKey, 218, 80, 191, at);

    c_.LastDateInfo = Label(page, L"", 200, 132, 217, at, kIdLastDateInfo, SS_RIGHT);
}

void PropLayout::CreatePage2() {
    const HWND page = c_.TabSheet[1];
    const Sheet at{font_.Handle(), scale_, &places_};
    Group(page, L"日付情報", 4, 0, 134, 142, at);
    Label(page, L"登録日", 12, 18, 100, at);
    c_.FirstDate = DatePicker(page, kIdFirstDate, 12, 32, 0, at);
    Label(page, L"有効期限", 12, 64, 100, at);
    // Only the limit date has the check box that lets it be unset; the first date is always set.
    c_.LimitDate = DatePicker(page, kIdLimitDate, 12, 78, DTS_SHOWNONE | WS_TABSTOP, at);

    Group(page, L"パスワードを忘れた時のヒント", 142, 0, 275, 76, at);
    Label(page, L"質問(%Q)", 150, 20, 52, at);
    c_.Hint = Field(page, kIdHint, 204, 16, 205, at);
    Label(page, L"答え(%A)", 150, 48, 52, at);
    c_.Answer = Field(page, kIdAnswer, 204, 44, 205, at);

    Group(page, L"購入情報", 142, 80, 275, 62, at);
    Label(page, L"購入店(%B)：", 150, 98, 80, at);
    c_.ShopName = Combo(page, kIdShopName, 232, 94, 177, at);
    Label(page, L"金額(%Y)：", 150, 122, 80, at);
    // Made at zero size, then placed through places_ and given the font by hand, as Make is not
    // used for it.
    c_.Price = TValueEdit::Create(page, kIdPrice, 0, 0, 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    places_.Place(c_.Price->Handle(), RECT{232, 118, 232 + 90, 118 + kFieldHeight}, scale_);
    SendMessageW(c_.Price->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(at.font), FALSE);
    c_.Doller = Check(page, L"US$", kIdDoller, 330, 120, 60, at);
}

void PropLayout::CreatePage3() {
    const HWND page = c_.TabSheet[2];
    const Sheet at{font_.Handle(), scale_, &places_};
    c_.Label6 = Label(page, L"会社/作者名(%V)：", 8, 14, 102, at);  // up to the box
    c_.Company = Combo(page, kIdCompany, 110, 10, 300, at);
    c_.URLOpenBtn = FlatButton(page, L"URL(%W)", kIdURLOpenBtn, 8, 48, 96, at);
    c_.URL = Combo(page, kIdURL, 110, 47, 300, at);
    c_.SendMailBtn = FlatButton(page, L"Mail(%M)", kIdSendMailBtn, 8, 82, 96, at);
    c_.Mail = Combo(page, kIdMail, 110, 81, 300, at);
}

void PropLayout::CreatePage4() {
    const HWND page = c_.TabSheet[3];
    // All placed by LayoutMacroPage.
    const Sheet at{font_.Handle(), scale_, nullptr};
    // Disabled, the header takes no clicks or drags; it only captions the list and the memo, and
    // Splitter2Moved keeps its sections over them.
    c_.HeaderControl1 = Make(WC_HEADERW, nullptr, HDS_HORZ | WS_DISABLED, 0, page, kIdMacroHeader, 0, 0, 0, 0, at);
    const struct {
        const wchar_t* text;
        int width;
    } sections[] = {{L"ユーザーマクロ", 102}, {L"メモ(%N)", 9999}};
    for (int i = 0; i < 2; ++i) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.fmt = HDF_LEFT | HDF_STRING;
        item.cxy = scale_(sections[i].width);
        item.pszText = const_cast<wchar_t*>(sections[i].text);
        SendMessageW(c_.HeaderControl1, HDM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    c_.Macro = Make(L"LISTBOX", nullptr, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                    page, kIdMacro, 0, 0, 0, 0, at);
    c_.Splitter2 = splitter_.Create(page, kIdSplitter2);
    // The splitter reports the new left edge of its bar, which becomes the macro list's width.
    splitter_.OnMoved = [this](int x) { Splitter2Moved(x); };
    CreateMemo();
    c_.MacroVal = TBevelLabel::Create(page, kIdMacroVal, 0, 0, 0, 0);
    SendMessageW(c_.MacroVal->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(at.font), FALSE);
    c_.MacroVal->SetColor(TBevelLabel::kWindowColor);
    c_.MacroVal->SetTextOffset(scale_(4));
    // The text offset is not a place in places_, so FollowDpi sets it again for the new scale.
    c_.MacroVal->SetLayout(TBevelLabel::Layout::Center);
}

// The memo box; made again when it changes between wrapping and not, in the same place.
void PropLayout::CreateMemo() {
    // Set before Create: a new memo window has a new handle, so c_.Memo is refreshed and the page
    // laid out again with it.
    memo_->Recreated = [this] {
        c_.Memo = memo_->Handle();
        LayoutMacroPage();
    };
    memo_->Create(c_.TabSheet[3], kIdMemo, font_.Handle(), true);
    c_.Memo = memo_->Handle();
}

void PropLayout::Layout() {
    // Does nothing until Create has made the tab control.
    if (!c_.PageControl1) return;
    LayoutTitleRow();
    RECT client;
    GetClientRect(panel_, &client);
    const int top = scale_(kToolBarHeight);
    // std::max(0L, …) keeps the height from going negative when the panel is shorter than the tool
    // bar row; RECT members are LONG, hence 0L.
    MoveWindow(c_.PageControl1, 0, top, client.right, std::max(0L, client.bottom - top), TRUE);
    RECT display{0, top, client.right, client.bottom};
    // With FALSE, TCM_ADJUSTRECT turns the tab control's rectangle into its display area below the
    // tabs; all four sheets get that same rectangle.
    SendMessageW(c_.PageControl1, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (HWND sheet : c_.TabSheet) {
        MoveWindow(sheet, display.left, display.top, std::max(0L, display.right - display.left),
                   std::max(0L, display.bottom - display.top), TRUE);
    }
    // Last, because it reads the macro sheet's new client size.
    LayoutMacroPage();
}

// The header's sections stay over the list and the memo.
void PropLayout::Splitter2Moved(int left) {
    macroWidth_ = left;
    LayoutMacroPage();
    RECT page;
    GetClientRect(c_.TabSheet[3], &page);
    // The first section covers the list and the splitter, and the second runs past the page's
    // right edge; example: page 420 wide, left 120 at 96 DPI gives 123 and 540. macroWidth_ here
    // is the value LayoutMacroPage has just clamped.
    const int widths[] = {macroWidth_ + scale_(3), static_cast<int>(page.right) + macroWidth_};
    for (int i = 0; i < 2; ++i) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = widths[i];
        SendMessageW(c_.HeaderControl1, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

void PropLayout::LayoutMacroPage() {
    RECT page;
    GetClientRect(c_.TabSheet[3], &page);
    const int headerHeight = scale_(kHeaderHeight);
    const int valHeight = scale_(kMacroValHeight);
    const int splitterWidth = scale_(kSplitterWidth);
    const int narrowest = scale_(10);
    // The list, splitter and memo fill the height between the header at the top and the value
    // label at the bottom.
    const int height = std::max(0L, page.bottom - headerHeight - valHeight);
    // Each side keeps at least 10 scaled pixels; on a very narrow page the upper bound falls back
    // to narrowest, so the bounds stay in order. Example: a page 400 wide at 96 DPI allows 10 to
    // 387.
    macroWidth_ = std::clamp(macroWidth_, narrowest,
                             std::max(narrowest, static_cast<int>(page.right) - splitterWidth - narrowest));
    MoveWindow(c_.HeaderControl1, 0, 0, page.right, headerHeight, TRUE);
    MoveWindow(c_.Macro, 0, headerHeight, macroWidth_, height, TRUE);
    MoveWindow(c_.Splitter2, macroWidth_, headerHeight, splitterWidth, height, TRUE);
    MoveWindow(c_.Memo, macroWidth_ + splitterWidth, headerHeight,
               std::max(0L, page.right - macroWidth_ - splitterWidth), height, TRUE);
    MoveWindow(c_.MacroVal->Handle(), 0, page.bottom - valHeight, page.right, valHeight, TRUE);
}

void PropLayout::FollowDpi(int dpi) {
    // Does nothing before Create, for a DPI of zero or less, or when the DPI is unchanged, so
    // repeated calls do not rescale macroWidth_ again.
    if (!panel_ || dpi <= 0 || dpi == scale_.Dpi()) return;
    // Rescaled before scale_ is replaced, since it needs both the old and the new DPI.
    macroWidth_ = RescaleDpi(macroWidth_, scale_.Dpi(), dpi);
    scale_ = DisplayScale(dpi);
    font_.SetDpi(dpi);
    font_.ApplyTo(panel_);
    for (HWND sheet : c_.TabSheet) font_.ApplyTo(sheet);
    SendMessageW(c_.ToolBar3, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolImages_));
    // TB_AUTOSIZE fits the buttons to the new font before LayoutTitleRow reads their size.
    SendMessageW(c_.ToolBar3, TB_AUTOSIZE, 0, 0);
    c_.MacroVal->SetTextOffset(scale_(4));
    // Re-places every control registered through places_; the title row and the macro page, placed
    // without them, follow in Layout.
    places_.Apply(scale_);
    Layout();
    Splitter2Moved(macroWidth_);  // the header's sections over the lists
    // RDW_ALLCHILDREN repaints the sheets and their controls after all the moves.
    RedrawWindow(panel_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace torvane
