// The File menu's import and export in the real main window: the open dialog, the question
// about characters Shift_JIS cannot hold, the one summary, the imported records shown in their
// folder; the export's question before passwords are written in plain text.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/win/main_window_fixture.h"

namespace torvane {
namespace {

using wintest::FileExists;
using wintest::ModalAnswerer;
using wintest::ReadBytes;
using wintest::Reply;
using wintest::WriteBytes;

// The fixture folder ends in a slash, so file names can be appended directly.
const std::string kData = TORVANE_TEST_DATA "/exchange/";

// The message boxes hold more lines than the tests check, so texts are matched as substrings.
bool Holds(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

class MainExchangeTest : public wintest::MainWindowTest {};

TEST_F(MainExchangeTest, ImportAsksAboutUnstorableCharactersAndSelectsTheRecords) {
    WriteData({wintest::Record("Soft", "Editor")});
    Start();
    // The menu's commands show the system's file dialogs; cancelled, they change nothing.
    for (const int command : {kCmdImport, kCmdExport}) {
        // With no replies, the system's file dialog is the one window the answerer does not
        // expect; the test requires exactly one such window per command.
        ModalAnswerer answerer({}, 200);
        SendMessageW(Main(), WM_COMMAND, command, 0);
        ASSERT_EQ(answerer.Unexpected().size(), 1u) << command;
    }
    EXPECT_EQ(1, List().Count());

    // Answering No to the question about unstorable characters keeps that record out. The
    // summary's counts show two records imported and one held back.
    ModalAnswerer answerer({Reply::Press(L"確認", IDNO), Reply::Press(L"情報", IDOK)});
    form_->Exchange().ImportFile(kData + "chrome.csv", exchange::Format::Auto);
    ASSERT_TRUE(answerer.Done());
    EXPECT_TRUE(answerer.Unexpected().empty());
    // Outside the checks, whose text the test program keeps in Shift_JIS, which has no é.
    const std::wstring title = L"5 行目 \"Café\" Title: é", password = L"5 行目 \"Café\" Passwd: 😀";
    EXPECT_TRUE(Holds(answerer.Seen(0).text, title)) << answerer.Seen(0).text;
    EXPECT_TRUE(Holds(answerer.Seen(0).text, password)) << answerer.Seen(0).text;
    const std::wstring summary = answerer.Seen(1).text;
    EXPECT_TRUE(Holds(summary, L"2 件の項目をインポートしました。")) << summary;
    EXPECT_TRUE(Holds(summary, L"保存できない文字を含む: 1 件")) << summary;

    // The imported records go to the folder インポート, which becomes the selection and shows both
    // titles. The first row is selected, and the list grows from 1 to 3.
    EXPECT_EQ("インポート", SelectedPath());
    EXPECT_EQ((std::vector<std::string>{"example.com", "mail.example.jp"}), Titles());
    EXPECT_EQ("example.com", Cell(C().ListView1, SelectedRow(C().ListView1), 0));
    EXPECT_EQ(3, List().Count());
    EXPECT_TRUE(List().Modified);

    // The same file again: nothing new, and the summary says why.
    ModalAnswerer again({Reply::Press(L"確認", IDYES), Reply::Press(L"情報", IDOK)});
    form_->Exchange().ImportFile(kData + "chrome.csv", exchange::Format::Auto);
    // This time the question is answered Yes: the record held back before is the one added, and
    // the two imported earlier count as already registered.
    ASSERT_TRUE(again.Done());
    EXPECT_TRUE(Holds(again.Seen(1).text, L"1 件の項目をインポートしました。")) << again.Seen(1).text;
    EXPECT_TRUE(Holds(again.Seen(1).text, L"登録済みの項目と同じ: 2 件")) << again.Seen(1).text;
    EXPECT_NE(nullptr, Find("Caf\x81\xAC"));
}

TEST_F(MainExchangeTest, ARefusedFileOrACancelledQuestionChangesNothing) {
    WriteData({wintest::Record("Soft", "Editor")});
    Start();
    const std::string cut = folder_.File("cut.json");
    // A JSON file cut off mid-object cannot be read. The error names the cause and says nothing
    // was imported.
    WriteBytes(cut, "{\"encrypted\": false, \"items\": [{\"name\": \"a\"");
    {
        ModalAnswerer answerer({Reply::Press(L"エラー", IDOK)});
        form_->Exchange().ImportFile(cut, exchange::Format::Auto);
        ASSERT_TRUE(answerer.Done());
        EXPECT_TRUE(Holds(answerer.Seen(0).text, L"JSON として読めません")) << answerer.Seen(0).text;
        EXPECT_TRUE(Holds(answerer.Seen(0).text, L"何もインポートしていません。"));
    }
    {
        // Cancelling the unstorable-character question drops the whole import, leaving the one
        // record and no change flag.
        ModalAnswerer answerer({Reply::Press(L"確認", IDCANCEL)});
        form_->Exchange().ImportFile(kData + "chrome.csv", exchange::Format::Auto);
        ASSERT_TRUE(answerer.Done());
        EXPECT_TRUE(answerer.Unexpected().empty());
    }
    EXPECT_EQ(1, List().Count());
    EXPECT_FALSE(List().Modified);
}

TEST_F(MainExchangeTest, ExportAsksBeforeWritingPasswordsInPlainText) {
    WriteData({wintest::Record("Soft", "Editor"), wintest::Record("", "Top")});
    Start();
    const std::string out = folder_.File("out.json");
    {
        // Refusing the plain-text warning must leave no output file behind.
        ModalAnswerer answerer({Reply::Press(L"警告", IDNO)});
        form_->Exchange().ExportFile(out, exchange::Format::Bitwarden);
        ASSERT_TRUE(answerer.Done());
        EXPECT_TRUE(Holds(answerer.Seen(0).text, L"暗号化されずに")) << answerer.Seen(0).text;
    }
    EXPECT_FALSE(FileExists(out));
    ModalAnswerer answerer({Reply::Press(L"警告", IDYES), Reply::Press(L"情報", IDOK)});
    form_->Exchange().ExportFile(out, exchange::Format::Bitwarden);
    ASSERT_TRUE(answerer.Done());
    // Both records are counted, the one in Soft and the top-level "Top".
    EXPECT_TRUE(Holds(answerer.Seen(1).text, L"2 件の項目を Bitwarden JSON で書き出しました。"));
    const std::string json = ReadBytes(out);
    EXPECT_NE(std::string::npos, json.find("\"name\": \"Editor\"")) << json;
    // The folder Soft is written into the output as well as the record Editor.
    EXPECT_NE(std::string::npos, json.find("\"name\": \"Soft\"")) << json;
}

}  // namespace
}  // namespace torvane
