"""The records saved as a strong file (.tvdx) through the menu, the new password typed twice,
and opened again at the next start with the password typed into its prompt."""
import os
import unittest

from seat import MAIN, SeatTest, Torvane, keys, rect, record_line, type_text, wait_until, windows_path, winctl

PASSWORD = "Seat-pass 2026"
TITLES = ["Alpha", "Beta"]


def rows():
    """The rows the item list shows."""
    count = 0
    while rect("item", MAIN, "SysListView32", 0, count):
        count += 1
    return count


def answer_password(confirm):
    """The warning before the prompt, the prompt, and for a new password its confirmation."""
    wait_until("the warning before the password", lambda: winctl("wait", "警告", 1) is not None)
    keys("Return")
    captions = ["パスワードを入力してください"] + (["確認のため"] if confirm else [])
    for caption in captions:
        wait_until(f"the dialog {caption}", lambda: winctl("wait", caption, 1) is not None)
        type_text(PASSWORD)
        keys("Return")


class StrongFileTest(SeatTest):
    def test_saved_as_tvdx_through_the_menu_and_opened_with_the_password(self):
        torvane = self.keep(Torvane([record_line("Soft", title, "user", "pw") for title in TITLES],
                                    settings={"LASTNODE": "Soft"}))
        # The save dialog opens in the program's folder, where the name typed then lands.
        with open(os.path.join(torvane.folder, "Torvane.ini"), "ab") as f:
            f.write(f"SAVEDIR={windows_path(torvane.folder)}\\\r\n".encode("cp932"))
        torvane.start()
        wait_until("the records listed", lambda: rows() == len(TITLES))
        torvane.click_main()
        keys("alt+f", "a")  # ファイル(&F) > 名前を付けて保存(&A)...
        wait_until("the save dialog", lambda: winctl("wait", "名前を付けて保存", 1) is not None)
        type_text("strong.tvdx")
        keys("Return")
        answer_password(confirm=True)
        strong = os.path.join(torvane.folder, "strong.tvdx")
        wait_until("the strong file", lambda: os.path.exists(strong))
        with open(strong, "rb") as f:
            self.assertEqual(b"TVDX\r\n\x1a\n", f.read(8))
        wait_until("the kind in the status bar", lambda: torvane.status(0).startswith("[強力暗号化] "))
        torvane.click_main()
        keys("alt+F4")
        self.assertEqual(0, torvane.ended())

        # The next start opens the strong file and asks for its password before its window shows;
        # it takes the password without a word and lists the records again.
        torvane.launch()
        answer_password(confirm=False)
        wait_until("the main window", lambda: winctl("wait", MAIN, 1) is not None)
        wait_until("the records listed again", lambda: rows() == len(TITLES))
        for box in ("警告", "エラー"):
            self.assertIsNone(winctl("wait", box, 1), f"a {box} box after the password")
        self.assertTrue(torvane.status(0).endswith("strong.tvdx"), torvane.status(0))
        dumped = torvane.dump(strong, PASSWORD)
        for title in TITLES:
            self.assertTrue(any(f'"{title}"' in line for line in dumped), title)


if __name__ == "__main__":
    unittest.main()
