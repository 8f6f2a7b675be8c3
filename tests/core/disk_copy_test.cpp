// The data file as the list last read or wrote it, against what another program leaves there.
#include "store/disk_copy.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/list_files.h"
#include "tests/core/scripted_prompts.h"

namespace torvane {
namespace {

using listtest::Folder;
using listtest::ReadBytes;
using listtest::WriteBytes;

TPassItem Login(const std::string& title, const std::string& password) {
    TPassItem item;
    item.Path = "Web";
    item.Title = title;
    item.Passwd = password;
    return item;
}

std::string Lines(const std::vector<TPassItem>& items) {
    std::string text;
    for (const TPassItem& item : items) text += FormatLine(item) + "\r\n";
    return text;
}

class DiskCopyTest : public ::testing::Test {
protected:
    TPassList& Loaded(const std::vector<TPassItem>& items) {
        WriteBytes(file_, Lines(items));
        list_.Encrypted = false;
        list_.LoadFromFile(file_);
        copy_.Remember(file_, list_);
        return list_;
    }

    Folder folder_;
    std::string file_ = folder_.File("a.csv");
    ScriptedPrompts prompts_;
    ByteCollator collator_;
    listtest::NativeFileOps fileOps_;
    TPassList list_{prompts_, collator_, fileOps_};
    TDiskCopy copy_{fileOps_};
};

TEST_F(DiskCopyTest, ChangesOfTheFileAreFoundTouchesAreNot) {
    EXPECT_EQ(TDiskCopy::State::Unknown, copy_.Check());
    Loaded({Login("A", "1")});
    EXPECT_EQ(TDiskCopy::State::Unchanged, copy_.Check());
    const std::string same = ReadBytes(file_);
    WriteBytes(file_, same);  // rewritten as it was: a new write time, the same bytes
    EXPECT_EQ(TDiskCopy::State::Unchanged, copy_.Check());
    WriteBytes(file_, Lines({Login("A", "2")}));
    EXPECT_EQ(TDiskCopy::State::Changed, copy_.Check());
    std::remove(file_.c_str());
    EXPECT_EQ(TDiskCopy::State::Gone, copy_.Check());
    list_.SaveToFile(file_);
    copy_.Remember(file_, list_);
    EXPECT_EQ(TDiskCopy::State::Unchanged, copy_.Check());
}

// A record typed here and the other program's new record and new password all end up in the
// list: each record's origin is the line it was read from.
TEST_F(DiskCopyTest, MergeKeepsWhatWasTypedHereAndWhatCameFromThere) {
    TPassList& list = Loaded({Login("A", "1"), Login("B", "1"), Login("C", "1")});
    list.AddItem(Login("Mine", "x"));
    list.Item(list.IndexOfItem(Login("C", "1"))).Memo = "edited here";
    TPassList theirs(prompts_, collator_, fileOps_);
    WriteBytes(file_, Lines({Login("A", "changed"), Login("C", "1"), Login("Theirs", "y")}));
    theirs.Encrypted = false;
    theirs.LoadFromFile(file_);
    const MergeResult result = copy_.MergeInto(list, theirs);
    std::vector<std::string> merged;
    for (int i = 0; i < list.Count(); ++i) merged.push_back(list.Item(i).Title + "=" + list.Item(i).Passwd + list.Item(i).Memo);
    EXPECT_EQ((std::vector<std::string>{"A=changed", "C=1edited here", "Mine=x", "Theirs=y"}), merged);
    EXPECT_EQ(2u, result.cameIn.size());
    ASSERT_EQ(1u, result.wentAway.size());
    EXPECT_EQ("B", result.wentAway[0].Title);
}

// Two licences of one product share every field of a record's key; a file keeps both, and so
// must a merge, whichever side changed.
TEST_F(DiskCopyTest, RecordsSharingAKeyStaySeparateThroughAMerge) {
    TPassItem first = Login("Suite", "1"), second = first;
    first.Serial = "AAAA";
    second.Serial = "BBBB";
    TPassList& list = Loaded({first, second, Login("A", "1")});
    ASSERT_EQ(3, list.Count());
    list.AddItem(Login("Mine", "x"));
    TPassList theirs(prompts_, collator_, fileOps_);
    WriteBytes(file_, Lines({first, second, Login("A", "1"), Login("Theirs", "y")}));
    theirs.Encrypted = false;
    theirs.LoadFromFile(file_);
    copy_.MergeInto(list, theirs);
    std::vector<std::string> merged;
    for (int i = 0; i < list.Count(); ++i) merged.push_back(list.Item(i).Title + "=" + list.Item(i).Serial);
    std::sort(merged.begin(), merged.end());
    EXPECT_EQ((std::vector<std::string>{"A=", "Mine=", "Suite=AAAA", "Suite=BBBB", "Theirs="}), merged);
}

// The file as another program left it is kept before the merged save replaces it; the caller
// names the backup in its own message, so the list shows none of its own.
TEST_F(DiskCopyTest, TheMergedSaveKeepsTheFileAsABackupTheCallerNames) {
    TPassList& list = Loaded({Login("A", "1")});
    const std::string theirs = Lines({Login("A", "1"), Login("B", "2")});
    WriteBytes(file_, theirs);
    list.BackUpBeforeNextSave(file_);
    ASSERT_TRUE(list.SaveToFile(file_));
    ASSERT_FALSE(list.LastSave().backupName.empty());
    EXPECT_EQ(theirs, ReadBytes(list.LastSave().backupName));
    EXPECT_TRUE(prompts_.ShownNothing());
}

}  // namespace
}  // namespace torvane
