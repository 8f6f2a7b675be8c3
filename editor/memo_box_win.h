#pragma once
// The property panel's memo box: a multi-line edit box that shows a record's memo of any size
// and keeps the window responsive while it does.
//
// An edit box measures a whole line on each change and every line when it is filled, so a
// memo of megabytes would cost seconds per keystroke and per selection. The box therefore
// shows a line longer than kRowLimit cut into rows (the breaks between them are the box's,
// never the record's: MemoText follows them), and a memo longer than kFillPiece goes into the
// box a piece at a time from a timer, read-only until it is whole, so the record shows at once
// and the user can go on working meanwhile.
#include <windows.h>

#include <functional>
#include <string>

#include "editor/memo_text.h"

namespace torvane {

class TMemoBox {
public:
    static constexpr size_t kRowLimit = 1024;
    static constexpr size_t kFillPiece = 128 * 1024;

    TMemoBox();
    TMemoBox(const TMemoBox&) = delete;
    TMemoBox& operator=(const TMemoBox&) = delete;

    // Makes the box, wrapping its lines or not. A box made again takes the old one's place in the
    // window order and its focus, and calls Recreated; it starts empty.
    void Create(HWND parent, int id, HFONT font, bool wrap);
    HWND Handle() const { return box_; }
    bool Wraps() const { return wraps_; }
    std::function<void()> Recreated;
    // The user changed the memo by a paste the box took over (a change through the box itself
    // comes as its EN_CHANGE).
    std::function<void()> Pasted;

    // Shows a record's memo (Shift_JIS); a box that already shows it is left alone, caret and all.
    void Show(const std::string& memo);
    // What the box holds as a record stores it.
    const std::string& Text() const;
    // Every character of the box converts to Shift_JIS and back unchanged.
    bool Exact() const;
    // The text the box would show for a memo, rows and all.
    std::wstring ShownText(const std::string& memo) const;
    // The box's EN_CHANGE: true when the user changed the memo, false for the box's own filling.
    bool EditChanged();
    // The memo is still going into the box.
    bool Loading() const { return loading_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR refData);
    bool Paste();
    bool Copy();
    bool PasteInRows(const std::wstring& pasted);
    void ShowLines(const std::string& lines, size_t caret);
    void FillPiece();
    void FillDone();

    HWND box_ = nullptr;
    bool wraps_ = true;
    // The box's text as the record holds it, known until the box's next change event.
    mutable MemoText memo_;
    mutable std::wstring buffer_;
    // While the box fills itself its change events are its own.
    bool quiet_ = false;
    bool loading_ = false;
    // How much of memo_.Box() the box holds while it is loading.
    size_t filled_ = 0;
    DWORD painted_ = 0;
    // Where the caret goes once the box is full; npos: where it is.
    size_t caret_ = std::wstring::npos;
};

}  // namespace torvane
