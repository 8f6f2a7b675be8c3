"""Macros from the main window and the mini window go into the window the user worked in last,
whatever lies below Torvane's windows, and into nothing when there is no such window."""
import unittest

from seat import (MAIN, MINI, SeatTest, Torvane, click, double_click, front, keys, notepad, rect, record_line,
                  top_window_at, type_text, wait_until, winctl, wordpad)

USER, PASSWORD = "taro", "pa55word"
TYPED = f"{USER}\t{PASSWORD}"  # the first built-in macro: user, Tab, password
POST_BTN, DISP_MAIN = 2004, 2003  # the mini window's tool-bar buttons


def catalogue(settings=None):
    return Torvane([record_line("Web", "Mail", USER, PASSWORD)], settings={"LASTNODE": "Web", **(settings or {})})


def center(area):
    x, y, w, h = area
    return x + w // 2, y + h // 2


class MacroTest(SeatTest):
    def show_mini_window(self):
        # 表示(&V): ステータスバー, 編集パネル表示, ウィンドウを隠す, Miniウィンドウ表示
        keys("alt+v", "Down", "Down", "Down", "Return")
        wait_until("the mini window", lambda: winctl("wait", MINI, 1) is not None)

    def run_from_mini(self, double=False):
        click(*center(rect("item", MINI, "ListBox", 0, 0)))
        macro = center(rect("item", MINI, "ListBox", 1, 0))
        if double:
            double_click(*macro)
        else:
            click(*macro)
            click(*center(rect("item", MINI, "ToolbarWindow32", 0, POST_BTN)))

    def test_main_window_types_into_the_window_left_last(self):
        pad, word = self.keep(notepad()), self.keep(wordpad())
        torvane = self.keep(catalogue({"WINDOWHIDE": "0"}).start())
        expected = {pad: "", word: ""}
        for first, last in ((word, pad), (pad, word), (word, pad)):
            first.click_into()
            last.click_into()
            torvane.click_main()
            keys("alt+t", "Return")  # ツール(&T) > マクロ実行
            expected[last] += TYPED
            wait_until(f"the macro in {last.window}", lambda: last.text() == expected[last])
            self.assertEqual(expected[first], first.text())
            # The window typed into keeps the keyboard.
            self.assertEqual(last.window.split(":")[1], front()[0])
            type_text("!")
            expected[last] += "!"
            wait_until("the next key in the same window", lambda: last.text() == expected[last])

    def test_mini_window_types_into_the_window_left_last(self):
        pad, word = self.keep(notepad()), self.keep(wordpad())
        torvane = self.keep(catalogue().start())
        torvane.click_main()
        self.show_mini_window()
        torvane.click_main()
        keys("alt+v", "t")  # ウィンドウを隠す(&T): the main window goes to the tray
        wait_until("the main window hidden", lambda: winctl("gone", MAIN, 1) is not None)
        word.click_into()
        pad.click_into()
        self.run_from_mini()
        wait_until("the macro in notepad", lambda: pad.text() == TYPED)
        self.assertEqual("", word.text())
        self.assertIsNone(winctl("wait", MAIN, 0.5), "the hidden main window came back")
        type_text("!")
        wait_until("the next key in notepad", lambda: pad.text() == TYPED + "!")

        # The main window shown, the other order, the macro double-clicked.
        click(*center(rect("item", MINI, "ToolbarWindow32", 0, DISP_MAIN)))
        wait_until("the main window back", lambda: winctl("wait", MAIN, 1) is not None)
        pad.click_into()
        word.click_into()
        self.run_from_mini(double=True)
        wait_until("the macro in wordpad", lambda: word.text() == TYPED)
        self.assertEqual(TYPED + "!", pad.text())
        wait_until("the main window shown again", lambda: winctl("wait", MAIN, 1) is not None)
        self.assertEqual("WORDPADTOP", front()[0])
        # The mini window is still on top of everything, the main window included.
        self.assertEqual("TMiniTool", top_window_at(*center(rect("show", MINI))))

    def test_with_no_window_to_type_into_nothing_is_typed(self):
        torvane = self.keep(catalogue().start())
        with open(torvane.data, "rb") as f:
            before = f.read()
        torvane.click_main()
        self.show_mini_window()
        torvane.click_main()
        keys("alt+v", "t")
        wait_until("the main window hidden", lambda: winctl("gone", MAIN, 1) is not None)
        self.run_from_mini()
        said = "入力先のウィンドウがありません"
        wait_until("the mini window's word", lambda: winctl("text", MINI, "Static", 1) == said)
        self.assertEqual(said, torvane.status(1))
        click(*center(rect("item", MINI, "ToolbarWindow32", 0, 2002)))  # 終了
        self.assertEqual(0, torvane.ended())
        with open(torvane.data, "rb") as f:
            self.assertEqual(before, f.read())


if __name__ == "__main__":
    unittest.main()
