"""What a user does with the mouse and keyboard, for the real-host checks that run a host under Xvfb (no window
manager): list the visible windows, wait for one, press keys in it, click, take a screenshot. Uses xdotool and
ImageMagick's import.

Used by scripts/audacity-lv2-check.py and scripts/qtractor-session-check.py.
"""

import re
import subprocess
import time


class Window:
    def __init__(self, window_id, name, x, y, width, height):
        self.id, self.name, self.x, self.y, self.width, self.height = window_id, name, x, y, width, height

    def __repr__(self):
        return f"'{self.name}' at {self.x},{self.y} size {self.width}x{self.height}"


def _xdotool(*arguments, check=True):
    result = subprocess.run(["xdotool", *arguments], capture_output=True, text=True)
    if result.returncode != 0:
        if check:
            raise RuntimeError(f"xdotool {' '.join(arguments)} failed: {result.stderr.strip()}")
        return None
    return result.stdout


def visible_windows():
    """Every mapped top-level window that has a name (the host's main window and its dialogs)."""
    windows = []
    for window_id in (_xdotool("search", "--onlyvisible", "--name", ".", check=False) or "").split():
        name = (_xdotool("getwindowname", window_id, check=False) or "").strip()
        geometry = _xdotool("getwindowgeometry", "--shell", window_id, check=False) or ""
        values = dict(re.findall(r"(\w+)=(\d+)", geometry))
        if name and all(key in values for key in ("X", "Y", "WIDTH", "HEIGHT")):
            windows.append(Window(window_id, name, int(values["X"]), int(values["Y"]),
                                  int(values["WIDTH"]), int(values["HEIGHT"])))
    return windows


def find_window(pattern):
    """The first visible window whose whole name matches the regular expression, or None."""
    return next((w for w in visible_windows() if re.fullmatch(pattern, w.name)), None)


def wait_for_window(pattern, timeout, poll=0.5):
    """The visible window whose name matches, waiting up to timeout seconds; None when it did not appear."""
    deadline = time.monotonic() + timeout
    while True:
        window = find_window(pattern)
        if window or time.monotonic() > deadline:
            return window
        time.sleep(poll)


def press(window, *keys):
    """Gives the window the keyboard focus and presses the keys (xdotool names: Return, ctrl+q, Down...). A window
    that closed meanwhile gets nothing."""
    if _xdotool("windowfocus", "--sync", window.id, check=False) is None:
        return
    for key in keys:
        _xdotool("key", "--clearmodifiers", key)
        time.sleep(0.15)


def click(x, y, button=1, double=False):
    _xdotool("mousemove", "--sync", str(x), str(y))
    _xdotool("click", *(["--repeat", "2", "--delay", "120"] if double else []), str(button))


def screenshot(path):
    """The whole screen as a PNG, for the record of what the host showed; quietly skipped without ImageMagick."""
    try:
        subprocess.run(["import", "-window", "root", path], capture_output=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        pass
