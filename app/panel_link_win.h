#pragma once
// The main window's link to the property panel: docked into the dock site below the item
// list, visible as the settings say, shown and hidden by its button and menu item. It is made
// when first shown; until then what it would show is kept here.
#include <windows.h>

#include <memory>

#include "editor/dock_panel_win.h"
#include "editor/prop_form_win.h"
#include "editor/prop_item.h"

namespace torvane {

class TMainForm;

class PanelLink {
public:
    explicit PanelLink(TMainForm& form) : form_(form) {}

    // Binds the dock site and the panel's commands; shows the panel when the settings say so.
    void Create(HWND dockSite);
    // False when the window could not be made: the panel's commands then go off.
    bool Make();
    void SetVisible(bool visible);
    bool Visible() const;
    // A new record is typed in at once: the panel shows, hidden or not, with its title selected.
    void FocusTitle();
    // The record the selected row shows; null for none.
    void SetItem(TPassItem* record);
    // The company label and field: editable on the category page only.
    void SetCompanyEditable(bool editable);
    // The last record handed to the panel; null for none.
    TPassItem* Item() const { return item_; }
    // Null until first shown.
    TPropForm* Form() { return propForm_.get(); }
    TDockPanel& DockSite() { return dockPanel_; }
    // One pixel while nothing is docked.
    int DockHeight() const { return dockHeight_; }
    // The main window moved to a display of another resolution: the dock site's height and a
    // docked panel follow; floating, the panel has a display of its own and hears of it itself.
    void FollowDpi(int oldDpi, int dpi);

private:
    TMainForm& form_;
    TPassItem* item_ = nullptr;
    // What the panel takes over when it is made.
    PanelHistories histories_;
    bool companyEditable_ = true;
    // The visibility, as the settings and the button give it, until the panel exists.
    bool visible_ = false;
    int dockHeight_ = 1;
    // Last: the panel goes before the dock site.
    TDockPanel dockPanel_;
    std::unique_ptr<TPropForm> propForm_;
};

}  // namespace torvane
