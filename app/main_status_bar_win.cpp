#include "app/main_status_bar_win.h"

#include <commctrl.h>

#include "store/sjis.h"
#include "store/strong_file.h"
#include "win/text.h"

namespace torvane {

bool MainStatusBar::Visible() const {
    return (GetWindowLongPtrW(bar_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void MainStatusBar::SetVisible(bool visible) {
    ShowWindow(bar_, visible ? SW_SHOW : SW_HIDE);
}

// Whether the records on the disk are protected, and how strongly, is what a user asks before
// sending the file anywhere.
void MainStatusBar::ShowFile(const std::string& fileName) {
    const wchar_t* kind = IsStrongFileName(fileName)      ? L"[強力暗号化] "
                          : IsProtectedFileName(fileName) ? L"[暗号化] "
                                                          : L"[暗号化なし] ";
    const std::wstring text = kind + win::ToWide(fileName);
    SendMessageW(bar_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void MainStatusBar::ShowMessage(const std::string& text) {
    SendMessageW(bar_, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(win::ToWide(text).c_str()));
}

void MainStatusBar::LayoutParts(int width) {
    int parts[] = {width / 2, -1};
    SendMessageW(bar_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
}

}  // namespace torvane
