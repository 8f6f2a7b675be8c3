/*
 * Holds the helpers every command shares: option parsing into ParsedArgs, reading a password from
 * a file or TORVANE_PASSWORD, loading and saving a data file through TPassList with no prompts,
 * and turning Shift_JIS record text into UTF-8 for the terminal. Catalogue ties these together:
 * Load checks the password and turns the list's load report into an exit code and message, Finish
 * names the lines a load skipped, and Save turns the save report into a code the same way.
 * Failures go through Fail, which writes one "torvane-cli: " line to the error stream and returns
 * the code.
 */
#include "cli/command.h"

#include <cerrno>
#include <cstdio>

#include "cli/sjis_utf8.h"
#include "store/sjis.h"
#include "store/strong_file.h"
#include "store/text_file.h"

namespace torvane::cli {
namespace {

constexpr char kPasswordVariable[] = "TORVANE_PASSWORD";
// Only this many bytes of a password file are read; the password is the first line within them.
constexpr size_t kMaxPasswordFile = 64 * 1024;
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Checks each lead byte's length and that every following byte has the form 10xxxxxx; e.g. C3 A9
// passes as one character, while a lead 0x80 to 0xBF or 0xF8 and up gives n == 0 and fails, and C0
// or C1 leads fail the c < 0xC2 test.
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

// A strong file's key is the UTF-8 of the password. A password given in Shift_JIS (the
// environment on Windows, or the password file of a .tvd) is taken as the same characters, so a
// file converted from a .tvd opens with the password the program's dialog is typed with.
std::string PasswordFor(const std::string& file, const std::string& password) {
    // Plain and protected files keep the password bytes as given; for a strong file a password
    // that is already valid UTF-8 is kept, and only otherwise is it read as Shift_JIS; when that
    // conversion fails too, the bytes go through unchanged.
    if (!IsStrongFileName(file) || IsUtf8(password)) return password;
    std::string utf8;
    return AppendSjisAsUtf8(password, utf8) ? utf8 : password;
}

// Loads file into list without any prompt: 0, or the exit code after a message.
int LoadDataFile(Context& ctx, TPassList& list, const std::string& file, const std::string& password) {
    // Existence is checked first so a missing file fails before SetFileKind and LoadFromFile
    // change the list.
    if (!ctx.fileOps.FileExists(file)) return Fail(ctx, kExitFileError, file + ": no such file");
    list.SetFileKind(file);
    // The list's kind, set from the file name just above, decides whether the password is used at
    // all; an unencrypted file gets an empty one.
    list.Password = list.Encrypted ? PasswordFor(file, password) : std::string();
    list.LoadFromFile(file);
    const LoadReport& report = list.LastLoad();
    switch (report.result) {
        case LoadResult::Loaded:
        case LoadResult::Converted:
        // Damaged counts as success here; the caller decides through Catalogue::Damaged and Finish
        // whether the skipped lines fail the command.
        case LoadResult::Damaged:
            return kExitOk;
        case LoadResult::NoFile:
            return Fail(ctx, kExitFileError, file + ": no such file");
        case LoadResult::Cancelled:
            return Fail(ctx, kExitUsage, file + ": no password");
        case LoadResult::WrongPassword:
            return Fail(ctx, kExitWrongPassword, file + ": wrong password");
        case LoadResult::ConvertError:
            return Fail(ctx, kExitFileError, file + ": bad data: " + ctx.text(report.detail));
        case LoadResult::ReadError:
            return Fail(ctx, kExitFileError, file + ": cannot read: " + ctx.text(report.detail));
        case LoadResult::Truncated:
            return Fail(ctx, kExitFileError,
                        file + ": data after an end-of-file mark (character 26, Ctrl+Z) was not read");
        case LoadResult::LineTooLong:
            return Fail(ctx, kExitFileError, file + ": a line is longer than 64 MB; the file was not read");
        case LoadResult::OutOfMemory:
            return Fail(ctx, kExitFileError, file + ": not enough memory to read the file");
        case LoadResult::Corrupt:
            return Fail(ctx, kExitFileError, file + ": the file is damaged or was altered; nothing was read");
        case LoadResult::Unsupported:
            return Fail(
                ctx, kExitFileError,
                file + ": the file was made by a newer version or with limits this one refuses; nothing was read");
    }
    // Reached only for a result value outside the cases listed.
    return Fail(ctx, kExitFileError, file + ": cannot read");
}

// "FILE: line N holds no readable record; outcome".
void WarnDamaged(Context& ctx, const TPassList& list, const std::string& file, const std::string& outcome) {
    const std::vector<long long>& lines = list.LastLoad().damagedLines;
    ctx.err << "torvane-cli: " << file << ": " << (lines.size() == 1 ? "line " : "lines ");
    for (size_t i = 0; i < lines.size(); ++i) ctx.err << (i ? ", " : "") << lines[i];
    ctx.err << (lines.size() == 1 ? " holds" : " hold") << " no readable record; " << outcome << '\n';
    ctx.err.flush();
}

}  // namespace

std::optional<std::string> ParsedArgs::Value(const std::string& name) const {
    const auto it = options.find(name);
    // A flag's entry holds one empty string, so a flag gives "" here; nothing is returned only for
    // a name never given.
    if (it == options.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
}

std::vector<std::string> ParsedArgs::Values(const std::string& name) const {
    const auto it = options.find(name);
    return it == options.end() ? std::vector<std::string>() : it->second;
}

namespace {

bool ParseArgs(const std::vector<std::string>& args, const Syntax& syntax, ParsedArgs& parsed, std::string& problem) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Anything not starting with "--" is an operand, including "-" and single-dash words such
        // as "-x"; after "--" every argument is an operand.
        if (optionsEnded || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            parsed.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const size_t eq = a.find('=');
        // E.g. "--days=30" gives the name "days" with its value after the '=', and "--days" gives
        // the same name with eq at npos.
        const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        // Returns at once, leaving the rest unparsed, so an unknown option after "--help" is not
        // reported; one before it has already failed.
        if (name == "help") {
            parsed.help = true;
            return true;
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : syntax.options) {
            // No break: when two specs share a name, the last one wins.
            if (name == s.name) spec = &s;
        }
        // A flag written with "=value" is reported as an unknown option.
        if (!spec || (!spec->takesValue && eq != std::string::npos)) {
            problem =
                "unknown option '" + a + "'" + (syntax.nameInOptionErrors ? std::string(" for ") + syntax.name : "");
            return false;
        }
        std::vector<std::string>& values = parsed.options[name];
        if (!spec->takesValue) {
            // Each occurrence of a flag adds one empty value, which is what Has and Value see.
            values.emplace_back();
        } else if (eq != std::string::npos) {
            values.push_back(a.substr(eq + 1));
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value even when it starts with "--", so
            // "--password-file --help" names a file called "--help".
            values.push_back(args[++i]);
        } else {
            problem = "option '" + a + "' needs " + spec->valueName;
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<int> ParseCommandLine(Context& ctx, const std::vector<std::string>& args, const Syntax& syntax,
                                    ParsedArgs& parsed) {
    std::string problem;
    // Parse errors come first, then help, then the operand count, so "--help" with the wrong
    // number of operands still shows the usage with exit 0.
    if (!ParseArgs(args, syntax, parsed, problem)) return UsageFail(ctx, problem, syntax.usage);
    if (parsed.help) return Emit(ctx, syntax.usage);
    if (parsed.operands.size() != syntax.operands) return UsageFail(ctx, syntax.operandProblem, syntax.usage);
    return std::nullopt;
}

int Fail(Context& ctx, int code, const std::string& message) {
    ctx.err << "torvane-cli: " << message << '\n';
    ctx.err.flush();
    return code;
}

int UsageFail(Context& ctx, const std::string& problem, const char* usage) {
    ctx.err << "torvane-cli: " << problem << '\n' << usage;
    ctx.err.flush();
    return kExitUsage;
}

int Emit(Context& ctx, const std::string& text) {
    ctx.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ctx.out.flush();
    // Checked once after the flush, so a failure of either the write or the flush is reported.
    if (!ctx.out) return Fail(ctx, kExitFileError, "cannot write the output");
    return kExitOk;
}

// The whole text is converted in one call first; only when that fails is it redone piece by piece.
std::string Utf8Lossy(const std::string& sjis) {
    std::string utf8;
    if (!AppendSjisAsUtf8(sjis, utf8)) {
        // Character by character, so one bad byte spoils only itself.
        utf8.clear();
        for (size_t i = 0; i < sjis.size(); ++i) {
            // A lead byte with any byte after it is tried as a pair, so both bytes become one
            // U+FFFD when the pair does not convert; a lead byte at the very end is tried alone.
            const size_t n = IsLeadByte(sjis[i]) && i + 1 < sjis.size() ? 2 : 1;
            if (!AppendSjisAsUtf8(std::string_view(sjis).substr(i, n), utf8)) utf8 += kReplacement;
            i += n - 1;
        }
    }
    return utf8;
}

std::string TerminalText(const std::string& sjis, bool keepBreaks) {
    const std::string utf8 = Utf8Lossy(sjis);
    std::string shown;
    shown.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // With keepBreaks, CR LF and a bare LF each become one "\n", while a bare CR and a tab
        // still become "?"; bytes 0x80 and up pass as UTF-8.
        if (keepBreaks && c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            shown += '\n';
            ++i;
        } else if (keepBreaks && c == '\n') {
            shown += '\n';
        } else {
            shown += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
        }
    }
    return shown;
}

std::string TerminalLine(const std::string& sjis) {
    return TerminalText(sjis);
}

std::string ArgumentText(const std::string& arg) {
#ifdef _WIN32
    std::string utf8;
    // The Shift_JIS conversion is tried first; when it fails the argument's bytes are returned as
    // they are.
    return AppendSjisAsUtf8(arg, utf8) ? utf8 : arg;
#else
    return arg;
#endif
}

bool ParseCount(const std::string& text, int& value) {
    // Nine digits at most keep the value below 1,000,000,000, so result * 10 never overflows an
    // int; "007" gives 7, while "", "-1" and "+5" are refused.
    if (text.empty() || text.size() > 9) return false;
    int result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    value = result;
    return true;
}

bool NeedsPassword(const std::string& file) {
    return IsProtectedFileName(file) || IsStrongFileName(file);
}

int MissingPassword(Context& ctx, const std::string& file, bool output) {
    return Fail(ctx, kExitUsage,
                file + " is protected: give its password with " + (output ? "--new-password-file, " : "") +
                    "--password-file or " + kPasswordVariable);
}

int ReadPassword(Context& ctx, const std::optional<std::string>& file, std::string& password) {
    // Cleared first, so every path leaves either an empty password or the one read.
    password.clear();
    if (!file) {
        // Neither a file nor the variable still succeeds with an empty password; callers then
        // report it through NeedsPassword and MissingPassword.
        if (std::optional<std::string> value = ctx.env(kPasswordVariable)) password = *value;
        return kExitOk;
    }
    const std::string cannotRead = *file + ": cannot read the password file: ";
    // Cleared so the message reflects this open; when errno is still 0 afterwards, EIO's text is
    // shown.
    ctx.fileOps.ClearError();
    std::FILE* f = ctx.fileOps.OpenRead(*file);
    if (!f) return Fail(ctx, kExitFileError, cannotRead + ctx.text(ctx.fileOps.ErrorText(errno ? errno : EIO)));
    std::string content(kMaxPasswordFile, '\0');
    // The buffer shrinks to the bytes actually read; a file longer than 64 KiB has only its first
    // 64 KiB read.
    content.resize(std::fread(content.data(), 1, content.size(), f));
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return Fail(ctx, kExitFileError, cannotRead + ctx.text(ctx.fileOps.ErrorText(EIO)));
    // Everything up to the first CR or LF, or the whole content when there is none; e.g.
    // "secret\r\nnext" gives "secret", and a file starting with a line break gives an empty
    // password.
    password = content.substr(0, content.find_first_of("\r\n"));
    // It enters each enciphered line in front of the record, and a deciphered block ends at a
    // character 0: a file saved under such a password would open for nobody.
    if (password.find('\0') != std::string::npos) {
        return Fail(ctx, kExitUsage,
                    *file + ": the password holds a character 0 (NUL), which a password cannot contain");
    }
    return kExitOk;
}

// The command line has no one to ask; the record list's reports say what happened.
class Catalogue::Prompts : public IPrompts {
public:
    // Messages are dropped; the commands learn what happened from LastLoad and LastSave instead.
    void Warning(const std::string&) override {}
    void Error(const std::string&) override {}
    void Plain(const std::string&) override {}
    std::unique_ptr<IPasswordDialog> CreatePasswordDialog() override { return std::make_unique<NoDialog>(); }

private:
    class NoDialog : public IPasswordDialog {
    public:
        // Answers like a cancelled dialog with empty text, so any password request by the list
        // ends unanswered.
        bool Show(const std::string&, std::string& text) override {
            text.clear();
            return false;
        }
    };
};

namespace {

// Once set, every Catalogue destroyed afterwards hands its list and prompts to leftLists, which
// nothing frees, so they last until the process ends.
bool leaveRecords = false;

// The lists left to the process's end, with the prompts they refer to.
struct LeftLists {
    std::vector<std::unique_ptr<IPrompts>> prompts;
    std::vector<std::unique_ptr<TPassList>> lists;
};
LeftLists* leftLists = nullptr;

}  // namespace

void LeaveRecordsToProcessEnd() {
    leaveRecords = true;
}

// prompts_ is declared before list_, so it is built first and the list can be given a reference to
// it.
Catalogue::Catalogue(Context& ctx)
    : ctx_(ctx),
      prompts_(std::make_unique<Prompts>()),
      list_(std::make_unique<TPassList>(*prompts_, ctx.collator, ctx.fileOps)) {}

Catalogue::~Catalogue() {
    if (!leaveRecords) return;
    // The prompts are kept alongside the list because the list was built with a reference to them.
    if (!leftLists) leftLists = new LeftLists;
    leftLists->prompts.push_back(std::move(prompts_));
    leftLists->lists.push_back(std::move(list_));
}

int Catalogue::Load(const std::string& file, const std::string& password) {
    // Checked before file_ is set or anything is read, so a protected file named without a
    // password fails with the usage code.
    if (NeedsPassword(file) && password.empty()) return MissingPassword(ctx_, file, false);
    file_ = file;
    return LoadDataFile(ctx_, *list_, file, password);
}

int Catalogue::Finish(int code, const std::string& outcome) {
    // A clean load returns the caller's code unchanged; any skipped lines turn it into
    // kExitFileError after naming them.
    if (!Damaged()) return code;
    WarnDamaged(ctx_, *list_, file_, outcome);
    return kExitFileError;
}

int Catalogue::Save(const std::string& file, const std::string& password) {
    list_->SetFileKind(file);
    // The kind is set from the output name before the password check, since Encrypted decides
    // whether a password is needed.
    list_->Password = list_->Encrypted ? PasswordFor(file, password) : std::string();
    if (list_->Encrypted && password.empty()) return MissingPassword(ctx_, file, true);
    if (list_->SaveToFile(file)) return kExitOk;
    const SaveReport& report = list_->LastSave();
    // The save looks for such a record before it touches anything.
    if (report.result == SaveResult::Unstorable && list_->IsValidIndex(report.item)) {
        return Fail(
            ctx_, kExitFileError,
            file + ": record \"" + ctx_.text(FullTitle(list_->Item(report.item))) + "\"" +
                (list_->Encrypted && !list_->Strong
                     ? " holds a character 0 (NUL), which a protected data file cannot store"
                     : std::string(" holds a character 26 (Ctrl+Z), which a ") + (list_->Strong ? "strong" : "plain") +
                           " data file cannot store; write a .tvd file instead"));
    }
    std::string detail = ctx_.text(report.detail);
    // A failed backup is named with the backup's file name before the platform's detail.
    if (report.result == SaveResult::BackupError) detail = "cannot keep a backup " + report.backupName + ": " + detail;
    return Fail(ctx_, kExitFileError, file + ": cannot write: " + detail);
}

TPassItem Masked(const TPassItem& item) {
    TPassItem masked = item;
    // Only non-empty secrets are replaced, so an empty password or answer still shows as empty.
    if (!masked.Passwd.empty()) masked.Passwd = "********";
    if (!masked.Answer.empty()) masked.Answer = "********";
    return masked;
}

std::string FullTitle(const TPassItem& item) {
    // E.g. Path "Web\Mail" and Title "Login" give "Web\Mail\Login".
    return item.Path.empty() ? item.Title : item.Path + "\\" + item.Title;
}

}  // namespace torvane::cli
