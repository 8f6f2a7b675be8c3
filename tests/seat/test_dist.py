"""The packages people get: the installer installs for the user alone, the installed program runs
and keeps its settings beside itself, the uninstall leaves the user's data; the zip runs from a
folder with a Japanese name; every version text agrees."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from seat import BUILD, MAIN, SeatTest, launch_program, run, wait_until, windows_path, winctl

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def unix_path(windows):
    return run(["winepath", "-u", windows]).stdout.decode().strip()


def known_folder(variable):
    out = run(["wine", "cmd", "/c", "echo", f"%{variable}%"]).stdout.decode("cp932").strip()
    return unix_path(out)


def start_and_close(exe):
    """The main window's title; the program is closed the normal way, so it writes its settings."""
    process = launch_program(exe)
    try:
        wait_until("the main window", lambda: winctl("wait", MAIN, 1) is not None)
        title = winctl("text", MAIN)
        winctl("close", MAIN, 20)
        process.wait(timeout=30)
        return title
    finally:
        # Never left running: the next start would meet its single-instance lock.
        if process.poll() is None:
            winctl("kill", MAIN)
            process.kill()
            process.wait()


class DistTest(SeatTest):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="torvane-dist-")
        result = run([os.path.join(ROOT, "scripts", "dist.sh"), BUILD, cls.out], timeout=300)
        assert result.returncode == 0, result.stderr.decode(errors="replace")
        names = sorted(os.listdir(cls.out))
        cls.msi = os.path.join(cls.out, next(n for n in names if n.endswith(".msi")))
        cls.zip = os.path.join(cls.out, next(n for n in names if n.endswith(".zip")))
        cls.version = re.search(r"Torvane-([0-9.]+)\.zip", cls.zip).group(1)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, ignore_errors=True)

    def test_the_installer_installs_for_the_user_and_leaves_the_data_on_uninstall(self):
        folder = os.path.join(known_folder("LOCALAPPDATA"), "Programs", "Torvane")
        shutil.rmtree(folder, ignore_errors=True)
        self.assertEqual(0, run(["wine", "msiexec", "/i", windows_path(self.msi), "/qn"], timeout=120).returncode)
        exe = os.path.join(folder, "Torvane.exe")
        menu = os.path.join(known_folder("APPDATA"), "Microsoft", "Windows", "Start Menu", "Programs", "Torvane")
        try:
            self.assertTrue(os.path.exists(exe), os.listdir(os.path.dirname(folder)))
            self.assertTrue(os.path.exists(os.path.join(folder, "Torvane.chm")))
            self.assertEqual(["Torvane Manual.lnk", "Torvane.lnk"], sorted(os.listdir(menu)))
            self.assertEqual(f"Torvane (v.{self.version})", start_and_close(exe))
            self.assertTrue(os.path.exists(os.path.join(folder, "Torvane.ini")))
            with open(os.path.join(folder, "mine.csv"), "wb") as f:
                f.write(b'Web,"Mail",0,"taro","pw","","","","","","0@",0,1899/12/30,,,2024/01/01,1899/12/30,"",""\r\n')
        finally:
            self.assertEqual(0, run(["wine", "msiexec", "/x", windows_path(self.msi), "/qn"], timeout=120).returncode)
        self.assertFalse(os.path.exists(exe))
        self.assertFalse(os.path.exists(menu))
        self.assertTrue(os.path.exists(os.path.join(folder, "mine.csv")))
        shutil.rmtree(folder, ignore_errors=True)

    def test_the_zip_runs_from_a_folder_with_a_japanese_name(self):
        folder = tempfile.mkdtemp(prefix="torvane-zip-")
        try:
            target = os.path.join(folder, "登録情報ツール")
            with zipfile.ZipFile(self.zip) as archive:
                archive.extractall(target)
            exe = os.path.join(target, f"Torvane-{self.version}", "Torvane.exe")
            self.assertEqual(f"Torvane (v.{self.version})", start_and_close(exe))
            self.assertTrue(os.path.exists(os.path.join(os.path.dirname(exe), "Torvane.ini")))
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_the_installer_carries_the_programs_version(self):
        tables = run(["msiinfo", "export", self.msi, "Property"]).stdout.decode("cp932", "replace")
        self.assertRegex(tables, rf"ProductVersion\t{re.escape(self.version)}")


if __name__ == "__main__":
    unittest.main()
