#include "app/panel_link_win.h"

#include "app/display_scale.h"
#include "app/main_commands.h"
#include "app/main_form_win.h"

namespace torvane {

// The property panel: docked into DockPanel1, visible as PROPVIEW says, shown and hidden by
// PropBtn and DispProp. It is made when first shown: most runs start with it hidden, and its
// many controls would cost a good part of the start-up.
void PanelLink::Create(HWND dockSite) {
    TMainForm& form = form_;
    dockPanel_.Attach(dockSite, DockAlign::Bottom);
    dockPanel_.OnSizeChanged = [this](int size) {
        dockHeight_ = size;
        if (!form_.IsDestroying()) form_.layout_.Arrange();
    };
    // Collapsed, as it is with the hidden panel docked in it.
    dockPanel_.UpdatePanelSize(nullptr);
    // Until the panel exists; then the panel's own binding takes PropBtn over.
    form.Actions()[kCmdPropBtn].SetHandler([this] {
        SetVisible(SendMessageW(form_.Controls().ToolBar1, TB_ISBUTTONCHECKED, kCmdPropBtn, 0) != 0);
    });
    form.Actions()[kCmdPropBtn].SetEnabled(true);
    form.Actions()[kCmdDispProp].SetHandler([this] { SetVisible(!Visible()); });
    form.Actions()[kCmdDispProp].SetEnabled(true);
    if (form.params_.PropView) SetVisible(true);
}

// Made hidden, docked, showing what it would show had it been there from the start. False when
// the window could not be made: the panel's commands then go off.
bool PanelLink::Make() {
    if (propForm_) return true;
    TMainForm& form = form_;
    PropFormHost host;
    host.RefreshSelectedItem = [this](TPassItem* record) { form_.records_.RefreshSelectedItem(record); };
    host.BrowseURL = [this](const std::string& url) { form_.BrowseURL(url); };
    host.VisibleChanged = [this](bool visible) { form_.Actions()[kCmdDispProp].SetChecked(visible); };
    host.MacroChanged = [this](TPassItem* record) {
        form_.SetModified();
        form_.commands_.UpdateMacroMenu(record);
    };
    // The panel's macro list runs entry `entry` of the macro menu.
    host.MacroExecute = [this](int entry) { form_.commands_.MacroExecute(entry); };
    propForm_ = std::make_unique<TPropForm>(std::move(host), form.layout_.ToolImages().List());
    if (!propForm_->CreatePanel(form.Handle())) {
        propForm_.reset();
        form.Actions()[kCmdPropBtn].SetEnabled(false);
        form.Actions()[kCmdDispProp].SetEnabled(false);
        return false;
    }
    propForm_->ManualDock(dockPanel_);
    propForm_->AddToHistories(histories_);
    histories_ = {};
    propForm_->SetCompanyEditable(companyEditable_);
    propForm_->SetItem(item_);
    // A PropBtn pressed to ask for the panel shows it now.
    propForm_->SetVisibleButton(form.Controls().ToolBar1, kCmdPropBtn, &form.Actions()[kCmdPropBtn]);
    return true;
}

void PanelLink::SetVisible(bool visible) {
    if (visible) Make();
    if (propForm_) {
        propForm_->SetVisible(visible);
        return;
    }
    visible_ = visible;
    SendMessageW(form_.Controls().ToolBar1, TB_CHECKBUTTON, kCmdPropBtn, MAKELPARAM(visible ? TRUE : FALSE, 0));
}

bool PanelLink::Visible() const {
    return propForm_ ? propForm_->Visible() : visible_;
}

// A new record is typed in at once: the panel shows, hidden or not, with its title selected.
void PanelLink::FocusTitle() {
    SetVisible(true);
    if (propForm_ && propForm_->Visible()) propForm_->FocusTitle();
}

// What the selected row shows goes to the property panel (SetItem); the record is also kept, so
// the window can say what it was handed.
void PanelLink::SetItem(TPassItem* record) {
    item_ = record;
    if (propForm_) {
        propForm_->SetItem(record);
    } else if (record) {
        histories_.Add(*record);
    }
}

void PanelLink::SetCompanyEditable(bool editable) {
    companyEditable_ = editable;
    if (propForm_) propForm_->SetCompanyEditable(editable);
}

void PanelLink::FollowDpi(int oldDpi, int dpi) {
    if (dockPanel_.DockSize > 0) dockPanel_.DockSize = RescaleDpi(dockPanel_.DockSize, oldDpi, dpi);
    if (propForm_ && propForm_->HostDockSite()) {
        propForm_->FollowDpi(dpi);
        dockPanel_.UpdatePanelSize(nullptr);
    }
}

}  // namespace torvane
