/*
 * Wraps a tree view control that holds one top node with folder nodes beneath it, and keeps beside
 * the control a map from each node handle to the Shift_JIS bytes of its name. Insert records those
 * bytes for every node it adds. Reset clears the map, and DeleteNode and MoveNode call
 * ForgetSubtree before the control deletes anything, so the map stays in step with the control.
 * NodeText reads the map and uses the control's text only for nodes the map lacks. Paths are built
 * and resolved on each call by walking the control's parent and child links. Reset, Fill and
 * MoveNode raise updating_ through UpdateScope, so the form can tell their selection changes from
 * the user's.
 */
#include "app/category_tree_win.h"

#include "store/field_text.h"
#include "store/sjis.h"
#include "win/message_box.h"
#include "win/text.h"

namespace torvane {

const char CategoryTree::kTopText[] = "カテゴリ分類";
const char CategoryTree::kNewFolderText[] = "新規フォルダー";

// Marks the object as changing the tree for as long as it lives; scopes nest.
class CategoryTree::UpdateScope {
public:
    // A counter rather than a flag, so a scope opened while another is alive keeps Updating() true
    // until the outer one ends.
    explicit UpdateScope(CategoryTree& tree) : tree_(tree) { ++tree_.updating_; }
    ~UpdateScope() { --tree_.updating_; }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    CategoryTree& tree_;
};

// Created at zero size; the control id travels in the menu-handle argument, as CreateWindowExW
// takes it for child windows.
HWND CategoryTree::Create(HWND parent, int id, HIMAGELIST images) {
    const HWND tree =
        CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, nullptr, kStyle, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // A null image list, or a failed creation, leaves the tree without pictures.
    if (tree && images) SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    return tree;
}

void CategoryTree::Attach(HWND tree) {
    tree_ = tree;
    // With no window attached, tree_ stays null and no indent is sent.
    if (tree_) SendMessageW(tree_, TVM_SETINDENT, kIndent, 0);
}

HTREEITEM CategoryTree::Insert(HTREEITEM parent, const std::string& name, int image, int selectedImage) {
    const std::wstring text = win::ToWide(name);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // The control copies the text during the send, so pointing at the local wide string is enough;
    // the cast only fits the structure's non-const field.
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    const auto node =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // A failed insert leaves the map untouched and returns null.
    if (node) names_[node] = name;
    return node;
}

void CategoryTree::ForgetSubtree(HTREEITEM node) {
    // The walk asks the control for children, so it must run while the nodes still exist; once
    // deleted, their handles lead nowhere.
    std::vector<HTREEITEM> pending{node};
    while (!pending.empty()) {
        const HTREEITEM next = pending.back();
        pending.pop_back();
        names_.erase(next);
        for (HTREEITEM child : Children(next)) pending.push_back(child);
    }
}

HTREEITEM CategoryTree::Reset() {
    UpdateScope scope(*this);
    // TVI_ROOT removes every item, so every stored name goes next; handles of deleted nodes must
    // not stay in the map.
    SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    names_.clear();
    return Insert(TVI_ROOT, kTopText, kTopImage, kTopImage);
}

void CategoryTree::Fill(const FolderNode& root) {
    UpdateScope scope(*this);
    // Parents before children, each appended: the tree keeps a last-child link, so inserting
    // thousands of folders costs one step each.
    struct Pending {
        const FolderNode* folder;
        HTREEITEM node;
    };
    // Starts from the top node that Reset left; each entry pairs a model folder with the node its
    // children go under.
    std::vector<Pending> stack{{&root, Top()}};
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        // Siblings are inserted together, in order; which folder is visited next does not matter.
        for (const auto& child : next.folder->children) {
            const HTREEITEM node = Insert(next.node, child->name, kFolderImage, kOpenFolderImage);
            // Only folders with children are queued, so leaves cost no stack entry.
            if (!child->children.empty()) stack.push_back({child.get(), node});
        }
    }
}

void CategoryTree::ExpandTop() {
    if (const HTREEITEM top = Top()) SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
}

HTREEITEM CategoryTree::Top() const {
    // The first root item, which is the top node, since this object adds nothing else at the root.
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_ROOT, 0));
}

HTREEITEM CategoryTree::Selected() const {
    // TVGN_CARET gives the selected item; null when nothing is selected.
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

void CategoryTree::Select(HTREEITEM node) {
    SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
}

std::vector<HTREEITEM> CategoryTree::Children(HTREEITEM node) const {
    std::vector<HTREEITEM> children;
    if (!node) return children;
    auto next = [this](HTREEITEM item, WPARAM relation) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tree_, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    };
    // The first child, then each following sibling, in the order shown.
    for (HTREEITEM child = next(node, TVGN_CHILD); child; child = next(child, TVGN_NEXT)) children.push_back(child);
    return children;
}

HTREEITEM CategoryTree::Parent(HTREEITEM node) const {
    if (!node) return nullptr;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(node)));
}

std::wstring CategoryTree::WideText(HTREEITEM node) const {
    if (!node) return {};
    // The control reports no text length, so the buffer grows until the text fits with room to spare.
    for (size_t size = 256;; size *= 4) {
        std::wstring buffer(size, L'\0');
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = node;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(size);
        // A failed query gives an empty text.
        if (!SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
        const size_t length = wcsnlen(item.pszText, size);
        // A text that leaves at least one character spare cannot have been cut; one filling the
        // buffer but for its terminator might have been, so the size grows, and at the cap
        // whatever fits is returned.
        if (length + 1 < size || size >= (1u << 20)) return std::wstring(item.pszText, length);
    }
}

std::string CategoryTree::NodeText(HTREEITEM node) const {
    if (!node) return {};
    const auto name = names_.find(node);
    // A node made by others than this object has only its text.
    return name != names_.end() ? name->second : win::ToSjis(WideText(node));
}

int CategoryTree::Level(HTREEITEM node) const {
    // Starts at -1 so the top node, which has no parent, comes out 0: the top, a level-1 folder
    // and its child give 0, 1 and 2.
    int level = -1;
    for (; node; node = Parent(node)) ++level;
    return level;
}

HTREEITEM CategoryTree::AddFolder(HTREEITEM parent, const std::string& name) {
    if (!parent) return nullptr;
    // Bytes are compared exactly, unlike in FindNodeByPath, so a name that differs only in letter
    // case becomes a separate folder.
    for (HTREEITEM child : Children(parent)) {
        if (NodeText(child) == name) return child;
    }
    return Insert(parent, name, kFolderImage, kOpenFolderImage);
}

std::string CategoryTree::GetNodePath(HTREEITEM node) const {
    std::vector<std::string> names;
    // Names are collected while the node has a parent, so the top node adds none; for top > A > B,
    // node B yields B, then A.
    for (HTREEITEM parent = Parent(node); parent; node = parent, parent = Parent(node)) names.push_back(NodeText(node));
    std::string path;
    // Reversed so the path runs from level 1 down, giving A\B.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (name != names.rbegin()) path += '\\';
        path += *name;
    }
    return path;
}

HTREEITEM CategoryTree::FindNodeByPath(HTREEITEM start, const std::string& path) const {
    if (path.empty()) return start;
    std::vector<std::string_view> names = SplitCategoryPath(path);
    // A path ending in "\" names nothing after it.
    if (names.size() > 1 && names.back().empty()) names.pop_back();
    HTREEITEM current = start;
    for (std::string_view name : names) {
        HTREEITEM found = nullptr;
        for (HTREEITEM child : Children(current)) {
            // When several children match, the first in tree order wins.
            if (SameTextIgnoringCase(NodeText(child), name)) {
                found = child;
                break;
            }
        }
        // A name with no matching child ends the walk, and the deepest node found so far is
        // returned, so a partly unknown path lands on its last known folder.
        if (!found) break;
        current = found;
    }
    return current;
}

HTREEITEM CategoryTree::SelectNodeByPath(const std::string& path) {
    // An empty path selects the top node.
    const HTREEITEM node = FindNodeByPath(Top(), path);
    Select(node);
    return node;
}

HTREEITEM CategoryTree::NewFolder(HTREEITEM parent) {
    if (!parent) return nullptr;
    const HTREEITEM node = Insert(parent, kNewFolderText, kFolderImage, kOpenFolderImage);
    if (!node) return nullptr;
    Select(node);
    // The edit box opens only in a focused tree.
    SetFocus(tree_);
    // The new name reaches names_ only through EndLabelEdit; until then the node keeps the fixed
    // text's bytes.
    SendMessageW(tree_, TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(node));
    return node;
}

std::optional<FolderRename> CategoryTree::EndLabelEdit(const NMTVDISPINFOW& info) {
    // A null text is a cancelled edit; the node keeps its name.
    if (!info.item.pszText || !info.item.hItem) return std::nullopt;
    const std::wstring text = info.item.pszText;
    // Unchanged: the name keeps its bytes, whatever the text shows for them.
    if (text == WideText(info.item.hItem)) return std::nullopt;
    // Refused names leave the folder as it was; the user is told why.
    if (refusingName_) return std::nullopt;
    std::wstring refusal;
    std::string name;
    // Characters Shift_JIS cannot hold are looked for before converting, so the message can name
    // the character.
    if (char32_t character = 0; win::FindUnstorable(text, character)) {
        refusal = win::UnstorableMessage(character);
    } else {
        name = win::ToSjis(text);
        // The converted bytes are checked, so the rules apply to what the records would store.
        switch (CheckFolderName(name)) {
            case FolderNameFault::None:
                break;
            case FolderNameFault::Empty:
                refusal = L"フォルダー名を入力してください";
                break;
            case FolderNameFault::Backslash:
                refusal = L"フォルダー名に \\ は使えません";
                break;
        }
    }
    if (!refusal.empty()) {
        refusingName_ = true;
        win::ShowMessageBox(GetAncestor(tree_, GA_ROOT), win::BoxType::Warning, refusal);
        // Cleared once the box returns, so the next edit is checked again.
        refusingName_ = false;
        return std::nullopt;
    }
    FolderRename rename;
    // Read before names_ changes, since GetNodePath takes the node's name from there.
    rename.oldPath = GetNodePath(info.item.hItem);
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = info.item.hItem;
    item.pszText = info.item.pszText;
    SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // The converted bytes replace the stored name, so newPath and later paths use them.
    names_[info.item.hItem] = name;
    rename.newPath = GetNodePath(info.item.hItem);
    return rename;
}

bool CategoryTree::DeleteNode(HTREEITEM node) {
    // Below 1 covers both a null node (-1) and the top node (0).
    if (Level(node) < 1) return false;
    // Names go first, while the control can still list the children.
    ForgetSubtree(node);
    return SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node)) != 0;
}

bool CategoryTree::InSubtree(HTREEITEM node, HTREEITEM root) const {
    if (!root) return false;
    // Walks up from node, so the cost is its depth; node equal to root counts.
    for (; node; node = Parent(node)) {
        if (node == root) return true;
    }
    return false;
}

HTREEITEM CategoryTree::MoveNode(HTREEITEM node, HTREEITEM newParent) {
    // InSubtree(newParent, node) refuses a move onto the node itself or anywhere below it.
    if (!node || !newParent || Level(node) < 1 || InSubtree(newParent, node)) return nullptr;
    UpdateScope scope(*this);
    // Recorded before the original is deleted, so the copy of the selected node can take the
    // selection.
    const HTREEITEM selected = Selected();
    const bool selectionMoves = InSubtree(selected, node);
    // The tree cannot re-parent a node: the subtree is copied, then the original removed.
    std::vector<std::pair<HTREEITEM, HTREEITEM>> copies;  // original, copy
    struct Pending {
        HTREEITEM source;
        HTREEITEM parent;
    };
    std::vector<Pending> stack{{node, newParent}};
    HTREEITEM moved = nullptr;
    std::vector<HTREEITEM> expand;
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        TVITEMW item{};
        // Images and the expanded state are read so the copy looks like the original;
        // TVIS_EXPANDED is the only state asked for.
        item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
        item.hItem = next.source;
        item.stateMask = TVIS_EXPANDED;
        SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // NodeText gives the stored bytes, which Insert records again for the copy.
        const HTREEITEM copy = Insert(next.parent, NodeText(next.source), item.iImage, item.iSelectedImage);
        if (!copy) break;
        // The first copy made is the node itself, the one returned.
        if (!moved) moved = copy;
        copies.emplace_back(next.source, copy);
        // Expanding waits until the copy is complete, when the copied nodes have their children.
        if (item.state & TVIS_EXPANDED) expand.push_back(copy);
        // Pushed in reverse so the children are copied, and appended, in their order.
        const std::vector<HTREEITEM> children = Children(next.source);
        for (auto child = children.rbegin(); child != children.rend(); ++child) stack.push_back({*child, copy});
    }
    // A failed insert ends the loop; nothing copied, or entries still queued, counts as failure.
    if (copies.empty() || !stack.empty()) {
        // Out of memory in the control: drop the partial copy and leave the original.
        if (moved) {
            ForgetSubtree(moved);
            SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(moved));
        }
        return nullptr;
    }
    for (HTREEITEM copy : expand) SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(copy));
    // The copy paired with the selected original is selected before the original goes.
    if (selectionMoves) {
        for (const auto& [original, copy] : copies) {
            if (original == selected) Select(copy);
        }
    }
    // Only after the copy is complete is the original forgotten and deleted.
    ForgetSubtree(node);
    SendMessageW(tree_, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node));
    return moved;
}

HTREEITEM CategoryTree::HitTest(POINT client) const {
    TVHITTESTINFO info{};
    info.pt = client;
    SendMessageW(tree_, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    // Any part of the row counts, not only the label: the indent, the button and the space to the
    // right.
    constexpr UINT kOnRow = TVHT_ONITEM | TVHT_ONITEMINDENT | TVHT_ONITEMBUTTON | TVHT_ONITEMRIGHT;
    return (info.flags & kOnRow) ? info.hItem : nullptr;
}

void CategoryTree::SetDropTarget(HTREEITEM node) {
    // TVGN_DROPHILITE marks the drop target apart from the selection.
    SendMessageW(tree_, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(node));
}

}  // namespace torvane
