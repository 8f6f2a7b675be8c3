/*
 * Holds the property panel's record rules apart from any window: flag packing, blank trimming,
 * drop-down histories that ignore letter case, price parsing, the date pickers' range and record
 * comparison. PanelHistories::Add trims each of four fields and passes it to AddHistoryEntry,
 * which uses SameIgnoringCase to find the entry it moves to the front. PanelPrice and
 * KeptPickerDate decide what a store takes from the controls, and RecordsDiffer compares the lines
 * FormatLine gives for two records.
 */
#include "editor/prop_item.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "autoinput/comma_list.h"
#include "autoinput/macro.h"
#include "store/sjis.h"

namespace torvane {

uint16_t PanelFlags(bool keySplit, bool serSplit, bool hasLimitDate) {
    return static_cast<uint16_t>((keySplit ? KeySplit : 0) | (serSplit ? SerSplit : 0) |
                                 (hasLimitDate ? HasLimitDate : 0));
}

std::vector<std::string> OwnMacroNames(const TPassItem& item) {
    std::vector<std::string> names;
    for (const std::string& entry : ReadCommaList(item.Macro)) names.push_back(MacroName(entry));
    return names;
}

std::string TrimBlanks(const std::string& text) {
    // Bytes up to the blank are never the second byte of a double-byte character.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t first = 0;
    size_t last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

namespace {

// Equal without regard to the case of single-byte letters; double-byte characters compare whole.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // A lead byte with a byte after it is compared exactly together with that byte, so a trail
        // byte that falls in the A–Z range is never folded; a lead byte at the very end is
        // compared as a single byte.
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

void AddHistoryEntry(std::vector<std::string>& history, const std::string& text) {
    const auto same = std::find_if(history.begin(), history.end(),
                                   [&text](const std::string& entry) { return SameIgnoringCase(entry, text); });
    // Example: history {"Shop", "x"} and text "SHOP" give {"SHOP", "x"}, so the newest spelling
    // replaces the old one; only the first match is removed.
    if (same != history.end()) history.erase(same);
    history.insert(history.begin(), text);
    // The oldest entries, at the back, are the ones cut off past 20.
    if (history.size() > kHistoryLimit) history.resize(kHistoryLimit);
}

void PanelHistories::Add(const TPassItem& record) {
    const std::pair<std::vector<std::string>*, const std::string*> fields[] = {
        {&ShopName, &record.ShopName}, {&Company, &record.Company}, {&URL, &record.URL}, {&Mail, &record.Mail}};
    for (const auto& [history, value] : fields) {
        // A field of blanks only adds nothing.
        const std::string trimmed = TrimBlanks(*value);
        if (!trimmed.empty()) AddHistoryEntry(*history, trimmed);
    }
}

bool PanelPrice(const std::string& text, bool dollar, int32_t& price) {
    int64_t magnitude = 0;
    bool point = false;
    for (const char c : text) {
        // Only the first point is skipped, so "12.50" gives 1250 and a second point fails as a
        // non-digit; empty text gives 0 and true.
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        // Checked on every digit, so a long string stops before magnitude can overflow; the bound
        // is the larger of the two limits.
        if (magnitude > kMaxDollarPrice) return false;
    }
    if (magnitude > (dollar ? kMaxDollarPrice : kMaxYenPrice)) return false;
    // Example: dollar with magnitude 2147483648 stores -2147483648, the lowest value int32_t
    // holds.
    price = static_cast<int32_t>(dollar ? -magnitude : magnitude);
    return true;
}

bool PickerCanShow(TDate date) {
    TDate first = 0;
    TDate last = 0;
    TryEncodeDate(1752, 9, 14, first);
    TryEncodeDate(9999, 12, 31, last);
    // trunc drops the time of day, so only whole days are compared against the range.
    return std::trunc(date) >= first && std::trunc(date) <= last;
}

bool PickedDate::operator==(const PickedDate& other) const {
    return set == other.set && std::trunc(date) == std::trunc(other.date);
}

PickedDate KeptPickerDate(PickedDate record, PickedDate shown, PickedDate now) {
    // Example: the record holds a day before 1752 and the picker still shows what the panel put
    // there, so the record's day and flag stay; otherwise the picker's flag is taken, with its day
    // only when set and the record's day when not.
    if (!PickerCanShow(record.date) && now == shown) return record;
    return PickedDate{now.set ? now.date : record.date, now.set};
}

bool RecordsDiffer(const TPassItem& a, const TPassItem& b) {
    return FormatLine(a) != FormatLine(b);
}

}  // namespace torvane
