// The record list reading and writing strong files, beside the plain and protected kinds.
#include <gtest/gtest.h>

#include <string>

#include "store/pass_list.h"
#include "store/strong_file.h"
#include "tests/core/fixed_clock.h"
#include "tests/core/list_files.h"
#include "tests/core/scripted_prompts.h"

namespace torvane {
namespace {

using listtest::Folder;
using listtest::ReadBytes;
using listtest::WriteBytes;
using Kind = ScriptedPrompts::Kind;

const std::string kData = TORVANE_TEST_DATA "/strong/";
constexpr char kWrongMessage[] = "\r\nこのファイルは違うパスワードで保存したファイルです！";
constexpr char kCorruptMessage[] = "\r\nこのファイルは壊れているか、書き換えられています。";
constexpr char kUnsupportedMessage[] =
    "\r\nこのファイルは、このバージョンのTorvaneでは読めない形式か設定で保存されています。";

std::string KnownPassword() {
    std::string password = ReadBytes(kData + "catalogue.password");
    if (!password.empty() && password.back() == '\n') password.pop_back();
    return password;
}

// Records which kind of text each password dialog was asked for.
class KindRecordingPrompts : public ScriptedPrompts {
public:
    using ScriptedPrompts::CreatePasswordDialog;
    std::unique_ptr<IPasswordDialog> CreatePasswordDialog(PasswordText text) override {
        kinds.push_back(text);
        return CreatePasswordDialog();
    }
    std::vector<PasswordText> kinds;
};

class StrongListTest : public ::testing::Test {
protected:
    StrongListTest() : clock_(45000.5) {}

    // A fresh list for the file's kind, with the password given.
    TPassList& Fresh(const std::string& file, const std::string& password) {
        list_ = std::make_unique<TPassList>(prompts_, collator_, fileOps_);
        list_->SetFileKind(file);
        list_->Password = password;
        return *list_;
    }
    std::string Copy(const std::string& name) {
        const std::string file = folder_.File(name);
        WriteBytes(file, ReadBytes(kData + name));
        return file;
    }
    std::string Header(const std::string& file) { return ReadBytes(file).substr(0, kStrongHeaderSize); }

    FixedClock clock_;
    Folder folder_;
    KindRecordingPrompts prompts_;
    ByteCollator collator_;
    listtest::NativeFileOps fileOps_;
    std::unique_ptr<TPassList> list_;
};

TEST_F(StrongListTest, FileKindFollowsTheName) {
    struct Case {
        const char* name;
        bool encrypted, strong;
    } cases[] = {{"a.csv", false, false}, {"a.TVD", false, false}, {"a.tvd", true, false},
                 {"a.tvdx", true, true},  {"a.TVDX", true, true},  {"a.tvdx.csv", false, false}};
    for (const Case& c : cases) {
        TPassList& list = Fresh(c.name, "");
        EXPECT_EQ(list.Encrypted, c.encrypted) << c.name;
        EXPECT_EQ(list.Strong, c.strong) << c.name;
    }
}

TEST_F(StrongListTest, KnownFilesLoadOrSayWhyNot) {
    struct Case {
        const char* name;
        std::string password;
        LoadResult result;
        int count;
        const char* message;  // the notice's text after the file's name, or nothing
    } cases[] = {
        {"light.tvdx", KnownPassword(), LoadResult::Loaded, 3, nullptr},
        {"empty.tvdx", KnownPassword(), LoadResult::Loaded, 0, nullptr},
        {"light.tvdx", "パスワード", LoadResult::WrongPassword, 0, kWrongMessage},
        {"damaged.tvdx", KnownPassword(), LoadResult::Corrupt, 0, kCorruptMessage},
        {"unsupported.tvdx", KnownPassword(), LoadResult::Unsupported, 0, kUnsupportedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = Copy(c.name);
        const std::string before = ReadBytes(file);
        prompts_.shown.clear();
        TPassList& list = Fresh(file, c.password);
        EXPECT_EQ(list.LoadFromFile(file), c.result);
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_EQ(ReadBytes(file), before);
        if (c.message) {
            ASSERT_FALSE(prompts_.shown.empty());
            EXPECT_EQ(prompts_.shown.back().text.find(file + c.message), 0u) << prompts_.shown.back().text;
        } else {
            EXPECT_TRUE(prompts_.ShownNothing());
        }
    }
    // A plain file under a strong file's name is no strong file, and no wrong password either.
    const std::string renamed = folder_.File("renamed.tvdx");
    WriteBytes(renamed, ReadBytes(kData + "catalogue.csv"));
    EXPECT_EQ(Fresh(renamed, "x").LoadFromFile(renamed), LoadResult::Corrupt);
    // A damaged file is kept as it is before anything replaces it.
    const std::string damaged = folder_.File("damaged.tvdx");
    TPassList& list = Fresh(damaged, KnownPassword());
    list.LoadFromFile(damaged);
    EXPECT_FALSE(list.LoadCompleted());
    ASSERT_TRUE(list.SaveToFile(damaged));
    EXPECT_EQ(folder_.Names().size(), 6u);  // the five files and the dated backup
}

// Without unguessable bytes for its salt and nonce a strong file is not written: the save fails
// and the file on disk stays as it was.
TEST_F(StrongListTest, NoSaveWithoutTheSystemsGenerator) {
    struct FailingRandom : ISecureRandom {
        bool Fill(unsigned char*, size_t) override { return false; }
    };
    struct NoRandomFileOps : listtest::NativeFileOps {
        ISecureRandom& Random() override { return failing; }
        FailingRandom failing;
    } fileOps;
    const std::string file = Copy("light.tvdx");
    const std::string before = ReadBytes(file);
    TPassList list(prompts_, collator_, fileOps);
    list.SetFileKind(file);
    list.Password = KnownPassword();
    ASSERT_EQ(list.LoadFromFile(file), LoadResult::Loaded);
    list.MarkChanged();
    EXPECT_FALSE(list.SaveToFile(file));
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(folder_.Names().size(), 1u);
}

// csv -> tvdx -> tvd -> csv without a byte changed, the records' order being the list's.
TEST_F(StrongListTest, RecordsGoThroughEveryKindByteForByte) {
    const std::string csv = folder_.File("in.csv"), tvdx = folder_.File("ストロング.TVDX"), tvd = folder_.File("b.tvd"),
                      out = folder_.File("out.csv"), again = folder_.File("again.csv");
    WriteBytes(csv, ReadBytes(kData + "catalogue.csv"));
    TPassList& first = Fresh(csv, "");
    ASSERT_EQ(first.LoadFromFile(csv), LoadResult::Loaded);
    first.Item(0).Memo += std::string(1, '\0');  // a plain file holds a character 0; so does a strong one
    ASSERT_TRUE(first.SaveToFile(again));
    first.SetFileKind(tvdx);
    first.Password = KnownPassword();
    ASSERT_TRUE(first.SaveToFile(tvdx));

    ASSERT_EQ(Fresh(tvdx, KnownPassword()).LoadFromFile(tvdx), LoadResult::Loaded);
    list_->Item(0).Memo.pop_back();  // a protected file cannot hold the character 0
    list_->SetFileKind(tvd);
    list_->Password = "abc";
    ASSERT_TRUE(list_->SaveToFile(tvd));
    ASSERT_EQ(Fresh(tvd, "abc").LoadFromFile(tvd), LoadResult::Loaded);
    list_->SetFileKind(out);
    ASSERT_TRUE(list_->SaveToFile(out));
    ASSERT_EQ(Fresh(out, "").LoadFromFile(out), LoadResult::Loaded);
    list_->Item(0).Memo += std::string(1, '\0');
    list_->SetFileKind(tvdx);
    list_->Password = KnownPassword();
    ASSERT_TRUE(list_->SaveToFile(tvdx));

    SecretBuffer plain;
    ASSERT_EQ(OpenStrong(ReadBytes(tvdx), KnownPassword(), plain), StrongOpenResult::Opened);
    EXPECT_EQ(plain.View(), ReadBytes(again));
    // The catalogue's own file was sealed from the same bytes as a plain file holds them.
    ASSERT_EQ(OpenStrong(ReadBytes(kData + "catalogue.tvdx"), KnownPassword(), plain), StrongOpenResult::Opened);
    EXPECT_EQ(plain.View(), ReadBytes(kData + "catalogue.csv"));
}

TEST_F(StrongListTest, SavingAsksTwiceForAnyCharacterAndNeverWeakensTheFile) {
    const std::string file = folder_.File("new.tvdx");
    const std::string password = "\xF0\x9F\x94\x91 \xE3\x81\xA8 \xC3\xA9";  // UTF-8 with no Shift_JIS form for two
    TPassList& list = Fresh(file, "");
    TPassItem item;
    item.Title = "t";
    list.AddItem(item);
    prompts_.AnswerOk(password);
    prompts_.AnswerOk(password);
    ASSERT_TRUE(list.SaveToFile(file));
    EXPECT_EQ(prompts_.kinds, (std::vector<PasswordText>{PasswordText::Utf8, PasswordText::Utf8}));
    StrongHeader header;
    ASSERT_EQ(ReadStrongHeader(ReadBytes(file), header), StrongHeaderStatus::Valid);
    EXPECT_EQ(header.params.memoryKiB, 65536u);
    EXPECT_EQ(header.params.iterations, 3u);
    EXPECT_EQ(header.params.lanes, 2u);

    // The same records saved again under the same password: a fresh salt and nonce.
    const std::string saved = Header(file);
    ASSERT_TRUE(list.SaveToFile(file));
    EXPECT_NE(Header(file).substr(24), saved.substr(24));
    ASSERT_EQ(Fresh(file, password).LoadFromFile(file), LoadResult::Loaded);
    EXPECT_EQ(list_->Count(), 1);

    // A protected file asks for Shift_JIS text.
    const std::string tvd = folder_.File("new.tvd");
    prompts_.AnswerOk("abc");
    prompts_.AnswerOk("abc");
    list_->SetFileKind(tvd);
    list_->Password.clear();
    ASSERT_TRUE(list_->SaveToFile(tvd));
    EXPECT_EQ(prompts_.kinds.back(), PasswordText::ShiftJis);
}

TEST_F(StrongListTest, ACharacter26IsRefusedAsInAPlainFile) {
    const std::string file = folder_.File("a.tvdx");
    TPassList& list = Fresh(file, "pw");
    TPassItem item;
    item.Title = "t";
    item.Memo =
        "a\x1a"
        "b";
    list.AddItem(item);
    EXPECT_FALSE(list.SaveToFile(file));
    EXPECT_EQ(list.LastSave().result, SaveResult::Unstorable);
    EXPECT_FALSE(listtest::FileExists(file));
}

}  // namespace
}  // namespace torvane
