#include "app/mini_tool_link_win.h"

#include <algorithm>

#include "app/main_commands.h"
#include "app/main_form_win.h"

namespace torvane {

// The mini tool window, hidden and without owner. It is made when first shown (or asked for):
// most runs never show it, and filling its title list for a large folder at every start would
// delay the main window. Until then the titles it would hold are kept here.
bool MiniToolLink::Make() {
    if (miniTool_) return true;
    if (!form_.created_ || form_.close_.Closed() || !form_.PassList() || form_.IsDestroying()) return false;
    TMiniTool::Host host;
    host.mainVisible = [this] { return IsWindowVisible(form_.Handle()) != FALSE; };
    host.setMainVisible = [this](bool visible) {
        if (visible) {
            form_.ShowMenuClick();
        } else {
            form_.HideBtnClick();
        }
    };
    host.closeMain = [this] { form_.ExitBtnClick(); };
    host.showVersion = [this] { form_.DispVersion(); };
    host.showHelp = [this] { form_.HelpActionExecute(); };
    host.browseURL = [this](const std::string& url) { form_.BrowseURL(url); };
    host.closed = [this] { form_.Actions()[kCmdDispMiniWin].SetChecked(false); };
    host.typingTarget = [this] { return form_.typingTarget_.Target(form_.app_.Handle()); };
    host.noteForeground = [this] { form_.typingTarget_.NoteForeground(); };
    host.showMainBehind = [this](HWND front) { form_.ShowBehind(front); };
    host.showStatus = [this](const std::string& text) { form_.statusBar_.ShowMessage(text); };
    host.keyDelay = [this] { return static_cast<int>(form_.params_.KeyDelay); };
    host.keyPause = [this] { return static_cast<int>(form_.params_.KeyPause); };
    host.addEnter = [this] { return form_.params_.AddEnter; };
    miniTool_ = std::make_unique<TMiniTool>(std::move(host));
    if (!miniTool_->CreateForm()) {
        miniTool_.reset();
        form_.Actions()[kCmdDispMiniWin].SetChecked(false);
        form_.Actions()[kCmdDispMiniWin].SetEnabled(false);
        return false;
    }
    miniTool_->SetCommandsEnabled(form_.Actions()[kCmdVersionInfo].Enabled(), form_.Actions()[kCmdHelpAction].Enabled());
    if (caption_) miniTool_->SetCaption(*caption_);
    miniTool_->AddTitles(records_);
    caption_.reset();
    records_ = {};
    return true;
}

TMiniTool* MiniToolLink::Get() {
    Make();
    return miniTool_.get();
}

// The mini tool window's "メインウィンドウ表示" button (DispMain) follows the main window.
void MiniToolLink::SetMainButton(bool down) {
    if (miniTool_) miniTool_->SetMainButton(down);
}

bool MiniToolLink::BringToFront() {
    if (!miniTool_ || !IsWindowVisible(miniTool_->Handle())) return false;
    SetForegroundWindow(miniTool_->Handle());
    return true;
}
// The mini tool window mirrors the item list: its caption names the folder or company, its
// title list holds the rows' records.
void MiniToolLink::ClearItems() {
    if (miniTool_) miniTool_->ClearItems();
    records_.clear();
}

void MiniToolLink::Fill(const std::string& caption, const std::vector<TPassItem*>& records) {
    if (miniTool_) {
        miniTool_->SetCaption(caption);
        miniTool_->AddTitles(records);
        return;
    }
    caption_ = caption;
    records_.insert(records_.end(), records.begin(), records.end());
}

void MiniToolLink::AddTitle(TPassItem* record) {
    if (miniTool_) {
        miniTool_->AddTitle(record);
    } else if (record) {
        records_.push_back(record);
    }
}

void MiniToolLink::RemoveTitle(const TPassItem* record) {
    if (miniTool_) {
        miniTool_->RemoveTitle(record);
        return;
    }
    const auto found = std::find(records_.begin(), records_.end(), record);
    if (found != records_.end()) records_.erase(found);
}

// Wine shows a window it hid again at the very top of the screen's stacking, above stay-on-top
// windows, while its own window order still has the mini window on top: the mini window was
// drawn under the main window. Placing it again below the stay-on-top windows and back makes
// Wine restack it; on Windows, where it never left the top, nothing moves.
void MiniToolLink::KeepOnTop() {
    if (!miniTool_ || !IsWindowVisible(miniTool_->Handle())) return;
    constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(miniTool_->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
    SetWindowPos(miniTool_->Handle(), HWND_TOPMOST, 0, 0, 0, 0, kFlags);
}

void MiniToolLink::Release() {
    miniTool_.reset();
    records_.clear();
}

}  // namespace torvane
