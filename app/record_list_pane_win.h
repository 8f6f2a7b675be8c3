#pragma once
// The main window's record list pane: the item list with the rows of the selected folder or
// company, what selecting a row hands on, header sorting, and the company page.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "app/busy_scope_win.h"
#include "app/company_list_win.h"
#include "app/item_list_win.h"

namespace torvane {

class TMainForm;

class RecordListPane {
public:
    explicit RecordListPane(TMainForm& form) : form_(form) {}
    void Attach(HWND pages, HWND items, HWND companies);

    ItemList& Items() { return itemList_; }
    CompanyListView& Companies() { return companyList_; }
    RedrawLock& Redraw() { return listRedraw_; }
    // 0: the category page, 1: the company page.
    int ActivePage() const;

    // Fills the list with the selected folder's records.
    void TreeView1Change();
    // row: -1 when the notification names no row (a deselection of all rows).
    void ListView1SelectItem(int row, bool selected);
    // For the property panel after it changed a record: refills the selected row when it shows it.
    void RefreshSelectedItem(TPassItem* record);
    void ListView1ColumnClick(int column);
    void PageControl1Change();
    void BuildCompanyList();
    // After the records changed: the company page's list is built again when it shows, and
    // otherwise lets go of the rows.
    void RebuildCompanies();
    void CompanyListSelectItem(int row, bool selected);
    void CompanyListColumnClick();
    // Empties the item list and tells the panel and the macro menu that no record is shown:
    // before records go, since the rows point into the record list.
    void ClearItemList();
    bool OnListNotify(NMHDR& header, LRESULT& result);
    bool OnCompanyNotify(NMHDR& header, LRESULT& result);

    // Sort directions of the company list and the item list.
    bool CompanyDescending = false;
    bool ItemDescending = false;

private:
    void SelectFirstRow();
    void ClearSelections();

    TMainForm& form_;
    HWND pages_ = nullptr;
    HWND items_ = nullptr;
    ItemList itemList_;
    CompanyListView companyList_;
    RedrawLock listRedraw_;
    RedrawLock companyRedraw_;
    unsigned companyFills_ = 0;
};

}  // namespace torvane
