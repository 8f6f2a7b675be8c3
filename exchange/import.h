#pragma once
// Reading another program's export into records: each row or item becomes one record, mapped
// field by field, so that nothing of it is dropped (what has no field of its own goes into the
// memo as "name: value" lines). Text comes in as UTF-8 and is stored as Shift_JIS; a character
// Shift_JIS cannot hold is never replaced silently: every such record and field is listed, and
// the caller decides whether those records come in with a visible marker or stay out.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/formats.h"
#include "exchange/sjis_codec.h"
#include "store/pass_item.h"
#include "store/pass_list.h"
#include "store/platform.h"

namespace torvane::exchange {

// An export larger than this is refused before it is read: 300 logins take some 50 KB.
constexpr size_t kMaxImportFile = 16u * 1024 * 1024;
// What stands for a character Shift_JIS cannot hold: 〓 (the geta mark, U+3013).
constexpr char kUnstorableMarker[] = "\x81\xAC";

struct ImportError {
    enum Kind {
        None,
        CannotRead,     // detail: the platform's text (Shift_JIS, as IFileOps gives it)
        TooLarge,       // larger than kMaxImportFile
        Empty,          // no header, no data
        NotUtf8,        // where: the line holding the first byte that is no UTF-8 text
        UnknownHeader,  // detail: the first line
        WrongFormat,    // the file is not of the format asked for; detail: what it seems to be
        UnclosedQuote,  // where: the line the record begins on (a file cut short)
        RecordTooLong,  // where: the line the record begins on
        FieldCount,     // where: the line; detail: "K of M"
        BadJson,        // detail: the parser's text
        TooDeep,        // JSON nested deeper than any export is
        Encrypted,      // an encrypted Bitwarden export
        NotBitwarden,   // JSON without "items"
        BadItem,        // where: the item; detail: what is wrong
    };
    Kind kind = None;
    long long where = 0;
    std::string detail;  // UTF-8 but for CannotRead
};

// A field that held characters Shift_JIS cannot hold.
struct UnstorableField {
    const char* field;       // the record field's name: "Title", "Memo" ...
    std::string characters;  // UTF-8, each character once, in order of appearance
};

// One row or item, ready to be added.
struct Candidate {
    long long number = 0;  // CSV: the line it begins on; JSON: the item's number from 1
    std::string name;      // UTF-8: the title it had in the file, for lists
    TPassItem item;        // Shift_JIS; unstorable characters already replaced by the marker
    std::vector<UnstorableField> unstorable;
};

struct ImportOptions {
    Format format = Format::Auto;
    // Shift_JIS: the folder of records that bring none of their own (the program's "インポート");
    // empty keeps them at the top.
    std::string defaultFolder;
};

struct ParsedExport {
    Format format = Format::Auto;  // the format found
    std::vector<Candidate> candidates;
    ImportError error;  // kind None when the file was read; otherwise no candidates
};

// The file's bytes, or an error (CannotRead, TooLarge).
ImportError ReadExportFile(IFileOps& fileOps, const std::string& path, std::string& bytes);
ParsedExport ParseExport(std::string_view bytes, const ImportOptions& options, const ISjisCodec& codec);
ParsedExport ReadExport(IFileOps& fileOps, const std::string& path, const ImportOptions& options,
                        const ISjisCodec& codec);

// Records with unstorable characters come in with the marker, or stay out.
enum class UnstorablePolicy { Replace, Skip };

struct ImportSummary {
    int added = 0;
    int duplicates = 0;  // identical to a record already there (or earlier in the file)
    int unstorable = 0;  // left out under UnstorablePolicy::Skip
    int renamed = 0;     // added under a numbered title: same folder, title, user, password and company as another
    std::vector<TPassItem> records;  // the records added, as stored
};

// Adds the candidates. A candidate identical to a record of the list in everything but its
// dates is left out; one that shares only the identity of a record (folder, title, user,
// password, company) gets " (2)", " (3)" ... after its title, so it neither replaces that record
// nor is lost.
ImportSummary AddCandidates(TPassList& list, const std::vector<Candidate>& candidates, UnstorablePolicy policy);

// How many candidates hold unstorable characters.
int CountUnstorable(const std::vector<Candidate>& candidates);

}  // namespace torvane::exchange
