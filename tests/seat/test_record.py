"""Records added and edited from the keyboard, saved and read back; a protected file's first
save; and input the data file cannot hold, refused where it is typed."""
import unittest

from seat import MAIN, SeatTest, Torvane, click, keys, rect, record_line, type_text, wait_until, winctl

OLD = record_line("Soft", "Old", "u1")
UNDO_BTN = 1102  # the panel's tool-bar button "編集前に戻す"


def center(area):
    x, y, w, h = area
    return x + w // 2, y + h // 2


def fields(line):
    """Path, title and user of a data-file line (the first four fields, quotes dropped)."""
    parts = line.split(",")
    return parts[0], parts[1].strip('"'), parts[3].strip('"')


class RecordTest(SeatTest):
    def add_record(self):
        keys("alt+e", "n")  # 編集(&E) > 項目を追加(&N): the panel shows, its title selected
        wait_until("the new row", lambda: winctl("text", MAIN, "Edit", 4) == "Items1")

    def panel_edit(self, number):
        """The text of the panel's edit boxes: 4 the title, 0 the user."""
        return winctl("text", MAIN, "Edit", number)

    def undo_button(self):
        """The panel's Undo button: on the tool bar that sits in the title's row."""
        title_y = rect("rect", MAIN, "Edit", 4)[1]
        for number in range(6):
            button = rect("item", MAIN, "ToolbarWindow32", number, UNDO_BTN)
            if button and abs(button[1] - title_y) < 12:
                return button
        raise AssertionError("no Undo button beside the title")

    def press_ok(self, caption):
        """A message box answered with a click on its button, as a person does."""
        wait_until(caption, lambda: winctl("wait", caption, 1) is not None)
        click(*center(rect("rect", caption, "Button")))
        wait_until(f"{caption} gone", lambda: winctl("gone", caption, 1) is not None)

    def type_password(self, caption, password):
        """The password dialog: a click into its box (a window a program just opened may not
        have the keyboard yet), the password typed and seen there, then Enter."""
        wait_until(caption, lambda: winctl("wait", caption, 1) is not None)
        click(*center(rect("rect", caption, "Edit")))
        type_text(password)
        wait_until("the password typed", lambda: len(winctl("text", caption, "Edit") or "") == len(password))
        keys("Return")
        wait_until(f"{caption} gone", lambda: winctl("gone", caption, 1) is not None)

    def test_a_record_added_typed_undone_saved_and_closed_from_the_keyboard(self):
        torvane = self.keep(Torvane([OLD], settings={"LASTNODE": "Soft"}).start())
        torvane.click_main()
        self.add_record()
        type_text("Wrong")
        keys("Tab", "Tab", "Tab")  # 種類, the pages, 登録名
        type_text("oops")
        wait_until("the user typed", lambda: self.panel_edit(0) == "oops")
        self.assertEqual("Wrong", self.panel_edit(4))
        click(*center(self.undo_button()))
        wait_until("the record as it was added", lambda: self.panel_edit(4) == "Items1" and self.panel_edit(0) == "")
        keys("shift+Tab", "shift+Tab", "shift+Tab")  # back to the title, its text selected
        type_text("Acme Editor")
        keys("Tab", "Tab", "Tab")
        type_text("taro")
        wait_until("the user typed", lambda: self.panel_edit(0) == "taro")
        keys("alt+f", "s")  # ファイル(&F) > 上書き保存(&S)
        wait_until("the file saved", lambda: ("Soft", "Acme Editor", "taro") in map(fields, torvane.dump()))
        keys("alt+f", "x")  # 終了(&X)
        self.assertEqual(0, torvane.ended())
        self.assertEqual([("Soft", "Acme Editor", "taro"), ("Soft", "Old", "u1")], sorted(map(fields, torvane.dump())))

    def test_a_protected_file_takes_its_password_twice_at_the_first_save_and_opens_with_it(self):
        torvane = self.keep(Torvane(None, data_name="data.tvd", settings={"LASTNODE": ""}).start())
        keys("alt+e", "n")
        wait_until("the new row", lambda: winctl("text", MAIN, "Edit", 4) == "Items0")
        type_text("Bank")
        keys("alt+f", "s")
        self.press_ok("警告")
        self.type_password("パスワードを入力してください", "s3cret")
        self.type_password("確認のためもう一度入力してください", "s3cret")
        wait_until("the file saved", lambda: [("", "Bank", "")] == list(map(fields, torvane.dump(password="s3cret"))))
        keys("alt+f", "x")
        self.assertEqual(0, torvane.ended())

        # The next start asks before its main window shows.
        torvane.launch()
        self.press_ok("警告")
        self.type_password("パスワードを入力してください", "s3cret")
        wait_until("the main window", lambda: winctl("wait", MAIN, 1) is not None)
        wait_until("the record listed", lambda: rect("item", MAIN, "SysListView32", 0, 0) is not None)
        self.assertIsNotNone(winctl("gone", "警告", 1), "a message after the right password")
        keys("alt+f", "x")
        self.assertEqual(0, torvane.ended())
        self.assertEqual([("", "Bank", "")], list(map(fields, torvane.dump(password="s3cret"))))

    def test_a_character_the_file_cannot_hold_is_refused_and_nothing_changes(self):
        torvane = self.keep(Torvane([OLD], settings={"LASTNODE": "Soft", "PROPVIEW": "1"}).start())
        before = torvane.dump()
        torvane.click_main()
        click(*center(rect("rect", MAIN, "Edit", 4)))  # the title, where a person clicks
        keys("End")
        type_text("€")
        wait_until("the word", lambda: winctl("wait", "警告", 1) is not None)
        said = winctl("text", "警告", "Static", 1) or winctl("text", "警告", "Static", 0) or ""
        self.assertIn("U+20AC", said)
        keys("Return")
        wait_until("the box gone", lambda: winctl("gone", "警告", 1) is not None)
        self.assertEqual("Old", self.panel_edit(4))
        keys("alt+f", "s")
        keys("alt+f", "x")
        self.assertEqual(0, torvane.ended())
        self.assertEqual(before, torvane.dump())


if __name__ == "__main__":
    unittest.main()
