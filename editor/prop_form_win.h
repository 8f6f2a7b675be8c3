#pragma once
// TPropForm, the property panel: the record editor. It shows every field of the record the
// main window selected and writes each change back into that record the moment it is made,
// with the record's last-change date set to today; Undo takes the record back to the state it
// had when it was attached. It docks under the main window's item list or floats. Its controls
// and their places are a PropLayout, its macro list a PropMacroList.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/dock_client_form_win.h"
#include "editor/memo_box_win.h"
#include "editor/prop_item.h"
#include "editor/prop_layout_win.h"
#include "editor/prop_macros_win.h"
#include "store/pass_item.h"

namespace torvane {

// What the panel needs from the main window.
struct PropFormHost {
    // After every write-back and Undo: refill the row, mark the list changed.
    std::function<void(TPassItem*)> RefreshSelectedItem;
    // URLOpenBtn: the link opener's BrowseURL.
    std::function<void(const std::string& url)> BrowseURL;
    // The panel was shown or hidden.
    std::function<void(bool visible)> VisibleChanged;
    // A macro of the record was added, changed or deleted: mark the list changed and rebuild
    // the macro menu.
    std::function<void(TPassItem*)> MacroChanged;
    // Runs entry `entry` of the main window's macro menu.
    std::function<void(int entry)> MacroExecute;
};

class TPropForm : public TDockClientForm {
public:
    static constexpr int kClientWidth = PropLayout::kDesignWidth;
    static constexpr int kClientHeight = PropLayout::kDesignHeight;

    // toolImages: the main window's button images (CloseBtn, UndoBtn take theirs from there).
    TPropForm(PropFormHost host, HIMAGELIST toolImages);
    ~TPropForm() override;

    // Creates the panel floating and hidden, owned by owner, and runs FormCreate.
    bool CreatePanel(HWND owner);
    // Lays the panel out again for a display of dpi (when docked, its main window's).
    void FollowDpi(int dpi);

    void SetItem(TPassItem* record);
    // The histories gathered before the panel was made join its drop-down lists, as if it had
    // shown those records itself.
    void AddToHistories(const PanelHistories& histories);
    TPassItem* CurrentItem() const { return currentItem_; }
    void ItemChanged();
    void UndoBtnClick();
    void CloseBtnClick();
    void StringHidenClick();
    void PassBtnClick();
    void URLOpenBtnClick();
    void SendMailBtnClick();
    // The main window's page switch: the company field is editable on the category page only.
    void SetCompanyEditable(bool editable);
    // After a new record: the caret goes to its title.
    void FocusTitle();
    void ShowPage(int index);
    int ActivePage() const;

    const PropControls& Controls() const { return layout_.Controls(); }
    PropMacroList& Macros() { return macros_; }
    // The drop-down history of a combo box, first entry first.
    std::vector<std::string> History(HWND combo) const;
    bool UndoEnabled() const;
    // The tool tip a control shows; empty when it has none.
    std::wstring ToolTipText(HWND control) const;
    // For the message loop: the panel's keyboard navigation. True when handled.
    bool PreTranslateMessage(MSG& msg);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void VisibleChanged(bool visible) override;

private:
    void FormCreate();
    void DisplayItem(const TPassItem& item);
    void AddComboHistory(HWND combo);
    POINT PageCorner() const;
    // The record as the controls show it, all but its memo (memoBox_.Text()).
    TPassItem Candidate() const;
    bool OnCommand(int id, int code, HWND control);
    // A character the data file cannot hold, typed or pasted into a field: the field goes back to
    // the record's text and the user is told which character it was. True when one was refused.
    bool RefuseUnstorable();
    void PriceRefused();
    void DollerClick();
    void CreateToolTips();
    bool OnNotify(NMHDR& header);

    PropFormHost host_;
    PropLayout layout_;
    // The controls, as the layout made them.
    const PropControls& c_ = layout_.Controls();
    PropMacroList macros_;
    TPassItem* currentItem_ = nullptr;
    TPassItem blankItem_;
    TPassItem undoCopy_;
    TMemoBox memoBox_;
    // What the date pickers showed after the last refill: a picker still showing it has not been
    // touched, and a record's day it cannot show stays.
    PickedDate firstShown_;
    PickedDate limitShown_;
    HWND toolTip_ = nullptr;
    bool companyEditable_ = true;
};

}  // namespace torvane
