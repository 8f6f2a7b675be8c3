#pragma once
// The record's fields that the other programs have no place for (serial, product key, hint and
// answer, vendor, price and shop, limit date, mail, macros, kind), named by the record's own
// field names: labelled lines after the notes in a CSV export, custom fields in a JSON one, and
// read back from either by an import.
#include <string>
#include <utility>
#include <vector>

#include "store/pass_item.h"

namespace torvane::exchange {

// The line that opens the block of labelled lines at the end of a CSV export's notes.
constexpr char kFieldsMarker[] = "--- Torvane ---";

// The kind an import gives an entry that names none: a login with an address is a web
// registration, one without is a login, anything else (a note, a card, an identity) is other.
int32_t DefaultKind(const TPassItem& item, bool login);

// Name and Shift_JIS value of each such field the record holds: Kind when an import would not
// guess it, the others when they hold something, LimitDate when it is set or differs from the
// registration day.
std::vector<std::pair<std::string, std::string>> ExtraFields(const TPassItem& item);

// Whether a custom field of that name is one of them.
bool IsRecordFieldName(const std::string& name);

}  // namespace torvane::exchange
