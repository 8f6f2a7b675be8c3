#include "editor/memo_text.h"

#include <algorithm>

#include "store/sjis.h"

namespace torvane {

namespace {

// The byte where the character `count` characters after the one at byte `from` begins; every
// character of an exact text is one Shift_JIS character of one or two bytes.
size_t SkipCharacters(const std::string& text, size_t from, size_t count) {
    size_t at = from;
    for (; count > 0 && at < text.size(); --count) at += IsLeadByte(text[at]) && at + 1 < text.size() ? 2 : 1;
    return at;
}

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// The line breaks from byte `from` to byte `to` are whole pairs, looking one byte beyond each end.
bool WholeLinesBetween(std::string_view text, size_t from, size_t to) {
    for (size_t i = from; i < to && i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
}

}  // namespace

bool OnlyWholeLineBreaks(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsBreak(text[i])) continue;
        if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') return false;
        ++i;
    }
    return true;
}

std::wstring SplitRows(std::wstring_view lines, size_t rowLimit, std::vector<size_t>& softBreaks) {
    softBreaks.clear();
    std::wstring box;
    box.reserve(lines.size() + lines.size() / std::max<size_t>(rowLimit, 1) * 2);
    size_t column = 0;
    for (const wchar_t c : lines) {
        if (c == L'\r' || c == L'\n') {
            column = 0;
        } else {
            // The second half of a surrogate pair stays with the first.
            if (column >= rowLimit && !(c >= 0xDC00 && c <= 0xDFFF)) {
                softBreaks.push_back(box.size());
                box += L"\r\n";
                column = 0;
            }
            ++column;
        }
        box += c;
    }
    return box;
}

void MemoText::Convert() {
    exact_ = toSjis_(soft_.empty() ? std::wstring_view(wide_) : std::wstring_view(Lines()), text_);
    lines_ = OnlyWholeLineBreaks(text_);
    known_ = true;
}

const std::wstring& MemoText::Show(std::wstring_view lines, size_t rowLimit) {
    wide_ = SplitRows(lines, rowLimit, soft_);
    taken_ = Taken();
    Convert();
    return wide_;
}

std::wstring MemoText::Lines() const {
    std::wstring lines;
    lines.reserve(wide_.size());
    size_t from = 0;
    for (const size_t at : soft_) {
        lines.append(wide_, from, at - from);
        from = at + 2;
    }
    lines.append(wide_, std::min(from, wide_.size()));
    return lines;
}

std::wstring MemoText::LinesBetween(size_t boxFrom, size_t boxTo) const {
    boxTo = std::min(boxTo, wide_.size());
    std::wstring lines;
    auto at = std::lower_bound(soft_.begin(), soft_.end(), boxFrom);
    if (at != soft_.begin() && *(at - 1) + 2 > boxFrom) boxFrom = *(at - 1) + 2;
    for (; boxFrom < boxTo; ++at) {
        const size_t end = at == soft_.end() ? boxTo : std::min(*at, boxTo);
        lines.append(wide_, boxFrom, end - boxFrom);
        boxFrom = end + 2;
    }
    return lines;
}

size_t MemoText::LinesPosition(size_t boxPosition) const {
    size_t before = static_cast<size_t>(std::lower_bound(soft_.begin(), soft_.end(), boxPosition) - soft_.begin());
    // Between the CR and the LF of a soft break: where the row ends.
    if (before > 0 && soft_[before - 1] + 2 > boxPosition) boxPosition = soft_[--before];
    return boxPosition - 2 * before;
}

size_t MemoText::BoxPosition(size_t linesPosition) const {
    // Soft break i is at soft_[i] - 2i in Lines(); a place where a row ends stays on that row.
    size_t low = 0, high = soft_.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (soft_[middle] - 2 * middle < linesPosition) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return linesPosition + 2 * low;
}

void MemoText::Update(std::wstring_view box, size_t caret) {
    // A keystroke changes a few characters somewhere: only those between the common beginning
    // and the common end are converted.
    const std::wstring_view old = wide_;
    // What follows the caret is what followed the change, when the old text ends with it.
    const bool caretKnown = caret <= box.size() && box.size() - caret <= old.size() &&
                            old.substr(old.size() - (box.size() - caret)) == box.substr(caret);
    size_t suffix = caretKnown ? box.size() - caret : 0;
    const size_t shorter = std::min(old.size() - suffix, box.size() - suffix);
    size_t from = static_cast<size_t>(
        std::mismatch(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(shorter), box.begin()).first -
        old.begin());
    while (!caretKnown && suffix < shorter - from && old[old.size() - 1 - suffix] == box[box.size() - 1 - suffix]) {
        ++suffix;
    }
    size_t oldEnd = old.size() - suffix;
    // A soft break the change reaches into goes whole: no half of one is left as the record's.
    auto first = std::lower_bound(soft_.begin(), soft_.end(), from);
    if (first != soft_.begin() && *(first - 1) + 2 > from) from = *--first;
    auto last = std::lower_bound(first, soft_.end(), oldEnd);
    if (last != first && *(last - 1) + 2 > oldEnd) oldEnd = *(last - 1) + 2;
    const size_t linesFrom = from - 2 * static_cast<size_t>(first - soft_.begin());
    const size_t linesEnd = oldEnd - 2 * static_cast<size_t>(last - soft_.begin());
    const size_t newEnd = box.size() - (old.size() - oldEnd);
    const std::wstring added(box.substr(from, newEnd - from));
    // What a change took with breaks between rows in it comes back by the box's undo as it went,
    // and they stay the box's.
    std::vector<size_t> restored;
    if (!taken_.soft.empty() && from == taken_.at && added == taken_.text) {
        for (const size_t offset : taken_.soft) restored.push_back(from + offset);
    }
    if (first != last) {
        taken_.at = from;
        taken_.text.assign(old.substr(from, oldEnd - from));
        taken_.soft.clear();
        for (auto at = first; at != last; ++at) taken_.soft.push_back(*at - from);
    } else if (oldEnd <= taken_.at) {
        taken_.at = taken_.at + newEnd - oldEnd;
    }
    for (auto at = last; at != soft_.end(); ++at) *at = *at + box.size() - old.size();
    const auto index = first - soft_.begin();
    soft_.erase(first, last);
    soft_.insert(soft_.begin() + index, restored.begin(), restored.end());
    wide_.replace(from, oldEnd - from, added);
    std::wstring addedLines;
    if (!restored.empty()) {
        size_t at = from;
        for (const size_t row : restored) {
            addedLines.append(added, at - from, row - at);
            at = row + 2;
        }
        addedLines.append(added, at - from, std::wstring::npos);
    }
    std::string sjis;
    if (!exact_ || !toSjis_(restored.empty() ? added : addedLines, sjis)) return Convert();
    const size_t begin = SkipCharacters(text_, 0, linesFrom);
    const size_t end = SkipCharacters(text_, begin, linesEnd - linesFrom);
    text_.replace(begin, end - begin, sjis);
    // Outside the replaced bytes and their neighbours, the breaks are as they were.
    lines_ = lines_ ? WholeLinesBetween(text_, begin > 0 ? begin - 1 : 0, begin + sjis.size() + 1)
                    : OnlyWholeLineBreaks(text_);
    known_ = true;
}

}  // namespace torvane
