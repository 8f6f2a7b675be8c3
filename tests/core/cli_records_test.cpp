/*
 * Drives the show, expiring and tree commands of torvane-cli through the CliFixture's Run, saving
 * records with Save and reading the exit code, stdout and stderr from each Result. Show is checked
 * for picking a record by its position in sort order or by folder path and title, with secrets
 * masked unless revealed. Expiring is checked for which dated records fall inside a day window set
 * by --days or the ini file. Tree is compared with the program's own folder model, and a last test
 * holds all these reading commands to the same exit codes for protected, missing and damaged
 * files.
 */
#include <algorithm>

#include "app/folder_tree.h"
#include "tests/core/cli_fixture.h"
#include "tests/core/fixed_clock.h"

namespace torvane::clitest {
namespace {

using listtest::WriteBytes;

class CliRecordsTest : public CliFixture {};

TEST_F(CliRecordsTest, ShowSelectsByPositionOrPathAndMasksSecrets) {
    TPassItem item = Record("ソフト", "エディタ", "me");
    item.Passwd = "pa55";
    item.Answer = "ポチ";
    item.Price = -25;
    item.Flags = HasLimitDate | SerSplit;
    item.LimitDate = Day(2030, 1, 31);
    item.Memo = "1行目\r\n2行目";
    const std::string file = Save("a.csv", {item, Record("", "Top"), Record("X", "Twin", "a"), Record("X", "Twin", "b")});

    const Result byPath = Run({"show", Arg("ソフト\\エディタ"), file});
    EXPECT_EQ(cli::kExitOk, byPath.code) << byPath.err;
    // In sort order the twins come first, then the top record.
    for (const char* line : {u8"番号: 4\n", u8"パスワード: ********\n", u8"答え: ********\n", u8"金額: US$ 25\n",
                             u8"有効期限: 2030/01/31\n", u8"メモ: 1行目\n  2行目\n", u8"シリアル:  ('-'で分割)\n"}) {
        // Masked fields show eight asterisks whatever their length, the price -25 is expected as
        // US$ 25, the memo's CRLF becomes a newline plus a two-space indent, and the SerSplit flag
        // adds its split note.
        EXPECT_NE(std::string::npos, byPath.out.find(line)) << line;
    }
    EXPECT_EQ(std::string::npos, byPath.out.find("pa55"));
    // Position 4 must print exactly what the path selector printed, so both reach the same record.
    EXPECT_EQ(byPath.out, Run({"show", "4", file}).out);

    // With --reveal the JSON carries the password as stored.
    const Result revealed = Run({"show", "--reveal", "--json", "4", file});
    EXPECT_NE(std::string::npos, revealed.out.find("\"Passwd\":\"pa55\""));
    // A leading backslash stands for the empty folder path, so "\Top" names the top-level record.
    EXPECT_NE(std::string::npos, Run({"show", "\\Top", file}).out.find(u8"タイトル: Top\n"));
    // A bare title with no backslash also finds the top-level record, position 3 here.
    EXPECT_EQ(Run({"show", "Top", file}).out, Run({"show", "3", file}).out);

    // 0 and 5 fall outside positions 1 to 4, X\None matches nothing and X\Twin matches two
    // records; each is a usage error with nothing on stdout.
    for (const char* selector : {"0", "5", "X\\None", "X\\Twin"}) {
        const Result r = Run({"show", selector, file});
        EXPECT_EQ(cli::kExitUsage, r.code) << selector;
        EXPECT_EQ("", r.out);
    }
    // An ambiguous path lists the positions it matched.
    EXPECT_NE(std::string::npos, Run({"show", "X\\Twin", file}).err.find("(1, 2)"));
}

TEST_F(CliRecordsTest, ExpiringListsDueRecordsSoonestFirstOnTheProgramsBoundaries) {
    const TDate today = Day(2026, 12, 8);
    // The clock stands at noon, so the time of day must not shift a count: the record dated today
    // still shows 0 days left.
    FixedClock clock(today + 0.5);
    std::vector<TPassItem> items;
    // Offsets are days from today, given unsorted so any order in the output comes from the
    // command.
    for (int offset : {7, 6, 0, -1, 1}) {
        TPassItem item = Record("P", "in " + std::to_string(offset));
        item.Flags = HasLimitDate;
        item.LimitDate = today + offset;
        items.push_back(item);
    }
    // A past date without the HasLimitDate flag is never listed.
    TPassItem noFlag = Record("P", "no flag");
    noFlag.LimitDate = today - 10;
    items.push_back(noFlag);
    const std::string file = Save("a.csv", items);

    // Exit code 1 tells that something is due; listed are records whose days left are below the
    // window, 7 by default, so offsets -1, 0, 1 and 6 appear soonest first and 7 does not.
    Result r = Run({"expiring", file});
    EXPECT_EQ(1, r.code) << r.err;
    EXPECT_EQ("2026/12/07\t-1\tP\tin -1\t" + std::string(u8"ソフトウェア") +
                  "\n2026/12/08\t0\tP\tin 0\t" + u8"ソフトウェア" + "\n2026/12/09\t1\tP\tin 1\t" + u8"ソフトウェア" +
                  "\n2026/12/14\t6\tP\tin 6\t" + u8"ソフトウェア" + "\n",
              r.out);

    struct Case {
        std::vector<std::string> args;
        const char* ini;
        int code;
        size_t lines;
    };
    // The same rule gives each count: --days 8 adds offset 7 for 5 lines, ALERMDATE=2 keeps -1, 0
    // and 1, --days=1 wins over the ini's 30 for -1 and 0, and alermdate=x leaves the default's 4.
    const std::vector<Case> cases = {
        {{"--days", "0"}, nullptr, 1, 1},     {{"--days", "8"}, nullptr, 1, 5},
        {{}, "ALERMDATE=2\r\n", 1, 3},        {{"--days=1"}, "ALERMDATE=30\r\n", 1, 2},
        {{}, "alermdate=x\r\n", 1, 4},
    };
    for (const Case& c : cases) {
        // The ini is rewritten for every case, empty when none is given, so no setting carries
        // over.
        WriteBytes(folder_.File("Torvane.ini"), c.ini ? c.ini : "");
        std::vector<std::string> args = {"expiring"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(file);
        r = Run(args);
        EXPECT_EQ(c.code, r.code) << r.err;
        EXPECT_EQ(c.lines, static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n'))) << r.out;
    }
    r = Run({"expiring", "--json", "--days", "0", file});
    // Each JSON object starts with DaysLeft and Path, and the overdue record comes first.
    EXPECT_EQ(0u, r.out.find("{\"DaysLeft\":-1,\"Path\":\"P\""));

    // With nothing due the exit code is 0 and stdout stays empty; a negative window is refused as
    // a usage error.
    const std::string none = Save("b.csv", {noFlag});
    r = Run({"expiring", none});
    EXPECT_EQ(cli::kExitOk, r.code);
    EXPECT_EQ("", r.out);
    EXPECT_EQ(cli::kExitUsage, Run({"expiring", "--days", "-1", file}).code);
}

// The folder tree as text, straight from the program's folder model.
void ModelText(const FolderNode& node, int depth, std::string& out) {
    for (const auto& child : node.children) {
        // Two spaces per level; the caller starts at depth 1 so top-level folders match the indent
        // they get under the CLI's root line.
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + child->name + "\n";
        ModelText(*child, depth + 1, out);
    }
}

TEST_F(CliRecordsTest, TreeIsTheProgramsFolderModelWithCounts) {
    // Soft holds a and b itself plus Tools\t and Apps\X, giving 2 of 4; soft stays a folder apart
    // from Soft; Apps holds no record of its own, so 0 of 1; the root's 1 of 8 is top.
    const std::vector<TPassItem> items = {
        Record("Web", "w"),      Record("Soft\\Tools", "t"), Record("soft", "s"), Record("Soft", "a"),
        Record("Soft", "b"),     Record("", "top"),          Record("ソフト\\表", "j"), Record("Soft\\Apps\\X", "x"),
    };
    const std::string file = Save("a.csv", items);
    const Result r = Run({"tree", file});
    EXPECT_EQ(cli::kExitOk, r.code) << r.err;
    EXPECT_EQ(u8"カテゴリ分類 (1/8)\n"
              "  Soft (2/4)\n"
              "    Apps (0/1)\n"
              "      X (1/1)\n"
              "    Tools (1/1)\n"
              "  Web (1/1)\n"
              "  soft (1/1)\n"
              u8"  ソフト (0/1)\n"
              u8"    表 (1/1)\n",
              r.out);

    // The same names in the same order as the program's model of the loaded list.
    std::vector<std::string> paths;
    for (const TPassItem& item : Load(file)) paths.push_back(item.Path);
    // The views point into paths, which must outlive them until BuildFolderTree is done.
    std::vector<std::string_view> views(paths.begin(), paths.end());
    std::string model;
    ModelText(*BuildFolderTree(views, collator_), 1, model);
    std::string modelUtf8;
    // The model's names are Shift_JIS while the CLI prints UTF-8, so the model is converted before
    // comparing.
    cli::AppendSjisAsUtf8(model, modelUtf8);
    std::string shown;
    std::istringstream lines(r.out);
    std::getline(lines, shown);  // the top node
    shown.clear();
    // Cuts each line at its last " (", dropping the counts but keeping a name that itself holds "
    // (".
    for (std::string line; std::getline(lines, line);) shown += line.substr(0, line.rfind(" (")) + "\n";
    EXPECT_EQ(modelUtf8, shown);

    const Result json = Run({"tree", "--json", file});
    // records counts those in the folder itself, total the whole subtree, as in the text output.
    EXPECT_EQ(0u, json.out.find(u8"{\"name\":\"カテゴリ分類\",\"path\":\"\",\"records\":1,\"total\":8,\"children\":"
                                "[{\"name\":\"Soft\",\"path\":\"Soft\",\"records\":2,\"total\":4,"));
}

TEST_F(CliRecordsTest, TreeOfAHundredThousandLevelsIsPrintedWithBoundedIndent) {
    std::string path = "a";
    // A path of 100000 folders, each named a.
    for (int i = 1; i < 100000; ++i) path += "\\a";
    const Result r = Run({"tree", Save("deep.csv", {Record(path, "Deep")})});
    ASSERT_EQ(cli::kExitOk, r.code) << r.err;
    // One line for the root and one per level, so 100001.
    EXPECT_EQ(100001, std::count(r.out.begin(), r.out.end(), '\n'));
    // The deepest line starts after the second-to-last newline and is indented by only 200 spaces,
    // not two per level.
    EXPECT_EQ(std::string(200, ' ') + "a (1/1)\n", r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1));
}

TEST_F(CliRecordsTest, ReadingCommandsShareTheExitCodesOfDump) {
    const std::string protectedFile = Save("a.tvd", {Record("", "A")}, "secret");
    const std::string bad = folder_.File("bad.csv");
    // More data after a character 26 makes the file damaged.
    WriteBytes(bad, FormatLine(Record("", "Bad")) + "\r\n\x1a" + FormatLine(Record("", "Cut")) + "\r\n");
    struct Case {
        std::vector<std::string> before;
        std::string passwordFile;
        std::string file;
        int code;
    };
    const std::vector<Case> cases = {
        {{}, "", protectedFile, cli::kExitUsage},
        {{}, PasswordFile("wrong"), protectedFile, cli::kExitWrongPassword},
        {{}, PasswordFile("secret"), protectedFile, cli::kExitOk},
        {{}, "", folder_.File("none.csv"), cli::kExitFileError},
        {{}, "", bad, cli::kExitFileError},
    };
    const std::vector<std::vector<std::string>> commands = {{"search", "A"}, {"show", "1"}, {"tree"}, {"expiring"}};
    for (const Case& c : cases) {
        for (const auto& command : commands) {
            std::vector<std::string> args = command;
            // The password option goes right after the command name, before the command's own
            // arguments.
            if (!c.passwordFile.empty()) args.insert(args.begin() + 1, {"--password-file", c.passwordFile});
            args.push_back(c.file);
            const Result r = Run(args);
            EXPECT_EQ(c.code, r.code) << command[0] << " " << c.file << r.err;
            if (c.code != cli::kExitOk) {
                EXPECT_EQ("", r.out);
            }
        }
    }
}

}  // namespace
}  // namespace torvane::clitest
