#pragma once
// PropMacroList: the property panel's macro list. It shows the names of the record's own macros,
// previews the one picked, runs it, and adds, changes, deletes, copies and pastes macros through
// its context menu and the macro dialog; it keeps the panel's macro clipboard.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "store/pass_item.h"

namespace torvane {

class TBevelLabel;

// What the list needs from its panel.
struct PropMacroLinks {
    // The record the panel shows; null when none.
    std::function<TPassItem*()> Record;
    // A macro of the record was added, changed or deleted: the panel attaches the record again,
    // which makes the changed record its undo state.
    std::function<void(TPassItem*)> Changed;
    // Runs entry `entry` of the main window's macro menu.
    std::function<void(int entry)> Execute;
    // Where the macro dialog opens, in screen coordinates.
    std::function<POINT()> DialogCorner;
};

class PropMacroList {
public:
    explicit PropMacroList(PropMacroLinks links);
    PropMacroList(const PropMacroList&) = delete;
    PropMacroList& operator=(const PropMacroList&) = delete;

    // The list box, the line under it that previews the picked macro, and the window that owns
    // the menu and the dialog.
    void Attach(HWND owner, HWND list, TBevelLabel* preview);
    // The names of the record's macros, nothing picked.
    void ShowMacroNames(const std::vector<std::string>& names);

    // The panel's own macro clipboard: one entry.
    std::string MacroClip;
    void MacroClick();
    void MacroExecute();
    // The context menu MacorEdit at a screen point; the command picked runs.
    void ShowMacroMenu(POINT screen);
    // Enabling of "追加", "修正", "削除", "マクロコピー", "マクロ貼付け", "マクロ実行".
    struct MacroMenuState {
        bool add, edit, del, copy, paste, exec;
    };
    MacroMenuState MacorEditPopup() const;
    void N_NewClick();
    void N_EditClick();
    void N_DelClick();
    void N_CopyClick();
    void N_PasteClick();
    int PickedMacro() const;

private:
    TPassItem* Record() const { return links_.Record ? links_.Record() : nullptr; }
    void EditMacro(int position, const std::string& entry);
    void StoreMacro(int position, const std::string& name, const std::string& templ);

    PropMacroLinks links_;
    HWND owner_ = nullptr;
    HWND list_ = nullptr;
    TBevelLabel* preview_ = nullptr;
};

}  // namespace torvane
