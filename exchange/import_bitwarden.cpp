// Bitwarden's unencrypted JSON export: folders by id, items of four types. Read with
// nlohmann/json, whose parser checks the UTF-8 of every string.
#include <map>
#include <nlohmann/json.hpp>

#include "exchange/draft.h"

namespace torvane::exchange {
namespace {

using Json = nlohmann::ordered_json;

// No export nests deeper than a few levels; a deeper file is refused before the parser, which
// builds its tree recursively, sees it.
constexpr int kMaxDepth = 64;

// Counts nesting outside strings only. A backslash skips the next character, so \" does not end a
// string. Example: 65 nested '[' give true. Unbalanced brackets are not judged here; they are left
// to the parser.
bool TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// A string member as text, a number or a truth value as JSON writes it; empty for anything else.
std::string Text(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return {};
}

std::string TextOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return value.dump();
    return {};
}

// A '/' in a folder name stands for nesting and becomes '\'; empty parts are dropped. Example:
// "/Web//Mail/" gives "Web\Mail". The loop runs while pos <= size so the last part is taken even
// without a closing slash.
std::string PathFromFolder(const std::string& name) {
    std::string path;
    size_t pos = 0;
    while (pos <= name.size()) {
        size_t end = name.find('/', pos);
        if (end == std::string::npos) end = name.size();
        if (end > pos) {
            if (!path.empty()) path += '\\';
            path += name.substr(pos, end - pos);
        }
        pos = end + 1;
    }
    return path;
}

// Every member of a card or an identity that holds something, as "name: value" memo lines.
void AddMembers(Draft& draft, const Json& object) {
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items()) AddExtra(draft, key, TextOf(value));
}

Draft DraftOf(const Json& entry, long long number, const std::map<std::string, std::string>& folders,
              const ISjisCodec& codec) {
    Draft draft;
    draft.number = number;
    TPassItem& item = draft.item;
    const auto type = entry.find("type");
    // Only an integer type is kept; FinishDraft passes type 1 on to DefaultKind.
    if (type != entry.end() && type->is_number_integer()) draft.bitwardenType = type->get<int>();
    item.Title = Text(entry, "name");
    // An unknown or missing folderId leaves Path empty, so FinishDraft later puts the record in
    // the default folder.
    const auto folder = folders.find(Text(entry, "folderId"));
    if (folder != folders.end()) item.Path = PathFromFolder(folder->second);
    // The record's own fields come as custom fields here, so the notes are only the memo.
    item.Memo = Text(entry, "notes");

    const auto login = entry.find("login");
    if (login != entry.end() && login->is_object()) {
        item.UserID = Text(*login, "username");
        item.Passwd = Text(*login, "password");
        const auto uris = login->find("uris");
        if (uris != login->end() && uris->is_array()) {
            for (const Json& uri : *uris) {
                const std::string address = Text(uri, "uri");
                if (address.empty()) continue;
                // The first non-empty URI becomes the URL; each further one goes to the memo as a
                // "URL: ..." line.
                if (item.URL.empty()) {
                    item.URL = address;
                } else {
                    AddExtra(draft, "URL", address);
                }
            }
        }
        AddExtra(draft, "TOTP", Text(*login, "totp"));
    }
    if (const auto card = entry.find("card"); card != entry.end()) AddMembers(draft, *card);
    if (const auto identity = entry.find("identity"); identity != entry.end()) AddMembers(draft, *identity);
    const auto fields = entry.find("fields");
    if (fields != entry.end() && fields->is_array()) {
        // Custom fields go through ApplyField, so one named like a record field fills that field,
        // and any other lands in the memo.
        for (const Json& field : *fields) ApplyField(draft, Text(field, "name"), Text(field, "value"), codec);
    }
    // A creationDate that does not parse leaves hasFirstDate false, so FinishDraft uses today.
    draft.hasFirstDate = ParseIsoDay(Text(entry, "creationDate"), item.FirstDate);
    if (!ParseIsoDay(Text(entry, "revisionDate"), item.LastDate)) item.LastDate = 0;
    return draft;
}

}  // namespace

// The checks run in this order. First depth, then parse, then a root object, then the encrypted
// flag, and last an items array. An encrypted export is therefore reported as such even though it
// has no readable items.
ParsedExport ParseBitwardenJson(std::string_view text, const ImportOptions& options, const ISjisCodec& codec) {
    ParsedExport parsed;
    parsed.format = Format::Bitwarden;
    if (TooDeep(text)) {
        parsed.error.kind = ImportError::TooDeep;
        return parsed;
    }
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        parsed.error.kind = ImportError::BadJson;
        parsed.error.detail = e.what();
        return parsed;
    }
    if (!root.is_object()) {
        parsed.error.kind = ImportError::NotBitwarden;
        return parsed;
    }
    const auto encrypted = root.find("encrypted");
    if (encrypted != root.end() && encrypted->is_boolean() && encrypted->get<bool>()) {
        parsed.error.kind = ImportError::Encrypted;
        return parsed;
    }
    const auto items = root.find("items");
    if (items == root.end() || !items->is_array()) {
        parsed.error.kind = ImportError::NotBitwarden;
        return parsed;
    }
    std::map<std::string, std::string> folders;
    if (const auto list = root.find("folders"); list != root.end() && list->is_array()) {
        for (const Json& folder : *list) {
            const std::string id = Text(folder, "id");
            // Folders without an id are skipped; for a repeated id the last name wins.
            if (!id.empty()) folders[id] = Text(folder, "name");
        }
    }
    long long number = 0;
    for (const Json& entry : *items) {
        ++number;
        if (!entry.is_object()) {
            parsed.error.kind = ImportError::BadItem;
            parsed.error.where = number;
            parsed.error.detail = "not an object";
            // One non-object item fails the whole import, with no candidates, as ParsedExport
            // promises for an error.
            parsed.candidates.clear();
            return parsed;
        }
        parsed.candidates.push_back(FinishDraft(DraftOf(entry, number, folders, codec), options, codec));
    }
    return parsed;
}

}  // namespace torvane::exchange
