"""Import and export from the File menu, by keyboard, with the system's file dialogs typed into,
and the records read back from the saved data file with torvane-cli."""
import json
import os
import shutil
import unittest

from seat import SeatTest, Torvane, keys, record_line, type_text, wait_until, winctl

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "exchange")


def box_text(caption):
    """The message of the message box with that caption, once it shows."""
    wait_until(f"the box {caption}", lambda: winctl("wait", caption, 1) is not None)
    texts = [winctl("text", caption, "Static", n) or "" for n in (1, 2)]
    return max(texts, key=len)


def choose_file(name):
    """Types a name into the file dialog that just opened (its name box has the keyboard)."""
    wait_until("the file dialog", lambda: winctl("wait", "class:#32770", 1) is not None)
    type_text(name)
    keys("Return")
    wait_until("the file dialog closed", lambda: winctl("gone", "class:#32770", 1) is not None
               or winctl("wait", "確認", 0.2) is not None or winctl("wait", "警告", 0.2) is not None)


class ExchangeTest(SeatTest):
    def test_import_then_export_from_the_file_menu(self):
        torvane = self.keep(Torvane([record_line("Web", "Mail", "taro", "pw")], settings={"LASTNODE": "Web"}))
        shutil.copy(os.path.join(DATA, "chrome.csv"), os.path.join(torvane.folder, "passwords.csv"))
        torvane.start()
        torvane.click_main()

        keys("alt+f", "i")  # ファイル(&F) > インポート(&I)...
        choose_file("passwords.csv")
        question = box_text("確認")
        self.assertIn('5 行目 "Café" Title: é', question)
        self.assertIn('5 行目 "Café" Passwd: 😀', question)
        keys("n")  # いいえ(&N): the record with them stays out
        summary = box_text("情報")
        self.assertIn("2 件の項目をインポートしました。", summary)
        self.assertIn("保存できない文字を含む: 1 件", summary)
        keys("Return")
        wait_until("the summary closed", lambda: winctl("gone", "情報", 1) is not None)

        keys("alt+f", "s")  # 上書き保存(&S)
        # A memo's line break continues its record on the next line of the dump.
        wait_until("the imported records saved", lambda: "mail.example.jp" in "\n".join(torvane.dump()))
        text = "\n".join(torvane.dump())
        self.assertIn('Web,"Mail",0,"taro","pw"', text)
        self.assertIn('インポート,"example.com",3,"taro","pa,ss""1"', text)
        self.assertIn('インポート,"mail.example.jp",3,"hanako@example.jp","secret"', text)
        self.assertIn('"line one\nline two, with a comma"', text)
        self.assertNotIn("Caf", text)

        keys("alt+f", "e")  # ファイル(&F) > エクスポート(&E)...
        choose_file("out.json")
        self.assertIn("暗号化されずに", box_text("警告"))
        keys("y")  # はい(&Y)
        self.assertIn("3 件の項目を Bitwarden JSON で書き出しました。", box_text("情報"))
        keys("Return")
        with open(os.path.join(torvane.folder, "out.json"), encoding="utf-8") as f:
            exported = json.load(f)
        self.assertEqual({"Mail", "example.com", "mail.example.jp"}, {item["name"] for item in exported["items"]})
        self.assertEqual({"Web", "インポート"}, {folder["name"] for folder in exported["folders"]})


if __name__ == "__main__":
    unittest.main()
