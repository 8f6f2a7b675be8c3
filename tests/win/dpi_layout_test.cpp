// Every window of the program at the display's resolution: no label's or button's text is wider
// than its control, and no control lies outside its window. These run with the other tests at
// 96 DPI and again at 144 and 192 (ctest dpi_layout_144, dpi_layout_192, where
// TORVANE_EXPECT_DPI says which resolution the display must report), leaving pictures of each
// window for `make screenshots`.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "autoinput/macro_form_win.h"
#include "autoinput/mini_tool_win.h"
#include "editor/prop_form_win.h"
#include "res/resource.h"
#include "settings/setup_form_win.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/modal_helper.h"
#include "tests/win/program_folder.h"
#include "tests/win/screenshot.h"
#include "tools/about_dialog_win.h"
#include "tools/pass_gen_win.h"
#include "win/dpi.h"
#include "win/pass_form_win.h"
#include "win/platform_win.h"
#include "win/text.h"

namespace torvane {
namespace {

using wintest::ModalAnswerer;
using wintest::PumpMessages;
using wintest::Reply;

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::string DescribeControl(HWND control) {
    return win::ToSjis(ClassOf(control) + L" \"" + wintest::TextOf(control) + L"\" id " +
                       std::to_wstring(GetDlgCtrlID(control)));
}

// The room a control's text needs, drawn with the control's own font; wrapWidth 0: on one line.
SIZE TextExtent(HWND control, const std::wstring& text, UINT format, int wrapWidth) {
    HDC dc = GetDC(control);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    RECT rect{0, 0, wrapWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              format | DT_CALCRECT | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return SIZE{rect.right, rect.bottom};
}

// What a control must have room for beside its text: a check box's box and the gap after it
// (half a digit's width, as the button draws it), a button's edges; -1 for controls whose text
// is not checked (images, text shortened with an ellipsis on purpose, classes of ours that draw
// themselves).
int TextAllowance(HWND control, const DisplayScale& px) {
    const std::wstring name = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (_wcsicmp(name.c_str(), L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        const bool text =
            type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
        return text && !(style & SS_ELLIPSISMASK) ? 0 : -1;
    }
    if (_wcsicmp(name.c_str(), L"Button") == 0) {
        switch (style & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON:
                return (style & (BS_BITMAP | BS_ICON)) ? -1 : px(4);
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return px(12) + 1 + TextExtent(control, L"0", 0, 0).cx / 2;
            case BS_GROUPBOX:
                return px(8) * 2;  // the caption sits in the frame's top line, inset at both ends
        }
    }
    return -1;
}

std::string Pair(LONG a, LONG b, const char* between = "x") {
    return std::to_string(a) + between + std::to_string(b);
}

// Each fault as a line: text that does not fit, a control outside its parent's client area, a
// tool-bar button cut off by its bar. dpi: what the window is laid out for, when not its display's.
std::vector<std::string> LayoutFaults(HWND window, int dpi = 0) {
    std::vector<std::string> faults;
    const DisplayScale px(dpi ? dpi : win::WindowDpi(window));
    std::function<void(HWND)> walk = [&](HWND parent) {
        RECT inside{};
        GetClientRect(parent, &inside);
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child)) continue;
            RECT rect{};
            GetWindowRect(child, &rect);
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
            if (rect.left < inside.left || rect.top < inside.top || rect.right > inside.right ||
                rect.bottom > inside.bottom) {
                faults.push_back(DescribeControl(child) + " at " + Pair(rect.left, rect.top, ",") + "-" +
                                 Pair(rect.right, rect.bottom, ",") + " lies outside its window's " +
                                 Pair(inside.right, inside.bottom));
            }
            if (ClassOf(child) == TOOLBARCLASSNAMEW) {
                RECT bar{};
                GetClientRect(child, &bar);
                const int count = static_cast<int>(SendMessageW(child, TB_BUTTONCOUNT, 0, 0));
                for (int i = 0; i < count; ++i) {
                    RECT button{};
                    SendMessageW(child, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
                    if (button.right > bar.right || button.bottom > bar.bottom) {
                        faults.push_back(DescribeControl(child) + ": button " + std::to_string(i) + " ends at " +
                                         Pair(button.right, button.bottom, ",") + ", past the bar's " +
                                         Pair(bar.right, bar.bottom));
                    }
                }
            }
            const int allowance = TextAllowance(child, px);
            if (allowance >= 0 && !wintest::TextOf(child).empty()) {
                RECT client{};
                GetClientRect(child, &client);
                const std::wstring text = wintest::TextOf(child);
                const LONG style = GetWindowLongW(child, GWL_STYLE);
                const bool isStatic = _wcsicmp(ClassOf(child).c_str(), L"Static") == 0;
                const UINT format = isStatic && (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
                // A label one line high is read on one line; a taller one wraps its words.
                const SIZE line = TextExtent(child, text, format, 0);
                const bool wraps = isStatic && (style & SS_TYPEMASK) <= SS_RIGHT && client.bottom >= 2 * line.cy;
                const SIZE need = wraps ? TextExtent(child, text, format, client.right) : line;
                if (need.cx + allowance > client.right || need.cy > client.bottom) {
                    faults.push_back(DescribeControl(child) + " needs " + Pair(need.cx + allowance, need.cy) +
                                     ", has " + Pair(client.right, client.bottom));
                }
            }
            walk(child);
        }
    };
    walk(window);
    return faults;
}

// Checks the window and saves its picture as dpi_<name>.
void CheckWindow(HWND window, const std::string& name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (const std::string& fault : LayoutFaults(window)) ADD_FAILURE() << name << ": " << fault;
    wintest::SaveScreenshot(window, ("dpi_" + name).c_str());
}

// The resolution the session was set up for, when the test runs in one.
int ExpectedDpi() {
    const char* value = std::getenv("TORVANE_EXPECT_DPI");
    return value ? std::atoi(value) : 0;
}

class DpiLayoutTest : public wintest::MainWindowTest {
protected:
    void StartWithPanel() {
        TPassItem record = wintest::Record("ソフトウェア", "オフィス統合パック", "サンプル商会");
        record.URL = "http://example.com/";
        WriteData({record, wintest::Record("ソフトウェア", "ウイルス対策 2026")}, "PROPVIEW=1\r\n");
        Start();
        ShowWindow(Main(), SW_SHOW);
        Select(Node("ソフトウェア"));
        LVITEMW state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(C().ListView1, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        PumpMessages(50);
    }
};

// The manifest embedded in the program declares per-monitor awareness, else Windows tells the
// program 96 and stretches its windows. Wine 8 reports the process aware with or without it, so
// the declaration is read back from the resource; a malformed manifest stops the program on
// Windows, hence the well-formed checks.
TEST(DpiAwarenessTest, TheManifestDeclaresPerMonitorAwarenessAndTheSystemsItKnows) {
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    const std::string manifest(bytes, SizeofResource(nullptr, found));
    for (const char* part : {
             ">PerMonitorV2, PerMonitor</dpiAwareness>",
             ">true/pm</dpiAware>",
             ">true</longPathAware>",
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
             "</assembly>",
         }) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

TEST_F(DpiLayoutTest, TheWindowsAreDrawnAtTheDisplaysResolution) {
    StartWithPanel();
    const int dpi = win::WindowDpi(Main());
    if (ExpectedDpi()) {
        EXPECT_EQ(ExpectedDpi(), dpi);
    }
    const DisplayScale px(dpi);
    RECT window{};
    GetWindowRect(Main(), &window);
    EXPECT_EQ(px(TMainForm::kDesignWidth), window.right - window.left);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(C().ListView1, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(-px(win::kFormFontHeight), font.lfHeight);
    // The images drawn for the resolution, not the small ones blown up.
    int imageWidth = 0, imageHeight = 0;
    ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(SendMessageW(C().ToolBar1, TB_GETIMAGELIST, 0, 0)), &imageWidth,
                          &imageHeight);
    EXPECT_EQ(16 * ImagePercentForDpi(dpi) / 100, imageWidth);
}

TEST_F(DpiLayoutTest, MainWindowAndPanelPages) {
    StartWithPanel();
    TPropForm* panel = form_->Panel().Form();
    ASSERT_NE(panel, nullptr);
    for (int page = 0; page < 4; ++page) {
        panel->ShowPage(page);
        CheckWindow(Main(), "main_panel_page" + std::to_string(page + 1));
    }
    panel->ShowPage(0);
    ShowPage(1);
    CheckWindow(Main(), "main_company_page");
}

TEST_F(DpiLayoutTest, MiniToolWindow) {
    StartWithPanel();
    SendMessageW(Main(), WM_COMMAND, kCmdDispMiniWin, 0);
    TMiniTool* mini = form_->MiniTool();
    ASSERT_NE(mini, nullptr);
    SendMessageW(mini->TitleList(), LB_SETCURSEL, 0, 0);
    SendMessageW(mini->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(mini->TitleList()), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(mini->TitleList()));
    PumpMessages(50);
    CheckWindow(mini->Handle(), "mini_tool");
}

int FontHeight(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight;
}

int ImageSize(HWND toolBar) {
    int width = 0, height = 0;
    ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(SendMessageW(toolBar, TB_GETIMAGELIST, 0, 0)), &width, &height);
    return width;
}

int Width(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

// Dragged onto a display of another resolution (150 % and 200 % scaling), the window takes the
// place Windows suggests and everything in it is drawn for the new resolution, the widths the user set kept in
// proportion.
TEST_F(DpiLayoutTest, MovedToADisplayOfAnotherResolutionEverythingFollows) {
    StartWithPanel();
    const int from = win::WindowDpi(Main());
    const int to = from == 144 ? 192 : 144;  // a window that fits the test's desktop
    const DisplayScale px(to);
    ListView_SetColumnWidth(C().ListView1, 1, RescaleDpi(130, kDesignDpi, from));  // as a user dragged it
    const int column = ListView_GetColumnWidth(C().ListView1, 1);
    const int pages = Width(C().PageControl1);
    RECT window{};
    GetWindowRect(Main(), &window);
    RECT suggested{window.left, window.top, window.left + RescaleDpi(window.right - window.left, from, to),
                   window.top + RescaleDpi(window.bottom - window.top, from, to)};
    SendMessageW(Main(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    PumpMessages(50);

    RECT now{};
    GetWindowRect(Main(), &now);
    EXPECT_TRUE(EqualRect(&now, &suggested));
    for (HWND control : {C().ListView1, C().TreeView1, C().StatusBar1, form_->Panel().Form()->Controls().Title}) {
        EXPECT_EQ(-px(win::kFormFontHeight), FontHeight(control)) << DescribeControl(control);
    }
    EXPECT_EQ(16 * ImagePercentForDpi(to) / 100, ImageSize(C().ToolBar1));
    EXPECT_EQ(RescaleDpi(column, from, to), ListView_GetColumnWidth(C().ListView1, 1));
    EXPECT_EQ(RescaleDpi(pages, from, to), Width(C().PageControl1));
    EXPECT_EQ(px(140), Width(form_->Panel().Form()->Controls().Title));

    SendMessageW(Main(), WM_COMMAND, kCmdDispMiniWin, 0);
    TMiniTool* mini = form_->MiniTool();
    ASSERT_NE(mini, nullptr);
    GetWindowRect(mini->Handle(), &window);
    suggested = RECT{window.left, window.top, window.left + RescaleDpi(window.right - window.left, from, to),
                     window.top + RescaleDpi(window.bottom - window.top, from, to)};
    SendMessageW(mini->Handle(), WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(12 * ImagePercentForDpi(to) / 100, ImageSize(mini->ToolBar1()));
    EXPECT_EQ(-px(win::kFormFontHeight), FontHeight(mini->TitleList()));
    for (HWND moved : {Main(), mini->Handle()}) {
        for (const std::string& fault : LayoutFaults(moved, to)) ADD_FAILURE() << fault;
    }
}

// Each dialog, checked while it shows.
TEST(DpiDialogTest, EveryDialog) {
    const auto check = [](const wchar_t* caption, const char* name, int closeId) {
        return Reply::Press(caption, closeId).Then([name](HWND dialog) { CheckWindow(dialog, name); });
    };
    {
        ModalAnswerer answerer({check(L"パスワードを入力してください", "pass_form", IDCANCEL)});
        TPassForm form;
        std::string text;
        ShowPasswordDialog(form, "パスワードを入力してください", text);
        EXPECT_TRUE(answerer.Done());
    }
    {
        ModalAnswerer answerer({check(L"Torvane の情報", "about_form", IDOK)});
        TAboutDialog().ShowAbout(nullptr);
        EXPECT_TRUE(answerer.Done());
    }
    {
        wintest::ProgramFolder folder;
        win::WinFileOps fileOps;
        TInitParam params(fileOps);
        params.LoadParams(folder.SettingsFile());
        ModalAnswerer answerer({check(L"オプション設定", "setup_form", IDCANCEL)});
        ShowSetupForm(nullptr, params, nullptr);
        EXPECT_TRUE(answerer.Done());
    }
    {
        ModalAnswerer answerer({check(L"パスワード生成", "pass_gen", IDC_PASSGEN_CLOSE)});
        TPassGen().ShowModal(nullptr);
        EXPECT_TRUE(answerer.Done());
    }
    {
        ModalAnswerer answerer({check(L"マクロ定義", "macro_form", IDCANCEL)});
        TMacroForm().ShowModal(nullptr);
        EXPECT_TRUE(answerer.Done());
    }
}

}  // namespace
}  // namespace torvane
