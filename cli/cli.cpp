/*
 * Dispatches a torvane-cli command line: the first argument picks a command from a fixed table, a
 * help word prints the general usage, and the remaining arguments go to the command's runner
 * together with a Context of streams and services. The three Run overloads build on each other:
 * the shortest supplies the platform's file operations and collator, the next supplies the
 * platform's secure random source, and the longest does the dispatch. Every path flushes what it
 * wrote before returning the exit status.
 */
#include "cli/cli.h"

#include "cli/commands.h"
#include "cli/sjis_utf8.h"

#ifdef _WIN32
#include "win/platform_win.h"
#include "win/secure_random_win.h"
#endif

namespace torvane::cli {

const char kGeneralUsage[] =
    "usage: torvane-cli dump [--json] [--password-file F] FILE\n"
    "       torvane-cli convert [--password-file F] [--new-password-file G] [--skip-damaged] IN OUT\n"
    "       torvane-cli search [--json] [--field NAME]... [--password-file F] PATTERN FILE\n"
    "       torvane-cli show [--json] [--reveal] [--password-file F] SELECTOR FILE\n"
    "       torvane-cli expiring [--json] [--days N] [--password-file F] FILE\n"
    "       torvane-cli tree [--json] [--password-file F] FILE\n"
    "       torvane-cli generate [--length N] [--classes ULDS] [--count K]\n"
    "       torvane-cli merge [--password-file F] [--new-password-file G] [--skip-damaged] A B OUT\n"
    "       torvane-cli import [--format F] [--replace-unstorable] [--password-file P] IN CATALOGUE\n"
    "       torvane-cli export --format keepassxc-csv|bitwarden-json [--password-file P] CATALOGUE OUT\n"
    "       torvane-cli COMMAND --help tells more of each command.\n"
    "A file whose name ends in \".tvd\" is protected by a password, one ending in \".tvdx\" (any\n"
    "case) is a strong file (Argon2id, ChaCha20-Poly1305) whose password is UTF-8. A password file\n"
    "holds the password on its first line; the environment variable TORVANE_PASSWORD may give it\n"
    "instead. convert writes OUT protected or strong as its name says, under the new password (or\n"
    "the same one), and replaces OUT only when every record was written.\n"
    "Lines that hold no record are named on standard error: dump and the reading commands print\n"
    "what the other records give and exit with 4; convert and merge then write nothing unless\n"
    "given --skip-damaged.\n"
    "Exit status: 0 done, 2 usage error or no password, 3 wrong password, 4 file or data error\n"
    "(expiring: 1 when it found records).\n";

int Run(const std::vector<std::string>& args, const EnvLookup& env, std::ostream& out, std::ostream& err,
        IFileOps& fileOps, const ICollator& collator, ISecureRandom& random) {
    // Only the first argument is checked for a help word, so "dump --help" reaches dump's own
    // parser instead of this general usage.
    if (!args.empty() && (args[0] == "help" || args[0] == "--help" || args[0] == "-h")) {
        out << kGeneralUsage;
        out.flush();
        return kExitOk;
    }
    const Command* command = args.empty() ? nullptr : FindCommand(args[0]);
    // An empty line and an unknown name both take this path, printing the general usage on the
    // error stream and returning kExitUsage.
    if (!command) {
        err << "torvane-cli: " << (args.empty() ? "no command given" : "unknown command '" + args[0] + "'") << '\n'
            << kGeneralUsage;
        err.flush();
        return kExitUsage;
    }
    // Commands that print UTF-8 get TerminalLine for their messages; the others (dump and convert
    // in the table) show record and platform text with ConsoleText, in the console's own text.
    Context context{env, out, err, fileOps, collator, random, command->printsUtf8 ? TerminalLine : ConsoleText};
    // The command's name is dropped, so each runner sees only its own options and operands.
    return command->run(context, std::vector<std::string>(args.begin() + 1, args.end()));
}

int Run(const std::vector<std::string>& args, const EnvLookup& env, std::ostream& out, std::ostream& err,
        IFileOps& fileOps, const ICollator& collator) {
#ifdef _WIN32
    // The random source lives only for this call; it is passed down by reference and outlives the
    // command's run.
    win::WinSecureRandom random;
#else
    PosixSecureRandom random;
#endif
    return Run(args, env, out, err, fileOps, collator, random);
}

// Looks the command up the same way Run does, without running it; false for an empty line or an
// unknown name.
bool PrintsUtf8(const std::vector<std::string>& args) {
    const Command* command = args.empty() ? nullptr : FindCommand(args[0]);
    return command && command->printsUtf8;
}

int Run(const std::vector<std::string>& args, const EnvLookup& env, std::ostream& out, std::ostream& err) {
#ifdef _WIN32
    win::WinFileOps fileOps;
    win::LocaleCollator collator;
#else
    PosixFileOps fileOps;
    ByteCollator collator;
#endif
    return Run(args, env, out, err, fileOps, collator);
}

}  // namespace torvane::cli
