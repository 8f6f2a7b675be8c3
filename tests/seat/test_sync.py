"""Another program changes the open data file (a synced folder): its changes and the ones typed
here both end up in the file."""
import os
import unittest

from seat import MAIN, SeatTest, Torvane, keys, notepad, record_line, type_text, wait_until, winctl, windows_path

MAIL = record_line("Web", "Mail", "taro", "old")
SHOP = record_line("Web", "Shop", "hanako", "pw")
# What the other program leaves: a changed password and a new record.
THEIRS = [record_line("Web", "Mail", "taro", "NEW"), SHOP, record_line("Web", "Bank", "jiro", "b")]


def titles_and_passwords(lines):
    fields = [line.split(",") for line in lines]
    return sorted((f[1].strip('"'), f[4].strip('"')) for f in fields)


class SyncTest(SeatTest):
    def assert_both_sides(self, torvane):
        """The file holds the other program's records and the one typed here."""
        records = titles_and_passwords(torvane.dump())
        typed = [r for r in records if r[0].startswith("Items")]
        self.assertEqual(1, len(typed), records)
        self.assertEqual(titles_and_passwords(THEIRS), [r for r in records if r not in typed])

    def test_a_save_merges_the_other_programs_changes(self):
        torvane = self.keep(Torvane([MAIL, SHOP], settings={"LASTNODE": "Web"}).start())
        torvane.click_main()
        torvane.write_data(THEIRS)
        keys("alt+e", "n")  # 項目を追加(&N): a record typed here
        keys("alt+f", "s")  # 上書き保存(&S)
        wait_until("the word on the merge", lambda: winctl("wait", "情報", 1) is not None)
        keys("Return")
        self.assert_both_sides(torvane)

    def test_save_as_the_open_file_in_other_letters_merges_too(self):
        torvane = self.keep(Torvane([MAIL, SHOP], settings={"LASTNODE": "Web"}))
        # The save dialog opens in the program's folder, where the name typed then lands.
        with open(os.path.join(torvane.folder, "Torvane.ini"), "ab") as f:
            f.write(f"SAVEDIR={windows_path(torvane.folder)}\\\r\n".encode("cp932"))
        torvane.start()
        torvane.click_main()
        torvane.write_data(THEIRS)
        keys("alt+e", "n")  # 項目を追加(&N): a record typed here
        keys("alt+f", "a")  # 名前を付けて保存(&A)...
        wait_until("the save dialog", lambda: winctl("wait", "名前を付けて保存", 1) is not None)
        type_text("DATA.CSV")  # the open data.csv, as Windows names go
        keys("Return")
        wait_until("the word on the merge", lambda: winctl("wait", "情報", 1) is not None)
        keys("Return")
        self.assert_both_sides(torvane)

    def test_coming_back_reloads_a_file_changed_outside(self):
        pad = self.keep(notepad())
        torvane = self.keep(Torvane([MAIL, SHOP], settings={"LASTNODE": "Web"}).start())
        torvane.click_main()
        pad.click_into()
        torvane.write_data(THEIRS)
        torvane.click_main()
        wait_until("the reload", lambda: torvane.status(1) == "ほかのプログラムによる変更を読み込みました")
        keys("alt+f", "x")  # 終了(&X)
        self.assertEqual(0, torvane.ended())
        self.assertEqual(titles_and_passwords(THEIRS), titles_and_passwords(torvane.dump()))


if __name__ == "__main__":
    unittest.main()
