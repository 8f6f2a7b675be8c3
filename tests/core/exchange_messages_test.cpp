// The import's question and summary: every unstorable field listed up to a limit, the rest
// counted; only the reasons that apply.
#include "app/exchange_messages.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

using exchange::Candidate;
using exchange::PlatformSjisCodec;

// The messages are UTF-8; the expected texts are written in Shift_JIS like the program's.
std::string Utf8(const std::string& sjis) {
    // Converts a Shift_JIS literal of this test to UTF-8 so it can be searched for in a message.
    // The result of ToUtf8 is not checked.
    std::string utf8;
    PlatformSjisCodec().ToUtf8(sjis, utf8);
    return utf8;
}

TEST(ExchangeMessagesTest, TheQuestionListsEachFieldUpToItsLimit) {
    exchange::ParsedExport parsed;
    parsed.format = exchange::Format::Chrome;
    // Makes kListedUnstorable + 2 candidates, each with one flagged Title, numbered from 2. The
    // expected text shows that the first twelve ("row 0" to "row 11") are listed and the two after
    // them are only counted, in "ほか 2 か所", which puts kListedUnstorable at 12.
    for (int i = 0; i < kListedUnstorable + 2; ++i) {
        Candidate c;
        c.number = i + 2;
        // The name contains a line break, yet the expected text shows "row 0" with a space, so the
        // question does not print the break as it stands.
        c.name = "row\n" + std::to_string(i);
        c.unstorable.push_back({"Title", "\xC3\xA9"});
        parsed.candidates.push_back(c);
    }
    // This candidate has nothing flagged, which is why the question counts 14 and not 15.
    parsed.candidates.push_back(Candidate{});  // storable: not counted
    const std::string text = UnstorableQuestion(parsed, PlatformSjisCodec());
    EXPECT_EQ(0u, text.find(Utf8("14 件の項目に")));
    EXPECT_NE(std::string::npos, text.find("  2" + Utf8(" 行目") + " \"row 0\" Title: \xC3\xA9\r\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\"row 11\"")) << text;
    EXPECT_EQ(std::string::npos, text.find("\"row 12\"")) << text;
    EXPECT_NE(std::string::npos, text.find(Utf8("ほか 2 か所"))) << text;
}

TEST(ExchangeMessagesTest, TheSummaryGivesOnlyTheReasonsThatApply) {
    struct Case {
        int added, duplicates, unstorable, renamed;
        std::vector<const char*> present, absent;
    };
    // The three cases cover only added records, then duplicates together with renamed ones, then
    // only unstorable ones. Each case checks that the wording of the reasons that do not apply is
    // absent.
    const Case cases[] = {
        {3, 0, 0, 0, {"3 件の項目をインポートしました。", "フォルダ: Web"}, {"インポートしませんでした", "番号"}},
        {1, 2, 0, 1, {"2 件はインポートしませんでした", "登録済みの項目と同じ: 2 件", "うち 1 件"}, {"保存できない"}},
        {0, 0, 4, 0, {"0 件の項目", "保存できない文字を含む: 4 件"}, {"登録済み", "フォルダ", "保存するまで"}},
    };
    for (const Case& c : cases) {
        exchange::ImportSummary summary;
        summary.added = c.added;
        summary.duplicates = c.duplicates;
        summary.unstorable = c.unstorable;
        summary.renamed = c.renamed;
        const std::string text = ImportSummaryMessage(summary, "Web", PlatformSjisCodec());
        for (const char* part : c.present) EXPECT_NE(std::string::npos, text.find(Utf8(part))) << text;
        for (const char* part : c.absent) EXPECT_EQ(std::string::npos, text.find(Utf8(part))) << text;
    }
}

}  // namespace
}  // namespace torvane
