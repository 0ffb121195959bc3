"""Audacity 3.2.4 as a process driven through its script pipe (mod-script-pipe) and, where the pipe cannot reach,
the mouse and keyboard, for scripts/audacity-lv2-check.py.
"""

import os
import select
import subprocess
import time

import x11_windows as x11

START_TIMEOUT = 180     # seconds; the first start checks every LV2 installed
COMMAND_TIMEOUT = 120


class Audacity:
    """One Audacity process, in the check's work folder: home/ is its HOME, cwd/ its working folder."""

    START_TIMEOUT = START_TIMEOUT

    def __init__(self, work):
        self.work = work
        self.process = None
        self.to_pipe = self.from_pipe = None
        self.seen = []  # names of the dialogs Audacity showed, in order
        self.project = None  # the main window's title once the project has a name

    def start(self):
        env = dict(os.environ, HOME=os.path.join(self.work, "home"))
        self.process = subprocess.Popen(["audacity"], cwd=os.path.join(self.work, "cwd"), env=env,
                                        stdout=open(os.path.join(self.work, "audacity.log"), "ab"),
                                        stderr=subprocess.STDOUT)
        if not x11.wait_for_window(r".+", START_TIMEOUT) or self.process.poll() is not None:
            raise RuntimeError("Audacity did not open its window")

    def note_dialogs(self, screenshot_name=None, answer_others=False):
        """Records the dialogs Audacity shows and answers the ones a user dismisses at start (the welcome, the
        incompatible plug-ins: Continue); with answer_others, any other dialog too (Return: its default button).
        Returns True when a dialog was open."""
        found = False
        for window in x11.visible_windows():
            if window.name in ("Audacity", self.project):
                continue
            found = True
            if window.name not in self.seen:
                self.seen.append(window.name)
                if screenshot_name:
                    x11.screenshot(os.path.join(self.work, f"{screenshot_name}-{len(self.seen)}.png"))
            if window.name == "New Plugins":
                x11.click(window.x + window.width - 62, window.y + window.height - 33)  # "Continue"
            elif window.name.startswith("Welcome to Audacity") or answer_others:
                x11.press(window, "Return")
            time.sleep(1)
        return found

    def connect(self):
        to_path = f"/tmp/audacity_script_pipe.to.{os.getuid()}"
        from_path = f"/tmp/audacity_script_pipe.from.{os.getuid()}"
        deadline = time.monotonic() + 60
        while not (os.path.exists(to_path) and os.path.exists(from_path)):
            if time.monotonic() > deadline:
                raise RuntimeError("Audacity's script pipe did not appear (mod-script-pipe not loaded)")
            time.sleep(0.5)
        self.to_pipe = open(to_path, "w")
        self.from_pipe = os.open(from_path, os.O_RDONLY)

    def do(self, command, timeout=COMMAND_TIMEOUT):
        """Sends one script command; returns (ok, text). A dialog that opens meanwhile is recorded and
        answered (with a screenshot)."""
        self.to_pipe.write(command + "\n")
        self.to_pipe.flush()
        reply = b""
        started = time.monotonic()
        while not reply.endswith(b"\n\n") or b"BatchCommand finished:" not in reply:
            if time.monotonic() - started > timeout:
                raise RuntimeError(f"no answer from Audacity to '{command}'")
            ready, _, _ = select.select([self.from_pipe], [], [], 2.0)
            if ready:
                chunk = os.read(self.from_pipe, 65536)
                if not chunk:
                    raise RuntimeError(f"Audacity closed its script pipe during '{command}'")
                reply += chunk
            elif time.monotonic() - started > 10:  # still no answer: a dialog waiting for the user?
                self.note_dialogs("dialog", answer_others=True)
        text = reply.decode("utf-8", errors="replace").strip()
        return text.endswith("BatchCommand finished: OK"), text

    def quit(self):
        """Leaves as a user does (File > Exit; the project is saved or empty, so nothing asks), or kills."""
        if self.process is None:
            return
        if self.to_pipe:
            try:
                self.to_pipe.write("Exit:\n")
                self.to_pipe.flush()
            except OSError:
                pass
        else:
            main = x11.find_window(r"Audacity")
            if main:
                x11.press(main, "ctrl+q")
        deadline = time.monotonic() + 30
        while self.process.poll() is None and time.monotonic() < deadline:
            asking = x11.find_window(r"Save changes.*")
            if asking:  # the project changed since it was saved or opened: not saved
                x11.press(asking, "alt+n")
            time.sleep(0.5)
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        for pipe in (self.to_pipe,):
            try:
                pipe and pipe.close()
            except OSError:
                pass
        if self.from_pipe:
            os.close(self.from_pipe)
        self.process = self.to_pipe = self.from_pipe = None
