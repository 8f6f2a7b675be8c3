// The open catalogue and a data file that other programs change while it is open: no record
// typed here or written there is lost, whatever the order.
#include "store/catalogue.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/core/fixed_clock.h"
#include "tests/core/list_files.h"
#include "tests/core/scripted_prompts.h"
#ifdef TORVANE_HAS_CLI
#include "tests/core/cli_fixture.h"
#endif

namespace torvane {
namespace {

using listtest::Folder;
using listtest::ReadBytes;
using listtest::WriteBytes;
using Kind = ScriptedPrompts::Kind;

// Runs NextCloseStep over a table of states, each with the one step it must give. A row reads:
// close kind, unsaved changes, a load or save running, file changed outside, the result of a save
// already tried (empty if none), the user's answer (empty if not asked), and whether the records
// were already written beside the file, followed by the expected step.
TEST(CloseStepTest, EachStateHasOneNextStep) {
    // One-letter names keep each row of the table on a single line.
    constexpr auto A = CloseKind::Asked;
    constexpr auto F = CloseKind::Forced;
    constexpr auto S = CloseKind::SessionEnd;
    struct Case {
        CloseKind kind;
        bool changed, working, outside;
        std::optional<bool> saved;
        std::optional<Answer> answer;
        bool beside;
        CloseStep expected;
    } cases[] = {
        {A, false, false, false, {}, {}, false, CloseStep::Close},
        {A, true, false, false, {}, {}, false, CloseStep::Save},
        {A, true, false, true, {}, {}, false, CloseStep::Save},  // the save merges and may ask
        {A, true, false, false, false, {}, false, CloseStep::Ask},
        {A, true, false, false, false, Answer::Yes, false, CloseStep::Close},
        {A, true, false, false, false, Answer::No, false, CloseStep::Stay},
        {A, true, true, false, {}, {}, false, CloseStep::Close},  // never over a running load or save
        {F, true, false, false, {}, {}, false, CloseStep::Save},
        {F, true, false, false, false, {}, false, CloseStep::WriteBeside},
        {F, true, false, false, false, {}, true, CloseStep::Close},
        {S, true, false, false, {}, {}, false, CloseStep::Save},
        {S, true, false, true, {}, {}, false, CloseStep::WriteBeside},
        {S, true, false, false, false, {}, false, CloseStep::WriteBeside},
        {S, true, false, true, {}, {}, true, CloseStep::Close},
        {S, false, false, true, {}, {}, false, CloseStep::Close},
    };
    // Each row starts from a fresh CloseState, so no field carries over from the row before.
    for (const Case& c : cases) {
        CloseState state;
        state.kind = c.kind;
        state.changed = c.changed;
        state.working = c.working;
        state.changedOutside = c.outside;
        state.saved = c.saved;
        state.answer = c.answer;
        state.writtenBeside = c.beside;
        // The message prints the row's inputs so a failing row can be told apart. An empty saved
        // prints as 2, to keep it apart from false, which prints as 0.
        EXPECT_EQ(c.expected, NextCloseStep(state)) << static_cast<int>(c.kind) << c.changed << c.working << c.outside
                                                    << c.saved.value_or(2) << c.beside;
    }
}

// The password defaults to "1", and Titles joins password and memo. So an untouched record reads
// "1", and one whose memo was edited to "mine" reads "1mine".
TPassItem Login(const std::string& title, const std::string& password = "1") {
    TPassItem item;
    item.Path = "Web";
    item.Title = title;
    item.UserID = "me";
    item.Passwd = password;
    return item;
}

// The window: what it was told, and a place it reports and selects again.
class RecordingView : public ICatalogueView {
public:
    void LetGoOfRecords() override { ++letGo; }
    // Keeps the title of the record the catalogue asks to select again, or empty when the place
    // holds none. Tests use it to check the selection survives a reload.
    void ShowRecords(const CataloguePlace& shownPlace) override {
        ++shown;
        reselected = shownPlace.record ? shownPlace.record->Title : "";
    }
    // Returns whatever the test put in place; setting view_.place.record tells the catalogue which
    // record the window has selected.
    CataloguePlace Place() const override { return place; }
    void ShowFile() override { ++fileShown; }
    void ShowStatus(const std::string& text) override { status = text; }
    void Working(bool working) override { busy = working; }
    // A test sets closeWaiting to act as if a close was asked for while a question was open.
    bool CloseWaiting() const override { return closeWaiting; }

    // Call counts and the last values passed, for tests to read.
    int letGo = 0, shown = 0, fileShown = 0;
    bool busy = false, closeWaiting = false;
    std::string status, reselected;
    CataloguePlace place;
};

// The catalogue under test shares the fixture's prompts, collator, file operations, view and held
// password. held_ is passed by reference, so a test can set it before a load and read it after a
// save has asked for a new password.
class CatalogueTest : public ::testing::Test {
protected:
    // Another program writes the file: records as a plain file, or protected under password.
    void WriteOutside(const std::vector<TPassItem>& items, const std::string& password = "", const std::string& file = "") {
        // A separate list with its own prompts does the writing, so nothing it might show is
        // counted in prompts_. ASSERT_TRUE inside this void helper ends only the helper, not the
        // calling test.
        ScriptedPrompts prompts;
        TPassList other(prompts, collator_, fileOps_);
        // An empty file argument means the fixture's own file_.
        other.SetFileKind(file.empty() ? file_ : file);
        other.Password = password;
        for (const TPassItem& item : items) other.AddItem(item);
        ASSERT_TRUE(other.SaveToFile(file.empty() ? file_ : file));
    }

    // Reads a file back through a list of its own. EXPECT_EQ is used rather than ASSERT_EQ because
    // the helper returns a value.
    std::map<std::string, std::string> OnDisk(const std::string& file, const std::string& password = "") {
        ScriptedPrompts prompts;
        TPassList list(prompts, collator_, fileOps_);
        list.SetFileKind(file);
        list.Password = password;
        EXPECT_EQ(LoadResult::Loaded, list.LoadFromFile(file));
        return Titles(list);
    }

    // Maps each title to its password followed by its memo.
    static std::map<std::string, std::string> Titles(const TPassList& list) {
        std::map<std::string, std::string> titles;
        for (int i = 0; i < list.Count(); ++i) titles[list.Item(i).Title] = list.Item(i).Passwd + list.Item(i).Memo;
        return titles;
    }

    // Writes the records first, then loads them, so the catalogue starts with a file on disk that
    // matches what it holds. The count check catches a load that read nothing.
    TCatalogue& Opened(const std::vector<TPassItem>& items) {
        WriteOutside(items);
        catalogue_.SetFileName(file_);
        catalogue_.Load();
        EXPECT_EQ(static_cast<int>(items.size()), catalogue_.List().Count());
        return catalogue_;
    }

    // Returns the first record with the title. If there is none, the test is marked failed and
    // Item(0) is returned only so that a reference can be given back.
    TPassItem& Record(const std::string& title) {
        TPassList& list = catalogue_.List();
        for (int i = 0; i < list.Count(); ++i) {
            if (list.Item(i).Title == title) return list.Item(i);
        }
        ADD_FAILURE() << title;
        return list.Item(0);
    }

    // Changes the memo in place, then reports that record to the list as changed.
    void Edit(const std::string& title, const std::string& memo) {
        Record(title).Memo = memo;
        catalogue_.List().MarkItemChanged(&Record(title));
    }

    // A fixed time, so the test can work out the name of a file written beside file_ with
    // UnsavedName and the same clock value.
    FixedClock clock_{46000.5};
    Folder folder_;
    // This depends on folder_ being declared, and so constructed, before file_.
    std::string file_ = folder_.File("a.csv");
    ScriptedPrompts prompts_;
    ByteCollator collator_;
    listtest::NativeFileOps fileOps_;
    RecordingView view_;
    std::string held_;
    // Declared last, so everything it receives by reference is constructed before it.
    TCatalogue catalogue_{prompts_, collator_, fileOps_, view_, held_};
};

TEST_F(CatalogueTest, AFileChangedOutsideIsReadAgainWhenNothingHereIsUnsaved) {
    Opened({Login("A"), Login("B")});
    // The catalogue reads this place before reloading and should select B again afterwards.
    view_.place.record = Login("B");
    EXPECT_EQ(OutsideCheck::Unchanged, catalogue_.CheckOutside());
    WriteOutside({Login("A", "new"), Login("B"), Login("C")});
    // The outside write changed A's password and added C. With nothing unsaved here, the file is
    // read again without asking.
    EXPECT_EQ(OutsideCheck::Reloaded, catalogue_.CheckOutside());
    EXPECT_EQ((std::map<std::string, std::string>{{"A", "new"}, {"B", "1"}, {"C", "1"}}), Titles(catalogue_.List()));
    EXPECT_EQ("B", view_.reselected);
    EXPECT_FALSE(view_.status.empty());
    EXPECT_FALSE(catalogue_.Changed());
    EXPECT_TRUE(prompts_.ShownNothing());
}

// Both sides changed: every change survives, the one record changed on both sides twice, and
// the file as the other program left it is kept as a backup named in the one message.
TEST_F(CatalogueTest, ASaveMergesChangesFromBothSidesAndKeepsTheirFileAsABackup) {
    // Seven records, each titled after what happens to it here or in the other program's write.
    Opened({Login("kept"), Login("edited here"), Login("edited there"), Login("both"), Login("deleted here"),
            Login("deleted there"), Login("deleted here, edited there")});
    catalogue_.List().AddItem(Login("added here"));
    Edit("edited here", "mine");
    Edit("both", "mine");
    catalogue_.List().DeleteItem(&Record("deleted here"));
    catalogue_.List().DeleteItem(&Record("deleted here, edited there"));
    TPassItem theirs = Login("both");
    theirs.Memo = "theirs";
    TPassItem editedThere = Login("edited there");
    editedThere.Memo = "theirs";
    TPassItem comesBack = Login("deleted here, edited there");
    comesBack.Memo = "theirs";
    WriteOutside({Login("kept"), Login("edited here"), editedThere, theirs, Login("deleted here"), comesBack,
                  Login("added there")});
    // The other program's bytes are kept to compare with the backup after the save.
    const std::string theirBytes = ReadBytes(file_);

    ASSERT_TRUE(catalogue_.Save());
    // "deleted here" and "deleted there" are gone. "deleted here, edited there" comes back with
    // the other program's memo. "both" is kept twice, their copy under the " (競合)" suffix.
    const std::map<std::string, std::string> expected = {
        {"kept", "1"},         {"edited here", "1mine"},  {"edited there", "1theirs"},
        {"both", "1mine"},     {"both (競合)", "1theirs"}, {"deleted here, edited there", "1theirs"},
        {"added here", "1"},   {"added there", "1"},
    };
    EXPECT_EQ(expected, OnDisk(file_));
    // One information message names what came from the other side, the conflict copy and the
    // backup.
    ASSERT_EQ(1, prompts_.Count(Kind::Information));
    const std::string& told = prompts_.shown.back().text;
    for (const char* named : {"Web\\added there", "Web\\deleted there", "Web\\both (競合)", ".bak"}) {
        EXPECT_NE(std::string::npos, told.find(named)) << named;
    }
    // The backup is found by the "a.csv." prefix; exactly one must exist, naming the file the
    // message mentions and holding the other program's bytes.
    const std::vector<std::string> backups = fileOps_.NamesStartingWith(folder_.File(""), "a.csv.");
    ASSERT_EQ(1u, backups.size());
    EXPECT_NE(std::string::npos, told.find(backups[0]));
    EXPECT_EQ(theirBytes, ReadBytes(folder_.File(backups[0])));
    // The next check finds the file as this save left it.
    EXPECT_EQ(OutsideCheck::Unchanged, catalogue_.CheckOutside());
}

TEST_F(CatalogueTest, AFileProtectedOutsideUnderAnotherPasswordIsNotWrittenOverWithoutIt) {
    // A .tvd file is written and read under a password; held_ starts with the password the file is
    // opened with.
    file_ = folder_.File("a.tvd");
    held_ = "old";
    WriteOutside({Login("A")}, "old");
    catalogue_.SetFileName(file_);
    catalogue_.Load();
    Edit("A", "mine");
    // The other program writes the file again under a password the catalogue does not hold.
    WriteOutside({Login("A"), Login("B")}, "new");
    const std::string theirBytes = ReadBytes(file_);

    // The first save's prompt is cancelled: the save fails, the file keeps the other program's
    // bytes, the edit stays unsaved and one error is shown.
    prompts_.AnswerCancel();
    EXPECT_FALSE(catalogue_.Save());
    EXPECT_EQ(theirBytes, ReadBytes(file_));
    EXPECT_TRUE(catalogue_.Changed());
    EXPECT_EQ(1, prompts_.Count(Kind::Error));

    // With "new" given, the save merges both sides under that password, and held_ takes it.
    prompts_.AnswerOk("new");
    ASSERT_TRUE(catalogue_.Save());
    EXPECT_EQ((std::map<std::string, std::string>{{"A", "1mine"}, {"B", "1"}}), OnDisk(file_, "new"));
    EXPECT_EQ("new", held_);
}

TEST_F(CatalogueTest, AFileGoneFromDiskKeepsTheRecordsAndIsWrittenAgain) {
    Opened({Login("A")});
    // The file is removed behind the catalogue's back; the check reports it gone but keeps the one
    // record in memory.
    std::remove(file_.c_str());
    EXPECT_EQ(OutsideCheck::Gone, catalogue_.CheckOutside());
    EXPECT_EQ(1, catalogue_.List().Count());
    EXPECT_FALSE(view_.status.empty());
    catalogue_.MarkChanged();
    ASSERT_TRUE(catalogue_.Save());
    EXPECT_EQ((std::map<std::string, std::string>{{"A", "1"}}), OnDisk(file_));
}

TEST_F(CatalogueTest, SaveAsOntoAnotherExistingFileAsksFirst) {
    Opened({Login("A")});
    const std::string other = folder_.File("b.csv");
    WriteOutside({Login("B")}, "", other);
    const std::string before = ReadBytes(other);
    // No leaves b.csv and the open file name alone; Yes writes A into b.csv and makes it the open
    // file.
    prompts_.AnswerQuestion(Answer::No);
    EXPECT_FALSE(catalogue_.SaveAs(other));
    EXPECT_EQ(before, ReadBytes(other));
    EXPECT_EQ(file_, catalogue_.FileName());
    prompts_.AnswerQuestion(Answer::Yes);
    ASSERT_TRUE(catalogue_.SaveAs(other));
    EXPECT_EQ(other, catalogue_.FileName());
    EXPECT_EQ((std::map<std::string, std::string>{{"A", "1"}}), OnDisk(other));
    // Saving as the open file itself is a save, not a question.
    catalogue_.MarkChanged();
    EXPECT_TRUE(catalogue_.SaveAs(other));
    EXPECT_EQ(2, prompts_.Count(Kind::Question));
}

// The open file under another spelling of its name is still the open file: nothing is asked,
// and what another program wrote there meanwhile is merged, not written over.
TEST_F(CatalogueTest, SaveAsTheOpenFileUnderAnotherNameMergesAsASaveDoes) {
    Opened({Login("A")});
    Edit("A", "mine");
    WriteOutside({Login("A"), Login("B")});
    // "./a.csv" names the same file as file_, so the save merges B from the outside write, asks no
    // question and shows one information message.
    ASSERT_TRUE(catalogue_.SaveAs(folder_.File("./a.csv")));
    EXPECT_EQ((std::map<std::string, std::string>{{"A", "1mine"}, {"B", "1"}}), OnDisk(file_));
    EXPECT_EQ(0, prompts_.Count(Kind::Question));
    EXPECT_EQ(1, prompts_.Count(Kind::Information));
}

TEST_F(CatalogueTest, UnsavedChangesAreAskedAboutBeforeAnotherFileIsOpened) {
    Opened({Login("A")});
    Edit("A", "mine");
    const std::string fresh = folder_.File("new.csv");
    // Cancel keeps the current file open. Yes saves A's memo into it and then opens new.csv, which
    // does not exist, so the list is empty.
    prompts_.AnswerQuestion(Answer::Cancel);
    catalogue_.Open(fresh);
    EXPECT_EQ(file_, catalogue_.FileName());
    prompts_.AnswerQuestion(Answer::Yes);
    catalogue_.Open(fresh);
    EXPECT_EQ(fresh, catalogue_.FileName());
    EXPECT_EQ(0, catalogue_.List().Count());
    EXPECT_EQ((std::map<std::string, std::string>{{"A", "1mine"}}), OnDisk(file_));
    // A close asked for while the question was open wins: nothing is saved or opened.
    catalogue_.List().AddItem(Login("B"));
    catalogue_.MarkChanged();
    // With a close waiting, even a Yes answer leads to nothing being saved and nothing opened.
    // new.csv is still not created on disk.
    view_.closeWaiting = true;
    prompts_.AnswerQuestion(Answer::Yes);
    catalogue_.Open(file_);
    EXPECT_EQ(fresh, catalogue_.FileName());
    EXPECT_FALSE(fileOps_.FileExists(fresh));
}

// The session's end cannot ask: with another program's changes in the file, the records go
// beside it; otherwise into it.
TEST_F(CatalogueTest, TheSessionsEndWritesBesideAFileChangedOutside) {
    Opened({Login("A")});
    Edit("A", "mine");
    WriteOutside({Login("A", "theirs")});
    const std::string theirBytes = ReadBytes(file_);
    // No message may be shown at the session's end. The file keeps the other program's bytes, and
    // the edit goes to the name UnsavedName gives for file_ and the fixed time.
    EXPECT_TRUE(catalogue_.Close(CloseKind::SessionEnd));
    EXPECT_EQ(theirBytes, ReadBytes(file_));
    const std::string beside = UnsavedName(file_, clock_.Now());
    EXPECT_EQ((std::map<std::string, std::string>{{"A", "1mine"}}), OnDisk(beside));
    EXPECT_TRUE(prompts_.ShownNothing());

    // A second catalogue on the same file finds no outside change, so its added record goes into
    // the file itself: A and B.
    TCatalogue second(prompts_, collator_, fileOps_, view_, held_);
    second.SetFileName(file_);
    second.Load();
    second.List().AddItem(Login("B"));
    second.MarkChanged();
    EXPECT_TRUE(second.Close(CloseKind::SessionEnd));
    EXPECT_EQ(2, static_cast<int>(OnDisk(file_).size()));
}

TEST_F(CatalogueTest, AFailedSaveAtTheUsersCloseAsksAndStaysOnNo) {
    Opened({Login("A")});
    Edit("A", "mine");
    // A path inside a folder that does not exist makes the save fail.
    catalogue_.SetFileName(folder_.File("no such folder/a.csv"));
    // The answer No keeps the window open with the edit still unsaved; Yes then closes it without
    // saving.
    prompts_.AnswerQuestion(Answer::No);
    EXPECT_FALSE(catalogue_.Close(CloseKind::Asked));
    EXPECT_TRUE(catalogue_.Changed());
    prompts_.AnswerQuestion(Answer::Yes);
    EXPECT_TRUE(catalogue_.Close(CloseKind::Asked));
}

#ifdef TORVANE_HAS_CLI
// Two windows' worth of changes on one file, each saving in turn, read back by the command line.
class TwoWritersTest : public clitest::CliFixture {};

// Two catalogues open one file and save in turn; each save has to merge what the other wrote
// before it.
TEST_F(TwoWritersTest, NothingEitherWindowTypedIsLost) {
    const std::string file = Save("shared.csv", {clitest::Record("Web", "A", "me"), clitest::Record("Web", "B", "me")});
    RecordingView viewOne, viewTwo;
    ScriptedPrompts prompts;
    std::string heldOne, heldTwo;
    TCatalogue one(prompts, collator_, fileOps_, viewOne, heldOne);
    TCatalogue two(prompts, collator_, fileOps_, viewTwo, heldTwo);
    for (TCatalogue* catalogue : {&one, &two}) {
        catalogue->SetFileName(file);
        catalogue->Load();
    }
    one.List().AddItem(clitest::Record("Web", "from one", "me"));
    ASSERT_TRUE(one.Save());
    two.List().Item(0).Memo = "two's memo";
    two.List().AddItem(clitest::Record("Web", "from two", "me"));
    ASSERT_TRUE(two.Save());
    // Deletes the record at index 1 in one's list; the titles read back afterwards show B gone.
    one.List().DeleteItem(&one.List().Item(1));
    ASSERT_TRUE(one.Save());
    // two finds the file changed outside and reloads it, ending with three records and its own
    // memo still on A.
    EXPECT_EQ(OutsideCheck::Reloaded, two.CheckOutside());

    // The command line's dump and a plain load both read the result independently of the
    // catalogues.
    const Result r = Run({"dump", file});
    ASSERT_EQ(cli::kExitOk, r.code) << r.err;
    for (const char* text : {"from one", "from two", "two's memo"}) EXPECT_NE(std::string::npos, r.out.find(text)) << r.out;
    std::vector<std::string> titles;
    for (const TPassItem& item : Load(file)) titles.push_back(item.Title);
    EXPECT_EQ((std::vector<std::string>{"A", "from one", "from two"}), titles);
    EXPECT_EQ(3, two.List().Count());
    EXPECT_EQ("two's memo", two.List().Item(0).Memo);
}
#endif

}  // namespace
}  // namespace torvane
