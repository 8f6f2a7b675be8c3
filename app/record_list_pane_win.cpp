#include "app/record_list_pane_win.h"

#include <string>
#include <vector>

#include "app/item_view.h"
#include "app/main_form_win.h"

namespace torvane {

namespace {

constexpr char kMiniToolHint[] = "ミニパネル";

std::string MiniToolCaption(const std::string& name) {
    return std::string(kMiniToolHint) + " - " + name;
}

bool SelectionChanged(const NMLISTVIEW& change) {
    return (change.uChanged & LVIF_STATE) && ((change.uOldState ^ change.uNewState) & LVIS_SELECTED);
}

}  // namespace

void RecordListPane::Attach(HWND pages, HWND items, HWND companies) {
    pages_ = pages;
    items_ = items;
    itemList_.Attach(items);
    companyList_.Attach(companies);
    listRedraw_.Attach(items);
    companyRedraw_.Attach(companies);
}

int RecordListPane::ActivePage() const {
    return static_cast<int>(SendMessageW(pages_, TCM_GETCURSEL, 0, 0));
}

// Fills the list with the selected folder's own records, in the record list's order; at the top
// node with NOTIFYTOP also every due or expired record.
void RecordListPane::TreeView1Change() {
    form_.Folders().CountFill();
    if (form_.IsDestroying() || !form_.PassList()) return;
    WaitCursor wait;
    RedrawLock::Hold hold(listRedraw_);
    Finally enableActions([this] {
        const HTREEITEM selected = form_.Folders().Tree().Selected();
        win::ActionList& actions = form_.Actions();
        actions[kCmdNewFolder].SetEnabled(selected != nullptr);
        actions[kCmdDelFolder].SetEnabled(selected != nullptr && form_.Folders().Tree().Level(selected) >= 1);
        actions[kCmdAddNew].SetEnabled(selected != nullptr);
    });
    const HTREEITEM node = form_.Folders().Tree().Selected();
    form_.mini_.ClearItems();
    const std::string path = form_.Folders().Tree().GetNodePath(node);
    const TInitParam& params = form_.params_;
    const bool warnMode = path.empty() && params.NotifyTop;
    std::vector<TPassItem*> records;
    if (node) records = FolderRecords(*form_.PassList(), path, warnMode, params.AlermDate);
    itemList_.SetRows(records, params.ItemList, params.AlermDate);
    form_.mini_.Fill(MiniToolCaption(path), records);
    SelectFirstRow();
}

void RecordListPane::SelectFirstRow() {
    if (itemList_.Count() > 0) {
        itemList_.Select(0);
    } else {
        // Nothing is left to select: the panel and the macro menu must not keep a record that
        // no row shows.
        ListView1SelectItem(-1, false);
    }
}

void RecordListPane::ClearItemList() {
    itemList_.Clear();
    ListView1SelectItem(-1, false);
}

void RecordListPane::ListView1SelectItem(int row, bool selected) {
    TPassItem* record = selected ? itemList_.RowRecord(row) : nullptr;
    if (record) SendMessageW(items_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    form_.panel_.SetItem(record);
    form_.commands_.UpdateMacroMenu(record);
}

void RecordListPane::RefreshSelectedItem(TPassItem* record) {
    if (!record || !form_.PassList() || itemList_.Selected() != record) return;
    itemList_.RefreshRow(record);
    // Sorting reorders the record list only: the rows keep their places. Only this record
    // changed, so it alone moves: a whole sort per keystroke is too slow for large files.
    form_.PassList()->MarkItemChanged(record);
}

// The first click on a header sorts descending, the next ascending; every header shares the flag.
void RecordListPane::ListView1ColumnClick(int column) {
    WaitCursor wait;
    RedrawLock::Hold hold(listRedraw_);
    ItemDescending = !ItemDescending;
    itemList_.SortByColumn(column, ItemDescending, form_.collator_);
}

void RecordListPane::PageControl1Change() {
    ClearSelections();
    const bool companyPage = ActivePage() == 1;
    form_.panel_.SetCompanyEditable(!companyPage);
    if (companyPage) BuildCompanyList();
}

// Each list's handler runs with nothing selected, also when nothing was.
void RecordListPane::ClearSelections() {
    form_.Folders().SelectNone();
    const unsigned companyFills = companyFills_;
    companyList_.Select(-1);
    if (companyFills_ == companyFills) CompanyListSelectItem(-1, false);
}

void RecordListPane::BuildCompanyList() {
    if (!form_.PassList()) return;
    RedrawLock::Hold hold(companyRedraw_);
    companyList_.Fill(GroupCompanies(*form_.PassList(), form_.collator_, CompanyDescending));
}

void RecordListPane::RebuildCompanies() {
    if (ActivePage() == 1) {
        BuildCompanyList();
    } else {
        companyList_.Clear();
    }
}

void RecordListPane::CompanyListSelectItem(int row, bool selected) {
    ++companyFills_;
    if (form_.IsDestroying() || !form_.PassList()) return;
    WaitCursor wait;
    RedrawLock::Hold hold(listRedraw_);
    const bool exists = selected && row >= 0 && row < companyList_.Count();
    Finally enableAdd([this, exists] { form_.Actions()[kCmdAddNew].SetEnabled(exists); });
    form_.mini_.ClearItems();
    std::vector<TPassItem*> records;
    std::string name;
    if (exists) {
        name = companyList_.RowText(row);
        records = CompanyRecords(*form_.PassList(), name);
    }
    itemList_.SetRows(records, form_.params_.ItemList, form_.params_.AlermDate);
    if (exists) {
        form_.mini_.Fill(MiniToolCaption(name), records);
        companyList_.SetCount(row, static_cast<int>(records.size()));
    }
    SelectFirstRow();
}

void RecordListPane::CompanyListColumnClick() {
    CompanyDescending = !CompanyDescending;
    companyList_.Sort(CompanyDescending, form_.collator_);
}

bool RecordListPane::OnListNotify(NMHDR& header, LRESULT& result) {
    if (itemList_.HandleNotify(&header, result)) return true;
    result = 0;
    switch (header.code) {
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            // The list's own moves of the selection (keeping it on its record across a sort) are
            // not the user's.
            if (SelectionChanged(change) && !itemList_.Updating()) {
                ListView1SelectItem(change.iItem, (change.uNewState & LVIS_SELECTED) != 0);
            }
            return true;
        }
        case LVN_COLUMNCLICK:
            ListView1ColumnClick(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
            return true;
        case LVN_BEGINDRAG:
            // Rows move between folders, which the company page does not show.
            if (ActivePage() == 0) {
                const int row = reinterpret_cast<const NMLISTVIEW&>(header).iItem;
                if (row >= 0 && itemList_.SelectedIndex() != row) itemList_.Select(row);
                form_.Folders().ListView1StartDrag(DragSource::ItemList);
            }
            return true;
        case LVN_KEYDOWN:
            if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_ESCAPE) form_.Folders().EndDrag();
            return true;
    }
    return false;
}

bool RecordListPane::OnCompanyNotify(NMHDR& header, LRESULT& result) {
    result = 0;
    switch (header.code) {
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            if (SelectionChanged(change)) CompanyListSelectItem(change.iItem, (change.uNewState & LVIS_SELECTED) != 0);
            return true;
        }
        case LVN_COLUMNCLICK:
            CompanyListColumnClick();
            return true;
    }
    return false;
}

}  // namespace torvane
