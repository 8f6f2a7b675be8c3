#!/usr/bin/env python3
"""From a person's seat: Torvane.exe is started under Wine from a folder of its own, its
records are saved as a strong file through the menu (ファイル > 名前を付けて保存, the name typed,
the new password typed twice), the program is closed, started again, the password typed into
its prompt, which it takes without a word, and the records are there: listed in the window
again, and in the file, which torvane-cli.exe opens with the same password. Keys and clicks go through the X display (xdotool);
the windows are found with winctl.exe.

    strong_seat.py BUILD_DIR        (inside scripts/wine-session.sh)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

PASSWORD = "Seat-pass 2026"
TITLES = ["Alpha", "Beta"]


def record(title):
    return f'Soft,"{title}",0,"user","pw","","","","","","0@",0,2001/06/19,,,2001/06/19,2001/06/19,"",""\r\n'


def wine(build, *args, timeout=90):
    return subprocess.run(["wine", os.path.join(build, args[0])] + list(args[1:]), capture_output=True,
                          timeout=timeout)


def wait_window(build, title, seconds=60):
    result = wine(build, "winctl.exe", "wait", title, str(seconds), timeout=seconds + 30)
    if result.returncode != 0:
        raise AssertionError(f"no window titled {title!r}: {result.stderr.decode(errors='replace')}")


def window_rect(build, title):
    out = wine(build, "winctl.exe", "show", title).stdout.decode().split()
    return [int(v) for v in out] if len(out) == 4 else None


def rows(build):
    out = wine(build, "winctl.exe", "rows", "Torvane (v.").stdout.decode().strip()
    return int(out) if out.isdigit() else -1


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(names), check=True)
    time.sleep(0.5)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)
    time.sleep(0.3)


def click_into(build, title):
    """Clicks the window's title bar, so that the keys go to it."""
    rect = window_rect(build, title)
    if rect:
        x, y, w, _ = rect
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + 10), "click", "1"], check=True)
        time.sleep(0.5)


def answer_password(build, twice):
    """The warning before the prompt, then the prompt (and its confirmation for a new password)."""
    wait_window(build, "警告")
    click_into(build, "警告")
    keys("Return")
    for _ in range(2 if twice else 1):
        wait_window(build, "パスワードを入力してください" if _ == 0 else "確認のため")
        type_text(PASSWORD)
        keys("Return")


def start(build, folder):
    program = subprocess.Popen(["wine", os.path.join(folder, "Torvane.exe")], cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    return program


def main():
    build = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(prefix="torvane-seat-")
    program = None
    try:
        for name in ("Torvane.exe", "libgcrypt-20.dll", "libgpg-error-0.dll"):
            shutil.copy(os.path.join(build, name), folder)
        windows_folder = "Z:" + folder.replace("/", "\\")
        with open(os.path.join(folder, "data.csv"), "wb") as f:
            f.write("".join(record(t) for t in TITLES).encode("cp932"))
        with open(os.path.join(folder, "Torvane.ini"), "wb") as f:
            f.write(f"LASTOPEN={windows_folder}\\data.csv\r\nLASTNODE=Soft\r\nSAVEDIR={windows_folder}\\\r\n".encode("cp932"))

        program = start(build, folder)
        wait_window(build, "Torvane (v.")
        assert rows(build) == len(TITLES), "the plain file's records are not listed"
        click_into(build, "Torvane (v.")
        keys("alt+f", "a")
        wait_window(build, "名前を付けて保存")
        type_text("strong.tvdx")
        keys("Return")
        answer_password(build, twice=True)
        strong = os.path.join(folder, "strong.tvdx")
        deadline = time.time() + 30
        while not os.path.exists(strong) and time.time() < deadline:
            time.sleep(0.2)
        assert os.path.exists(strong), "the strong file was not written"
        with open(strong, "rb") as f:
            assert f.read(8) == b"TVDX\r\n\x1a\n", "not a strong file"
        click_into(build, "Torvane (v.")
        keys("alt+F4")
        program.wait(timeout=60)

        # The next start opens the strong file, asks for its password, and shows the records.
        program = start(build, folder)
        answer_password(build, twice=False)
        wait_window(build, "Torvane (v.")
        # A wrong password or a damaged file would be told in a box of its own.
        for title in ("警告", "エラー"):
            assert wine(build, "winctl.exe", "wait", title, "2").returncode != 0, f"a {title} box after the password"
        with open(os.path.join(folder, "Torvane.ini"), "rb") as f:
            assert b"strong.tvdx" in f.read(), "the settings do not name the strong file"
        # The folder the records are in is shown again, with every one of them.
        assert rows(build) == len(TITLES), f"{rows(build)} rows in the list after the start"
        env = dict(os.environ, TORVANE_PASSWORD=PASSWORD)
        dump = subprocess.run(["wine", os.path.join(build, "torvane-cli.exe"), "dump", strong], env=env,
                              capture_output=True, timeout=90)
        assert dump.returncode == 0, dump.stderr.decode(errors="replace")
        for title in TITLES:
            assert f'"{title}"'.encode() in dump.stdout, f"{title} is not in the strong file"
        click_into(build, "Torvane (v.")
        keys("alt+F4")
        program.wait(timeout=60)
        print("strong_seat: saved as .tvdx through the menu and reopened with the password")
        return 0
    finally:
        if program and program.poll() is None:
            wine(build, "winctl.exe", "close", "Torvane (v.", "10")
            try:
                program.wait(timeout=20)
            except subprocess.TimeoutExpired:
                program.kill()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
