/*
 * Turns another program's export into Shift_JIS records and adds them to a list. ReadExport reads
 * the file through ReadExportFile, which caps its size. ParseExport then strips a byte order mark
 * and sends the bytes to ParseBitwardenJson or ParseCsvExport, chosen by the option or by the
 * first non-blank character. Both parsers fill a Draft per item through ApplyField, ApplyNotes and
 * AddExtra, then hand it to FinishDraft, which supplies defaults, appends the extra lines to the
 * memo and converts every text field with ConvertField. AddCandidates keeps a RecordIndex over the
 * list to drop duplicates and number clashing titles.
 */
#include "exchange/import.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "exchange/draft.h"
#include "exchange/record_fields.h"
#include "exchange/utf8.h"
#include "store/record_index.h"

namespace torvane::exchange {
namespace {

// One table serves FormatFromName, FormatName and FormatTitle. Format::Auto has no entry, so it is
// named "auto" and titled "".
struct FormatEntry {
    Format format;
    const char* name;
    const char* title;
};
const FormatEntry kFormats[] = {
    {Format::Chrome, "chrome", "Chrome/Edge CSV"},      {Format::Firefox, "firefox", "Firefox CSV"},
    {Format::Safari, "safari", "Safari CSV"},           {Format::KeePassXC, "keepassxc-csv", "KeePassXC CSV"},
    {Format::KeePass2, "keepass-csv", "KeePass 2 CSV"}, {Format::Bitwarden, "bitwarden-json", "Bitwarden JSON"},
};

// The record's text fields as pointers to members, so ApplyField can set one by its name and
// FinishDraft can convert all of them in one loop. The names are also the ones reported in
// UnstorableField.field.
struct TextField {
    const char* name;
    std::string TPassItem::*member;
};
const TextField kTextFields[] = {
    {"Path", &TPassItem::Path},         {"Title", &TPassItem::Title},   {"UserID", &TPassItem::UserID},
    {"Passwd", &TPassItem::Passwd},     {"Hint", &TPassItem::Hint},     {"Answer", &TPassItem::Answer},
    {"Company", &TPassItem::Company},   {"Serial", &TPassItem::Serial}, {"ProdKey", &TPassItem::ProdKey},
    {"ShopName", &TPassItem::ShopName}, {"URL", &TPassItem::URL},       {"Mail", &TPassItem::Mail},
    {"Macro", &TPassItem::Macro},       {"Memo", &TPassItem::Memo},
};

// Plain decimal with an optional leading minus; a plus sign, blanks, "" and a lone "-" all fail.
// Example: "-42" with low -100 gives -42, while "1e3" stops at the 'e'.
bool ParseInteger(std::string_view text, long long low, long long high, long long& value) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    // With at most 15 digits v stays below 10^15, far from long long overflow. That still covers
    // the largest bound passed here, DayFromUnixMs's 15-digit limit.
    if (i >= text.size() || text.size() - i > 15) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (negative) v = -v;
    if (v < low || v > high) return false;
    value = v;
    return true;
}

// Every CR, LF or CRLF becomes one CRLF, the line break of stored multi-line fields. Example:
// "a\nb\r\nc\r" gives "a\r\nb\r\nc\r\n". The reserve allows for about one added byte per 16.
std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // Skipping the LF of a CRLF pair keeps one break from becoming two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The reverse normalisation, so ApplyNotes only has to split on '\n'. Example: "a\r\nb\rc" gives
// "a\nb\nc".
std::string WithLf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// A character 0 ends a protected file's deciphered line and a character 26 ends a plain file,
// and a line break in a folder's name splits the folder tree: none of them can be stored where
// it stands.
bool StorableControl(char32_t c, bool multiline) {
    if (c == 0 || c == 26) return false;
    // Only Path is passed as single-line by FinishDraft; every other text field may hold line
    // breaks.
    return multiline || (c != '\r' && c != '\n');
}

// A byte-wise scan is enough because in UTF-8 a byte below 0x80 only ever stands for itself, so 0,
// 26, CR and LF cannot hide inside a longer character. The cast makes lead and trail bytes 128 or
// more, which StorableControl accepts.
bool HasUnstorableControl(const std::string& utf8, bool multiline) {
    for (const char c : utf8) {
        if (!StorableControl(static_cast<unsigned char>(c), multiline)) return true;
    }
    return false;
}

// The field in Shift_JIS, each character it cannot hold replaced by the marker and listed.
std::string ConvertField(const std::string& utf8, bool multiline, const ISjisCodec& codec, std::string& bad) {
    std::string out;
    // Fast path for a field that converts whole. Only when that fails is the field walked
    // character by character to find the culprits.
    if (!HasUnstorableControl(utf8, multiline) && codec.ToSjis(utf8, out)) return out;
    // The failed attempt may have left partial output behind.
    out.clear();
    std::vector<std::string> seen;
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t length = Utf8Length(utf8, i);
        const std::string_view ch(utf8.data() + i, length);
        const char32_t code = DecodeUtf8(ch);
        // A forbidden control, or a character the codec rejects, is written as the two-byte marker
        // instead.
        if (!StorableControl(code, multiline) || !codec.ToSjis(ch, out)) {
            out += kUnstorableMarker;
            // Controls cannot be shown in a message, so they are listed by CodePointName; any
            // other character is listed as its own UTF-8 text.
            std::string shown = code < 32 || code == 127 ? CodePointName(code) : std::string(ch);
            bool known = false;
            // seen keeps each character listed once, in order of first appearance, separated by
            // blanks. Example: bad characters é, ☃, é give "é ☃".
            for (const std::string& s : seen) known = known || s == shown;
            if (!known) {
                if (!bad.empty()) bad += ' ';
                bad += shown;
                seen.push_back(shown);
            }
        }
        i += length;
    }
    return out;
}

// Takes copies so the dates can be blanked, then compares the stored line form. A limit date
// counts only while the HasLimitDate flag is set; otherwise it is whatever FinishDraft copied from
// the first date.
bool SameButDates(TPassItem a, TPassItem b) {
    for (TPassItem* r : {&a, &b}) {
        r->FirstDate = 0;
        r->LastDate = 0;
        if (!(r->Flags & HasLimitDate)) r->LimitDate = 0;
    }
    return FormatLine(a) == FormatLine(b);
}

}  // namespace

// An exact, case-sensitive match. "auto" is not in the table, so it gives false.
bool FormatFromName(std::string_view name, Format& format) {
    for (const FormatEntry& f : kFormats) {
        if (name == f.name) {
            format = f.format;
            return true;
        }
    }
    return false;
}

const char* FormatName(Format format) {
    for (const FormatEntry& f : kFormats) {
        if (f.format == format) return f.name;
    }
    return "auto";
}

const char* FormatTitle(Format format) {
    for (const FormatEntry& f : kFormats) {
        if (f.format == format) return f.title;
    }
    return "";
}

// An empty value adds nothing, so an empty column leaves no "name: " line in the memo. FinishDraft
// appends these lines to the memo in order.
void AddExtra(Draft& draft, std::string_view name, std::string_view value) {
    if (value.empty()) return;
    draft.extraLines.push_back(std::string(name) + ": " + std::string(value));
}

// Sets the record field of that name. A known name whose value does not parse falls through to
// AddExtra, so the text is kept rather than lost. Example: "Price" with "abc" becomes the memo
// line "Price: abc".
void ApplyField(Draft& draft, std::string_view name, std::string_view value, const ISjisCodec& codec) {
    TPassItem& item = draft.item;
    long long number = 0;
    const std::string n(name);
    if (n == "Kind") {
        std::string sjis;
        // A kind is tried first by its name, compared in Shift_JIS against KindNames, and then as
        // a number. A number is taken for any int32 value, with no check against kKindCount.
        if (codec.ToSjis(value, sjis)) {
            for (int k = 0; k < kKindCount; ++k) {
                if (sjis == KindNames[k]) {
                    item.Kind = k;
                    draft.hasKind = true;
                    return;
                }
            }
        }
        if (ParseInteger(value, INT32_MIN, INT32_MAX, number)) {
            item.Kind = static_cast<int32_t>(number);
            draft.hasKind = true;
            return;
        }
    } else if (n == "Price") {
        if (ParseInteger(value, INT32_MIN, INT32_MAX, number)) {
            item.Price = static_cast<int32_t>(number);
            return;
        }
    } else if (n == "Flags") {
        // Limited to 0..65535 so it fits the uint16_t Flags.
        if (ParseInteger(value, 0, 0xFFFF, number)) {
            item.Flags = static_cast<uint16_t>(number);
            return;
        }
    } else if (n == "LimitDate") {
        // hasLimitDate keeps FinishDraft from overwriting this with the first date.
        if (ParseIsoDay(value, item.LimitDate)) {
            draft.hasLimitDate = true;
            return;
        }
    } else if (IsRecordFieldName(n)) {
        // Text is stored here still in UTF-8; FinishDraft converts it. A name IsRecordFieldName
        // accepts but kTextFields lacks ends up in the memo.
        for (const TextField& f : kTextFields) {
            if (n == f.name) {
                item.*f.member = std::string(value);
                return;
            }
        }
    }
    AddExtra(draft, name, value);
}

// The block opens with the marker line; each field is "Name: value" and a value's further lines
// follow indented by two blanks. Anything else in it means the notes merely look like one, and
// they are kept whole as the memo.
void ApplyNotes(Draft& draft, const std::string& notes, const ISjisCodec& codec) {
    // Line breaks are normalised first, so the marker test and the line split only deal with '\n'.
    const std::string text = WithLf(notes);
    const std::string opening = std::string(kFieldsMarker) + "\n";
    size_t start = std::string::npos;
    std::string memo;
    if (text.compare(0, opening.size(), opening) == 0) {
        start = opening.size();
    } else {
        // Otherwise the block must follow a blank line after the user's text. rfind takes the last
        // such marker, so the text before it becomes the memo. Example: "hi\n\n" + marker +
        // "\nURL: x" gives the memo "hi" and one field.
        const size_t at = text.rfind("\n\n" + opening);
        if (at != std::string::npos) {
            // The 2 skips the blank line's two '\n'.
            start = at + 2 + opening.size();
            memo = text.substr(0, at);
        }
    }
    std::vector<std::pair<std::string, std::string>> fields;
    bool wellFormed = start != std::string::npos;
    // Stops at the first line that fits neither form. A final '\n' ends the loop cleanly, but an
    // empty line inside the block makes it ill-formed.
    for (size_t pos = start; wellFormed && pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const size_t colon = line.find(": ");
        // A continuation line needs a field before it; an indented first line makes the block
        // ill-formed.
        if (line.compare(0, 2, "  ") == 0 && !fields.empty()) {
            fields.back().second += "\n" + line.substr(2);
        } else if (colon != std::string::npos && IsRecordFieldName(line.substr(0, colon))) {
            fields.emplace_back(line.substr(0, colon), line.substr(colon + 2));
        } else {
            wellFormed = false;
        }
    }
    // The whole normalised text is kept, including any memo part before the marker.
    if (!wellFormed) {
        draft.item.Memo = text;
        return;
    }
    draft.item.Memo = memo;
    // Fields are applied in block order, so a repeated record field keeps its last value.
    for (const auto& [name, value] : fields) ApplyField(draft, name, value, codec);
}

std::string HostOf(const std::string& url) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string host = url.substr(start, end - start);
    const size_t at = host.rfind('@');
    if (at != std::string::npos) host.erase(0, at + 1);
    if (!host.empty() && host[0] != '[') {
        const size_t colon = host.find(':');
        if (colon != std::string::npos) host.erase(colon);
    }
    return host;
}

// Takes YYYY-MM-DD or YYYY/MM/DD. Anything after the day must begin with 'T' or a blank and is
// ignored, so "YYYY-MM-DDThh:mm:ssZ" is read as its day. The ranges here are coarse; whether the
// day exists is left to TryEncodeDate.
bool ParseIsoDay(std::string_view text, TDate& day) {
    if (text.size() < 10) return false;
    const char separator = text[4];
    if ((separator != '-' && separator != '/') || text[7] != separator) return false;
    long long year = 0, month = 0, dayOfMonth = 0;
    if (!ParseInteger(text.substr(0, 4), 1, 9999, year) || !ParseInteger(text.substr(5, 2), 1, 12, month) ||
        !ParseInteger(text.substr(8, 2), 1, 31, dayOfMonth)) {
        return false;
    }
    if (text.size() > 10 && text[10] != 'T' && text[10] != ' ') return false;
    return TryEncodeDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(dayOfMonth), day);
}

// Negative times are refused. Integer division drops the time of day. Example: 86400000 gives 1 +
// 25569 = 25570.
bool DayFromUnixMs(std::string_view text, TDate& day) {
    long long ms = 0;
    if (!ParseInteger(text, 0, 253402300799999LL, ms)) return false;
    constexpr long long kMsPerDay = 86400000;
    constexpr long long kUnixEpochDay = 25569;  // 1970-01-01 in days since 1899-12-30
    day = static_cast<TDate>(ms / kMsPerDay + kUnixEpochDay);
    return true;
}

// The order matters. The title falls back to the URL's host, the kind to DefaultKind (type 1 for a
// Bitwarden login), the first date to today, and the limit date to the first date, which must
// already be settled. candidate.name keeps the title exactly as the file had it, even when empty.
Candidate FinishDraft(Draft&& draft, const ImportOptions& options, const ISjisCodec& codec) {
    TPassItem& item = draft.item;
    Candidate candidate;
    candidate.number = draft.number;
    candidate.name = item.Title;
    if (item.Title.empty()) item.Title = HostOf(item.URL);
    if (!draft.hasKind) item.Kind = DefaultKind(item, draft.bitwardenType == 1);
    if (!draft.hasFirstDate) item.FirstDate = Today();
    if (!draft.hasLimitDate) item.LimitDate = item.FirstDate;
    for (const std::string& line : draft.extraLines) {
        if (!item.Memo.empty()) item.Memo += '\n';
        item.Memo += line;
    }
    // The whole UTF-8 item is copied so its number and date fields carry over; the loop below
    // replaces each text field with its Shift_JIS form.
    candidate.item = item;
    for (const TextField& f : kTextFields) {
        std::string bad;
        // A line break in Path would split the folder tree, so only Path stays single-line and
        // unconverted to CRLF.
        const bool multiline = f.member != &TPassItem::Path;
        const std::string& text = item.*f.member;
        candidate.item.*f.member = ConvertField(multiline ? WithCrLf(text) : text, multiline, codec, bad);
        if (!bad.empty()) candidate.unstorable.push_back({f.name, bad});
    }
    // defaultFolder is already Shift_JIS, so it is applied after conversion.
    if (candidate.item.Path.empty()) candidate.item.Path = options.defaultFolder;
    return candidate;
}

// ClearError comes before the open so ErrorText describes this call. The file is read in 64 KiB
// pieces. A file of exactly kMaxImportFile bytes is accepted; one more byte gives TooLarge. On any
// error bytes is emptied, so the caller never sees part of a file.
ImportError ReadExportFile(IFileOps& fileOps, const std::string& path, std::string& bytes) {
    ImportError error;
    fileOps.ClearError();
    std::FILE* file = fileOps.OpenRead(path);
    if (!file) {
        error.kind = ImportError::CannotRead;
        error.detail = fileOps.ErrorText(errno);
        return error;
    }
    bytes.clear();
    char buffer[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + got > kMaxImportFile) {
            error.kind = ImportError::TooLarge;
            break;
        }
        bytes.append(buffer, got);
    }
    // Breaking early for TooLarge is not a read failure, so ferror is only consulted when nothing
    // else went wrong.
    if (error.kind == ImportError::None && std::ferror(file)) {
        error.kind = ImportError::CannotRead;
        error.detail = fileOps.ErrorText(errno);
    }
    std::fclose(file);
    if (error.kind != ImportError::None) bytes.clear();
    return error;
}

// Blanks, tabs and line breaks are skipped to find the first character; a file of nothing else is
// Empty. An explicit Bitwarden format sends even a CSV to the JSON parser, which then reports
// BadJson. Only the CSV path gets the UTF-8 check here.
ParsedExport ParseExport(std::string_view bytes, const ImportOptions& options, const ISjisCodec& codec) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.remove_prefix(3);
    ParsedExport parsed;
    size_t first = 0;
    while (first < bytes.size() &&
           (bytes[first] == ' ' || bytes[first] == '\t' || bytes[first] == '\r' || bytes[first] == '\n')) {
        ++first;
    }
    if (first == bytes.size()) {
        parsed.error.kind = ImportError::Empty;
        return parsed;
    }
    const bool looksJson = bytes[first] == '{';
    if (options.format == Format::Bitwarden || (options.format == Format::Auto && looksJson)) {
        return ParseBitwardenJson(bytes, options, codec);
    }
    const size_t bad = FirstInvalidUtf8(bytes);
    if (bad != std::string_view::npos) {
        parsed.error.kind = ImportError::NotUtf8;
        parsed.error.where = 1;
        for (size_t i = 0; i < bad; ++i) parsed.error.where += bytes[i] == '\n';
        return parsed;
    }
    return ParseCsvExport(bytes, options, codec);
}

ParsedExport ReadExport(IFileOps& fileOps, const std::string& path, const ImportOptions& options,
                        const ISjisCodec& codec) {
    std::string bytes;
    ParsedExport parsed;
    parsed.error = ReadExportFile(fileOps, path, bytes);
    if (parsed.error.kind != ImportError::None) return parsed;
    return ParseExport(bytes, options, codec);
}

// Candidates are taken in order, and each added record goes into the index. Later candidates in
// the same file are therefore checked against earlier ones too.
ImportSummary AddCandidates(TPassList& list, const std::vector<Candidate>& candidates, UnstorablePolicy policy) {
    ImportSummary summary;
    // A search through the whole list for every candidate made an import of thousands into a
    // big catalogue take minutes.
    RecordIndex index(list);
    // Whether a record of the item's key is there, and whether one of them is the item but for
    // its dates.
    const auto look = [&](const TPassItem& item, bool& same) {
        // FindAll gives the positions of records with the item's key, which the header names as
        // folder, title, user, password and company.
        const std::vector<int> found = index.FindAll(item);
        same = std::any_of(found.begin(), found.end(),
                           [&](int position) { return SameButDates(list.Item(position), item); });
        return !found.empty();
    };
    for (const Candidate& candidate : candidates) {
        if (!candidate.unstorable.empty() && policy == UnstorablePolicy::Skip) {
            ++summary.unstorable;
            continue;
        }
        TPassItem item = candidate.item;
        bool duplicate = false;
        // While the key is held by a record that differs in more than its dates, the next numbered
        // title is tried, always built from the original title. The loop ends with a free key
        // (added) or an identical record (duplicate). Example: "Mail" clashes, so "Mail (2)" is
        // tried; if "Mail (2)" is identical but for its dates, the candidate is a duplicate.
        for (int n = 2; look(item, duplicate) && !duplicate; ++n) {
            item.Title = candidate.item.Title + " (" + std::to_string(n) + ")";
        }
        if (duplicate) {
            ++summary.duplicates;
            continue;
        }
        if (item.Title != candidate.item.Title) ++summary.renamed;
        // Registers the new position so the rest of the candidates see this record.
        index.Added(list.AppendItem(item));
        summary.records.push_back(item);
        ++summary.added;
    }
    return summary;
}

// Counts candidates, not fields: one record with three bad fields counts once.
int CountUnstorable(const std::vector<Candidate>& candidates) {
    int count = 0;
    for (const Candidate& c : candidates) count += !c.unstorable.empty();
    return count;
}

}  // namespace torvane::exchange
