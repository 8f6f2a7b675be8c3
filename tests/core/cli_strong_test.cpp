// torvane-cli on strong files: reading them, converting to and from them, and the exit codes
// that tell a wrong password from a damaged file.
#include "store/strong_file.h"
#include "tests/core/cli_fixture.h"

namespace torvane::clitest {
namespace {

const std::string kData = TORVANE_TEST_DATA "/strong/";

class CliStrongTest : public CliFixture {
protected:
    std::string Copy(const std::string& name) {
        const std::string file = folder_.File(name);
        listtest::WriteBytes(file, listtest::ReadBytes(kData + name));
        return file;
    }
    const std::string passwordFile_ = kData + "catalogue.password";
};

TEST_F(CliStrongTest, DumpReadsStrongFilesAndTellsWhyNot) {
    const std::string expected = Run({"dump", Copy("catalogue.csv")}).out;
    ASSERT_FALSE(expected.empty());
    struct Case {
        const char* file;
        std::vector<std::string> options;
        int code;
        const char* said;  // in the message
    } cases[] = {
        {"light.tvdx", {"--password-file", passwordFile_}, 0, ""},
        {"empty.tvdx", {"--password-file", passwordFile_}, 0, ""},
        {"light.tvdx", {}, 2, "is protected"},
        {"light.tvdx", {"--password-file", PasswordFile("wrong\n")}, 3, "wrong password"},
        {"damaged.tvdx", {"--password-file", passwordFile_}, 4, "damaged"},
        {"unsupported.tvdx", {"--password-file", passwordFile_}, 4, "newer version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args{"dump"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(Copy(c.file));
        const Result r = Run(args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        if (c.code == 0) {
            EXPECT_EQ(r.out, std::string(c.file) == "empty.tvdx" ? "" : expected);
        }
        if (c.code != 0) {
            EXPECT_EQ(r.out, "");
        }
    }
}

// csv -> tvdx -> tvd -> csv, each under a password of its own, ends where it began.
TEST_F(CliStrongTest, ConvertGoesBetweenEveryKindWithoutLosingAByte) {
    const std::string csv = Copy("catalogue.csv");
    const std::string direct = folder_.File("direct.csv"), strong = folder_.File("s.TVDX"),
                      lined = folder_.File("l.tvd"), back = folder_.File("back.csv");
    ASSERT_EQ(Run({"convert", csv, direct}).code, 0);
    ASSERT_EQ(Run({"convert", "--new-password-file", passwordFile_, csv, strong}).code, 0);
    ASSERT_EQ(
        Run({"convert", "--password-file", passwordFile_, "--new-password-file", PasswordFile("tvd\n"), strong, lined})
            .code,
        0);
    ASSERT_EQ(Run({"convert", "--password-file", PasswordFile("tvd"), lined, back}).code, 0);
    EXPECT_EQ(listtest::ReadBytes(back), listtest::ReadBytes(direct));
    SecretBuffer plain;
    std::string password = listtest::ReadBytes(passwordFile_);
    password.pop_back();  // the line's end
    ASSERT_EQ(OpenStrong(listtest::ReadBytes(strong), password, plain), StrongOpenResult::Opened);
    EXPECT_EQ(plain.View(), listtest::ReadBytes(direct));
}

// A character 26 would end the sealed text as it ends a plain file: refused, nothing written.
TEST_F(CliStrongTest, ARecordWithACharacter26IsNotConvertedToAStrongFile) {
    TPassItem item = Record("", "Ctrl");
    item.Memo =
        "a\x1a"
        "b";
    const std::string in = Save("in.tvd", {item}, "pw"), out = folder_.File("out.tvdx");
    env_["TORVANE_PASSWORD"] = "pw";
    const Result r = Run({"convert", in, out});
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.err.find("which a strong data file cannot store"), std::string::npos) << r.err;
    EXPECT_FALSE(listtest::FileExists(out));
}

// The password of a .tvd is Shift_JIS; the same password file writes a .tvdx that opens with
// the same characters typed, whose key is their UTF-8.
TEST_F(CliStrongTest, AShiftJisPasswordSealsUnderItsUtf8) {
    const std::string sjis = "パスワード";  // Shift_JIS bytes in this source's literals
    const std::string utf8 = "\xE3\x83\x91\xE3\x82\xB9\xE3\x83\xAF\xE3\x83\xBC\xE3\x83\x89";
    const std::string csv = Copy("catalogue.csv"), strong = folder_.File("a.tvdx");
    ASSERT_EQ(Run({"convert", "--new-password-file", PasswordFile(sjis + "\r\n"), csv, strong}).code, 0);
    SecretBuffer plain;
    EXPECT_EQ(OpenStrong(listtest::ReadBytes(strong), utf8, plain), StrongOpenResult::Opened);
    env_["TORVANE_PASSWORD"] = sjis;
    EXPECT_EQ(Run({"dump", strong}).code, 0);
    env_["TORVANE_PASSWORD"] = utf8;
    EXPECT_EQ(Run({"dump", strong}).code, 0);
}

}  // namespace
}  // namespace torvane::clitest
