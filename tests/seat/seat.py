"""From a person's seat: the real Torvane.exe, started from a scratch folder of its own, driven
only with real input (xdotool's mouse and keys on this test's own display) and read back from
the files it writes and from other programs' windows.

Runs inside scripts/wine-session.sh, which provides the Wine prefix, a private X display and a
running wineserver. TORVANE_BUILD names the Windows build folder (Torvane.exe, torvane-cli.exe,
winctl.exe). Every wait polls and gives up after 30 seconds at most.
"""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

BUILD = os.environ.get("TORVANE_BUILD", "")
SHOTS = os.environ.get("TORVANE_SEAT_SHOTS", os.path.join(BUILD, "seat-shots"))
MAIN = "Torvane (v."
MINI = "class:TMiniTool"
NOTEPAD = "class:Notepad"
WORDPAD = "class:WORDPADTOP"
WAIT = 30


def wait_until(what, probe, timeout=WAIT, interval=0.1):
    """The first true value probe gives; fails the test after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up after {timeout} s waiting for {what}")
        time.sleep(interval)


def run(args, timeout=WAIT, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=timeout, **kwargs)


def winctl(*args):
    """winctl's output (UTF-8, last newline removed), or None when it failed or hung (Wine can
    be slow to start a program while the shell restarts its desktop after an installer)."""
    try:
        result = run(["wine", os.path.join(BUILD, "winctl.exe"), *map(str, args)], timeout=15)
    except subprocess.TimeoutExpired:
        return None
    if result.returncode != 0:
        return None
    return result.stdout.decode("utf-8", "replace").rstrip("\r\n")


def rect(*args):
    """A window's or control's screen rectangle (x, y, w, h) from winctl rect/show/item."""
    out = winctl(*args)
    return tuple(int(v) for v in out.split()) if out else None


def top_window_at(x, y):
    """The class of the top-level window a click at (x, y) lands in."""
    out = winctl("at", x, y)
    return out.split("\t")[0] if out else ""


def visible_point(window_class, area):
    """A point of area (x, y, w, h) where the window of that class is on top: where a person
    would click, seeing the window there. The middle first, then a grid across it."""
    x, y, w, h = area
    candidates = [(x + w // 2, y + h // 2)]
    candidates += [(x + w * i // 6, y + h * j // 6) for j in range(1, 6) for i in range(1, 6)]
    for px, py in candidates:
        if top_window_at(px, py) == window_class:
            return px, py
    raise AssertionError(f"no part of {area} shows the window of class {window_class}")


def click(x, y):
    run(["xdotool", "mousemove", str(x), str(y), "click", "1"])


def double_click(x, y):
    run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1"])


def drag(x1, y1, x2, y2, steps=8):
    run(["xdotool", "mousemove", str(x1), str(y1), "mousedown", "1"])
    for i in range(1, steps + 1):
        run(["xdotool", "mousemove", str(x1 + (x2 - x1) * i // steps), str(y1 + (y2 - y1) * i // steps)])
        time.sleep(0.03)
    run(["xdotool", "mouseup", "1"])


def keys(*names):
    run(["xdotool", "key", "--delay", "80", *names])


def type_text(text):
    run(["xdotool", "type", "--delay", "60", text])


def front():
    """(class, title, focused control's class) of the foreground window."""
    out = winctl("front") or ""
    parts = (out.split("\t") + ["", "", ""])[:3]
    return tuple(parts)


def screenshot(name):
    os.makedirs(SHOTS, exist_ok=True)
    run(["import", "-window", "root", "-crop", "1024x768+0+0", "+repage", os.path.join(SHOTS, name + ".png")])


def record_line(path, title, user="", password="", macro="", memo="", url="", mail="", company=""):
    """One data-file line (text, to be stored as Shift_JIS), fields in the file's order."""
    return (f'{path},"{title}",0,"{user}","{password}","","","{company}","","","0@",0,1899/12/30,'
            f'{url},{mail},2024/01/01,1899/12/30,"{macro}","{memo}"')


def windows_path(path):
    return run(["winepath", "-w", path]).stdout.decode().strip()


class App:
    """Another program the user works in: Wine's notepad or wordpad."""

    def __init__(self, command, window, edit_class):
        self.window = window
        self.edit_class = edit_class
        self.process = subprocess.Popen(["wine", *command], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(f"{window} to show", lambda: winctl("wait", window, 1) is not None)

    def text(self):
        return winctl("text", self.window, self.edit_class) or ""

    def click_into(self):
        """A click into the program's text, where it can be seen."""
        area = rect("rect", self.window, self.edit_class)
        click(*visible_point(self.window.split(":", 1)[1], area))
        wait_until(f"{self.window} in front", lambda: front()[0] == self.window.split(":", 1)[1])

    def move_by(self, dx, dy):
        """Drags the window by its title bar, as a person moves a window out of the way."""
        x, y, w, _ = rect("show", self.window)
        start = (x + w * 5 // 6, y + 10)
        drag(*start, start[0] + dx, start[1] + dy)
        wait_until(f"{self.window} moved", lambda: rect("show", self.window)[:2] == (x + dx, y + dy), timeout=10)
        return self

    def close(self):
        # Ended as a crash would end it: a closing notepad would ask to save what was typed.
        winctl("kill", self.window)
        self.process.wait(timeout=WAIT)


def notepad():
    """Notepad, moved below where wordpad opens and left of where Torvane's main window stands,
    so that the three lie side by side as a person would arrange them. (Overlapping windows of
    several programs are where Wine's window order and the X server's stacking can disagree.)"""
    return App(["notepad"], NOTEPAD, "Edit").move_by(-340, 300)


def wordpad():
    return App(["C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe"], WORDPAD, "RichEdit20W")


def launch_program(exe):
    """Starts the program from its folder. Wine's server may let go of a run's single-instance
    mutex a moment after that run's process is gone; a start that still finds it ends at once, as
    a second instance does, and is made again."""
    for _ in range(5):
        process = subprocess.Popen(["wine", exe], cwd=os.path.dirname(exe), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            if process.wait(timeout=5) != 0:
                return process
        except subprocess.TimeoutExpired:
            return process
    raise AssertionError("Torvane ended at every start, as a second instance")


class Torvane:
    """Torvane.exe in a scratch folder of its own, with a data file and settings written as the
    user's would be."""

    def __init__(self, lines=(), data_name="data.csv", settings=None):
        self.folder = tempfile.mkdtemp(prefix="torvane-seat-")
        shutil.copy(os.path.join(BUILD, "Torvane.exe"), self.folder)
        # Libraries the program loads from beside itself.
        for name in os.listdir(BUILD):
            if name.lower().endswith(".dll"):
                shutil.copy(os.path.join(BUILD, name), self.folder)
        self.data = os.path.join(self.folder, data_name)
        if lines is not None:
            self.write_data(lines)
        values = {"LASTOPEN": windows_path(self.data), "KEYDELAY": "10", "KEYPAUSE": "200", "ADDENTER": "0"}
        values.update(settings or {})
        ini = "".join(f"{k}={v}\r\n" for k, v in values.items())
        with open(os.path.join(self.folder, "Torvane.ini"), "wb") as f:
            f.write(ini.encode("cp932"))
        self.process = None

    def write_data(self, lines):
        with open(self.data, "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("cp932"))

    def launch(self):
        self.process = launch_program(os.path.join(self.folder, "Torvane.exe"))
        return self

    def start(self):
        self.launch()
        wait_until("the main window", lambda: winctl("wait", MAIN, 1) is not None)
        return self

    def ended(self, timeout=WAIT):
        """Waits for the program to end; its exit status."""
        return self.process.wait(timeout=timeout)

    def stop(self):
        if self.process and self.process.poll() is None:
            winctl("close", MAIN, 10)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def dump(self, name=None, password=None):
        """The records of a data file as torvane-cli reads them (data-file lines, text)."""
        env = dict(os.environ)
        if password is not None:
            env["TORVANE_PASSWORD"] = password
        result = run(["wine", os.path.join(BUILD, "torvane-cli.exe"), "dump", windows_path(name or self.data)],
                     env=env)
        if result.returncode != 0:
            raise AssertionError(f"torvane-cli dump failed ({result.returncode}): {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("cp932").splitlines()

    def status(self, part):
        return winctl("part", MAIN, part) or ""

    def click_main(self, row=0):
        """A click on a row of the item list, where it can be seen: the main window comes to the
        front with that record selected."""
        row_area = rect("item", MAIN, "SysListView32", 0, row)
        try:
            point = visible_point("TMainForm", row_area)
        except AssertionError:
            # Under another window: a click on its title bar brings it up first.
            x, y, w, _ = rect("show", MAIN)
            click(*visible_point("TMainForm", (x, y + 4, w, 12)))
            point = visible_point("TMainForm", row_area)
        click(*point)
        wait_until("the main window in front", lambda: front()[0] == "TMainForm")


class SeatTest(unittest.TestCase):
    """Closes whatever a test started, in reverse order, and takes a picture when it failed."""

    def setUp(self):
        self.started = []

    def keep(self, thing):
        self.started.append(thing)
        return thing

    def tearDown(self):
        failed = any(error for _, error in getattr(self._outcome, "errors", []) if error)
        if failed or (getattr(self._outcome, "result", None) and not self._outcome.result.wasSuccessful()):
            screenshot(self.id().split(".")[-1])
        for thing in reversed(self.started):
            try:
                thing.stop() if isinstance(thing, Torvane) else thing.close()
            except Exception:  # noqa: BLE001 -- cleaning up must go on
                pass
