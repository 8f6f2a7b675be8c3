// The property panel's rules: flags, macro names, drop-down histories, previews.
#include "editor/prop_item.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

// Flag bits as the tests pin them: the first box gives 1, the second 2, and all three give 11, so
// the third box adds 8.
TEST(PropItemTest, FlagsAreRebuiltFromTheThreeBoxes) {
    EXPECT_EQ(PanelFlags(false, false, false), 0);
    EXPECT_EQ(PanelFlags(true, false, false), 1);
    EXPECT_EQ(PanelFlags(false, true, false), 2);
    EXPECT_EQ(PanelFlags(true, true, true), 11);
}

TEST(PropItemTest, OwnMacroNamesFollowTheCommaList) {
    TPassItem item;
    // Quoted entries may hold spaces, tabs and commas. Each name is the text before its '=', so
    // "x,y=1" yields "x,y" and is not split at its inner comma.
    item.Macro = "\"a b=%U\\t%P\",login=%U,\"x,y=1\"";
    EXPECT_EQ(OwnMacroNames(item), (std::vector<std::string>{"a b", "login", "x,y"}));
    item.Macro.clear();
    EXPECT_TRUE(OwnMacroNames(item).empty());
}

TEST(PropItemTest, HistoryTrimsReplacesByCaseAndKeepsTwenty) {
    EXPECT_EQ(TrimBlanks(" \t shop \r\n"), "shop");
    EXPECT_EQ(TrimBlanks("店 名"), "店 名");
    std::vector<std::string> history{"Alpha", "beta"};
    // The match is case-insensitive, so "BETA" replaces "beta" and moves to the front rather than
    // being added as a third entry.
    AddHistoryEntry(history, "BETA");
    EXPECT_EQ(history, (std::vector<std::string>{"BETA", "Alpha"}));
    // The list starts with 2 entries and gains 25 more. It keeps only the newest kHistoryLimit
    // entries, so v24 is first and v5 is last, which means 20 are kept.
    for (int i = 0; i < 25; ++i) AddHistoryEntry(history, "v" + std::to_string(i));
    EXPECT_EQ(history.size(), kHistoryLimit);
    EXPECT_EQ(history.front(), "v24");
    EXPECT_EQ(history.back(), "v5");
    // Double-byte letters are not folded: full-width Ａ and ａ stay two entries.
    std::vector<std::string> wide;
    AddHistoryEntry(wide, "Ａ");
    AddHistoryEntry(wide, "ａ");
    EXPECT_EQ(wide.size(), 2u);
}

TEST(PropItemTest, PreviewIsCappedWithoutSplittingACharacter) {
    EXPECT_EQ(PreviewText("abc", 3), "abc");
    EXPECT_EQ(PreviewText("abcd", 3), "abc…");
    const std::string kanji = "あいう";  // two bytes each
    // A cap of 3 bytes holds one two-byte character but would cut the second one in half. Only the
    // first character is kept before the ellipsis.
    EXPECT_EQ(PreviewText(kanji, 3), "あ…");
    // With no limit given, kPreviewLimit bytes are kept and the ellipsis bytes are added after
    // them.
    EXPECT_EQ(PreviewText(std::string(1 << 20, 'x')).size(), kPreviewLimit + std::string("…").size());
}

}  // namespace
}  // namespace torvane

namespace torvane {
namespace {

// Setting dollar stores the price negated, and "12.5" stores 125. 2147483648 fits only when
// negated, as INT32_MIN. A second dot or a leading minus is rejected.
TEST(PropItemTest, PriceIsStoredOnlyWhenTheRecordCanHoldIt) {
    struct Case {
        const char* text;
        bool dollar;
        bool stored;
        int32_t price;
    } const cases[] = {
        {"", false, true, 0},
        {"1500", true, true, -1500},
        {"12.5", false, true, 125},
        {"2147483647", false, true, 2147483647},
        {"2147483648", false, false, 0},
        {"2147483648", true, true, INT32_MIN},
        {"2147483649", true, false, 0},
        {"3000000000", false, false, 0},
        {"99999999999999999999999", false, false, 0},
        {"1.2.3", false, false, 0},
        {"-5", false, false, 0},
    };
    for (const Case& c : cases) {
        int32_t price = 0;
        EXPECT_EQ(c.stored, PanelPrice(c.text, c.dollar, price)) << c.text;
        // The price is checked only for stored cases, because the test sets no expectation for the
        // output after a refusal.
        if (c.stored) {
            EXPECT_EQ(c.price, price) << c.text;
        }
    }
}

TEST(PropItemTest, DatesThePickerCannotShowStayUntilThePickerIsChanged) {
    TDate early = 0, firstShown = 0, today = 0, other = 0;
    TryEncodeDate(1600, 1, 1, early);
    TryEncodeDate(1752, 9, 14, firstShown);
    TryEncodeDate(2026, 12, 13, today);
    TryEncodeDate(2027, 1, 1, other);
    // The picker's range starts at 1752-09-14, and the zero date also counts as showable.
    EXPECT_FALSE(PickerCanShow(early));
    EXPECT_FALSE(PickerCanShow(firstShown - 1));
    EXPECT_TRUE(PickerCanShow(firstShown));
    EXPECT_TRUE(PickerCanShow(0));
    struct Case {
        const char* what;
        PickedDate record, shown, now, kept;
    } const cases[] = {
        {"early day with its flag, picker untouched", {early, true}, {today, true}, {today, true}, {early, true}},
        {"early day, flag off, picker untouched", {early, false}, {today, false}, {today, false}, {early, false}},
        {"early day, the user picks a day", {early, true}, {today, true}, {other, true}, {other, true}},
        {"early day, the user clears the box", {early, true}, {today, true}, {today, false}, {early, false}},
        {"a day it shows follows the picker", {other, true}, {other, true}, {today, true}, {today, true}},
        {"the zero day takes the shown day", {0, true}, {today, true}, {today, true}, {today, true}},
        {"a cleared box keeps the day behind it", {other, true}, {other, true}, {other, false}, {other, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An early day survives while the picker still shows what it showed at load. Picking a day
        // replaces it, and clearing the box keeps the date but clears the flag.
        const PickedDate kept = KeptPickerDate(c.record, c.shown, c.now);
        EXPECT_EQ(c.kept.set, kept.set);
        EXPECT_EQ(c.kept.date, kept.date);
    }
}

}  // namespace
}  // namespace torvane
