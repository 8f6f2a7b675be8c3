#pragma once
// The main window's folder pane: the category tree built from the records' paths, the folder
// commands, renaming in place, and moving records and folders by drag and drop. Every folder
// command works by rewriting the records' paths; the tree holds no data of its own.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <string>

#include "app/busy_scope_win.h"
#include "app/category_tree_win.h"

namespace torvane {

class TMainForm;

// Where a drag of the mouse started: a row of the item list or a node of the tree.
enum class DragSource { None, ItemList, Tree };

class FolderPane {
public:
    explicit FolderPane(TMainForm& form) : form_(form) {}
    void Attach(HWND tree);

    CategoryTree& Tree() { return tree_; }
    RedrawLock& Redraw() { return redraw_; }
    // Builds the tree from the record list's paths.
    void BuildTree();
    // Selects a node and makes sure the item list is filled for it, also when it was selected.
    void SelectAndFill(HTREEITEM node);
    // Selects the node FindNodeByPath finds from the top node.
    void SelectNodeByPath(const std::string& path);
    // The selected folder's path; empty for the top node, for none, and while the company page
    // is in front.
    std::string SelectedNodePath() const;
    // Selects nothing, and makes sure the item list is emptied for that.
    void SelectNone() { SelectAndFill(nullptr); }

    void MakeFolderClick();
    void RmFolderClick();
    // TVN_ENDLABELEDITW: the folder's records follow its new name. Returns the notification's result.
    LRESULT TreeView1Edited(const NMTVDISPINFOW& info);
    bool OnNotify(NMHDR& header, LRESULT& result);
    // The item list's fills for the tree's selection: the list counts them here.
    void CountFill() { ++fills_; }

    // Starts a drag (both controls use this): the mouse is captured until the button goes up.
    void ListView1StartDrag(DragSource source);
    // Points in the tree's client coordinates. DragOver marks the node a drop would land on and
    // tells whether there is one.
    bool TreeView1DragOver(POINT treeClient);
    void TreeView1DragDrop(DragSource source, POINT treeClient);
    DragSource Dragging() const { return dragSource_; }
    void EndDrag();
    // The main window's mouse while a drag holds the capture; client: its coordinates.
    void DragMouseMove(POINT client);
    void DragButtonUp(POINT client);

private:
    TMainForm& form_;
    HWND control_ = nullptr;
    CategoryTree tree_;
    RedrawLock redraw_;
    // Counts the fills for the tree's selection, so a caller can tell whether a selection
    // change it made ran the handler.
    unsigned fills_ = 0;
    DragSource dragSource_ = DragSource::None;
};

}  // namespace torvane
