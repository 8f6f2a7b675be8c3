#include "editor/memo_box_win.h"

// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "win/exceptions_win.h"
#include "win/message_box.h"
#include "win/text.h"

namespace torvane {

namespace {

constexpr UINT_PTR kFillTimer = 1;
constexpr DWORD kPaintEveryMs = 500;

// The memo edit box wants CR LF between lines; a record may hold lone CRs or LFs.
std::string MemoLines(const std::string& memo) {
    std::string out;
    out.reserve(memo.size() + memo.size() / 32);
    for (size_t i = 0; i < memo.size(); ++i) {
        const char ch = memo[i];
        if (ch == '\r' || ch == '\n') {
            out += "\r\n";
            if (ch == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

// The longest memo and line, in bytes, that the memo box wraps. Wine's edit box wraps in time
// that grows with the length of the text, and for one line with the square of its length: a
// memo of 300,000 characters takes seconds to show wrapped and a fraction of that unwrapped, a
// line of 10,000 characters seconds, one of a megabyte hours.
constexpr size_t kWrappedMemoLimit = 32 * 1024;
constexpr size_t kWrappedLineLimit = 2000;

size_t LongestLine(const std::string& text) {
    size_t longest = 0;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

size_t LongestWideLine(std::wstring_view text) {
    size_t longest = 0;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

// Shift_JIS, and whether the text converts back unchanged.
bool ToSjisChecked(std::wstring_view wide, std::string& sjis) {
    const std::wstring text(wide);
    sjis = win::ToSjis(text);
    return win::ToWide(sjis) == text;
}

std::wstring TextOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

// The clipboard's text, empty when it holds none.
std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text.assign(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Where the piece of the box's text from `from` ends: after a whole row when one ends in it,
// never inside a line break or a surrogate pair.
size_t PieceEnd(const std::wstring& text, size_t from) {
    if (text.size() - from <= TMemoBox::kFillPiece) return text.size();
    size_t end = from + TMemoBox::kFillPiece;
    const size_t rowEnd = text.rfind(L'\n', end - 1);
    if (rowEnd != std::wstring::npos && rowEnd >= from) return rowEnd + 1;
    if (IS_HIGH_SURROGATE(text[end - 1]) || (text[end - 1] == L'\r' && text[end] == L'\n')) --end;
    return end;
}

}  // namespace

TMemoBox::TMemoBox() : memo_(ToSjisChecked) {}

void TMemoBox::Create(HWND parent, int id, HFONT font, bool wrap) {
    const HWND old = box_;
    const bool focused = old && GetFocus() == old;
    DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP;
    if (!wrap) style |= ES_AUTOHSCROLL | WS_HSCROLL;
    box_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", nullptr, style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(box_, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    SetWindowSubclass(box_, Proc, 0, reinterpret_cast<DWORD_PTR>(this));
    wraps_ = wrap;
    memo_.Forget();
    loading_ = false;
    caret_ = std::wstring::npos;
    if (!old) return;
    SetWindowPos(box_, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DestroyWindow(old);
    if (Recreated) Recreated();
    if (focused) SetFocus(box_);
}

// Kept from one change event of the box to the next, so that a keystroke in another field, and
// the refill after every keystroke, neither read nor convert a memo of megabytes again; a
// keystroke in the memo converts what it changed.
const std::string& TMemoBox::Text() const {
    if (!memo_.Known()) {
        // Into the same buffer each time: megabytes freshly allocated cost more than their copy.
        const int length = GetWindowTextLengthW(box_);
        buffer_.resize(static_cast<size_t>(length) + 1);
        const int got = GetWindowTextW(box_, buffer_.data(), length + 1);
        DWORD start = 0, end = 0;
        SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        memo_.Update(std::wstring_view(buffer_.data(), static_cast<size_t>(std::max(got, 0))), end);
    }
    return memo_.Text();
}

bool TMemoBox::Exact() const {
    Text();
    return memo_.Exact();
}

std::wstring TMemoBox::ShownText(const std::string& memo) const {
    const std::string lines = MemoLines(memo);
    if (wraps_) return win::ToWide(lines);
    std::vector<size_t> rows;
    return SplitRows(win::ToWide(lines), kRowLimit, rows);
}

bool TMemoBox::EditChanged() {
    if (quiet_ || Loading()) return false;
    memo_.Forget();
    return true;
}

// The refill of the box: it shows the record's memo already when the memo is what the box
// gave, and the box's text came through the conversion to Shift_JIS and back unchanged.
void TMemoBox::Show(const std::string& memo) {
    if (memo_.Known() && memo_.Exact() && memo_.WholeLines() && memo == memo_.Text()) return;
    ShowLines(MemoLines(memo), std::wstring::npos);
}

// caret: a place in the lines, where the caret goes once they are all in the box.
void TMemoBox::ShowLines(const std::string& lines, size_t caret) {
    const bool wrap = lines.size() <= kWrappedMemoLimit && LongestLine(lines) <= kWrappedLineLimit;
    if (wrap != wraps_) {
        Create(GetParent(box_), GetDlgCtrlID(box_), reinterpret_cast<HFONT>(SendMessageW(box_, WM_GETFONT, 0, 0)),
               wrap);
    }
    KillTimer(box_, kFillTimer);
    const bool loading = Loading();
    const std::wstring& shown = memo_.Show(win::ToWide(lines), wrap ? std::wstring::npos : kRowLimit);
    caret_ = caret == std::wstring::npos ? caret : memo_.BoxPosition(caret);
    if (!loading && TextOf(box_) == shown) {
        // Already shown: no change event, caret and selection stay.
        FillDone();
        return;
    }
    filled_ = PieceEnd(shown, 0);
    quiet_ = true;
    SetWindowTextW(box_, filled_ == shown.size() ? shown.c_str() : shown.substr(0, filled_).c_str());
    quiet_ = false;
    if (filled_ == shown.size()) return FillDone();
    loading_ = true;
    SendMessageW(box_, EM_SETREADONLY, TRUE, 0);
    painted_ = GetTickCount();
    SetTimer(box_, kFillTimer, USER_TIMER_MINIMUM, nullptr);
}

// One more piece at the end of the box, where the user sees, selects and scrolls nothing of it.
void TMemoBox::FillPiece() {
    const std::wstring& shown = memo_.Box();
    const size_t end = PieceEnd(shown, filled_);
    DWORD start = 0, stop = 0;
    SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
    const LRESULT firstLine = SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0);
    const int column = GetScrollPos(box_, SB_HORZ);
    quiet_ = true;
    SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(box_, EM_SETSEL, filled_, static_cast<LPARAM>(filled_));
    SendMessageW(box_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(shown.substr(filled_, end - filled_).c_str()));
    SendMessageW(box_, EM_SETSEL, start, static_cast<LPARAM>(stop));
    const LRESULT nowLine = SendMessageW(box_, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (nowLine != firstLine) SendMessageW(box_, EM_LINESCROLL, 0, firstLine - nowLine);
    if (GetScrollPos(box_, SB_HORZ) != column) {
        SendMessageW(box_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, column), 0);
    }
    SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
    quiet_ = false;
    filled_ = end;
    // What the user sees did not change; the scroll bars did. Painting the rows in view costs
    // as much as a piece, so they are painted now and then, and once at the end.
    const DWORD now = GetTickCount();
    if (filled_ == shown.size() || now - painted_ >= kPaintEveryMs) {
        painted_ = now;
        InvalidateRect(box_, nullptr, TRUE);
        RedrawWindow(box_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    if (filled_ == shown.size()) FillDone();
}

void TMemoBox::FillDone() {
    KillTimer(box_, kFillTimer);
    loading_ = false;
    if (GetWindowLongW(box_, GWL_STYLE) & ES_READONLY) SendMessageW(box_, EM_SETREADONLY, FALSE, 0);
    if (caret_ == std::wstring::npos) return;
    SendMessageW(box_, EM_SETSEL, caret_, static_cast<LPARAM>(caret_));
    SendMessageW(box_, EM_SCROLLCARET, 0, 0);
    caret_ = std::wstring::npos;
}

// A paste the box would take seconds or hours to lay out goes in as rows, or into a box that
// does not wrap; the memo's text and the selection carry over.
bool TMemoBox::Paste() {
    // Nothing goes into a box that is still filling.
    if (Loading() || (GetWindowLongW(box_, GWL_STYLE) & ES_READONLY)) return false;
    const std::wstring pasted = ClipboardText(box_);
    if (pasted.size() > kFillPiece || LongestWideLine(pasted) > kRowLimit) return PasteInRows(pasted);
    if (!wraps_) return false;
    const std::wstring text = TextOf(box_);
    if ((text.size() + pasted.size()) * 2 <= kWrappedMemoLimit &&
        LongestWideLine(text) + LongestWideLine(pasted) <= kWrappedLineLimit) {
        return false;
    }
    DWORD start = 0, end = 0;
    SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Made again from the same text, the box stores nothing: the record already holds it.
    Text();
    Create(GetParent(box_), GetDlgCtrlID(box_), reinterpret_cast<HFONT>(SendMessageW(box_, WM_GETFONT, 0, 0)), false);
    quiet_ = true;
    SetWindowTextW(box_, text.c_str());
    quiet_ = false;
    memo_.Update(text);
    SendMessageW(box_, EM_SETSEL, start, static_cast<LPARAM>(end));
    SendMessageW(box_, WM_PASTE, 0, 0);
    return true;
}

// The paste goes into the memo, and the memo into the box again, in rows. The box's own undo
// cannot take such a paste back; the panel's undo can.
bool TMemoBox::PasteInRows(const std::wstring& pasted) {
    char32_t refused = 0;
    if (win::FindUnstorable(pasted, refused)) {
        win::ShowMessageBox(GetAncestor(box_, GA_ROOT), win::BoxType::Warning, win::UnstorableMessage(refused));
        SetFocus(box_);
        return true;
    }
    Text();
    DWORD start = 0, end = 0;
    SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::wstring box = memo_.Box();
    start = std::min<DWORD>(start, static_cast<DWORD>(box.size()));
    end = std::clamp<DWORD>(end, start, static_cast<DWORD>(box.size()));
    box.replace(start, end - start, pasted);
    memo_.Update(box, start + pasted.size());
    const size_t caret = memo_.LinesPosition(start + pasted.size());
    ShowLines(MemoLines(memo_.Text()), caret);
    if (Pasted) Pasted();
    return true;
}

// A copy of text shown in rows takes the memo's text: the breaks between rows are the box's.
bool TMemoBox::Copy() {
    Text();
    if (!memo_.HasRows()) return false;
    DWORD start = 0, end = 0;
    SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start >= end) return true;
    const std::wstring text = memo_.LinesBetween(start, end);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory) return true;
    if (auto* chars = static_cast<wchar_t*>(GlobalLock(memory))) {
        std::copy(text.c_str(), text.c_str() + text.size() + 1, chars);
        GlobalUnlock(memory);
    }
    if (!OpenClipboard(box_)) {
        GlobalFree(memory);
        return true;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    CloseClipboard();
    return true;
}

LRESULT CALLBACK TMemoBox::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR refData) {
    auto* self = reinterpret_cast<TMemoBox*>(refData);
    const bool paste = msg == WM_PASTE || (msg == WM_CHAR && wParam == 0x16) ||
                       (msg == WM_KEYDOWN && wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 &&
                        GetKeyState(VK_CONTROL) >= 0);
    bool handled = false;
    if (hwnd == self->box_) {
        // Megabytes of text: what it takes may run out of memory.
        const bool done = win::Guarded(GetAncestor(hwnd, GA_ROOT), [&] {
            if (msg == WM_TIMER && wParam == kFillTimer) {
                if (self->loading_) self->FillPiece();
                handled = true;
            } else if (paste) {
                handled = self->Paste();
            } else if ((msg == WM_COPY || msg == WM_CUT) && self->Copy()) {
                const bool readOnly = (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) != 0;
                if (msg == WM_CUT && !readOnly) SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
                handled = true;
            }
        });
        if (!done) {
            // The box stays read-only with what it got, and the record keeps its whole memo.
            KillTimer(hwnd, kFillTimer);
            self->quiet_ = false;
            SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(hwnd, nullptr, TRUE);
            handled = true;
        }
    }
    if (handled) return 0;
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, Proc, id);
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

}  // namespace torvane
