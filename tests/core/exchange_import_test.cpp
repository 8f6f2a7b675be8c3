// Imports of hand-made exports of each kind, checked field by field, and the files an import
// refuses.
#include <gtest/gtest.h>

#include <map>

#include "exchange/import.h"
#include "tests/core/fixed_clock.h"
#include "tests/core/list_files.h"
#include "tests/core/scripted_prompts.h"

namespace torvane::exchange {
namespace {

// The folder of hand-made export files, found under the directory given by the TORVANE_TEST_DATA
// macro.
const std::string kData = TORVANE_TEST_DATA "/exchange/";

// One row for each record a file is expected to yield, listed in the order the file yields them.
// number is the position the candidate reports for its source record, and it may skip values, as
// with chrome.csv's 2, 3, 5.
struct Expected {
    const char* file;
    long long number;
    const char* path;
    const char* title;
    int kind;
    const char* user;
    const char* password;
    const char* url;
    const char* memo;
    const char* firstDate;  // empty: today
    // Files without a last-use column expect this same text for every one of their records.
    const char* lastDate;
    const char* unstorable;  // "Field:characters ..." (UTF-8)
};

// Narrow literals are Shift_JIS, as record text is; the unstorable characters are UTF-8 bytes.
const Expected kExpected[] = {
    {"chrome.csv", 2, "インポート", "example.com", 3, "taro", "pa,ss\"1", "https://www.example.com/login", "", "",
     "1899/12/30", ""},
    {"chrome.csv", 3, "インポート", "mail.example.jp", 3, "hanako@example.jp", "secret",
     "https://mail.example.jp:8443/inbox", "line one\r\nline two, with a comma", "", "1899/12/30", ""},
    {"chrome.csv", 5, "インポート", "Caf\x81\xAC", 3, "jean",
     "mot\x81\xAC"
     "de",
     "https://cafe.example.fr/", "", "", "1899/12/30", "Title:\xC3\xA9 Passwd:\xF0\x9F\x98\x80"},
    {"firefox.csv", 2, "インポート", "accounts.example.com", 3, "user1", "p@ss", "https://accounts.example.com", "",
     "2020/01/01", "2020/02/01", ""},
    {"firefox.csv", 3, "インポート", "intranet.example.co.jp", 3, "山田", "ひみつ", "https://intranet.example.co.jp",
     "httpRealm: 社内\r\nformActionOrigin: https://login.example.co.jp", "2021/01/01", "2021/01/02", ""},
    {"safari.csv", 2, "インポート", "Example Bank (taro)", 3, "taro", "s3cr\"et", "https://bank.example.com/",
     "Branch 012\r\nOTPAuth: otpauth://totp/Example%20Bank:taro?secret=JBFHX9CSUMMI2IFV&issuer=Example%20Bank", "",
     "1899/12/30", ""},
    {"safari.csv", 3, "インポート", "forum.example.org", 3, "", "", "https://forum.example.org/",
     "no user,\r\njust a note", "", "1899/12/30", ""},
    {"keepassxc.csv", 2, "仕事\\メール", "社内メール", 3, "yamada", "Pa\"ss,word", "https://mail.example.co.jp/",
     "1行目\r\n2行目 \"引用\"\r\nTOTP: otpauth://totp/mail?secret=ABC", "2021/02/03", "2023/05/06", ""},
    {"keepassxc.csv", 4, "インポート", "router.local", 3, "guest", "guest", "http://router.local/admin", "",
     "2022/01/01", "2022/01/01", ""},
    {"keepassxc.csv", 5, "ソフト", "エディタ", 5, "", "", "", "ライセンスは会社", "2019/12/31", "2020/03/04", ""},
    {"keepass2.csv", 2, "インポート", "Sample Entry", 3, "User Name", "Password", "https://keepass.info/", "Notes", "",
     "1899/12/30", ""},
    {"keepass2.csv", 3, "インポート", "ルーター", 1, "admin", "1234", "", "設定画面\r\nCustom Field: PIN 0000", "",
     "1899/12/30", ""},
    {"bitwarden.json", 1, "仕事\\サーバー", "管理画面", 3, "admin", "p@ss\"w0rd", "https://admin.example.co.jp/",
     "VPN経由のみ\r\n\"社外秘\", 取扱注意\r\nURL: https://backup.example.co.jp/\r\nTOTP: JBFHX9CSUMMI2IFV\r\nPIN: 4321",
     "2023/01/02", "2024/02/03", ""},
    {"bitwarden.json", 2, "インポート", "Wi-Fi", 5, "", "", "", "SSID: home\r\nKey: 0123456789", "2024/01/01",
     "2024/01/01", ""},
    {"bitwarden.json", 3, "仕事", "会社カード", 5, "", "", "",
     "cardholderName: TARO YAMADA\r\nbrand: Visa\r\nnumber: 4111111111111111\r\nexpMonth: 12\r\nexpYear: 2027\r\ncode: "
     "123",
     "2024/03/01", "2024/03/01", ""},
    {"bitwarden.json", 4, "インポート", "", 5, "", "", "",
     "title: Mr\r\nfirstName: 太郎\r\nlastName: 山田\r\naddress1: 千代田区1-1\r\ncity: 東京\r\npostalCode: "
     "100-0001\r\ncountry: JP\r\nemail: taro@example.jp\r\nphone: 03-1234-5678\r\nusername: taro",
     "2024/04/01", "2024/04/01", ""},
    {"bitwarden.json", 5, "インポート", "Ελληνικ\x81\xAC", 1, "user", "πass", "", "", "2024/05/01", "2024/05/01",
     "Title:\xCE\xAC"},
};

// Joins each flagged field as "Field:characters", separated by spaces and in the candidate's
// order, and gives "" when nothing is flagged. A single string comparison then checks both the
// field names and the characters; for example, Chrome record 5 expects a Title entry followed by a
// Passwd entry.
std::string UnstorableText(const Candidate& c) {
    std::string text;
    for (const UnstorableField& f : c.unstorable) {
        if (!text.empty()) text += ' ';
        text += std::string(f.field) + ":" + f.characters;
    }
    return text;
}

class ExchangeImportTest : public ::testing::Test {
protected:
    // Every read passes "インポート" as the default folder, which is the Path expected for the records
    // whose export has no folder, such as all of the Chrome, Firefox and Safari ones. With
    // Format::Auto left as the default, ReadExport has to recognise the file itself.
    ParsedExport Read(const std::string& file, Format format = Format::Auto) {
        ImportOptions options;
        options.format = format;
        options.defaultFolder = "インポート";
        return ReadExport(fileOps_, file, options, PlatformSjisCodec());
    }

    // A fixed clock is held for the whole test. Rows with an empty firstDate are compared with
    // FormatDate(Today()).
    FixedClock clock_{Day(2026, 12, 13)};
    listtest::NativeFileOps fileOps_;
    listtest::Folder folder_;

    // Same helper as in the export test: it returns 0 if TryEncodeDate rejects the date.
    static TDate Day(int y, int m, int d) {
        TDate day = 0;
        TryEncodeDate(y, m, d, day);
        return day;
    }
};

TEST_F(ExchangeImportTest, EachExportMapsFieldByField) {
    std::map<std::string, ParsedExport> files;
    std::map<std::string, size_t> seen;
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(std::string(e.file) + " #" + std::to_string(e.number));
        // Each file is parsed once and cached. seen counts how many rows of a file have been
        // checked so far, which pairs the rows of kExpected with that file's candidates in order.
        if (!files.count(e.file)) files[e.file] = Read(kData + e.file);
        const ParsedExport& parsed = files[e.file];
        ASSERT_EQ(ImportError::None, parsed.error.kind) << parsed.error.detail;
        const size_t index = seen[e.file]++;
        ASSERT_LT(index, parsed.candidates.size());
        const Candidate& c = parsed.candidates[index];
        EXPECT_EQ(e.number, c.number);
        const TPassItem& item = c.item;
        EXPECT_EQ(e.path, item.Path);
        EXPECT_EQ(e.title, item.Title);
        EXPECT_EQ(e.kind, item.Kind);
        EXPECT_EQ(e.user, item.UserID);
        EXPECT_EQ(e.password, item.Passwd);
        EXPECT_EQ(e.url, item.URL);
        EXPECT_EQ(e.memo, item.Memo);
        // An empty firstDate in the table means today's date.
        EXPECT_EQ(*e.firstDate ? std::string(e.firstDate) : FormatDate(Today()), FormatDate(item.FirstDate));
        EXPECT_EQ(e.lastDate, FormatDate(item.LastDate));
        // Every imported record, whatever its format, gets a LimitDate equal to its FirstDate.
        EXPECT_EQ(FormatDate(item.FirstDate), FormatDate(item.LimitDate));
        EXPECT_EQ(e.unstorable, UnstorableText(c));
    }
    // Every file must yield exactly as many candidates as it has rows in the table, so an extra or
    // a missing record fails the test.
    for (const auto& [file, parsed] : files) EXPECT_EQ(parsed.candidates.size(), seen[file]) << file;
    EXPECT_EQ(Format::Chrome, files["chrome.csv"].format);
    EXPECT_EQ(Format::KeePass2, files["keepass2.csv"].format);
    // The table has no Serial column, so the Serial that the first Bitwarden entry carries is
    // checked on its own.
    EXPECT_EQ("SN-0001", files["bitwarden.json"].candidates[0].item.Serial);
}

// Every refusal names its cause and hands on no record at all, not even those before it.
TEST_F(ExchangeImportTest, BadFilesAreRefusedWhole) {
    // Cutting this valid file in half gives the truncated-JSON case.
    const std::string bitwarden = listtest::ReadBytes(kData + "bitwarden.json");
    const std::string header = "name,url,username,password,note\n";
    const std::string row = "a,https://a.example/,u,p,\n";
    struct Case {
        const char* name;
        std::string content;
        Format format;
        ImportError::Kind kind;
        long long where;
    };
    // Errors that concern the whole file report where as 0. The nesting case forces
    // Format::Bitwarden and opens 100000 brackets. The empty case holds only a byte-order mark and
    // a line break.
    const Case cases[] = {
        {"truncated JSON", bitwarden.substr(0, bitwarden.size() / 2), Format::Auto, ImportError::BadJson, 0},
        {"encrypted JSON", listtest::ReadBytes(kData + "bitwarden-encrypted.json"), Format::Auto,
         ImportError::Encrypted, 0},
        {"JSON of another program", "{\"entries\": []}", Format::Auto, ImportError::NotBitwarden, 0},
        {"JSON nested without end", std::string(100000, '[') + std::string(100000, ']'), Format::Bitwarden,
         ImportError::TooDeep, 0},
        {"wrong header", "Site,Login,Secret\nx,y,z\n", Format::Auto, ImportError::UnknownHeader, 0},
        {"header of another format", header + row, Format::KeePassXC, ImportError::WrongFormat, 0},
        {"row with a field too many", header + row + "b,https://b.example/,u,p,,x\n", Format::Auto,
         ImportError::FieldCount, 3},
        {"quote never closed", header + row + "b,https://b.example/,u,\"p\n", Format::Auto, ImportError::UnclosedQuote,
         3},
        {"Shift_JIS instead of UTF-8", header + row + "\x83\x65\x83\x58\x83\x67,,u,p,\n", Format::Auto,
         ImportError::NotUtf8, 3},
        {"line of 10 MB", header + row + "c,https://c.example/,u," + std::string(10u << 20, 'x') + ",\n", Format::Auto,
         ImportError::RecordTooLong, 3},
        {"empty", "\xEF\xBB\xBF\r\n", Format::Auto, ImportError::Empty, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, named "bad".
        const std::string file = folder_.File("bad");
        listtest::WriteBytes(file, c.content);
        const ParsedExport parsed = Read(file, c.format);
        EXPECT_EQ(c.kind, parsed.error.kind) << parsed.error.detail;
        EXPECT_EQ(c.where, parsed.error.where);
        EXPECT_TRUE(parsed.candidates.empty());
    }
}

TEST_F(ExchangeImportTest, AFileOfFiftyMegabytesIsNotRead) {
    const std::string file = folder_.File("big.csv");
    {
        std::FILE* out = listtest::OpenFile(file, true);
        ASSERT_NE(nullptr, out);
        // Each block is the 32-byte header plus 1,048,576 newlines. Fifty blocks make 52,430,400
        // bytes, which is refused as TooLarge even though the content is almost all blank lines.
        const std::string block = "name,url,username,password,note\n" + std::string(1u << 20, '\n');
        for (int i = 0; i < 50; ++i) std::fwrite(block.data(), 1, block.size(), out);
        std::fclose(out);
    }
    EXPECT_EQ(ImportError::TooLarge, Read(file).error.kind);
    // A file that does not exist gives CannotRead.
    EXPECT_EQ(ImportError::CannotRead, Read(folder_.File("missing.csv")).error.kind);
}

class ExchangeAddTest : public ExchangeImportTest {
protected:
    // Every candidate made here shares folder, title and user, so only the memo tells two entries
    // apart.
    static Candidate Login(const std::string& title, const std::string& memo) {
        Candidate c;
        c.item.Path = "Web";
        c.item.Title = title;
        c.item.UserID = "me";
        c.item.Memo = memo;
        return c;
    }
    ScriptedPrompts prompts_;
    ByteCollator collator_;
    TPassList list_{prompts_, collator_, fileOps_};
};

// The same entry again adds nothing, whatever day it comes; another entry under the same identity
// comes in under a numbered title instead of overwriting the first.
TEST_F(ExchangeAddTest, DuplicatesAreLeftOutAndNamesakesNumbered) {
    // The same entry as the first one, but with another FirstDate; it must still count as a
    // duplicate.
    Candidate later = Login("Mail", "a");
    later.item.FirstDate = Day(2030, 1, 1);
    Candidate unstorable = Login("Caf\x81\xAC", "");
    unstorable.unstorable.push_back({"Title", "\xC3\xA9"});
    const std::vector<Candidate> candidates = {Login("Mail", "a"), later,     Login("Mail", "b"), Login("Mail", "b"),
                                               Login("Mail", "c"), unstorable};
    // With Skip, the six candidates work out as follows. "Mail"=a is added. later is a duplicate
    // of it. The first "b" shares the identity but not the entry, so it is renamed "Mail (2)". The
    // second "b" is a duplicate of that record. "c" becomes "Mail (3)". The marked candidate is
    // skipped. That gives added 3, duplicates 2, renamed 2 and unstorable 1.
    const ImportSummary first = AddCandidates(list_, candidates, UnstorablePolicy::Skip);
    EXPECT_EQ(3, first.added);
    EXPECT_EQ(2, first.duplicates);
    EXPECT_EQ(2, first.renamed);
    EXPECT_EQ(1, first.unstorable);
    std::vector<std::string> titles;
    for (const TPassItem& r : first.records) titles.push_back(r.Title + "=" + r.Memo);
    EXPECT_EQ((std::vector<std::string>{"Mail=a", "Mail (2)=b", "Mail (3)=c"}), titles);

    // On the second import the five earlier candidates all match records already present,
    // including the renamed copies. Only the unstorable one is new, and Replace now lets it in,
    // which brings the list to 4 records.
    const ImportSummary again = AddCandidates(list_, candidates, UnstorablePolicy::Replace);
    EXPECT_EQ(1, again.added);  // only the marked one, which the first import skipped
    EXPECT_EQ(5, again.duplicates);
    EXPECT_EQ(4, list_.Count());
}

// A catalogue may hold two records under one identity (two licences of one product): a copy of
// either is a duplicate, and a third gets the next free number.
TEST_F(ExchangeAddTest, EveryRecordOfAnIdentityIsLookedAt) {
    // Two records with one identity are appended directly, without the duplicate checks.
    for (const char* memo : {"licence 1", "licence 2"}) list_.AppendItem(Login("Suite", memo).item);
    // "licence 2" matches the second record and counts as a duplicate. "licence 3" is new and gets
    // "Suite (2)", the first number not yet taken.
    const ImportSummary summary =
        AddCandidates(list_, {Login("Suite", "licence 2"), Login("Suite", "licence 3")}, UnstorablePolicy::Skip);
    EXPECT_EQ(1, summary.duplicates);
    ASSERT_EQ(1u, summary.records.size());
    EXPECT_EQ("Suite (2)", summary.records[0].Title);
}

}  // namespace
}  // namespace torvane::exchange
