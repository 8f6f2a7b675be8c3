// torvane-cli import and export on real files: what lands in the catalogue, and that a refused
// import leaves it byte for byte as it was.
#include "tests/core/cli_fixture.h"

namespace torvane::clitest {
namespace {

using listtest::ReadBytes;
using listtest::WriteBytes;

// TORVANE_TEST_DATA is joined to the folder name as a string literal.
const std::string kData = TORVANE_TEST_DATA "/exchange/";

class CliExchangeTest : public CliFixture {};

// The catalogue is a .tvd protected with the password from TORVANE_PASSWORD. The first import adds
// 3 records and the second file brings the total to 5. Importing the first file again adds 0,
// because all 3 match records already there.
TEST_F(CliExchangeTest, ImportCreatesOrAddsToACatalogueAndExportReadsBack) {
    const std::string catalogue = folder_.File("cat.tvd");
    env_["TORVANE_PASSWORD"] = "secret";
    Result r = Run({"import", kData + "keepassxc.csv", catalogue});
    ASSERT_EQ(cli::kExitOk, r.code) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("3 records added")) << r.err;
    r = Run({"import", "--format", "keepass-csv", kData + "keepass2.csv", catalogue});
    ASSERT_EQ(cli::kExitOk, r.code) << r.err;
    r = Run({"import", kData + "keepassxc.csv", catalogue});
    ASSERT_EQ(cli::kExitOk, r.code) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("0 records added")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("3 already there")) << r.err;
    const std::vector<TPassItem> records = Load(catalogue, "secret");
    ASSERT_EQ(5u, records.size());

    const std::string csv = folder_.File("out.csv");
    // The export warns on stderr that it writes plain text.
    r = Run({"export", "--format", "keepassxc-csv", catalogue, csv});
    ASSERT_EQ(cli::kExitOk, r.code) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("plain text")) << r.err;
    const std::string copy = folder_.File("copy.csv");
    // The exported file is imported into a new plain copy. Each record's FormatLine must then
    // match the original, in the same order.
    r = Run({"import", "--format", "keepassxc-csv", csv, copy});
    ASSERT_EQ(cli::kExitOk, r.code) << r.err;
    std::vector<std::string> original, back;
    for (const TPassItem& item : records) original.push_back(FormatLine(item));
    for (const TPassItem& item : Load(copy)) back.push_back(FormatLine(item));
    EXPECT_EQ(original, back);
}

TEST_F(CliExchangeTest, UnstorableCharactersAreListedAndRefusedUnlessReplaced) {
    const std::string catalogue = Save("cat.csv", {Record("Soft", "Editor")});
    const std::string before = ReadBytes(catalogue);
    Result r = Run({"import", kData + "chrome.csv", catalogue});
    EXPECT_EQ(cli::kExitFileError, r.code);
    EXPECT_NE(std::string::npos, r.err.find("line 5 \"Caf\xC3\xA9\" Title: \xC3\xA9")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("line 5 \"Caf\xC3\xA9\" Passwd: \xF0\x9F\x98\x80")) << r.err;
    EXPECT_EQ(before, ReadBytes(catalogue));

    // With --replace-unstorable the import succeeds, and the title is checked by its exact stored
    // bytes.
    r = Run({"import", "--replace-unstorable", kData + "chrome.csv", catalogue});
    ASSERT_EQ(cli::kExitOk, r.code) << r.err;
    bool marked = false;
    for (const TPassItem& item : Load(catalogue)) marked = marked || item.Title == "Caf\x81\xAC";
    EXPECT_TRUE(marked);
}

TEST_F(CliExchangeTest, RefusalsNameTheCauseAndChangeNothing) {
    const std::string catalogue = Save("cat.csv", {Record("Soft", "Editor")});
    const std::string before = ReadBytes(catalogue);
    const std::string truncated = folder_.File("cut.json");
    const std::string json = ReadBytes(kData + "bitwarden.json");
    // Dropping the last 40 bytes cuts the JSON short.
    WriteBytes(truncated, json.substr(0, json.size() - 40));
    const std::string wrongHeader = folder_.File("wrong.csv");
    WriteBytes(wrongHeader, "Site,Login,Secret\nexample.com,me,pw\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Each case gives an exit code and a piece of the message; file problems exit with
    // kExitFileError and bad arguments with kExitUsage.
    const Case cases[] = {
        {{"import", truncated, catalogue}, cli::kExitFileError, "not valid JSON"},
        {{"import", wrongHeader, catalogue}, cli::kExitFileError, "its first line is \"Site,Login,Secret\""},
        {{"import", kData + "bitwarden-encrypted.json", catalogue}, cli::kExitFileError, "encrypted"},
        {{"import", "--format", "keepassxc-csv", kData + "chrome.csv", catalogue},
         cli::kExitFileError,
         "not a KeePassXC CSV file; it looks like Chrome/Edge CSV"},
        {{"import", "--format", "lastpass", kData + "chrome.csv", catalogue}, cli::kExitUsage, "unknown format"},
        {{"export", catalogue, folder_.File("x.csv")}, cli::kExitUsage, "export needs --format"},
        {{"export", "--format", "chrome", catalogue, folder_.File("x.csv")}, cli::kExitUsage, "not 'chrome'"},
    };
    for (const Case& c : cases) {
        // The trace names each case by its second and third arguments.
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        const Result r = Run(c.args);
        EXPECT_EQ(c.code, r.code);
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
        // Every refusal, import or export, must leave the catalogue exactly as it was.
        EXPECT_EQ(before, ReadBytes(catalogue));
    }
    // Neither refused export left an x.csv behind.
    EXPECT_FALSE(FileExists(folder_.File("x.csv")));
}

}  // namespace
}  // namespace torvane::clitest
