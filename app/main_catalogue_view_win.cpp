#include "app/main_catalogue_view_win.h"

#include "app/main_form_win.h"
#include "app/startup_trace_win.h"

namespace torvane {

void MainCatalogueView::LetGoOfRecords() {
    // The rows, the mini window's titles and the panel point into the record list.
    form_.records_.ClearItemList();
    form_.mini_.ClearItems();
    form_.folders_.Tree().Reset();
}

void MainCatalogueView::ShowRecords(const CataloguePlace& place) {
    StartupMark("load");
    FolderPane& folders = form_.folders_;
    RecordListPane& records = form_.records_;
    {
        RedrawLock::Hold treeHold(folders.Redraw());
        RedrawLock::Hold listHold(records.Redraw());
        folders.Tree().Reset();
        folders.BuildTree();
        records.RebuildCompanies();
        StartupMark("tree");
    }
    folders.SelectAndFill(folders.Tree().Top());
    if (!place.folder.empty()) folders.SelectNodeByPath(place.folder);
    if (!place.record) return;
    ItemList& items = records.Items();
    for (int row = 0; row < items.Count(); ++row) {
        if (SameRecordKey(*items.RowRecord(row), *place.record)) {
            items.Select(row);
            return;
        }
    }
}

CataloguePlace MainCatalogueView::Place() const {
    CataloguePlace place;
    place.folder = form_.folders_.SelectedNodePath();
    if (const TPassItem* selected = form_.records_.Items().Selected()) place.record = *selected;
    return place;
}

void MainCatalogueView::ShowFile() {
    form_.statusBar_.ShowFile(form_.files_.CurrentFile());
}

void MainCatalogueView::ShowStatus(const std::string& text) {
    form_.statusBar_.ShowMessage(text);
}

// A load or a save: the wait cursor shows and the tree and the item list are not drawn half
// filled; the window takes no commands meanwhile (the close sequence counts the catalogue's
// work as modal), and a close asked for meanwhile comes once it has ended.
void MainCatalogueView::Working(bool working) {
    if (working) {
        wait_.emplace();
        treeHold_.emplace(form_.folders_.Redraw());
        listHold_.emplace(form_.records_.Redraw());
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
