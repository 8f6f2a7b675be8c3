#pragma once
// What the readers of each format hand on: a record whose text is still UTF-8, before it is
// converted to Shift_JIS.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/import.h"

namespace torvane::exchange {

struct Draft {
    long long number = 0;
    TPassItem item;  // text fields UTF-8; Path with "\" between folders
    bool hasFirstDate = false;
    bool hasKind = false;
    bool hasLimitDate = false;
    std::vector<std::string> extraLines;  // "name: value", for the memo after the notes
    int bitwardenType = 1;                // 1 login, 2 secure note, 3 card, 4 identity
};

// Appends "name: value" to the memo lines; nothing for an empty value.
void AddExtra(Draft& draft, std::string_view name, std::string_view value);
// The notes of an entry: a block of the record's own fields that an export of ours left at
// their end is read back into those fields; the rest is the memo.
void ApplyNotes(Draft& draft, const std::string& notes, const ISjisCodec& codec);
// A custom field: one of the record's own fields when named like one, else a memo line.
void ApplyField(Draft& draft, std::string_view name, std::string_view value, const ISjisCodec& codec);

// "https://user@www.example.com:8080/x" gives "www.example.com"; text without "://" gives itself up
// to its first "/".
std::string HostOf(const std::string& url);
// "2024-01-31T10:20:30Z" and the like, and "2024/01/31"; the day as written.
bool ParseIsoDay(std::string_view text, TDate& day);
// Milliseconds since 1970 (UTC), in decimal.
bool DayFromUnixMs(std::string_view text, TDate& day);

// The draft completed (title, kind, dates, folder) and converted.
Candidate FinishDraft(Draft&& draft, const ImportOptions& options, const ISjisCodec& codec);

// The readers of the two kinds of file.
ParsedExport ParseCsvExport(std::string_view text, const ImportOptions& options, const ISjisCodec& codec);
ParsedExport ParseBitwardenJson(std::string_view text, const ImportOptions& options, const ISjisCodec& codec);

}  // namespace torvane::exchange
