// Three copies of a catalogue put together: every rule of a record changed, added or deleted on
// either side, as a person and a second program would leave them.
#include "store/merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvane {
namespace {

// "Title" or "Title=password": a login in the folder Web.
TPassItem R(const std::string& spec) {
    TPassItem item;
    item.Path = "Web";
    const size_t eq = spec.find('=');
    item.Title = spec.substr(0, eq);
    item.UserID = "taro";
    item.Passwd = eq == std::string::npos ? "pw" : spec.substr(eq + 1);
    return item;
}

std::vector<TPassItem> Rs(const std::vector<std::string>& specs) {
    std::vector<TPassItem> items;
    for (const std::string& spec : specs) items.push_back(R(spec));
    return items;
}

std::vector<std::string> Specs(const std::vector<TPassItem>& items) {
    std::vector<std::string> specs;
    for (const TPassItem& item : items) specs.push_back(item.Title + (item.Passwd == "pw" ? "" : "=" + item.Passwd));
    return specs;
}

TEST(MergeTest, EveryChangeOnEitherSideIsKeptOrTakenByItsRule) {
    struct Case {
        const char* what;
        std::vector<std::string> ours;  // base is {A, B}; ours' origins by title
        std::vector<std::string> theirs;
        std::vector<std::string> merged;
        std::vector<std::string> cameIn, wentAway, keptTwice;
    };
    const std::string conflict = std::string("A") + kConflictMark;
    const Case cases[] = {
        {"nothing changed", {"A", "B"}, {"A", "B"}, {"A", "B"}, {}, {}, {}},
        {"changed there", {"A", "B"}, {"A=new", "B"}, {"A=new", "B"}, {"A=new"}, {}, {}},
        {"changed here", {"A=mine", "B"}, {"A", "B"}, {"A=mine", "B"}, {}, {}, {}},
        {"changed on both sides", {"A=mine", "B"}, {"A=new", "B"}, {"A=mine", conflict + "=new", "B"}, {}, {},
         {conflict + "=new"}},
        {"the same change on both sides", {"A=same", "B"}, {"A=same", "B"}, {"A=same", "B"}, {}, {}, {}},
        {"deleted there", {"A", "B"}, {"B"}, {"B"}, {}, {"A"}, {}},
        {"deleted there, changed here", {"A=mine", "B"}, {"B"}, {"A=mine", "B"}, {}, {}, {}},
        {"deleted here", {"B"}, {"A", "B"}, {"B"}, {}, {}, {}},
        {"deleted here, changed there", {"B"}, {"A=new", "B"}, {"B", "A=new"}, {"A=new"}, {}, {}},
        {"added on both sides", {"A", "B", "C"}, {"A", "B", "D"}, {"A", "B", "C", "D"}, {"D"}, {}, {}},
        {"the same record added on both sides", {"A", "B", "C"}, {"A", "B", "C"}, {"A", "B", "C"}, {}, {}, {}},
        {"added on both sides under one key", {"A", "B", "C=mine"}, {"A", "B", "C=new"},
         {"A", "B", "C=mine", "C=new"}, {"C=new"}, {}, {}},
    };
    const std::vector<TPassItem> base = Rs({"A", "B"});
    for (const Case& c : cases) {
        const std::vector<TPassItem> ours = Rs(c.ours);
        std::vector<int> origin;
        for (const TPassItem& item : ours) origin.push_back(item.Title == "A" ? 0 : item.Title == "B" ? 1 : -1);
        const MergeResult result = MergeThreeWays(base, ours, origin, Rs(c.theirs));
        EXPECT_EQ(c.merged, Specs(result.records)) << c.what;
        EXPECT_EQ(c.cameIn, Specs(result.cameIn)) << c.what;
        EXPECT_EQ(c.wentAway, Specs(result.wentAway)) << c.what;
        EXPECT_EQ(c.keptTwice, Specs(result.keptTwice)) << c.what;
    }
}

// A conflict's copy takes a title under which no record holds its other key fields, numbered
// when the first is taken too.
TEST(MergeTest, ConflictTitlesAreNumberedPastTakenOnes) {
    std::vector<TPassItem> records = Rs({"A", std::string("A") + kConflictMark});
    EXPECT_EQ(std::string("A") + " (競合 2)", ConflictTitle(records, R("A")));
    records[1].UserID = "hanako";
    EXPECT_EQ(std::string("A") + kConflictMark, ConflictTitle(records, R("A")));
}

// What another program changed is found by the line, then by path, title and user ID (a new
// password), then by path and title (a new user ID too); the rest is new there.
TEST(MergeTest, VersionsPairWithTheirBaseRecords) {
    std::vector<TPassItem> base = Rs({"A", "B", "C"});
    std::vector<TPassItem> other = Rs({"C", "B=changed", "D", "A"});
    other.push_back(R("C"));
    other.back().UserID = "hanako";
    base.push_back(R("E"));
    other.push_back(R("E=new"));
    other.back().UserID = "jiro";
    EXPECT_EQ((std::vector<int>{2, 1, -1, 0, -1, 3}), PairWithBase(base, other));
}

}  // namespace
}  // namespace torvane
