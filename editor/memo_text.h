#pragma once
// The Shift_JIS form of an edit box's text, brought up to date after each change by converting
// only what changed: a memo may be megabytes, and every keystroke in it is stored at once.
//
// A box shows a line of a megabyte only at great cost per keystroke (it measures the whole line
// each time), so such a line is shown cut into rows: the box holds a CR LF between rows that the
// record does not. Those soft breaks are followed through every change of the box and left out
// of the record's text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

// Converts UTF-16 text to Shift_JIS; false when a character has no code of its own there (the
// text then holds whatever the conversion gave in its place).
using ToShiftJisFn = std::function<bool(std::wstring_view wide, std::string& sjis)>;

// The memo (CR LF lines) as the box shows it: every line longer than rowLimit characters cut
// into rows of rowLimit, never inside a surrogate pair. softBreaks receives where each CR LF put
// between rows begins in the result, ascending.
std::wstring SplitRows(std::wstring_view lines, size_t rowLimit, std::vector<size_t>& softBreaks);

class MemoText {
public:
    explicit MemoText(ToShiftJisFn toSjis) : toSjis_(std::move(toSjis)) {}

    // The box is to show these lines (CR LF), each longer than rowLimit cut into rows: the text
    // to fill it with.
    const std::wstring& Show(std::wstring_view lines, size_t rowLimit);
    // The box now shows this text, after a change the user made to what it showed before.
    // caret: where the box's caret stands after the change, the end of what was put in; it tells
    // which of two line breaks side by side is the one typed.
    void Update(std::wstring_view box, size_t caret = std::wstring_view::npos);
    // Nothing known of the box (until the next Update).
    void Forget() { known_ = false; }
    bool Known() const { return known_; }

    const std::string& Text() const { return text_; }
    // Every character converted exactly, so the text shown again is the box's text.
    bool Exact() const { return exact_; }
    // Every CR followed by an LF and every LF preceded by a CR.
    bool WholeLines() const { return lines_; }
    // The box's text of the last Reset or Update, and the same without its soft breaks.
    const std::wstring& Box() const { return wide_; }
    std::wstring Lines() const;
    // The box's text between two places in it, without the soft breaks: what a copy takes.
    std::wstring LinesBetween(size_t boxFrom, size_t boxTo) const;
    bool HasRows() const { return !soft_.empty(); }
    // Between a place in the box (a character index) and the same place in Lines().
    size_t LinesPosition(size_t boxPosition) const;
    size_t BoxPosition(size_t linesPosition) const;

private:
    void Convert();

    ToShiftJisFn toSjis_;
    bool known_ = false;
    bool exact_ = true;
    bool lines_ = true;
    // The text of the last Update, the base of the next one's comparison.
    std::wstring wide_;
    std::vector<size_t> soft_;
    std::string text_;
    // The last text a change took out with soft breaks in it: where, what, and where in it they were.
    struct Taken {
        size_t at = 0;
        std::wstring text;
        std::vector<size_t> soft;
    } taken_;
};

// Whether every CR of the text is followed by an LF and every LF preceded by a CR.
bool OnlyWholeLineBreaks(std::string_view text);

}  // namespace torvane
