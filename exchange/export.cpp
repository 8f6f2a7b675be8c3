/*
 * Turns a record list whose texts are Shift_JIS into a KeePassXC CSV or Bitwarden JSON export in
 * UTF-8. Each record gets its own Converter, which converts field by field and notes in
 * ExportProblem only the first field that fails. Each record is built in full and then checked,
 * and a failure ends the whole export. Fields that the format has no column for go into the notes
 * as a marked block, or into Bitwarden custom fields. WriteExport builds the whole text in memory
 * before it opens the file.
 */
#include "exchange/export.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "exchange/csv_reader.h"
#include "exchange/record_fields.h"
#include "store/text_file.h"

namespace torvane::exchange {
namespace {

using Json = nlohmann::ordered_json;

// Converts the record's texts, naming the first one that fails.
class Converter {
public:
    Converter(const ISjisCodec& codec, ExportProblem& problem, int item)
        : codec_(codec), problem_(problem), item_(item) {}
    std::string operator()(const std::string& sjis, const std::string& field) {
        std::string utf8;
        // Conversion goes on after a failure, but ok_ keeps the first failing item and field in
        // problem_. The text returned is whatever the codec left in utf8.
        if (!codec_.ToUtf8(sjis, utf8) && ok_) {
            ok_ = false;
            problem_.item = item_;
            problem_.field = field;
        }
        return utf8;
    }
    bool Ok() const { return ok_; }

private:
    const ISjisCodec& codec_;
    ExportProblem& problem_;
    int item_;
    bool ok_ = true;
};

std::string WithLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR followed by LF is dropped, so a CR LF pair becomes LF and a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

// "2024-01-31T00:00:00Z": the records keep whole days.
std::string IsoDay(TDate date) {
    // Slashes become dashes, so a day formatted as 2024/01/31 gives 2024-01-31T00:00:00Z.
    std::string day = FormatDate(date);
    for (char& c : day) {
        if (c == '/') c = '-';
    }
    return day + "T00:00:00Z";
}

std::string FolderName(const std::string& path) {
    std::string name = path;
    for (char& c : name) {
        // Paths keep backslashes between folders, and the exports use slashes, so A\B becomes A/B.
        if (c == '\\') c = '/';
    }
    return name;
}

// The memo, then a blank line and the block of the record's other fields, each value's further
// lines indented by two blanks so that no line of a value can pass for a field of its own.
// A memo that holds the marker line gets the block even without fields, so that an import never
// takes the memo's own lines for fields.
std::string Notes(const TPassItem& item, Converter& utf8) {
    std::string notes = WithLf(utf8(item.Memo, "Memo"));
    const auto fields = ExtraFields(item);
    // The memo is returned alone when there is no field to add and no marker line to protect.
    if (fields.empty() && notes.find(kFieldsMarker) == std::string::npos) return notes;
    std::string block = kFieldsMarker;
    for (const auto& [name, value] : fields) {
        block += "\n" + name + ": ";
        for (const char c : WithLf(utf8(value, name))) {
            block.push_back(c);
            // A value with lines x and y is written as "Name: x" followed by a line of two blanks
            // and y.
            if (c == '\n') block += "  ";
        }
    }
    return notes.empty() ? block : notes + "\n\n" + block;
}

bool KeePassXcCsv(const TPassList& list, const ISjisCodec& codec, std::string& text, ExportProblem& problem) {
    text = CsvLine(
               {"Group", "Title", "Username", "Password", "URL", "Notes", "TOTP", "Icon", "Last Modified", "Created"}) +
           "\n";
    for (int i = 0; i < list.Count(); ++i) {
        const TPassItem& item = list.Item(i);
        Converter utf8(codec, problem, i);
        const std::string path = utf8(item.Path, "Path");
        // Records without a folder go in Root; a path A\B becomes the group Root/A/B.
        std::vector<std::string> row{path.empty() ? "Root" : "Root/" + FolderName(path),
                                     utf8(item.Title, "Title"),
                                     utf8(item.UserID, "UserID"),
                                     utf8(item.Passwd, "Passwd"),
                                     utf8(item.URL, "URL"),
                                     Notes(item, utf8),
                                     "",
                                     "0",
                                     item.LastDate == 0 ? "" : IsoDay(item.LastDate),
                                     IsoDay(item.FirstDate)};
        // The row is built in full first, so the failing item's Converter has named its field
        // before the export stops. The text then holds only the rows before that item.
        if (!utf8.Ok()) return false;
        text += CsvLine(row) + "\n";
    }
    return true;
}

// Ids of the form Bitwarden writes; they only need to tie items to folders within the file.
std::string Id(int kind, int number) {
    char id[40];
    // Kind 1 marks folders and kind 2 marks items, so item 3 gets
    // 00000002-0000-4000-8000-000000000003.
    std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012x", kind, number);
    return id;
}

bool BitwardenJson(const TPassList& list, const ISjisCodec& codec, std::string& text, ExportProblem& problem) {
    Json folders = Json::array();
    Json items = Json::array();
    std::map<std::string, std::string> folderIds;
    for (int i = 0; i < list.Count(); ++i) {
        const TPassItem& item = list.Item(i);
        Converter utf8(codec, problem, i);
        Json entry;
        entry["id"] = Id(2, i + 1);
        entry["organizationId"] = nullptr;
        const std::string path = utf8(item.Path, "Path");
        if (path.empty()) {
            entry["folderId"] = nullptr;
        } else {
            // emplace adds a path only the first time it is seen. Folder ids therefore count up in
            // order of first appearance, and every item in one folder shares its id.
            auto [at, added] = folderIds.emplace(path, Id(1, static_cast<int>(folderIds.size()) + 1));
            if (added) folders.push_back({{"id", at->second}, {"name", FolderName(path)}});
            entry["folderId"] = at->second;
        }
        // Kind 5 with no user ID, password or URL is written as a secure note (type 2) without a
        // login block. Every other record is a login (type 1).
        const bool note = item.Kind == 5 && item.UserID.empty() && item.Passwd.empty() && item.URL.empty();
        entry["type"] = note ? 2 : 1;
        entry["reprompt"] = 0;
        entry["name"] = utf8(item.Title, "Title");
        entry["notes"] = item.Memo.empty() ? Json(nullptr) : Json(WithLf(utf8(item.Memo, "Memo")));
        entry["favorite"] = false;
        Json fields = Json::array();
        for (const auto& [name, value] : ExtraFields(item)) {
            // In Bitwarden, custom field type 1 is hidden and 0 is plain text; only the field
            // named Answer is hidden.
            const int hidden = name == "Answer" ? 1 : 0;
            fields.push_back(
                {{"name", name}, {"value", WithLf(utf8(value, name))}, {"type", hidden}, {"linkedId", nullptr}});
        }
        entry["fields"] = fields;
        if (note) {
            entry["secureNote"] = {{"type", 0}};
        } else {
            Json uris = Json::array();
            if (!item.URL.empty()) uris.push_back({{"match", nullptr}, {"uri", utf8(item.URL, "URL")}});
            entry["login"] = {{"uris", uris},
                              {"username", utf8(item.UserID, "UserID")},
                              {"password", utf8(item.Passwd, "Passwd")},
                              {"totp", nullptr}};
        }
        entry["collectionIds"] = nullptr;
        entry["revisionDate"] = item.LastDate == 0 ? Json(nullptr) : Json(IsoDay(item.LastDate));
        entry["creationDate"] = IsoDay(item.FirstDate);
        // text is assigned only after the last item, so a failing item leaves it as the caller
        // passed it.
        if (!utf8.Ok()) return false;
        items.push_back(std::move(entry));
    }
    Json root;
    root["encrypted"] = false;
    root["folders"] = folders;
    root["items"] = items;
    // ordered_json keeps keys in insertion order, so the JSON reads in the order written here.
    // dump(2) indents by two spaces.
    text = root.dump(2) + "\n";
    return true;
}

}  // namespace

bool ExportText(const TPassList& list, Format format, const ISjisCodec& codec, std::string& text,
                ExportProblem& problem) {
    // Any format other than Bitwarden gives the KeePassXC CSV.
    if (format == Format::Bitwarden) return BitwardenJson(list, codec, text, problem);
    return KeePassXcCsv(list, codec, text, problem);
}

bool WriteExport(const TPassList& list, Format format, const ISjisCodec& codec, IFileOps& fileOps,
                 const std::string& path, ExportProblem& problem) {
    std::string text;
    if (!ExportText(list, format, codec, text, problem)) return false;
    AtomicFileWriter writer(fileOps);
    // The steps run in order and stop at the first failure, which fills problem.error; Abandon is
    // then called on the writer.
    if (!writer.Open(path, problem.error) || !writer.Write(text, problem.error) || !writer.Finish(problem.error) ||
        !writer.Commit(problem.error)) {
        writer.Abandon();
        return false;
    }
    return true;
}

}  // namespace torvane::exchange
