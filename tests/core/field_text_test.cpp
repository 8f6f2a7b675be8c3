#include "store/field_text.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(FieldTextTest, CharactersAreReadWholeAndNamedByTheirCode) {
    struct Case {
        std::u16string text;
        char32_t character;
        size_t length;
        const char* code;
    } const cases[] = {
        {u"€x", 0x20AC, 1, "U+20AC"},
        {u"\u00A0", 0xA0, 1, "U+00A0"},
        {u"😀", 0x1F600, 2, "U+1F600"},  // a surrogate pair is one character
        {u"\xD83D" u"a", 0xD83D, 1, "U+D83D"},  // a lone high surrogate is itself
        {u"\xDE00", 0xDE00, 1, "U+DE00"},
    };
    for (const Case& c : cases) {
        size_t length = 9;
        EXPECT_EQ(c.character, CodePointAt(c.text, 0, length));
        EXPECT_EQ(c.length, length);
        EXPECT_EQ(c.code, CharacterCode(c.character));
    }
    size_t length = 9;
    EXPECT_EQ(0u, CodePointAt(u"a", 1, length));
    EXPECT_EQ(0u, length);
}

TEST(FieldTextTest, TheChangedRangeIsWhatWasTypedOrPasted) {
    struct Case {
        std::u16string before, now;
        size_t first, length;
    } const cases[] = {
        {u"abc", u"abxc", 2, 1},
        {u"abc", u"abc", 3, 0},
        {u"", u"x", 0, 1},
        {u"aaa", u"aaaa", 3, 1},          // the same letter typed again: found at the end
        {u"abc", u"aZZc", 1, 2},          // a selection replaced
        {u"a😀b", u"a😁b", 1, 2},          // pairs sharing their high half change whole
        {u"😀", u"😀😀", 2, 2},
        {u"\u00e9x", u"\u00e9", 1, 0},  // a deletion adds nothing
    };
    for (const Case& c : cases) {
        const TextChange change = ChangedRange(c.before, c.now);
        EXPECT_EQ(c.first, change.first);
        EXPECT_EQ(c.length, change.length);
    }
}

TEST(FieldTextTest, FolderNamesThatAPathCannotCarryAreFound) {
    struct Case {
        const char* name;
        FolderNameFault fault;
    } const cases[] = {
        {"Soft", FolderNameFault::None},
        {"", FolderNameFault::Empty},
        {"  \t", FolderNameFault::Empty},
        {"A\\B", FolderNameFault::Backslash},
        {"\\", FolderNameFault::Backslash},
        {"ソフト", FolderNameFault::None},  // ソ ends in the byte of "\"
        {"\x81\x40", FolderNameFault::None},  // the ideographic space is a character of its own
        {"ソ\\", FolderNameFault::Backslash},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fault, CheckFolderName(c.name)) << c.name;
}

}  // namespace
}  // namespace torvane
