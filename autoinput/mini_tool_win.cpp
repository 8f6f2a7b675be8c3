/*
 * Builds and runs the mini tool window. CreateForm registers the class and creates the window, and
 * its WM_CREATE handling makes the tool bar, the two list boxes and the label; WM_SIZE and
 * WM_DPICHANGED lay them out again. The main window fills the title list through ClearItems,
 * AddTitles and RemoveTitle, and records_ keeps the record behind each line in the same order, so
 * a line's index is also its index in records_. Picking a title fills the macro list, and picking
 * a macro shows its preview. The buttons reach the main window only through Host callbacks, and
 * each callback is checked for being set before it is called.
 */
#include "autoinput/mini_tool_win.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "autoinput/comma_list.h"
#include "autoinput/macro.h"
#include "autoinput/send_keys_win.h"
#include "res/resource.h"
#include "tools/www_link_win.h"
#include "win/dpi.h"
#include "win/text.h"

namespace torvane {

namespace {

constexpr wchar_t kClassName[] = L"TMiniTool";
constexpr char kMacroValPrefix[] = "マクロ： ";
// Sizes at 96 DPI.
constexpr int kBorderWidth = 2;  // between the frame and the controls
// Button size at 96 DPI; Layout makes the bar 4 pixels taller than a button before scaling.
constexpr int kButtonWidth = 19;
constexpr int kButtonHeight = 18;
constexpr int kImageSize = 12;
constexpr int kWideSeparator = 39;  // before AboutBtn
constexpr int kTitleListWidth = 100;
constexpr int kMacroListWidth = 120;
constexpr int kMacroValHeight = 16;
// Control ids of the two list boxes; OnCommand tells them apart from the button ids, which start
// at 2001.
constexpr int kTitleListId = 2101;
constexpr int kMacroListId = 2102;

// One tool bar entry; SizeButtons turns each into a TBBUTTON in this order, and the tool tip
// handler looks up its hint by id.
struct ButtonDesign {
    int id;  // 0: separator
    int image;
    const wchar_t* hint;
    BYTE style;
    // The state a button starts with, used only when SizeButtons has no earlier state for that
    // position.
    bool enabled;
    // Separator width before scaling; 0 becomes an iBitmap of 0, which gives the tool bar's
    // default separator width.
    int separatorWidth;
};

// Order matters: SizeButtons gives saved states back by position. The URL and mail buttons start
// disabled until a title with an address is picked.
const ButtonDesign kButtons[] = {
    {TMiniTool::kCloseBtn, 1, L"ミニパネルを閉じる", BTNS_BUTTON, true, 0},
    {0, 0, nullptr, BTNS_SEP, true, 0},
    {TMiniTool::kExitBtn, 0, L"終了", BTNS_BUTTON, true, 0},
    {0, 0, nullptr, BTNS_SEP, true, 0},
    {TMiniTool::kDispMain, 2, L"メインウィンドウ表示", BTNS_CHECK, true, 0},
    {0, 0, nullptr, BTNS_SEP, true, 0},
    {TMiniTool::kPostBtn, 3, L"マクロ実行", BTNS_BUTTON, true, 0},
    {TMiniTool::kURLBtn, 4, L"URLを開く", BTNS_BUTTON, false, 0},
    {TMiniTool::kMailBtn, 5, L"メール送信", BTNS_BUTTON, false, 0},
    {0, 0, nullptr, BTNS_SEP, true, kWideSeparator},
    {TMiniTool::kAboutBtn, 7, L"バージョン情報", BTNS_BUTTON, true, 0},
    {TMiniTool::kHelpBtn, 6, L"ヘルプを開く", BTNS_BUTTON, true, 0},
};

// LB_ERR (-1) when no line is selected, which every caller takes as nothing picked.
int SelectedIndex(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
}

}  // namespace

TMiniTool::TMiniTool(Host host) : host_(std::move(host)), images_(IDB_MINITOOL, kImageSize) {}

TMiniTool::~TMiniTool() {
    Destroy();
}

bool TMiniTool::CreateForm() {
    WNDCLASSEXW wc{};
    // COLOR_BTNFACE + 1 is the Win32 way to name a system colour as a class brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    if (!RegisterWindowClass(kClassName, wc)) return false;
    // Created at the unscaled size and without WS_VISIBLE, so it starts hidden.
    if (!Create(kClassName, L"ミニパネル", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 0, 0, kClientWidth, kClientHeight, nullptr)) {
        return false;
    }
    // scale_ was set from the window's DPI when the controls were built during creation, so this
    // client size fits the window's display.
    win::SetClientSize(Handle(), scale_(kClientWidth), scale_(kClientHeight));
    // FormCreate: the bottom-right corner, DispMain down exactly while the main window shows.
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    // Right edge flush with the screen, bottom edge a scaled kTaskBarAllowance above the screen's
    // bottom. At 96 DPI on a 1920x1080 screen with a 300x200 window, the top-left goes to (1620,
    // 850).
    SetWindowPos(Handle(), nullptr, GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left),
                 GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top) - scale_(kTaskBarAllowance), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // DispMain starts checked only when the host can tell and says the main window shows.
    SetMainButton(host_.mainVisible && host_.mainVisible());
    return true;
}

void TMiniTool::AdoptDpi(int dpi) {
    scale_ = DisplayScale(dpi);
    font_.SetDpi(scale_.Dpi());
    images_.SetDpi(scale_.Dpi());
}

// The buttons at the scale's size. A tool bar takes a new button size only while it has no
// buttons, so they are added again, each keeping its state.
void TMiniTool::SizeButtons() {
    // fsState of each removed button, in order, so the new buttons get them back by position.
    std::vector<BYTE> states;
    // Always reads and deletes button 0, so the loop ends with the bar empty.
    while (SendMessageW(toolBar_, TB_BUTTONCOUNT, 0, 0) > 0) {
        TBBUTTON button{};
        SendMessageW(toolBar_, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&button));
        states.push_back(button.fsState);
        SendMessageW(toolBar_, TB_DELETEBUTTON, 0, 0);
    }
    SendMessageW(toolBar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_.List()));
    SendMessageW(toolBar_, TB_SETBITMAPSIZE, 0, MAKELPARAM(images_.Size(), images_.Size()));
    SendMessageW(toolBar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(scale_(kButtonWidth), scale_(kButtonHeight)));
    for (size_t index = 0; index < std::size(kButtons); ++index) {
        const ButtonDesign& design = kButtons[index];
        TBBUTTON button{};
        button.idCommand = design.id;
        button.fsStyle = design.style;
        // On the first call states is empty, so the designs' enabled flags decide. Later the saved
        // state wins, which keeps a checked DispMain and any disabled URL, mail or post button.
        button.fsState = index < states.size() ? states[index] : design.enabled ? TBSTATE_ENABLED : 0;
        // A separator's width is its image number.
        button.iBitmap = design.id ? design.image : scale_(design.separatorWidth);
        SendMessageW(toolBar_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
}

void TMiniTool::CreateControls() {
    AdoptDpi(win::WindowDpi(Handle()));
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // CCS_NORESIZE and CCS_NOPARENTALIGN leave the bar's size and place to Layout rather than to
    // the tool bar itself.
    toolBar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW,
                               nullptr,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                   CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN,
                               0, 0, 0, 0, Handle(), nullptr, instance, nullptr);
    // Must come before any button is added, so the tool bar reads each TBBUTTON at the right size.
    SendMessageW(toolBar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SizeButtons();
    line_ = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ, 0, 0, 0, 0, Handle(),
                            nullptr, instance, nullptr);
    // LBS_NOINTEGRALHEIGHT lets Layout give the lists any height, not only a whole number of
    // lines.
    const DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    titleList_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr, listStyle, 0, 0, 0, 0, Handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTitleListId)), instance, nullptr);
    macroList_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr, listStyle, 0, 0, 0, 0, Handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMacroListId)), instance, nullptr);
    macroVal_ = CreateWindowExW(0, L"STATIC", nullptr,
                                WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 0, 0,
                                0, Handle(), nullptr, instance, nullptr);
    font_.ApplyTo(Handle());
    Layout();
}

// Inside the window's 2-pixel inner border: the tool bar on top with its line, the label at the
// bottom, the title list on the left and the macro list on the right between them.
void TMiniTool::Layout() {
    const DisplayScale& px = scale_;
    RECT inner{};
    GetClientRect(Handle(), &inner);
    // At 96 DPI, a 223x165 client leaves a 219x161 inner rectangle starting at (2, 2).
    InflateRect(&inner, -px(kBorderWidth), -px(kBorderWidth));
    const int width = std::max<int>(inner.right - inner.left, 0);
    const int barHeight = px(kButtonHeight + 4);
    const int lineHeight = px(2);
    MoveWindow(toolBar_, inner.left, inner.top, width, barHeight, TRUE);
    MoveWindow(line_, inner.left, inner.top + barHeight, width, lineHeight, TRUE);
    const int top = inner.top + barHeight + lineHeight;
    // The label takes kMacroValHeight at the bottom. The lists get what remains, and never a
    // negative height when the window is very short.
    const int bottom = std::max<int>(inner.bottom - px(kMacroValHeight), top);
    const int titleWidth = px(kTitleListWidth);
    // The macro list keeps its right edge at the inner rectangle's and narrows to what the title
    // list leaves. At 96 DPI that is 219 - 100 = 119, one pixel less than the 120 it asks for.
    const int macroWidth = std::max(std::min(px(kMacroListWidth), width - titleWidth), 0);
    MoveWindow(titleList_, inner.left, top, titleWidth, bottom - top, TRUE);
    MoveWindow(macroList_, inner.right - macroWidth, top, macroWidth, bottom - top, TRUE);
    MoveWindow(macroVal_, inner.left, bottom, width, px(kMacroValHeight), TRUE);
}

void TMiniTool::ClearItems() {
    // records_ is emptied together with the lines so that indexes keep matching.
    records_.clear();
    SendMessageW(titleList_, LB_RESETCONTENT, 0, 0);
    SendMessageW(macroList_, LB_RESETCONTENT, 0, 0);
    SetMacroVal("");
    // Nothing is picked any more: none of the record's buttons has anything to act on.
    EnableButton(kPostBtn, false);
    EnableButton(kURLBtn, false);
    EnableButton(kMailBtn, false);
}

void TMiniTool::AddTitle(TPassItem* record) {
    if (!record) return;
    records_.push_back(record);
    // The list has no LBS_SORT, so LB_ADDSTRING appends and the line's index equals the record's
    // index in records_.
    SendMessageW(titleList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::ToWide(record->Title).c_str()));
}

// A list box that is drawn keeps its scroll bar up to date with every string added: for a
// folder of 20,000 records that took most of a second.
void TMiniTool::AddTitles(const std::vector<TPassItem*>& records) {
    SendMessageW(titleList_, WM_SETREDRAW, FALSE, 0);
    // Reserves room up front for records.size() lines and 32 bytes of text per record.
    SendMessageW(titleList_, LB_INITSTORAGE, records.size(), records.size() * 32);
    for (TPassItem* record : records) AddTitle(record);
    SendMessageW(titleList_, WM_SETREDRAW, TRUE, 0);
    // Redrawing was off during the adds, so the whole list is invalidated once here.
    InvalidateRect(titleList_, nullptr, TRUE);
}

void TMiniTool::RemoveTitle(const TPassItem* record) {
    for (size_t i = 0; i < records_.size(); ++i) {
        if (records_[i] != record) continue;
        // Read before the line is deleted, since deleting it changes the selection.
        const bool picked = SelectedIndex(titleList_) == static_cast<int>(i);
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
        SendMessageW(titleList_, LB_DELETESTRING, i, 0);
        if (picked) {
            // With no line picked, TitleListClick turns off the mail and URL buttons and returns
            // early.
            SendMessageW(titleList_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            SendMessageW(macroList_, LB_RESETCONTENT, 0, 0);
            TitleListClick();
        }
        // Only the first matching line is removed.
        return;
    }
}

void TMiniTool::SetCaption(const std::string& caption) {
    SetWindowTextW(Handle(), win::ToWide(caption).c_str());
}

void TMiniTool::SetMainButton(bool down) {
    SendMessageW(toolBar_, TB_CHECKBUTTON, kDispMain, MAKELPARAM(down ? TRUE : FALSE, 0));
}

void TMiniTool::SetCommandsEnabled(bool about, bool help) {
    EnableButton(kAboutBtn, about);
    EnableButton(kHelpBtn, help);
}

bool TMiniTool::ButtonEnabled(int id) const {
    return SendMessageW(toolBar_, TB_ISBUTTONENABLED, static_cast<WPARAM>(id), 0) != 0;
}

bool TMiniTool::ButtonDown(int id) const {
    return SendMessageW(toolBar_, TB_ISBUTTONCHECKED, static_cast<WPARAM>(id), 0) != 0;
}

TPassItem* TMiniTool::PickedRecord() const {
    const int index = SelectedIndex(titleList_);
    // Also checked against records_, so an index past its end gives null rather than a bad read.
    return index >= 0 && index < static_cast<int>(records_.size()) ? records_[static_cast<size_t>(index)] : nullptr;
}

void TMiniTool::EnableButton(int id, bool enabled) {
    SendMessageW(toolBar_, TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void TMiniTool::SetMacroVal(const std::string& text) {
    SetWindowTextW(macroVal_, win::ToWide(text).c_str());
}

// Closing only hides the window.
void TMiniTool::FormClose() {
    ShowWindow(Handle(), SW_HIDE);
    // Lets the main window turn its own check off after the hide.
    if (host_.closed) host_.closed();
}

void TMiniTool::CloseBtnClick() {
    // Goes through WM_CLOSE, so this button and the caption's close button both end in FormClose.
    SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

void TMiniTool::ExitBtnClick() {
    if (host_.closeMain) host_.closeMain();
}

void TMiniTool::DispMainClick() {
    // A check button has already toggled by the time its command arrives, so its state is the
    // wanted visibility.
    if (host_.setMainVisible) host_.setMainVisible(ButtonDown(kDispMain));
}

void TMiniTool::AboutBtnClick() {
    if (host_.showVersion) host_.showVersion();
}

void TMiniTool::HelpBtnClick() {
    if (host_.showHelp) host_.showHelp();
}

void TMiniTool::URLBtnClick() {
    const TPassItem* record = PickedRecord();
    // Acts only on a nonempty URL; how it is opened is left to the host.
    if (record && !record->URL.empty() && host_.browseURL) host_.browseURL(record->URL);
}

void TMiniTool::MailBtnClick() {
    const TPassItem* record = PickedRecord();
    if (record && !record->Mail.empty()) OpenMailTo(Handle(), record->Mail);
}

void TMiniTool::TitleListClick() {
    // Both are turned off first, so they stay off when no record is picked.
    EnableButton(kMailBtn, false);
    EnableButton(kURLBtn, false);
    const TPassItem* record = PickedRecord();
    if (!record) return;
    EnableButton(kMailBtn, !record->Mail.empty());
    EnableButton(kURLBtn, !record->URL.empty());
    SendMessageW(macroList_, LB_RESETCONTENT, 0, 0);
    // The entries come from the record's full macro list split at commas, and each line shows only
    // the entry's name. So a line's index is also the entry's index in that list, which
    // MacroListClick and PostBtnClick rely on.
    for (const std::string& entry : ReadCommaList(FullMacroList(record))) {
        SendMessageW(macroList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::ToWide(MacroName(entry)).c_str()));
    }
    // Nothing is selected after the refill, so this disables the post button and clears the label.
    MacroListClick();
}

void TMiniTool::MacroListClick() {
    const int index = SelectedIndex(macroList_);
    EnableButton(kPostBtn, index >= 0);
    SetMacroVal("");
    const TPassItem* record = PickedRecord();
    if (index < 0 || !record) return;
    // The label shows the prefix and a preview of the picked entry's template.
    SetMacroVal(kMacroValPrefix + PreviewText(MacroTemplate(MacroEntry(FullMacroList(record), index))));
}

// The main window is always out of the way during the run and comes back, behind the window
// typed into, if it was shown. The target is taken before anything is hidden: hiding the
// active window hands the foreground to whatever lies below it.
void TMiniTool::PostBtnClick() {
    // The index and the record are read before anything changes focus or visibility.
    const int index = SelectedIndex(macroList_);
    const TPassItem* record = PickedRecord();
    if (index < 0 || !record) return;
    win::TSendKeys keys;
    // Zero when the host gives no value.
    keys.KeyDelay = host_.keyDelay ? host_.keyDelay() : 0;
    keys.KeyPause = host_.keyPause ? host_.keyPause() : 0;
    const std::string text =
        BuildMacroText(MacroEntry(FullMacroList(record), index), host_.addEnter && host_.addEnter(), *record);
    // An entry that builds no text runs nothing: the main window is not hidden and nothing is
    // reported.
    if (text.empty()) return;
    // With no target, the main window stays as it is and Type gets null.
    const HWND target = host_.typingTarget ? host_.typingTarget() : nullptr;
    const bool mainWasVisible = host_.mainVisible && host_.mainVisible();
    if (target && host_.setMainVisible) host_.setMainVisible(false);
    const SendOutcome outcome = keys.Type(target, text);
    // Brought back only when it was visible before the run.
    if (target && mainWasVisible && host_.showMainBehind) host_.showMainBehind(target);
    ReportRun(outcome);
}

void TMiniTool::ReportRun(SendOutcome outcome) {
    const std::string message = SendOutcomeText(outcome);
    // An empty message means the run needs no report.
    if (message.empty()) return;
    SetMacroVal(message);
    if (host_.showStatus) host_.showStatus(message);
    MessageBeep(MB_ICONWARNING);
}

void TMiniTool::OnCommand(int id, int code) {
    switch (id) {
        case kCloseBtn: CloseBtnClick(); return;
        case kExitBtn: ExitBtnClick(); return;
        case kDispMain: DispMainClick(); return;
        case kPostBtn: PostBtnClick(); return;
        case kURLBtn: URLBtnClick(); return;
        case kMailBtn: MailBtnClick(); return;
        case kAboutBtn: AboutBtnClick(); return;
        case kHelpBtn: HelpBtnClick(); return;
        case kTitleListId:
            // Only a selection change counts; other list notifications are ignored.
            if (code == LBN_SELCHANGE) TitleListClick();
            return;
        case kMacroListId:
            if (code == LBN_SELCHANGE) MacroListClick();
            // A double click runs the picked macro, just as the post button does.
            if (code == LBN_DBLCLK) PostBtnClick();
            return;
    }
}

LRESULT TMiniTool::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            CreateControls();
            return 0;
        case WM_SIZE:
            Layout();
            return 0;
        case WM_DPICHANGED:
            // HIWORD of wParam is the new DPI along the Y axis.
            AdoptDpi(HIWORD(wParam));
            // The scale comes first, because SizeButtons, the font and Layout all read it.
            SizeButtons();
            font_.ApplyTo(Handle());
            win::ApplySuggestedRect(Handle(), lParam);
            Layout();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            auto& header = *reinterpret_cast<NMHDR*>(lParam);
            // Tool tips ask for their text by the button's command id, which arrives in idFrom.
            // The hints are static strings, so their pointers stay valid.
            if (header.code == TTN_GETDISPINFOW) {
                auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
                for (const ButtonDesign& design : kButtons) {
                    if (design.id != 0 && static_cast<UINT_PTR>(design.id) == header.idFrom) {
                        info.lpszText = const_cast<wchar_t*>(design.hint);
                    }
                }
                return 0;
            }
            break;
        }
        case WM_MOUSEACTIVATE:
            // Falls through to the default handling, so the click still activates the window.
            if (host_.noteForeground) host_.noteForeground();
            break;
        case WM_CLOSE:
            // Returns 0 instead of passing the message on, so the default handling never destroys
            // the window.
            FormClose();
            return 0;
    }
    return Window::HandleMessage(msg, wParam, lParam);
}

}  // namespace torvane
