// merge: two copies of a catalogue combined, the newer of two differing records winning and
// neither kept silently when no copy is newer.
#include <algorithm>
#include <cmath>
#include <optional>

#include "cli/commands.h"
#include "store/merge.h"
#include "store/record_index.h"
#include "store/sjis.h"

namespace torvane::cli {
namespace {

// Printed with each usage error of merge. The rules it states are carried out by the loop in
// RunMerge without --base and by MergeThreeWays with it.
constexpr char kUsage[] =
    "usage: torvane-cli merge [--base BASE] [--password-file F] [--new-password-file G] [--skip-damaged] A B OUT\n"
    "Writes OUT with the records of A and those of B that A lacks. A record of both (same path,\n"
    "title, user ID, password and company) that differs is taken from B only when B's last change\n"
    "is on a later day, kept from A when A's is later, and kept twice when both changed on the same\n"
    "day: B's copy then gets \" (競合)\" after its title. Each such record is listed on standard\n"
    "error. Records deleted from one copy stay. OUT is protected when its name ends in \".tvd\",\n"
    "strong when in \".tvdx\" (under G, else the same password), and is replaced only when every\n"
    "record was written; it cannot be A or B. Lines of A or B that hold no record are named, and\n"
    "nothing is written unless --skip-damaged is given.\n"
    "With --base, BASE is the copy A and B both started from, and the merge goes by what each\n"
    "changed since: a record changed in B only is taken from B, one changed in A only stays, one\n"
    "changed in both is kept twice (B's copy titled \" (競合)\"), a record deleted in B and unchanged\n"
    "in A goes, one deleted in A stays deleted unless B changed it, and records added to either\n"
    "are kept.\n"
    "Exit status: 0 done, 2 usage error or no password, 3 wrong password, 4 file or data error.\n";

// Keeps whole days, the time of day being the fraction of a TDate: floor takes 10.2 and 10.9 both
// to 10, so two changes on one day compare equal however many hours apart.
long long Day(TDate date) {
    return static_cast<long long>(std::floor(date));
}

// For example "Mail" (u1). The user ID part is left out when it is empty, and both parts go
// through TerminalText.
std::string Name(const TPassItem& item) {
    std::string name = "\"" + TerminalText(FullTitle(item)) + "\"";
    if (!item.UserID.empty()) name += " (" + TerminalText(item.UserID) + ")";
    return name;
}

// B's copy of a conflicting record under a title no record of the list holds yet; nothing when
// an earlier merge already kept this very copy.
std::optional<TPassItem> ConflictCopy(const TPassList& list, const RecordIndex& index, const TPassItem& item) {
    // FormatLine covers every stored field, so a record under the marked title counts as the
    // earlier copy only when it matches in all of them.
    TPassItem copy = item;
    copy.Title = item.Title + kConflictMark;
    const std::string line = FormatLine(copy);
    for (const int position : index.FindAll(copy)) {
        if (FormatLine(list.Item(position)) == line) return std::nullopt;
    }
    // ConflictTitle tests each title it tries against the index, so the index has to hold every
    // record appended so far; RunMerge calls index.Added after each AppendItem for that reason.
    copy.Title = ConflictTitle(item, [&index](const TPassItem& named) { return index.Find(named) >= 0; });
    return copy;
}

// Copies every record in list order.
std::vector<TPassItem> Records(const TPassList& list) {
    std::vector<TPassItem> records;
    records.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) records.push_back(list.Item(i));
    return records;
}

// A's records become the three-way merge of BASE, A and B, each change listed.
void MergeWithBase(Context& ctx, TPassList& list, const TPassList& baseList, const TPassList& incoming,
                   const std::string& b) {
    // list.Assign then replaces A's records wholesale, so the Catalogue that loaded A saves the
    // merged set; the three lists only feed the report.
    const std::vector<TPassItem> base = Records(baseList);
    const std::vector<TPassItem> ours = Records(list);
    const MergeResult result = MergeThreeWays(base, ours, PairWithBase(base, ours), Records(incoming));
    for (const TPassItem& item : result.cameIn) ctx.err << "taken from " << b << ": " << Name(item) << '\n';
    for (const TPassItem& item : result.wentAway) ctx.err << "deleted in " << b << ": " << Name(item) << '\n';
    for (const TPassItem& item : result.keptTwice) {
        ctx.err << "both kept, changed in both: the copy of " << b << " as " << Name(item) << '\n';
    }
    list.Assign(result.records);
    ctx.err << "merged by their changes since the base: " << result.cameIn.size() << " taken from " << b << ", "
            << result.wentAway.size() << " deleted, " << result.keptTwice.size() << " kept twice\n";
}

// Takes three operands, A, B and OUT. The options flagged true take a value, and --skip-damaged is
// a flag.
const Syntax kSyntax{"merge",
                     {{"base", true}, {"password-file", true}, {"new-password-file", true}, {"skip-damaged", false}},
                     3,
                     "merge takes two data files and an output file",
                     kUsage};

}  // namespace

// Every file is loaded before anything is merged, and OUT is written by one Save at the end, so
// each earlier failure leaves OUT untouched. With --base the three-way merge runs; otherwise each
// record of B is matched into A by key.
int RunMerge(Context& ctx, const std::vector<std::string>& args) {
    ParsedArgs parsed;
    if (const auto done = ParseCommandLine(ctx, args, kSyntax, parsed)) return *done;
    const std::string& a = parsed.operands[0];
    const std::string& b = parsed.operands[1];
    const std::string& out = parsed.operands[2];
    // Save would replace a file that is still being read.
    if (ctx.fileOps.SameFile(out, a) || ctx.fileOps.SameFile(out, b)) {
        return UsageFail(ctx, "the output file must not be one of the files merged", kUsage);
    }

    std::string password;
    if (const int code = ReadPassword(ctx, parsed.Value("password-file"), password)) return code;
    // Without --new-password-file, OUT is saved under the password that opens A.
    std::string newPassword = password;
    if (parsed.Has("new-password-file")) {
        if (const int code = ReadPassword(ctx, parsed.Value("new-password-file"), newPassword)) return code;
    }
    if (NeedsPassword(out) && newPassword.empty()) return MissingPassword(ctx, out, true);
    Catalogue merged(ctx);
    if (const int code = merged.Load(a, password)) return code;
    Catalogue other(ctx);
    // One password opens A, B and BASE alike.
    if (const int code = other.Load(b, password)) return code;
    Catalogue base(ctx);
    const std::optional<std::string> baseName = parsed.Value("base");
    if (baseName) {
        if (const int code = base.Load(*baseName, password)) return code;
    }
    const bool skip = parsed.Has("skip-damaged");
    // Each Catalogue gets Finish so that its damaged lines are named. All calls but the last pass
    // kExitOk, and only the last call's kExitFileError is returned.
    if ((merged.Damaged() || other.Damaged() || (baseName && base.Damaged())) && !skip) {
        const std::string outcome = "nothing was written (--skip-damaged writes the other records)";
        merged.Finish(kExitOk, outcome);
        if (baseName) base.Finish(kExitOk, outcome);
        return other.Finish(kExitFileError, outcome);
    }

    TPassList& list = merged.List();
    const TPassList& incoming = other.List();
    if (baseName) {
        MergeWithBase(ctx, list, base.List(), incoming, b);
        if (const int code = merged.Save(out, newPassword)) return code;
        merged.Finish(kExitOk, "the other records were merged");
        other.Finish(kExitOk, "the other records were merged");
        base.Finish(kExitOk, "the other records were merged");
        ctx.err << out << ": " << list.Count() << " records\n";
        ctx.err.flush();
        return kExitOk;
    }
    // Taken before B's records are appended, for the summary.
    const int fromA = list.Count();
    int added = 0;
    int replaced = 0;
    int keptA = 0;
    int doubled = 0;
    // A search through A for every record of B made merging two big catalogues take minutes.
    RecordIndex index(list);
    for (int i = 0; i < incoming.Count(); ++i) {
        const TPassItem& theirs = incoming.Item(i);
        // Positions of the records that share theirs' key, including ones appended earlier in this
        // loop.
        const std::vector<int> found = index.FindAll(theirs);
        if (found.empty()) {
            // index.Added lets a later record of B with the same key find this one.
            index.Added(list.AppendItem(theirs));
            ++added;
            continue;
        }
        // A holds it as it is, maybe beside another record of its key (two licences of one product).
        const std::string line = FormatLine(theirs);
        if (std::any_of(found.begin(), found.end(), [&](int at) { return FormatLine(list.Item(at)) == line; })) {
            continue;
        }
        // Of several records with that key, the earliest in the list is compared: found {12, 4}
        // picks position 4.
        TPassItem& ours = list.Item(*std::min_element(found.begin(), found.end()));
        // Dates are compared by day: B at 10.9 against A at 10.1 is neither newer nor older, so it
        // goes to the conflict branch.
        if (Day(theirs.LastDate) > Day(ours.LastDate)) {
            ctx.err << "replaced by the newer copy of " << b << ": " << Name(theirs) << '\n';
            // theirs was found under this position's key, so overwriting in place leaves the index
            // correct.
            ours = theirs;
            ++replaced;
        } else if (Day(theirs.LastDate) < Day(ours.LastDate)) {
            ctx.err << "kept the newer copy of " << a << ": " << Name(ours) << '\n';
            ++keptA;
        } else {
            const std::optional<TPassItem> copy = ConflictCopy(list, index, theirs);
            // An earlier merge already kept this copy, so nothing is added or counted.
            if (!copy) continue;
            ctx.err << "both kept, changed on the same day: " << Name(ours) << "; the copy of " << b << " as "
                    << Name(*copy) << '\n';
            index.Added(list.AppendItem(*copy));
            ++doubled;
        }
    }
    if (const int code = merged.Save(out, newPassword)) return code;
    merged.Finish(kExitOk, "the other records were merged");
    other.Finish(kExitOk, "the other records were merged");
    ctx.err << out << ": " << list.Count() << " records (" << fromA << " of " << a << ", " << added << " added from "
            << b << ", " << replaced << " replaced, " << keptA << " kept from " << a << ", " << doubled
            << " kept twice)\n";
    ctx.err.flush();
    return kExitOk;
}

}  // namespace torvane::cli
