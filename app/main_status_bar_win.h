#pragma once
// The main window's status bar: the data file's kind and name on the left, the last word for
// the user on the right.
#include <windows.h>

#include <string>

namespace torvane {

class MainStatusBar {
public:
    void Attach(HWND bar) { bar_ = bar; }
    // The bar's own state: while the window is hidden (at start) IsWindowVisible would say no.
    bool Visible() const;
    // The window lays itself out again afterwards.
    void SetVisible(bool visible);
    // The kind of file in front of its name.
    void ShowFile(const std::string& fileName);
    // A word for the user, beside the file name, until the next one.
    void ShowMessage(const std::string& text);
    // The file name takes the left half of width, messages the right.
    void LayoutParts(int width);

private:
    HWND bar_ = nullptr;
};

}  // namespace torvane
