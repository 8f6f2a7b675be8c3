"""A memo of ten megabytes in one line: the record shows at once, and what a person types into
the memo is saved where it was typed, the rest of the memo byte for byte and the other record
as it was."""
import unittest

from seat import MAIN, SeatTest, Torvane, click, keys, rect, record_line, type_text, wait_until, winctl

MEMO_PAGE = 3  # the panel's page "マクロとメモ"
ROW = 1024  # characters of a long line the memo box shows in one row


def center(area):
    x, y, w, h = area
    return x + w // 2, y + h // 2


def line_titled(lines, title):
    return next(line for line in lines if line.split(",")[1].strip('"') == title)


class MemoTest(SeatTest):
    def saved_lines(self, torvane):
        with open(torvane.data, "rb") as f:
            return f.read().decode("cp932").split("\r\n")

    def memo_box(self):
        """The number among the visible edit boxes of the one showing the memo, as a string."""
        for number in range(8):
            if (winctl("text", MAIN, "Edit", number) or "").startswith("0000000-"):
                return str(number)
        return None

    def test_typing_into_a_ten_megabyte_one_line_memo_saves_it_where_it_was_typed(self):
        memo = "".join(f"{i:07d}-" for i in range(10 * 1000 * 1000 // 8))
        small = record_line("Notes", "Small", "u2", memo="short")
        torvane = self.keep(Torvane([record_line("Notes", "Big", "u1", memo=memo), small],
                                    settings={"LASTNODE": "Notes", "PROPVIEW": "1"}).start())
        before = self.saved_lines(torvane)
        wait_until("the records listed", lambda: rect("item", MAIN, "SysListView32", 0, 1) is not None)
        torvane.click_main(0)
        wait_until("the record shown", lambda: winctl("text", MAIN, "Edit", 4) == "Big")
        # The panel's tabs (the left pane has a tab row of two).
        tab = next(filter(None, (rect("item", MAIN, "SysTabControl32", n, MEMO_PAGE) for n in range(3))))
        click(*center(tab))
        number = wait_until("the memo shown", self.memo_box)
        # Grey and read-only while the rest of it goes into the box.
        wait_until("the memo editable", lambda: winctl("editable", MAIN, "Edit", number) is not None)
        click(*center(rect("rect", MAIN, "Edit", number)))
        keys("ctrl+Home")
        type_text("AB")
        keys("Down", "Home")  # the second row: where the first 1024 characters end
        type_text("M")
        keys("ctrl+End")
        type_text("YZ")
        wait_until("the start typed", lambda: (winctl("text", MAIN, "Edit", number) or "").startswith("AB0000000-"))
        keys("alt+f", "s")  # ファイル(&F) > 上書き保存(&S)
        expected = "AB" + memo[:ROW] + "M" + memo[ROW:] + "YZ"
        wait_until("the file saved", lambda: line_titled(self.saved_lines(torvane), "Big").endswith(f',"{expected}"'))
        after = self.saved_lines(torvane)
        self.assertEqual(line_titled(before, "Small"), line_titled(after, "Small"))
        keys("alt+f", "x")
        self.assertEqual(0, torvane.ended())


if __name__ == "__main__":
    unittest.main()
