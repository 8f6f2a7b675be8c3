/*
 * Tests the torvane-cli merge command. Files A and B are written with records whose memo and
 * LastDate say which side changed what. They are merged into a third file, which is read back as a
 * map from title to memo. Without --base, the later LastDate wins, and two different copies with
 * the same day are both kept, B's under the " (競合)" suffix. With --base, changes are measured
 * against the common copy. Other tests cover protected files with old and new password files, and
 * failing runs that must leave the folder exactly as it was.
 */
#include <algorithm>

#include "tests/core/cli_fixture.h"

namespace torvane::clitest {
namespace {

using listtest::ReadBytes;

class CliMergeTest : public CliFixture {
protected:
    // Every record lives under "Soft" with user "me", so within a test only the title, memo and
    // LastDate set here differ.
    static TPassItem Edited(const std::string& title, const std::string& memo, TDate lastDate) {
        TPassItem item = Record("Soft", title, "me");
        item.Memo = memo;
        item.LastDate = lastDate;
        return item;
    }

    // Keyed by title; a later record with the same title would overwrite an earlier one, so tests
    // reading records that share a title read them in order instead.
    std::map<std::string, std::string> MemosByTitle(const std::string& file, const std::string& password = "") {
        std::map<std::string, std::string> memos;
        for (const TPassItem& item : Load(file, password)) memos[item.Title] = item.Memo;
        return memos;
    }
};

// Trace without a base: "newer in B" is Monday in A and Tuesday in B, so B's memo is taken.
// "conflict" has Tuesday on both sides with different memos, so both copies are kept. "deleted in
// B" survives, because without a base a missing record is not taken as a deletion.
TEST_F(CliMergeTest, NewerCopiesWinAndSameDayConflictsKeepBoth) {
    const TDate monday = Day(2026, 12, 7);
    const TDate tuesday = Day(2026, 12, 8);
    const std::string a = Save("a.csv", {Edited("same", "", monday), Edited("newer in B", "old", monday),
                                         Edited("newer in A", "A's", tuesday), Edited("conflict", "A's", tuesday),
                                         Edited("deleted in B", "", monday)});
    const std::string b = Save("b.csv", {Edited("same", "", monday), Edited("newer in B", "B's", tuesday),
                                         Edited("newer in A", "old", monday), Edited("conflict", "B's", tuesday),
                                         Edited("added in B", "", tuesday)});
    const std::string bBefore = ReadBytes(b);
    const std::string out = folder_.File("out.csv");
    const Result r = Run({"merge", a, b, out});
    ASSERT_EQ(cli::kExitOk, r.code) << r.err;

    const std::map<std::string, std::string> expected = {
        {"same", ""},       {"newer in B", "B's"},   {"newer in A", "A's"},   {"conflict", "A's"},
        {"conflict (競合)", "B's"}, {"deleted in B", ""}, {"added in B", ""},
    };
    EXPECT_EQ(expected, MemosByTitle(out));
    // The changed records are listed on stderr, and the unchanged "same" is not.
    for (const char* listed : {"newer in B", "newer in A", u8"conflict (競合)"}) {
        EXPECT_NE(std::string::npos, r.err.find(listed)) << listed;
    }
    EXPECT_EQ(std::string::npos, r.err.find("\"Soft\\same\""));
    EXPECT_EQ(bBefore, ReadBytes(b));

    // Merging the result again adds nothing: the conflict copy has a key of its own.
    const std::string again = folder_.File("again.csv");
    // A second merge of the output with B must give the same bytes, since the conflict copy now
    // has its own key and matches nothing in B.
    ASSERT_EQ(cli::kExitOk, Run({"merge", out, b, again}).code);
    EXPECT_EQ(ReadBytes(out), ReadBytes(again));
}

// Two licences of one product share the key of a record; both sides holding both is no change,
// with or without a base.
TEST_F(CliMergeTest, RecordsSharingAKeyAreNotTakenForChanges) {
    // Two records with the same key that differ only in memo. B holds them in reverse order.
    std::vector<TPassItem> licences = {Edited("Suite", "licence 1", Day(2026, 12, 7)),
                                       Edited("Suite", "licence 2", Day(2026, 12, 7))};
    const std::string a = Save("a.csv", licences);
    std::reverse(licences.begin(), licences.end());
    const std::string b = Save("b.csv", licences);
    // The merge runs twice, once with no extra arguments and once with A as the base; each result
    // must hold both licences once, in A's order.
    for (const std::vector<std::string>& extra : {std::vector<std::string>{}, std::vector<std::string>{"--base", a}}) {
        const std::string out = folder_.File("out.csv");
        std::vector<std::string> args = {"merge", a, b, out};
        // The extra arguments go in right after "merge".
        args.insert(args.begin() + 1, extra.begin(), extra.end());
        const Result r = Run(args);
        ASSERT_EQ(cli::kExitOk, r.code) << r.err;
        std::vector<std::string> merged;
        for (const TPassItem& item : Load(out, "")) merged.push_back(item.Title + "=" + item.Memo);
        EXPECT_EQ((std::vector<std::string>{"Suite=licence 1", "Suite=licence 2"}), merged) << r.err;
    }
}

// With the copy both started from, changes count instead of days: B's deletion and change of a
// record A left alone are taken, A's own change stays, a change on both sides is kept twice.
TEST_F(CliMergeTest, WithABaseEachSidesChangesAreMerged) {
    // With a base, days no longer decide. "changed in B" differs from the base only in B, so B's
    // memo wins; "changed in A" keeps A's; "both" differs in both sides, so it is kept twice.
    // "deleted in B" is in the base and A but missing from B, so it is dropped.
    const TDate monday = Day(2026, 12, 7);
    const std::string base = Save("base.csv", {Edited("kept", "", monday), Edited("changed in B", "old", monday),
                                               Edited("changed in A", "old", monday),
                                               Edited("both", "old", monday), Edited("deleted in B", "", monday)});
    const std::string a = Save("a.csv", {Edited("kept", "", monday), Edited("changed in B", "old", monday),
                                         Edited("changed in A", "A's", monday), Edited("both", "A's", monday),
                                         Edited("deleted in B", "", monday), Edited("added in A", "", monday)});
    const std::string b = Save("b.csv", {Edited("kept", "", monday), Edited("changed in B", "B's", monday),
                                         Edited("changed in A", "old", monday), Edited("both", "B's", monday),
                                         Edited("added in B", "", monday)});
    const std::string out = folder_.File("out.csv");
    const Result r = Run({"merge", "--base", base, a, b, out});
    ASSERT_EQ(cli::kExitOk, r.code) << r.err;
    const std::map<std::string, std::string> expected = {
        {"kept", ""}, {"changed in B", "B's"}, {"changed in A", "A's"}, {"both", "A's"}, {"both (競合)", "B's"},
        {"added in A", ""}, {"added in B", ""},
    };
    EXPECT_EQ(expected, MemosByTitle(out));
    // The deletion is reported with the name of the file that made it.
    EXPECT_NE(std::string::npos, r.err.find("b.csv: \"Soft\\deleted in B\"")) << r.err;
}

TEST_F(CliMergeTest, ProtectedFilesAndTheNewPassword) {
    const std::string a = Save("a.tvd", {Record("", "A")}, "pw");
    const std::string b = Save("b.tvd", {Record("", "B")}, "pw");
    const std::string out = folder_.File("out.tvd");
    // A's and B's password is read from one file and the output's password from another. The
    // output then opens only with "new".
    ASSERT_EQ(cli::kExitOk,
              Run({"merge", "--password-file", PasswordFile("pw"), "--new-password-file", PasswordFile("new"), a, b, out})
                  .code);
    EXPECT_EQ(2u, Load(out, "new").size());
}

TEST_F(CliMergeTest, FailuresWriteNothing) {
    const std::string a = Save("a.tvd", {Record("", "A")}, "pw");
    const std::string plain = Save("b.csv", {Record("", "B")});
    const std::string bad = folder_.File("bad.csv");
    std::string line = FormatLine(Record("", "Bad"));
    // Month 13 in the first date makes the one line of bad.csv unreadable.
    listtest::WriteBytes(bad, line.replace(line.find("2001/06/19"), 10, "2001/13/01") + "\r\n");
    const std::string out = folder_.File("out.csv");
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // The cases are: a protected and a plain input with no password file; a wrong password; the
    // unreadable file; a missing input; the output named the same as an input; too few names; and
    // a .tvd output from plain inputs.
    const std::vector<Case> cases = {
        {{"merge", a, plain, out}, cli::kExitUsage},
        {{"merge", "--password-file", PasswordFile("wrong"), a, plain, out}, cli::kExitWrongPassword},
        {{"merge", plain, bad, out}, cli::kExitFileError},
        {{"merge", plain, folder_.File("none.csv"), out}, cli::kExitFileError},
        {{"merge", plain, plain, plain}, cli::kExitUsage},
        {{"merge", plain, out}, cli::kExitUsage},
        {{"merge", plain, plain, folder_.File("out.tvd")}, cli::kExitUsage},
    };
    const std::string plainBefore = ReadBytes(plain);
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(c.code, r.code) << r.err;
    }
    // Only the inputs and the single password file made in the cases remain. No out.csv or out.tvd
    // is left by any failed run.
    EXPECT_EQ((std::vector<std::string>{"a.tvd", "b.csv", "bad.csv", "pw1.txt"}), folder_.Names());
    EXPECT_EQ(plainBefore, ReadBytes(plain));
}

}  // namespace
}  // namespace torvane::clitest
