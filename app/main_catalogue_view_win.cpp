#include "app/main_catalogue_view_win.h"

#include "app/main_form_win.h"
#include "app/startup_trace_win.h"

namespace torvane {

void MainCatalogueView::LetGoOfRecords() {
    // The rows, the mini window's titles and the panel point into the record list.
    form_.ClearItemList();
    form_.ClearMiniToolItems();
    form_.tree_.Reset();
}

void MainCatalogueView::ShowRecords(const CataloguePlace& place) {
    StartupMark("load");
    {
        RedrawLock::Hold treeHold(form_.treeRedraw_);
        RedrawLock::Hold listHold(form_.listRedraw_);
        form_.tree_.Reset();
        form_.BuildTree();
        // The company page builds its list whenever it is shown; hidden, the list only lets go
        // of the rows of the records before.
        if (form_.ActivePage() == 1) {
            form_.BuildCompanyList();
        } else {
            form_.companyList_.Clear();
        }
        StartupMark("tree");
    }
    form_.SelectAndFill(form_.tree_.Top());
    if (!place.folder.empty()) form_.SelectNodeByPath(place.folder);
    if (!place.record) return;
    for (int row = 0; row < form_.itemList_.Count(); ++row) {
        if (SameRecordKey(*form_.itemList_.RowRecord(row), *place.record)) {
            form_.itemList_.Select(row);
            return;
        }
    }
}

CataloguePlace MainCatalogueView::Place() const {
    CataloguePlace place;
    place.folder = form_.SelectedNodePath();
    if (const TPassItem* selected = form_.itemList_.Selected()) place.record = *selected;
    return place;
}

void MainCatalogueView::ShowFile() {
    form_.ShowFileName();
}

void MainCatalogueView::ShowStatus(const std::string& text) {
    form_.ShowStatusMessage(text);
}

// A load or a save: the wait cursor shows and the tree and the item list are not drawn half
// filled; the window takes no commands meanwhile (the close sequence counts the catalogue's
// work as modal), and a close asked for meanwhile comes once it has ended.
void MainCatalogueView::Working(bool working) {
    if (working) {
        wait_.emplace();
        treeHold_.emplace(form_.treeRedraw_);
        listHold_.emplace(form_.listRedraw_);
        return;
    }
    listHold_.reset();
    treeHold_.reset();
    wait_.reset();
    form_.close_.PostIfPending();
}

bool MainCatalogueView::CloseWaiting() const {
    return form_.close_.Pending();
}

}  // namespace torvane
