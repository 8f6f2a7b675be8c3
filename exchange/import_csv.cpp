// The CSV exports: each format is told by the columns its header names, in any order; a column
// the format does not know ends up in the memo as "column: value".
#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "exchange/csv_reader.h"
#include "exchange/draft.h"

namespace torvane::exchange {
namespace {

// A header matches a format when it holds all of the format's required columns, in any order. The
// first match in kCsvFormats wins.
struct CsvFormat {
    Format format;
    std::initializer_list<const char*> required;
    // Columns read for a field, and columns left out on purpose (a record id, an icon number,
    // the time of the last use): everything else goes to the memo.
    std::initializer_list<const char*> known;
};

// Most particular first: Chrome's columns are a part of others'.
const CsvFormat kCsvFormats[] = {
    {Format::KeePassXC,
     {"group", "title", "username", "password", "url", "notes"},
     {"group", "title", "username", "password", "url", "notes", "totp", "icon", "last modified", "created"}},
    {Format::KeePass2,
     {"account", "login name", "password", "web site", "comments"},
     {"account", "login name", "password", "web site", "comments"}},
    {Format::Firefox,
     {"url", "username", "password", "httprealm", "formactionorigin", "guid"},
     {"url", "username", "password", "httprealm", "formactionorigin", "guid", "timecreated", "timelastused",
      "timepasswordchanged"}},
    {Format::Safari,
     {"title", "url", "username", "password", "notes", "otpauth"},
     {"title", "url", "username", "password", "notes", "otpauth"}},
    {Format::Chrome, {"name", "url", "username", "password"}, {"name", "url", "username", "password", "note"}},
};

// Trims blanks and tabs and lowercases with std::tolower, so " URL " matches "url". The cast keeps
// bytes of 0x80 and above from reaching tolower as negative values.
std::string Folded(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::string folded = text.substr(b, e - b);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return folded;
}

// Keeps the header both as written and folded. Index returns the first column of a name, or -1.
class Columns {
public:
    explicit Columns(const std::vector<std::string>& header) : header_(header) {
        for (const std::string& h : header) names_.push_back(Folded(h));
    }
    bool HasAll(std::initializer_list<const char*> names) const {
        return std::all_of(names.begin(), names.end(), [this](const char* n) { return Index(n) >= 0; });
    }
    int Index(const char* name) const {
        const auto it = std::find(names_.begin(), names_.end(), name);
        return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
    }
    size_t Size() const { return names_.size(); }
    const std::string& Name(size_t i) const { return names_[i]; }
    // As the header writes it, for the memo.
    const std::string& Header(size_t i) const { return header_[i]; }

private:
    std::vector<std::string> header_;
    std::vector<std::string> names_;
};

// Looks a column up by its folded name. A column the header lacks reads as an empty string, so
// DraftOf can ask for columns such as "totp" whatever the format. It holds references, so it must
// not outlive the columns or the record.
class Row {
public:
    Row(const Columns& columns, const CsvRecord& record) : columns_(columns), record_(record) {}
    const std::string& operator[](const char* name) const {
        static const std::string empty;
        const int i = columns_.Index(name);
        // The index is in range because ParseCsvExport has checked that every record has as many
        // fields as the header.
        return i < 0 ? empty : record_.fields[static_cast<size_t>(i)];
    }

private:
    const Columns& columns_;
    const CsvRecord& record_;
};

// "Root/Web/Mail" gives "Web\Mail": KeePassXC writes the group tree's root in front of every
// group.
std::string PathFromGroup(const std::string& group, bool dropRoot) {
    std::string path;
    size_t pos = 0;
    bool first = true;
    while (pos <= group.size()) {
        size_t end = group.find('/', pos);
        if (end == std::string::npos) end = group.size();
        const std::string name = group.substr(pos, end - pos);
        // Empty names are dropped, and with dropRoot the first name always goes. Example:
        // "Root//Web/" gives "Web", and "Root" alone gives "".
        if (!(first && dropRoot) && !name.empty()) {
            if (!path.empty()) path += '\\';
            path += name;
        }
        first = false;
        pos = end + 1;
    }
    return path;
}

Draft DraftOf(const CsvFormat& format, const Columns& columns, const CsvRecord& record, const ISjisCodec& codec) {
    const Row row(columns, record);
    Draft draft;
    draft.number = record.line;
    TPassItem& item = draft.item;
    std::string notes;
    switch (format.format) {
        case Format::KeePassXC:
            item.Path = PathFromGroup(row["group"], true);
            item.Title = row["title"];
            item.UserID = row["username"];
            item.Passwd = row["password"];
            item.URL = row["url"];
            notes = row["notes"];
            // Only KeePassXC (ISO days) and Firefox (Unix milliseconds) bring dates; the other
            // formats get today from FinishDraft.
            draft.hasFirstDate = ParseIsoDay(row["created"], item.FirstDate);
            if (!ParseIsoDay(row["last modified"], item.LastDate)) item.LastDate = 0;
            break;
        case Format::KeePass2:
            item.Title = row["account"];
            item.UserID = row["login name"];
            item.Passwd = row["password"];
            item.URL = row["web site"];
            notes = row["comments"];
            break;
        case Format::Firefox:
            item.URL = row["url"];
            item.UserID = row["username"];
            item.Passwd = row["password"];
            draft.hasFirstDate = DayFromUnixMs(row["timecreated"], item.FirstDate);
            if (!DayFromUnixMs(row["timepasswordchanged"], item.LastDate)) item.LastDate = 0;
            break;
        case Format::Safari:
            item.Title = row["title"];
            item.URL = row["url"];
            item.UserID = row["username"];
            item.Passwd = row["password"];
            notes = row["notes"];
            break;
        // The default case is Chrome, the only format left.
        default:
            item.Title = row["name"];
            item.URL = row["url"];
            item.UserID = row["username"];
            item.Passwd = row["password"];
            notes = row["note"];
            break;
    }
    // The notes are read after the columns, so a field block in them can overwrite a value taken
    // from a column.
    ApplyNotes(draft, notes, codec);
    AddExtra(draft, "TOTP", row["totp"]);
    AddExtra(draft, "OTPAuth", row["otpauth"]);
    AddExtra(draft, "httpRealm", row["httprealm"]);
    // A form origin equal to the URL would only repeat it in the memo.
    if (row["formactionorigin"] != item.URL) AddExtra(draft, "formActionOrigin", row["formactionorigin"]);
    // Any column outside the format's known list goes to the memo under its header as written, so
    // nothing in the row is dropped.
    for (size_t i = 0; i < columns.Size(); ++i) {
        const std::string& name = columns.Name(i);
        const bool known =
            std::any_of(format.known.begin(), format.known.end(), [&](const char* k) { return name == k; });
        if (!known) AddExtra(draft, columns.Header(i), record.fields[i]);
    }
    return draft;
}

}  // namespace

ParsedExport ParseCsvExport(std::string_view text, const ImportOptions& options, const ISjisCodec& codec) {
    ParsedExport parsed;
    CsvResult csv = ReadCsv(text);
    if (csv.problem != CsvResult::None) {
        // Any ReadCsv problem other than an unclosed quote is reported as RecordTooLong.
        parsed.error.kind =
            csv.problem == CsvResult::UnclosedQuote ? ImportError::UnclosedQuote : ImportError::RecordTooLong;
        parsed.error.where = csv.problemLine;
        return parsed;
    }
    if (csv.records.empty()) {
        parsed.error.kind = ImportError::Empty;
        return parsed;
    }
    const CsvRecord& header = csv.records.front();
    const Columns columns(header.fields);
    const CsvFormat* format = nullptr;
    for (const CsvFormat& f : kCsvFormats) {
        if (columns.HasAll(f.required)) {
            format = &f;
            break;
        }
    }
    if (!format) {
        parsed.error.kind = ImportError::UnknownHeader;
        // The detail is the first line, at most 200 bytes of it; for a file of one line, the min
        // with npos keeps the whole text.
        parsed.error.detail = std::string(text.substr(0, std::min(text.find_first_of("\r\n"), size_t{200})));
        return parsed;
    }
    if (options.format != Format::Auto && options.format != format->format) {
        parsed.error.kind = ImportError::WrongFormat;
        parsed.error.detail = FormatTitle(format->format);
        return parsed;
    }
    parsed.format = format->format;
    // Records from 1 on are data, since the first is the header. A file with only a header gives
    // no candidates and no error.
    for (size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        if (record.fields.size() != header.fields.size()) {
            parsed.error.kind = ImportError::FieldCount;
            parsed.error.where = record.line;
            parsed.error.detail = std::to_string(record.fields.size()) + " of " + std::to_string(header.fields.size());
            // One row of the wrong width fails the whole file, and the rows already built are
            // dropped.
            parsed.candidates.clear();
            return parsed;
        }
        parsed.candidates.push_back(FinishDraft(DraftOf(*format, columns, record, codec), options, codec));
    }
    return parsed;
}

}  // namespace torvane::exchange
