/*
 * Turns an EDIT window into a numeric field: Create or Attach subclasses it and stores the object
 * as a window property that From reads back. The subclass procedure owns the object and deletes it
 * on WM_NCDESTROY. Typed characters pass FilterChar before the edit sees them. After any message
 * that can change the text, TextChanged tidies and limits it, restores lastText_ when Accepts
 * refuses, and fires OnChange or OnRefused. tidying_ stops TextChanged from re-entering through
 * its own SetText, and settingText_ marks text set by code, which Accepts is not asked about.
 */
#include "tools/value_edit_win.h"

// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "tools/value_edit.h"
#include "win/exceptions_win.h"
#include "win/text.h"

namespace torvane {

namespace {
// The same id is passed to SetWindowSubclass and RemoveWindowSubclass.
constexpr UINT_PTR kSubclassId = 0x56454454;  // "VEDT"
// Where the edit keeps its object, for From().
constexpr wchar_t kProperty[] = L"TorvaneValueEdit";
}

TValueEdit::TValueEdit(HWND hwnd) : hwnd_(hwnd) {}

TValueEdit* TValueEdit::Create(HWND parent, int id, int x, int y, int height, DWORD style) {
    // Starts with the text "0", right-aligned and at the default width.
    const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"0", style | ES_RIGHT | ES_AUTOHSCROLL, x, y,
                                      kDefaultWidth, height, parent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                      nullptr);
    return edit ? Attach(edit) : nullptr;
}

TValueEdit* TValueEdit::Attach(HWND edit) {
    // Attaching an edit twice returns the object it already has.
    if (TValueEdit* existing = From(edit)) return existing;
    auto* self = new TValueEdit(edit);
    // Right alignment is forced on edits that were made elsewhere too.
    SetWindowLongPtrW(edit, GWL_STYLE, GetWindowLongPtrW(edit, GWL_STYLE) | ES_RIGHT);
    // If subclassing fails, no property is set and the object is freed, so the caller gets null.
    if (!SetWindowSubclass(edit, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(self))) {
        delete self;
        return nullptr;
    }
    SetPropW(edit, kProperty, self);
    // The starting text counts as accepted, so the first change is compared against it.
    self->lastText_ = win::GetWindowTextSjis(edit);
    return self;
}

TValueEdit* TValueEdit::From(HWND edit) {
    return edit ? static_cast<TValueEdit*>(GetPropW(edit, kProperty)) : nullptr;
}

int32_t TValueEdit::Value() const {
    return ValueOfText(Text());
}

void TValueEdit::SetValue(int32_t value) {
    SetText(std::to_string(value));
}

std::string TValueEdit::Text() const {
    return win::GetWindowTextSjis(hwnd_);
}

// Only the outermost call clears the flag, so a nested SetText reached through WM_SETTEXT leaves
// it set until the outer call ends.
void TValueEdit::SetText(const std::string& text) {
    const bool outer = !settingText_;
    settingText_ = true;
    win::SetWindowTextSjis(hwnd_, text);
    if (outer) settingText_ = false;
}

void TValueEdit::SetMaxColumn(int maxColumn) {
    if (maxColumn == maxColumn_) return;
    maxColumn_ = maxColumn;
    // Clearing lastText_ makes TextChanged run even though the text is unchanged, so the new limit
    // is applied to the text already there.
    lastText_.clear();
    TextChanged();
}

void TValueEdit::SetScale(int scale) {
    // The text is recut only when the scale grows to a positive value; a smaller or zero scale is
    // just stored.
    if (scale > 0 && scale > scale_) SetText(CutToScale(Text(), scale));
    scale_ = scale;
}

// Only a fixed-point display: Value still reads the digits without the point, in units of
// 10^-Scale, and ignores Base.
void TValueEdit::SetBase(int base) {
    // A base of 0 or 1 is ignored, and base_ keeps its old value.
    if (base <= 1) return;
    base_ = base;
    SetText(RebaseValueText(Text(), scale_, base_));
}

LRESULT CALLBACK TValueEdit::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR refData) {
    auto* self = reinterpret_cast<TValueEdit*>(refData);
    // The subclass and the property are removed before the object is deleted, so no later message
    // or From call reaches freed memory.
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
        RemovePropW(hwnd, kProperty);
        delete self;
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    LRESULT result = 0;
    // Runs under win::Guarded with the top-level window; result stays 0 unless the handler sets
    // it.
    win::Guarded(GetAncestor(hwnd, GA_ROOT), [&] { result = self->HandleMessage(msg, wParam, lParam); });
    return result;
}

LRESULT TValueEdit::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CHAR:
            // A refused character never reaches the edit.
            if (!FilterChar(static_cast<wchar_t>(wParam))) return 0;
            break;
        case WM_KEYDOWN:
            // OnKeyDown returning true swallows the key.
            if (OnKeyDown && OnKeyDown(*this, wParam)) return 0;
            break;
    }
    // The default processing runs first, so TextChanged sees the text after the change.
    const LRESULT result = DefSubclassProc(hwnd_, msg, wParam, lParam);
    switch (msg) {
        // Everything that can change the text; pasted text is tidied, not filtered.
        case WM_CHAR:
        case WM_KEYDOWN:
        case WM_SETTEXT:
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case WM_UNDO:
        case EM_UNDO:
        case EM_REPLACESEL:
        case WM_IME_CHAR:
        case WM_IME_ENDCOMPOSITION:
            TextChanged();
            break;
    }
    return result;
}

bool TValueEdit::FilterChar(wchar_t ch) {
    // Non-ASCII characters are refused here. IME input and pastes do not come through this path;
    // they reach TextChanged instead.
    if (ch >= 0x80) return false;
    const std::string text = Text();
    DWORD start = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    if (!ValueKeyAccepted(text, start, scale_, static_cast<char>(ch))) return false;
    // Control characters such as backspace are let through with no tidying once ValueKeyAccepted
    // allows them.
    if (ch < 32) return true;
    // Leading zeros go before the new character does: "0" and a typed 7 make "7", not "07".
    std::string dropped = TidyValueText(text + static_cast<char>(ch));
    // Removes the typed character again, because the edit inserts it itself after this returns.
    dropped.pop_back();
    if (dropped != text) {
        SetText(dropped);
        const LPARAM end = static_cast<LPARAM>(dropped.size());
        // The caret goes to the end of the shortened text, where the edit will put the character.
        SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(end), end);
    }
    return true;
}

void TValueEdit::TextChanged() {
    // Guards against re-entry through the SetText calls below.
    if (tidying_) return;
    std::string text = Text();
    if (text == lastText_) return;
    tidying_ = true;
    const std::string tidy = LimitValueText(text, maxColumn_);
    if (tidy != text) {
        // A cut means the tidied text is longer than maxColumn_, not that only leading characters
        // were tidied away.
        const bool cut = maxColumn_ > 0 && TidyValueText(text).size() > static_cast<size_t>(maxColumn_);
        DWORD start = 0;
        SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        // The number of characters that tidying removed. For example, "007" with the caret at 3
        // tidies to "7": the shift is 2 and the caret ends at 1.
        const LPARAM shift = static_cast<LPARAM>(text.size()) - static_cast<LPARAM>(tidy.size());
        SetText(tidy);
        // A cut puts the caret at the end; tidying keeps it where it was, less what went in front.
        const LPARAM caret =
            cut ? static_cast<LPARAM>(tidy.size()) : std::max<LPARAM>(0, static_cast<LPARAM>(start) - shift);
        SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(caret), caret);
        text = tidy;
    }
    // Text set by code is never refused, only what the user entered.
    if (Accepts && !settingText_ && !Accepts(text)) {
        DWORD end = 0;
        SendMessageW(hwnd_, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
        // The caret moves back by however much the text grew, and is clamped to the old text's
        // length. For example, "12" becoming "123" with the caret at 3 gives a caret of 2 in "12".
        const size_t added = text.size() > lastText_.size() ? text.size() - lastText_.size() : 0;
        const LPARAM caret = static_cast<LPARAM>(std::min<size_t>(end > added ? end - added : 0, lastText_.size()));
        SetText(lastText_);
        SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(caret), caret);
        tidying_ = false;
        // Called after tidying_ is cleared, so the handler may set text again.
        if (OnRefused) OnRefused(*this);
        return;
    }
    // Only accepted text becomes the text a later refusal returns to.
    lastText_ = text;
    tidying_ = false;
    if (OnChange) OnChange(*this);
}

}  // namespace torvane
