#include "app/folder_pane_win.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/folder_tree.h"
#include "app/main_form_win.h"
#include "win/collate.h"
#include "win/message_box.h"

namespace torvane {

namespace {

constexpr char kDeleteQuestion[] = " 以下のデータは全て消えます！\r\nほんとにいい？";

}  // namespace

void FolderPane::Attach(HWND tree) {
    control_ = tree;
    tree_.Attach(tree);
    redraw_.Attach(tree);
}

void FolderPane::BuildTree() {
    const TPassList& list = *form_.PassList();
    std::vector<std::string_view> paths;
    paths.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) paths.emplace_back(list.Item(i).Path);
    // Sibling folders in lstrcmpA's order, which ends each name at a zero byte.
    const win::JapaneseLstrcmpCollator collator;
    tree_.Fill(*BuildFolderTree(paths, collator));
    tree_.ExpandTop();
}

void FolderPane::SelectAndFill(HTREEITEM node) {
    const unsigned fills = fills_;
    tree_.Select(node);
    if (fills_ == fills) form_.Records().TreeView1Change();
}

void FolderPane::SelectNodeByPath(const std::string& path) {
    tree_.SelectNodeByPath(path);
}

std::string FolderPane::SelectedNodePath() const {
    if (form_.Records().ActivePage() != 0) return {};
    return tree_.GetNodePath(tree_.Selected());
}

void FolderPane::MakeFolderClick() {
    // The new node becomes the selection, which refills the list (empty) and the actions.
    tree_.NewFolder(tree_.Selected());
}

void FolderPane::RmFolderClick() {
    const HTREEITEM node = tree_.Selected();
    if (tree_.Level(node) < 1 || !form_.PassList()) return;
    if (!win::Confirm(form_.Handle(), tree_.NodeText(node) + kDeleteQuestion)) return;
    const std::string path = tree_.GetNodePath(node);
    form_.Records().ClearItemList();
    form_.PassList()->DeleteFolder(path);
    // The tree moves the selection to a neighbour; when it does not say so, the list is filled
    // here for whatever is selected now.
    const unsigned fills = fills_;
    tree_.DeleteNode(node);
    if (fills_ == fills) form_.Records().TreeView1Change();
}

LRESULT FolderPane::TreeView1Edited(const NMTVDISPINFOW& info) {
    // Also called with the unchanged text (a second notification for one edit): the paths are
    // then equal and no record changes.
    if (const auto rename = tree_.EndLabelEdit(info)) {
        if (form_.PassList() && rename->oldPath != rename->newPath) {
            WaitCursor wait;
            form_.PassList()->RenameFolder(rename->oldPath, rename->newPath);
            // Edits move one record at a time into a list that is in order: sorted now, not at
            // the next keystroke.
            form_.PassList()->Sort();
        }
    }
    // The node has its text already.
    return FALSE;
}

void FolderPane::ListView1StartDrag(DragSource source) {
    if (source == DragSource::None || !form_.PassList()) return;
    dragSource_ = source;
    SetCapture(form_.Handle());
}

bool FolderPane::TreeView1DragOver(POINT treeClient) {
    const HTREEITEM node = tree_.HitTest(treeClient);
    tree_.SetDropTarget(node);
    return node != nullptr;
}

void FolderPane::TreeView1DragDrop(DragSource source, POINT treeClient) {
    const HTREEITEM target = tree_.HitTest(treeClient);
    if (!target || !form_.PassList()) return;
    if (source == DragSource::ItemList) {
        if (TPassItem* record = form_.Records().Items().Selected()) {
            record->Path = tree_.GetNodePath(target);
            form_.PassList()->Modified = true;
        }
    } else if (source == DragSource::Tree) {
        const HTREEITEM folder = tree_.Selected();
        const std::string oldPath = tree_.GetNodePath(folder);
        // Refused onto the folder itself or into its own subtree: then only the selection moves.
        if (const HTREEITEM moved = tree_.MoveNode(folder, target)) {
            form_.PassList()->RenameFolder(oldPath, tree_.GetNodePath(moved));
        }
    } else {
        return;
    }
    form_.PassList()->Sort();
    SelectAndFill(target);
}

void FolderPane::EndDrag() {
    if (dragSource_ == DragSource::None) return;
    // Cleared first: giving up the capture reports WM_CAPTURECHANGED back here.
    dragSource_ = DragSource::None;
    tree_.SetDropTarget(nullptr);
    if (GetCapture() == form_.Handle()) ReleaseCapture();
}

void FolderPane::DragMouseMove(POINT client) {
    MapWindowPoints(form_.Handle(), control_, &client, 1);
    const bool accepted = IsWindowVisible(control_) && TreeView1DragOver(client);
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(accepted ? IDC_ARROW : IDC_NO)));
}

void FolderPane::DragButtonUp(POINT client) {
    const DragSource source = dragSource_;
    EndDrag();
    MapWindowPoints(form_.Handle(), control_, &client, 1);
    RECT treeRect;
    GetClientRect(control_, &treeRect);
    if (IsWindowVisible(control_) && PtInRect(&treeRect, client)) TreeView1DragDrop(source, client);
}

bool FolderPane::OnNotify(NMHDR& header, LRESULT& result) {
    result = 0;
    switch (header.code) {
        case TVN_SELCHANGEDW:
            // The tree's own rebuilds and moves select nodes on the way; only the outcome counts.
            if (!tree_.Updating()) form_.Records().TreeView1Change();
            return true;
        case TVN_BEGINLABELEDITW:
            result = FALSE;
            return true;
        case TVN_ENDLABELEDITW:
            result = TreeView1Edited(reinterpret_cast<const NMTVDISPINFOW&>(header));
            return true;
        case TVN_BEGINDRAGW: {
            // The dragged folder is the selected one, as a press of the mouse on it would make it.
            const HTREEITEM node = reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.hItem;
            if (!node) return true;
            if (tree_.Selected() != node) tree_.Select(node);
            ListView1StartDrag(DragSource::Tree);
            return true;
        }
        case TVN_KEYDOWN:
            switch (reinterpret_cast<const NMTVKEYDOWN&>(header).wVKey) {
                case VK_ESCAPE:
                    EndDrag();
                    break;
                case VK_F2:
                    if (const HTREEITEM node = tree_.Selected()) {
                        SendMessageW(control_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(node));
                    }
                    break;
                case VK_DELETE:
                    if (form_.Actions()[kCmdDelFolder].Enabled()) RmFolderClick();
                    break;
            }
            return true;
    }
    return false;
}

}  // namespace torvane
