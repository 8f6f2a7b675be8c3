// import and export: records from another program's export added to a catalogue, and a
// catalogue written for another program.

#include "cli/commands.h"
#include "exchange/export.h"
#include "exchange/import.h"
#include "store/sjis.h"

namespace torvane::cli {
namespace {

// Help text that UsageFail prints with each usage error of import; its options and format names
// have to be kept in step with kImportSyntax and FormatFromName.
constexpr char kImportUsage[] =
    "usage: torvane-cli import [--format F] [--replace-unstorable] [--password-file P] IN CATALOGUE\n"
    "Adds the records of IN, another program's export, to CATALOGUE (created when it does not\n"
    "exist). Formats, told from the file when --format is not given: chrome (also Edge), firefox,\n"
    "safari, keepassxc-csv, keepass-csv, bitwarden-json (unencrypted). A record identical to one\n"
    "already there is not added twice. Records holding characters that Shift_JIS cannot store are\n"
    "listed and nothing is imported, unless --replace-unstorable imports them with \"\xE3\x80\x93\" in place\n"
    "of each such character. CATALOGUE is protected when its name ends in \".tvd\" and is\n"
    "replaced only when every record was written.\n"
    "Exit status: 0 done, 2 usage error or no password, 3 wrong password, 4 file or data error.\n";

constexpr char kExportUsage[] =
    "usage: torvane-cli export --format keepassxc-csv|bitwarden-json [--password-file P] CATALOGUE OUT\n"
    "Writes every record of CATALOGUE to OUT as KeePassXC CSV (read by KeePass, KeePassXC,\n"
    "Bitwarden and the browsers) or as unencrypted Bitwarden JSON, UTF-8, folders as groups and\n"
    "the fields those programs have no place for in the notes (CSV) or as custom fields (JSON).\n"
    "OUT holds the passwords in plain text. It is replaced only once it is complete.\n"
    "Exit status: 0 done, 2 usage error or no password, 3 wrong password, 4 file or data error.\n";

// Options flagged true take a value and are read with Value, and the one flagged false is only
// tested with Has; 2 is the operand count that RunImport reads as operands[0] and operands[1].
const Syntax kImportSyntax{"import",
                           {{"format", true, "a format name"}, {"replace-unstorable", false}, {"password-file", true}},
                           2,
                           "import takes an export file and a catalogue",
                           kImportUsage};
const Syntax kExportSyntax{"export",
                           {{"format", true, "a format name"}, {"password-file", true}},
                           2,
                           "export takes a catalogue and an output file",
                           kExportUsage};

// Text of the export file for the terminal: its control characters as "?".
std::string Shown(const std::string& utf8) {
    // Works byte by byte, so the bytes of multi-byte UTF-8 characters, all 0x80 or above, pass
    // through unchanged. Only C0 controls and DEL change, so "a\tb" shows as "a?b".
    std::string shown = utf8;
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    }
    return shown;
}

std::string Where(exchange::Format format, long long number) {
    return (exchange::IsJson(format) ? "item " : "line ") + std::to_string(number);
}

// Text taken from the file goes through Shown, so a header or a JSON fragment cannot put control
// characters on the terminal.
std::string ErrorText(const exchange::ImportError& error, exchange::Format format) {
    using E = exchange::ImportError;
    switch (error.kind) {
        case E::None:
            return {};
        case E::CannotRead:
            return "cannot read: " + TerminalLine(error.detail);
        case E::TooLarge:
            return "larger than 16 MB; no export of logins is that large, so the file was not read";
        case E::Empty:
            return "the file is empty";
        case E::NotUtf8:
            return "line " + std::to_string(error.where) +
                   " is not UTF-8 text (exports are UTF-8; save the file as UTF-8 and try again)";
        case E::UnknownHeader:
            return "not an export that torvane-cli knows: its first line is \"" + Shown(error.detail) +
                   "\" (see --help for the formats)";
        case E::WrongFormat:
            return "not a " + std::string(exchange::FormatTitle(format)) + " file; it looks like " + error.detail;
        case E::UnclosedQuote:
            return "the quoted field that begins on line " + std::to_string(error.where) +
                   " is never closed (the file may be cut short)";
        case E::RecordTooLong:
            return "the record on line " + std::to_string(error.where) + " is longer than 1 MB";
        case E::FieldCount:
            return "line " + std::to_string(error.where) + " has " + error.detail + " fields of the header";
        case E::BadJson:
            return "not valid JSON: " + Shown(error.detail);
        case E::TooDeep:
            return "JSON nested deeper than any export";
        case E::Encrypted:
            return "an encrypted Bitwarden export; export it again as unencrypted JSON";
        case E::NotBitwarden:
            return "JSON without Bitwarden's \"items\"";
        case E::BadItem:
            return Where(format, error.where) + " is " + error.detail;
    }
    return "cannot be read";
}

// Prints one line per unstorable field, not per record, so a record with two such fields is listed
// twice, each time with its line or item number and its name.
void ListUnstorable(Context& ctx, const exchange::ParsedExport& parsed) {
    for (const exchange::Candidate& c : parsed.candidates) {
        for (const exchange::UnstorableField& f : c.unstorable) {
            ctx.err << "  " << Where(parsed.format, c.number) << " \"" << Shown(c.name) << "\" " << f.field << ": "
                    << f.characters << '\n';
        }
    }
}

}  // namespace

// Checks that need no file content come first: the format name, distinct files and the password.
// Nothing is written before Save, so every earlier return, including the stop for unstorable
// characters, leaves CATALOGUE as it was.
int RunImport(Context& ctx, const std::vector<std::string>& args) {
    ParsedArgs parsed;
    if (const auto done = ParseCommandLine(ctx, args, kImportSyntax, parsed)) return *done;
    const std::string& in = parsed.operands[0];
    const std::string& catalogueFile = parsed.operands[1];
    exchange::ImportOptions options;
    if (const auto name = parsed.Value("format")) {
        if (!exchange::FormatFromName(*name, options.format)) {
            return UsageFail(ctx, "unknown format '" + *name + "'", kImportUsage);
        }
    }
    // Both names may lead to one file, and the final save would then replace the export being
    // read.
    if (ctx.fileOps.SameFile(in, catalogueFile)) {
        return UsageFail(ctx, "the export and the catalogue are one file", kImportUsage);
    }
    std::string password;
    if (const int code = ReadPassword(ctx, parsed.Value("password-file"), password)) return code;
    // A protected catalogue needs a password, so an empty one stops the command before any file is
    // opened.
    if (IsProtectedFileName(catalogueFile) && password.empty()) return MissingPassword(ctx, catalogueFile, true);

    Catalogue catalogue(ctx);
    // A catalogue that does not exist yet is not an error; Save creates it.
    if (ctx.fileOps.FileExists(catalogueFile)) {
        if (const int code = catalogue.Load(catalogueFile, password)) return code;
        // A catalogue with damaged lines is not written over, and the import stops with
        // kExitFileError.
        if (catalogue.Damaged()) return catalogue.Finish(kExitFileError, "nothing was imported");
    }
    const exchange::ParsedExport file = exchange::ReadExport(ctx.fileOps, in, options, exchange::PlatformSjisCodec());
    if (file.error.kind != exchange::ImportError::None) {
        return Fail(ctx, kExitFileError,
                    ArgumentText(in) + ": " + ErrorText(file.error, options.format) + "; nothing was imported");
    }
    // Counted before anything is added, so without --replace-unstorable a single such record keeps
    // the whole export out. The count is of records while ListUnstorable prints fields: 1 record
    // with 2 such fields prints "1 record holds" followed by two listed lines.
    const int unstorable = exchange::CountUnstorable(file.candidates);
    const bool replace = parsed.Has("replace-unstorable");
    if (unstorable > 0) {
        ctx.err << "torvane-cli: " << ArgumentText(in) << ": " << unstorable
                << (unstorable == 1 ? " record holds" : " records hold") << " characters that Shift_JIS cannot store"
                << (replace ? "; imported with \"\xE3\x80\x93\" in their place:\n"
                            : "; nothing was imported (--replace-unstorable imports them with \"\xE3\x80\x93\" in "
                              "their place):\n");
        ListUnstorable(ctx, file);
        ctx.err.flush();
        if (!replace) return kExitFileError;
    }
    TPassList& list = catalogue.List();
    const exchange::ImportSummary summary =
        exchange::AddCandidates(list, file.candidates, exchange::UnstorablePolicy::Replace);
    if (const int code = catalogue.Save(catalogueFile, password)) return code;
    // For example, added 7 and duplicates 3 print "7 records added from IN (format), 3 already
    // there"; renamed counts a share of added.
    ctx.err << ArgumentText(catalogueFile) << ": " << summary.added << " records added from " << ArgumentText(in)
            << " (" << exchange::FormatTitle(file.format) << "), " << summary.duplicates << " already there";
    if (summary.renamed) ctx.err << ", " << summary.renamed << " of them under a numbered title";
    ctx.err << '\n';
    ctx.err.flush();
    return kExitOk;
}

// --format is required here and must name a format that CanExport accepts. The catalogue must load
// undamaged before WriteExport writes OUT or fills problem.
int RunExport(Context& ctx, const std::vector<std::string>& args) {
    ParsedArgs parsed;
    if (const auto done = ParseCommandLine(ctx, args, kExportSyntax, parsed)) return *done;
    const std::string& catalogueFile = parsed.operands[0];
    const std::string& out = parsed.operands[1];
    exchange::Format format = exchange::Format::Auto;
    const auto name = parsed.Value("format");
    if (!name) return UsageFail(ctx, "export needs --format", kExportUsage);
    // A name that FormatFromName knows but CanExport refuses gets the same message as an unknown
    // name.
    if (!exchange::FormatFromName(*name, format) || !exchange::CanExport(format)) {
        return UsageFail(ctx, "export writes keepassxc-csv or bitwarden-json, not '" + *name + "'", kExportUsage);
    }
    if (ctx.fileOps.SameFile(catalogueFile, out)) {
        return UsageFail(ctx, "the catalogue and the output are one file", kExportUsage);
    }
    std::string password;
    if (const int code = ReadPassword(ctx, parsed.Value("password-file"), password)) return code;
    Catalogue catalogue(ctx);
    if (const int code = catalogue.Load(catalogueFile, password)) return code;
    if (catalogue.Damaged()) return catalogue.Finish(kExitFileError, "nothing was written");
    const TPassList& list = catalogue.List();
    exchange::ExportProblem problem;
    if (!exchange::WriteExport(list, format, exchange::PlatformSjisCodec(), ctx.fileOps, out, problem)) {
        // A non-negative problem.item is the index of the record whose field did not convert; a
        // negative one means writing failed, as problem.error tells.
        if (problem.item >= 0) {
            return Fail(ctx, kExitFileError,
                        ArgumentText(out) + ": " + RecordName(ctx, list, problem.item) + " holds bytes in " +
                            problem.field + " that are not Shift_JIS text; nothing was written");
        }
        return Fail(ctx, kExitFileError, out + ": cannot write: " + ctx.text(problem.error));
    }
    // WriteExport succeeds only for the whole list, so list.Count() is the number of records
    // written.
    ctx.err << ArgumentText(out) << ": " << list.Count() << " records written as " << exchange::FormatTitle(format)
            << "; the file holds the passwords in plain text\n";
    ctx.err.flush();
    return kExitOk;
}

}  // namespace torvane::cli
