#pragma once
// The property panel's rules apart from its window: how a record's flags, price and macro
// names map to the panel's controls, the drop-down histories, and the preview of a macro.
#include <cstdint>
#include <string>
#include <vector>

#include "autoinput/macro.h"
#include "store/date.h"
#include "store/pass_item.h"

namespace torvane {

// Flags as the panel's check boxes give them: 1 KeySplit, 2 SerSplit, 8 the limit date.
uint16_t PanelFlags(bool keySplit, bool serSplit, bool hasLimitDate);

// The names of the record's own macros, in list order.
std::vector<std::string> OwnMacroNames(const TPassItem& item);

// The text with blanks and control characters removed at both ends.
std::string TrimBlanks(const std::string& text);

// Adds text (already trimmed, not empty) to the front of a drop-down history: an entry equal
// to it without regard to letter case goes first, and at most kHistoryLimit entries stay.
constexpr size_t kHistoryLimit = 20;
void AddHistoryEntry(std::vector<std::string>& history, const std::string& text);

// The drop-down histories of ShopName, Company, URL and Mail while the panel is not made yet,
// filled as showing each record would fill them; the panel takes them over when it is made.
struct PanelHistories {
    std::vector<std::string> ShopName, Company, URL, Mail;
    void Add(const TPassItem& record);
};

// The price the panel stores from the text of its price box (digits, perhaps one point, which
// is ignored) and its "US$" box, which makes it negative. False when the record cannot hold it:
// more than 2147483647 yen or 2147483648 dollars.
bool PanelPrice(const std::string& text, bool dollar, int32_t& price);
constexpr int64_t kMaxYenPrice = INT32_MAX;
constexpr int64_t kMaxDollarPrice = -static_cast<int64_t>(INT32_MIN);

// The range of days the date pickers can show (1752/09/14 to 9999/12/31); a record may hold
// days before it, which a picker replaces by a day of its own.
bool PickerCanShow(TDate date);

// A picker's day and whether its check box is on (always on for a picker without one).
struct PickedDate {
    TDate date = 0;
    bool set = false;
    bool operator==(const PickedDate& other) const;
};

// What a store takes from a picker for a record's date: the record's own date and flag while
// the record's date is one the picker cannot show and the picker still shows what the panel put
// there (the user has not touched it); otherwise what the picker shows, whose day goes in only
// when it is set.
PickedDate KeptPickerDate(PickedDate record, PickedDate shown, PickedDate now);

// Whether two records differ as data-file lines (dates as whole days).
bool RecordsDiffer(const TPassItem& a, const TPassItem& b);

}  // namespace torvane
