#pragma once
// The main window's link to the mini tool window: made when first shown (or asked for), it
// mirrors the item list (its caption names the folder or company, its title list holds the
// rows' records); until it is made, what it would show is kept here.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoinput/mini_tool_win.h"

namespace torvane {

class TMainForm;

class MiniToolLink {
public:
    explicit MiniToolLink(TMainForm& form) : form_(form) {}

    // False when the window cannot be made (the program closes) or could not be created.
    bool Make();
    // Made when asked for; null when it cannot be.
    TMiniTool* Get();
    // Null until made; never makes it.
    HWND Window() const { return miniTool_ ? miniTool_->Handle() : nullptr; }
    // Its "メインウィンドウ表示" button follows the main window.
    void SetMainButton(bool down);
    // False when it is not shown.
    bool BringToFront();
    void ClearItems();
    void Fill(const std::string& caption, const std::vector<TPassItem*>& records);
    // The title list gains an added record and loses a deleted one.
    void AddTitle(TPassItem* record);
    void RemoveTitle(const TPassItem* record);
    void KeepOnTop();
    void Release();

private:
    TMainForm& form_;
    std::unique_ptr<TMiniTool> miniTool_;
    std::optional<std::string> caption_;
    std::vector<TPassItem*> records_;
};

}  // namespace torvane
