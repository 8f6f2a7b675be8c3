#include "editor/memo_text.h"

#include <gtest/gtest.h>

#include <random>
#include <cwchar>
#include <iterator>
#include <string>

namespace torvane {
namespace {

// ASCII as itself, U+3041 to U+30FC as two bytes led by 0x82 (their second bytes include "\"
// and letters), anything else as a "?" that does not convert back.
bool FakeToSjis(std::wstring_view wide, std::string& sjis) {
    sjis.clear();
    bool exact = true;
    for (const wchar_t c : wide) {
        if (c < 0x80) {
            sjis += static_cast<char>(c);
        } else if (c > 0x3040 && c <= 0x30FC) {
            sjis += '\x82';
            sjis += static_cast<char>(0x40 + (c - 0x3041) % 0xBD);
        } else {
            sjis += '?';
            exact = false;
        }
    }
    return exact;
}

// After any series of edits, patching gives what converting the whole text gives.
TEST(MemoTextTest, PatchedTextEqualsAWholeConversion) {
    const std::wstring alphabet = L"ab\r\n\\\x3041\x305d\x3069\x30fc\x4e00";
    std::mt19937 random(7);
    MemoText memo(FakeToSjis);
    std::wstring wide;
    for (int step = 0; step < 3000; ++step) {
        const size_t at = wide.empty() ? 0 : random() % (wide.size() + 1);
        const size_t removed = std::min<size_t>(random() % 3, wide.size() - at);
        std::wstring added;
        for (unsigned n = random() % 3; n > 0; --n) added += alphabet[random() % alphabet.size()];
        // Now and then a lossy character goes again, and a paste replaces everything.
        if (step % 500 == 499) {
            wide = L"x\r\ny";
        } else {
            wide.replace(at, removed, added);
        }
        memo.Update(wide);
        std::string whole;
        const bool exact = FakeToSjis(wide, whole);
        ASSERT_EQ(memo.Text(), whole) << "step " << step;
        ASSERT_EQ(memo.Exact(), exact) << "step " << step;
        ASSERT_EQ(memo.WholeLines(), OnlyWholeLineBreaks(whole)) << "step " << step;
        ASSERT_TRUE(memo.Known());
    }
}

// A long line shown in rows: edits anywhere but inside the breaks between rows give the record
// what the same edits give the line itself, and the rows' breaks never reach the record. Line
// breaks come and go whole, as the keyboard gives them.
TEST(MemoTextTest, EditsBetweenRowsKeepTheRowBreaksOutOfTheRecord) {
    const std::wstring pieces[] = {L"a", L"b", L"\r\n", L"\\", L"\x3041", L"\x30fc", L"\x4e00"};
    std::mt19937 random(11);
    MemoText memo(FakeToSjis);
    std::wstring lines(300, L'w');
    ASSERT_EQ(memo.Show(lines, 16).size(), 300u + 18 * 2);
    const auto insideBreak = [](const std::wstring& text, size_t at) {
        return at > 0 && at < text.size() && text[at - 1] == L'\r' && text[at] == L'\n';
    };
    for (int step = 0; step < 3000; ++step) {
        std::wstring box = memo.Box();
        size_t at = random() % (box.size() + 1);
        size_t removed = std::min<size_t>(random() % 3, box.size() - at);
        const size_t linesAt = memo.LinesPosition(at), linesEnd = memo.LinesPosition(at + removed);
        if (linesEnd - linesAt != removed || memo.BoxPosition(linesAt) != at) continue;  // reaches into a row break
        if (insideBreak(box, at) || insideBreak(box, at + removed)) continue;
        std::wstring added;
        for (unsigned n = random() % 3; n > 0; --n) added += pieces[random() % std::size(pieces)];
        box.replace(at, removed, added);
        lines.replace(linesAt, removed, added);
        memo.Update(box, at + added.size());
        std::string whole;
        const bool exact = FakeToSjis(lines, whole);
        ASSERT_EQ(memo.Lines(), lines) << "step " << step;
        ASSERT_EQ(memo.Text(), whole) << "step " << step;
        ASSERT_EQ(memo.Exact(), exact) << "step " << step;
    }
}

// What the box shows as rows, and edits that reach into the break between two rows.
TEST(MemoTextTest, RowBreaksGoWholeWhenAnEditReachesThem) {
    std::vector<size_t> soft;
    EXPECT_EQ(SplitRows(L"abcdefg\r\nhi", 3, soft), L"abc\r\ndef\r\ng\r\nhi");
    EXPECT_EQ(soft, (std::vector<size_t>{3, 8}));
    EXPECT_EQ(SplitRows(L"ab\xd83d\xde00x", 3, soft), L"ab\xd83d\xde00\r\nx");  // a pair stays whole
    EXPECT_EQ(SplitRows(L"abc\r\n", 3, soft), L"abc\r\n");
    EXPECT_TRUE(soft.empty());

    MemoText rows(FakeToSjis);
    rows.Show(L"abcdefg", 3);  // abc|def|g
    const struct {
        size_t from, to;
        const wchar_t* copied;
    } copies[] = {{0, 11, L"abcdefg"}, {2, 6, L"cd"}, {3, 5, L""}, {4, 9, L"def"}, {6, 6, L""}};
    for (const auto& c : copies) EXPECT_EQ(rows.LinesBetween(c.from, c.to), c.copied) << c.from << "-" << c.to;

    const struct {
        const char* what;
        size_t at, removed;
        const wchar_t* added;
        const char* record;
    } cases[] = {
        {"backspace at a row's start joins the rows", 3, 2, L"", "abcdef"},
        {"a selection over the break replaced", 2, 4, L"X", "abXef"},
        {"Enter at a row's end", 3, 0, L"\r\n", "abc\r\ndef"},
        {"typed between CR and LF", 4, 0, L"X", "abc\rX\ndef"},
        {"typed at a row's start", 5, 0, L"X", "abcXdef"},
    };
    for (const auto& c : cases) {
        MemoText memo(FakeToSjis);
        memo.Show(L"abcdef", 3);
        std::wstring box = memo.Box();
        box.replace(c.at, c.removed, c.added);
        memo.Update(box);
        EXPECT_EQ(memo.Text(), c.record) << c.what;
        EXPECT_EQ(memo.Box(), box) << c.what;
    }
}

// The box's undo gives back what a change over the end of a row took, rows and all: the breaks
// between them stay out of the record, even after typing elsewhere in between.
TEST(MemoTextTest, UndoGivesBackTheRowsAChangeTook) {
    const struct {
        const char* what;
        size_t at, removed;
        const wchar_t* typed;
        size_t typedBefore;  // a character typed at the start in between, 0 or 1
    } cases[] = {
        {"a selection over a row end typed over", 2, 4, L"X", 0},
        {"everything replaced", 0, 16, L"XY", 0},
        {"a selection deleted, then a character typed before it", 5, 5, L"", 1},
    };
    for (const auto& c : cases) {
        MemoText memo(FakeToSjis);
        const std::wstring shown = memo.Show(L"abcdefghij", 3);  // abc|def|ghi|j
        std::wstring box = shown;
        box.replace(c.at, c.removed, c.typed);
        memo.Update(box, c.at + std::wcslen(c.typed));
        std::string expected = "abcdefghij";
        if (c.typedBefore) {
            box.insert(0, L"Z");
            memo.Update(box, 1);
            expected.insert(0, "Z");
        }
        box.replace(c.typedBefore + c.at, std::wcslen(c.typed), shown.substr(c.at, c.removed));
        memo.Update(box, c.typedBefore + c.at + c.removed);
        EXPECT_EQ(memo.Text(), expected) << c.what;
        EXPECT_EQ(memo.Box(), box) << c.what;
    }
}

TEST(MemoTextTest, LineBreaksAreWholeOnlyAsPairs) {
    const struct {
        const char* text;
        bool whole;
    } cases[] = {{"", true},     {"a\r\nb\r\n", true}, {"a\nb", false},  {"a\rb", false},
                 {"a\r", false}, {"\n\r", false},      {"\r\r\n", false}};
    for (const auto& c : cases) EXPECT_EQ(OnlyWholeLineBreaks(c.text), c.whole) << c.text;
}

}  // namespace
}  // namespace torvane
