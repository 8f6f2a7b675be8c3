#pragma once
// The main window as the open catalogue sees it: the tree and the lists let go of the records
// before they are replaced and show them again afterwards, where the user was.
#include <windows.h>

#include <optional>
#include <string>

#include "app/busy_scope_win.h"
#include "store/catalogue.h"

namespace torvane {

class TMainForm;

class MainCatalogueView : public ICatalogueView {
public:
    explicit MainCatalogueView(TMainForm& form) : form_(form) {}

    void LetGoOfRecords() override;
    void ShowRecords(const CataloguePlace& place) override;
    CataloguePlace Place() const override;
    void ShowFile() override;
    void ShowStatus(const std::string& text) override;
    void Working(bool working) override;
    bool CloseWaiting() const override;

private:
    TMainForm& form_;
    std::optional<WaitCursor> wait_;
    std::optional<RedrawLock::Hold> treeHold_;
    std::optional<RedrawLock::Hold> listHold_;
};

}  // namespace torvane
