// Exports read back by the import: every field of every record comes back.
#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/export.h"
#include "exchange/import.h"
#include "tests/core/list_files.h"
#include "tests/core/scripted_prompts.h"

namespace torvane::exchange {
namespace {

// Builds a TDate from year, month and day; if TryEncodeDate rejects the date, the result stays 0,
// so a bad date turns up as the zero date in a later comparison rather than failing here.
TDate Day(int y, int m, int d) {
    TDate day = 0;
    TryEncodeDate(y, m, d, day);
    return day;
}

// One record with every field set, each chosen to test the written format: a password holding a
// quote and a comma, a two-line answer with leading spaces, a negative price, flags that include
// HasLimitDate with a limit date of its own, and a macro with quotes, a backslash and a comma. The
// memo also holds a "--- Torvane ---" line followed by text shaped like "Serial:", which the
// import must hand back as memo text and not read as a field.
TPassItem Full() {
    TPassItem r;
    r.Path = "ソフト\\エディタ";
    r.Title = "表計算";
    r.Kind = 0;
    r.UserID = "user";
    r.Passwd = "p\"w,d";
    r.Hint = "好きな色";
    r.Answer = "青\r\n  二行目";
    r.Company = "ACME";
    r.Serial = "1234-5678";
    r.ProdKey = "ABCD-EFGH";
    r.Price = -30;
    r.ShopName = "Web Store";
    r.Flags = KeySplit | SerSplit | HasLimitDate;
    r.LimitDate = Day(2027, 3, 31);
    r.URL = "https://acme.example/";
    r.Mail = "support@acme.example";
    r.FirstDate = Day(2024, 1, 2);
    r.LastDate = Day(2024, 6, 7);
    r.Macro = "\"ログイン=%U\\t%P\",Serial=%S";
    r.Memo = "1行目\r\n\r\n--- Torvane ---\r\nSerial: not a field";
    return r;
}

// A record of a given kind that has only a folder, a title and a memo. FirstDate is a leap day and
// LimitDate is the same day, so both an edge-of-calendar date and two equal dates have to survive
// the round trip.
TPassItem Simple(const std::string& path, const std::string& title, int kind, const std::string& memo) {
    TPassItem r;
    r.Path = path;
    r.Title = title;
    r.Kind = kind;
    r.Memo = memo;
    r.FirstDate = Day(2020, 2, 29);
    r.LimitDate = r.FirstDate;
    return r;
}

// Seven records with kinds 0, 1, 3, 4, 5 and 7, and folders that are nested, plain or empty. The
// hardware record keeps a LimitDate that differs from its FirstDate although HasLimitDate is not
// set. The web record has no URL, and its memo ends on the marker line alone.
std::vector<TPassItem> Catalogue() {
    TPassItem hardware = Simple("機器", "ルーター", 4, "");
    hardware.LimitDate = Day(2021, 1, 1);  // kept although no limit applies
    hardware.UserID = "admin";
    TPassItem login = Simple("", "Top", 1, "");
    login.UserID = "me";
    login.Passwd = "pw";
    TPassItem webWithoutUrl = Simple("Web", "No address", 3, "memo only\r\n\r\n--- Torvane ---");
    return {Full(),        Simple("", "Top note", 5, "text"), Simple("メモ", "ノート", 5, ""), hardware, login,
            webWithoutUrl, Simple("Odd", "Kind seven", 7, "")};
}

// Compares records by their FormatLine text, sorted. The check therefore covers every field
// FormatLine writes, and it does not depend on the order in which the import returns records.
std::vector<std::string> Lines(const std::vector<TPassItem>& items) {
    std::vector<std::string> lines;
    for (const TPassItem& item : items) lines.push_back(FormatLine(item));
    std::sort(lines.begin(), lines.end());
    return lines;
}

class ExchangeExportTest : public ::testing::Test {
protected:
    ScriptedPrompts prompts_;
    ByteCollator collator_;
    listtest::NativeFileOps fileOps_;
    listtest::Folder folder_;
};

TEST_F(ExchangeExportTest, ExportThenImportKeepsEveryField) {
    TPassList list(prompts_, collator_, fileOps_);
    for (const TPassItem& item : Catalogue()) list.AddItem(item);
    // Each format writes the same list and reads it back with the format named, so detection plays
    // no part in this test.
    for (const Format format : {Format::KeePassXC, Format::Bitwarden}) {
        SCOPED_TRACE(FormatName(format));
        const std::string file = folder_.File(std::string("out.") + FormatName(format));
        ExportProblem problem;
        // WriteExport reports a failure through problem; its error text is printed if the write
        // fails.
        ASSERT_TRUE(WriteExport(list, format, PlatformSjisCodec(), fileOps_, file, problem)) << problem.error;
        ImportOptions options;
        options.format = format;
        const ParsedExport parsed = ReadExport(fileOps_, file, options, PlatformSjisCodec());
        ASSERT_EQ(ImportError::None, parsed.error.kind) << parsed.error.detail;
        std::vector<TPassItem> back;
        for (const Candidate& c : parsed.candidates) {
            // Every field started out as storable text, so no candidate may flag characters it
            // cannot store.
            EXPECT_TRUE(c.unstorable.empty());
            back.push_back(c.item);
        }
        EXPECT_EQ(Lines(Catalogue()), Lines(back));

        // Imported into the catalogue it came from, it adds nothing.
        const ImportSummary again = AddCandidates(list, parsed.candidates, UnstorablePolicy::Skip);
        EXPECT_EQ(0, again.added);
        EXPECT_EQ(list.Count(), again.duplicates);
    }
}

TEST_F(ExchangeExportTest, TextThatIsNotShiftJisIsNamedAndNothingWritten) {
    TPassList list(prompts_, collator_, fileOps_);
    list.AddItem(Simple("", "fine", 5, ""));
    TPassItem broken = Simple("", "broken", 5, "");
    // The Serial cannot be converted, so WriteExport returns false. It names the record by its
    // index in problem.item and the field by its name, and it leaves no file at all rather than a
    // partial one.
    broken.Serial = "\x81";  // a lead byte without its second byte
    list.AddItem(broken);
    const std::string file = folder_.File("out.csv");
    ExportProblem problem;
    EXPECT_FALSE(WriteExport(list, Format::KeePassXC, PlatformSjisCodec(), fileOps_, file, problem));
    EXPECT_EQ("broken", list.Item(problem.item).Title);
    EXPECT_EQ("Serial", problem.field);
    EXPECT_FALSE(listtest::FileExists(file));
}

}  // namespace
}  // namespace torvane::exchange

namespace torvane::exchange {
namespace {

// A character counts as storable only when its bytes read back as itself: Windows would write
// "e" for "é" and iconv the full-width tilde's bytes for the wave dash, each without a word.
TEST(SjisCodecTest, OnlyCharactersThatReadBackAsThemselvesAreStorable) {
    struct Case {
        const char* utf8;
        bool storable;
    };
    const Case cases[] = {
        {"abc", true},
        {"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", true},  // テスト
        {"\xEF\xBD\x9E", true},                          // ～ U+FF5E, which 0x8160 reads as
        {"\xE2\x91\xA0", true},                          // ① (NEC's row 13)
        {"\xE9\xAB\x99", true},                          // 髙 (IBM's extension)
        {"\xC3\xA9", false},                             // é
        {"\xE3\x80\x9C", false},                         // 〜 U+301C WAVE DASH
        {"\xF0\x9F\x98\x80", false},                     // 😀
        {"\xC2\xA5", false},                             // ¥ U+00A5, not the backslash's byte
    };
    // ToSjis must succeed exactly for the cases marked storable. For those, the Shift_JIS bytes
    // must also convert back to the very same UTF-8, which is the round-trip rule stated above.
    for (const Case& c : cases) {
        std::string sjis;
        EXPECT_EQ(c.storable, PlatformSjisCodec().ToSjis(c.utf8, sjis)) << c.utf8;
        std::string back;
        if (c.storable) {
            EXPECT_TRUE(PlatformSjisCodec().ToUtf8(sjis, back) && back == c.utf8) << c.utf8;
        }
    }
}

}  // namespace
}  // namespace torvane::exchange
