#!/usr/bin/env python3
"""Drives Qtractor 0.9.31 through a musician's project with Ferrox Stomp's LV2 on a track, for
scripts/qtractor-session-check.sh (see docs/host-checks.md). Runs under Xvfb with a JACK dummy server, inside the
private namespaces the shell script sets up, with the ALSA sequencer stand-in preloaded.

  qtractor-session-check.py --work DIR --render FERROX_RENDER --input WAV

The project: one stereo audio track playing the demo riff through the pedal, its values set in Qtractor's own
plug-in form (control ports) while stopped: Dist 70 %, Mix 60 %, HQ on, circuit 5 (Zed). The script writes it in
the form Qtractor reads (a .qts session), then:

1. create: Qtractor opens it, plays it for a few seconds and saves it (its own full form, with the plug-in's
   state);
2. reopen: a fresh Qtractor opens the saved project, transport stopped. The plug-in's form is opened (its preset
   list pictured), then the plug-in's own editor; whether the project became modified is read from the window
   title ("[modified]"). The project is saved, then exported (Track > Export Tracks > Audio, freewheeling);
3. again: the track's latency compensation is switched on in the saved project, as Track Properties > Plugins
   would (Qtractor leaves it off, and then plays every plug-in's latency late); a fresh Qtractor opens it (the
   preset list pictured again), exports it again and saves it.

Reported: the modified flag before and after the editor opened; every value as Qtractor saved it after each step
(its control ports, the port values in the plug-in's LV2 state, the plug-in's own state document); whether the
preset list looked the same in two starts; both exports against ferrox-render's output for the same input and
settings. Exit status 0 when nothing is amiss.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import host_audio_compare as audio  # noqa: E402
import qtractor_files as files  # noqa: E402
import x11_windows as x11  # noqa: E402

PLUGIN_URI = "https://quorvia.example.com/plugins/ferrox-stomp"

# (port index, port name as Qtractor shows it, port symbol, renderer ID, renderer value, port value). The rest of
# the ports keep their defaults.
SETTINGS = [
    (13, "Dist", "DIST", "DIST", "70", 70.0),
    (16, "Mix", "MIX", "MIX", "60", 60.0),
    (17, "HQ", "HQ", "HQ", "on", 1.0),
    (19, "Circuit Type", "MODS", "MODS", "5", 5.0),
]
# The same values as the plug-in's own state document stores them (normalised 0..1, the circuit as its number).
STATE_VALUES = {"Dist": 0.7, "Mix": 0.6, "HQ": 1.0, "CircuitType": 5.0}

# Once the first notes have settled, a host playing the plug-in as the renderer does agrees with it to float
# rounding; a value lost or a block processed differently shows tens of dB above this.
TOLERANCE_DB = -90.0

SESSION = "check"
START_TIMEOUT = 60
# The main window's title: the project's file or name, "[modified]" when it has unsaved changes, then the
# application's name. The plug-in's windows are named after the plug-in and the track instead.
MAIN_WINDOW = rf"[^—]*{SESSION}[^—]* — Qtractor"


def log(message):
    print(message, flush=True)


# --- Qtractor's process -----------------------------------------------------------------------------------------

class Qtractor:
    def __init__(self, work, session_path, standin):
        self.work, self.session_path, self.standin = work, session_path, standin
        self.process = None

    def start(self):
        env = dict(os.environ, HOME=os.path.join(self.work, "home"), LD_PRELOAD=self.standin)
        self.process = subprocess.Popen(["qtractor", self.session_path], cwd=self.work, env=env,
                                        stdout=open(os.path.join(self.work, "qtractor.log"), "ab"),
                                        stderr=subprocess.STDOUT)
        main = x11.wait_for_window(MAIN_WINDOW, START_TIMEOUT)
        if main is None:
            raise RuntimeError("Qtractor did not open the project (see qtractor.log)")
        time.sleep(3)  # the engine starts, the plug-in is instantiated and restored
        return main

    def main_window(self):
        return x11.find_window(MAIN_WINDOW)

    def modified(self):
        window = self.main_window()
        return window is not None and "[modified]" in window.name

    def save(self, copy_to):
        """Saves as the session manager does (SIGUSR1: Qtractor's File > Save), and keeps a copy."""
        before = os.path.getmtime(self.session_path)
        self.process.send_signal(signal.SIGUSR1)
        deadline = time.monotonic() + 30
        while os.path.getmtime(self.session_path) == before and time.monotonic() < deadline:
            time.sleep(0.3)
        time.sleep(1)
        shutil.copy(self.session_path, copy_to)

    def quit(self):
        """Quits as a session manager does: SIGTERM, which closes an unmodified project quietly (a modified one
        is saved first, SIGUSR1, or Qtractor would ask). Ended if it does not go."""
        if self.process is None:
            return
        if self.modified():
            self.process.send_signal(signal.SIGUSR1)
            time.sleep(2)
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process = None


def play(qtractor, seconds):
    """Plays the project for a while and stops (the space bar), so that the plug-in has run with its values."""
    main = qtractor.main_window()
    x11.press(main, "space")
    time.sleep(seconds)
    x11.press(main, "space")
    time.sleep(1)


def open_plugin_form(qtractor):
    """Double-click on the plug-in in the track's plug-in list: Qtractor's form with the control ports."""
    main = qtractor.main_window()
    x11.click(main.x + 183, main.y + 180, double=True)
    return x11.wait_for_window(r"Ferrox Stomp - Guitar — Qtractor", 10)


def picture_presets(form, name):
    """Opens the form's preset list (the LV2 presets, in the order Qtractor got them) and keeps two pictures of
    it, scrolled to the top and to the bottom (it shows ten at a time). Returns their files."""
    x11.click(form.x + 184, form.y + 15)
    time.sleep(1.5)
    pictures = []
    for part, key in (("top", "Home"), ("bottom", "End")):
        subprocess.run(["xdotool", "key", key])
        time.sleep(0.8)
        whole = os.path.join(os.path.dirname(name), f"{os.path.basename(name)}-{part}-screen.png")
        x11.screenshot(whole)
        picture = os.path.join(os.path.dirname(name), f"{os.path.basename(name)}-{part}.png")
        subprocess.run(["convert", whole, "-crop", f"160x130+{form.x + 32}+{form.y + 26}", "+repage", picture],
                       capture_output=True)
        pictures.append(picture if os.path.exists(picture) else None)
    subprocess.run(["xdotool", "key", "Escape"])
    time.sleep(0.5)
    return pictures


def open_editor(form):
    """The form's Edit button: the plug-in's own window."""
    x11.click(form.x + 375, form.y + 15)
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        windows = [w for w in x11.visible_windows() if w.name == form.name]
        if len(windows) > 1:
            return next(w for w in windows if w.id != form.id)
        time.sleep(0.5)
    return None


def export(qtractor, folder):
    """Track > Export Tracks > Audio..., to the file it proposes (in the project's folder), the Master bus, the
    whole session. Returns the new file once it is complete, or None."""
    before = set(os.listdir(folder))
    main = qtractor.main_window()
    x11.press(main, "alt+t", "x", "a")  # the menus' mnemonics: Track, Export Tracks, Audio...
    dialog = x11.wait_for_window(r"Export Audio Tracks — Qtractor", 10)
    if dialog is None:
        return None
    x11.click(dialog.x + 264, dialog.y + 146)  # the Master bus in the outputs list
    time.sleep(0.5)
    x11.click(dialog.x + 296, dialog.y + 345)  # OK
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        new = [name for name in os.listdir(folder) if name.endswith(".wav") and name not in before]
        if new and x11.find_window(r"Export Audio Tracks — Qtractor") is None:
            path = os.path.join(folder, new[0])
            size = os.path.getsize(path)
            time.sleep(2)
            if os.path.getsize(path) == size:
                return path
        time.sleep(0.5)
    return None


# --- The report --------------------------------------------------------------------------------------------------

def value_table(steps, failures):
    """Every value set, as each save stored it. Qtractor restores the control ports and the LV2 state; both must
    hold exactly what was set. The plug-in's own state document inside the LV2 state is shown too: when it
    disagrees with the ports (beyond a 32-bit float's rounding) it is marked, and the steps are returned for a
    note (the ports are what Qtractor plays)."""
    log("| value | set | step | Qtractor's port | port in LV2 state | plug-in's own state |")
    log("|---|---|---|---|---|---|")
    stale = set()
    for _, name, symbol, _, _, value in SETTINGS:
        state_name = name.replace(" ", "")
        for step, values in steps:
            cells = []
            for text, wanted, judged in ((values["ports"].get(name, "missing"), value, True),
                                         (values["state ports"].get(symbol, "missing"), value, True),
                                         (values["plug-in state"].get(state_name, "missing"),
                                          STATE_VALUES[state_name], False)):
                try:
                    # the plug-in's own document stores 32-bit floats (0.7 reads back as 0.699999988)
                    exact = float(text) == wanted if judged else abs(float(text) - wanted) < 1e-6
                except ValueError:
                    exact = False
                if exact:
                    cells.append(text)
                elif judged:
                    cells.append(f"{text} MISMATCH")
                    failures.add(f"{name} after {step}")
                else:
                    cells.append(f"{text} (not the port's)")
                    stale.add(step)
            log(f"| {name} | {value:g} | {step} | {cells[0]} | {cells[1]} | {cells[2]} |")
    return stale


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--render", required=True)
    parser.add_argument("--input", required=True)
    parser.add_argument("--standin", required=True)
    arguments = parser.parse_args()
    work = arguments.work
    session_dir = os.path.join(work, "session")
    os.makedirs(session_dir, exist_ok=True)
    session_path = os.path.join(session_dir, f"{SESSION}.qts")

    riff = os.path.join(session_dir, "riff.wav")
    audio.make_stereo_input(arguments.input, riff)
    frames = len(audio.read_wav(riff)[1])
    reference = os.path.join(work, "reference.wav")
    render = [arguments.render, riff, reference]
    for _, _, _, ident, value, _ in SETTINGS:
        render += ["--set", f"{ident}={value}"]
    subprocess.run(render, check=True, stdout=subprocess.DEVNULL)

    files.write_settings(os.path.join(work, "home"), os.path.join(work, "home", ".lv2"))
    files.write_session(session_path, SESSION, session_dir, frames, PLUGIN_URI,
                        [(index, port, value) for index, port, _, _, _, value in SETTINGS])
    failures = set()
    steps = []

    qtractor = Qtractor(work, session_path, arguments.standin)
    try:  # 1. create
        qtractor.start()
        play(qtractor, 3)
        qtractor.save(os.path.join(work, "created.qts"))
        steps.append(("create", files.saved_values(os.path.join(work, "created.qts"), PLUGIN_URI)))
    finally:
        qtractor.quit()

    presets = []
    exports = {}
    try:  # 2. reopen
        qtractor.start()
        opened_modified = qtractor.modified()
        form = open_plugin_form(qtractor)
        form_modified = qtractor.modified()
        editor = None
        if form:
            presets.append(picture_presets(form, os.path.join(work, "presets-1")))
            editor = open_editor(form)
            time.sleep(3)  # the editor's first refreshes
            x11.screenshot(os.path.join(work, "editor.png"))
        editor_modified = qtractor.modified()
        qtractor.save(os.path.join(work, "reopened.qts"))
        steps.append(("reopen", files.saved_values(os.path.join(work, "reopened.qts"), PLUGIN_URI)))
        exports["without latency compensation (Qtractor's default)"] = export(qtractor, session_dir)
    finally:
        qtractor.quit()

    files.switch_on_latency_compensation(session_path)
    try:  # 3. again
        qtractor.start()
        form = open_plugin_form(qtractor)
        if form:
            presets.append(picture_presets(form, os.path.join(work, "presets-2")))
        exports["with the track's latency compensation on"] = export(qtractor, session_dir)
        qtractor.save(os.path.join(work, "again.qts"))
        steps.append(("again", files.saved_values(os.path.join(work, "again.qts"), PLUGIN_URI)))
    finally:
        qtractor.quit()

    log("Qtractor 0.9.31, project re-opened with the transport stopped:")
    log(f"  modified after opening: {'YES' if opened_modified else 'no'}; after opening the plug-in's form: "
        f"{'YES' if form_modified else 'no'}; after opening its editor: {'YES' if editor_modified else 'no'}"
        f"{'' if editor else ' (the editor did not open)'}")
    if opened_modified or form_modified or editor_modified or editor is None:
        failures.add("project modified by opening it or its editor")
    log(f"  the editor as it first showed: {os.path.join(work, 'editor.png')} "
        f"(kept with KEEP_HOST_CHECK=1); values set: Dist 70 %, Mix 60 %, HQ on, circuit 5 Zed")
    log("Values as each save stored them:")
    stale = value_table(steps, failures)
    if stale:
        log(f"  NOTE: after {', '.join(sorted(stale))} the plug-in's own state document (in its LV2 state) holds "
            "other values than its control ports: it saved a state it had not taken the ports into (Qtractor runs "
            "plug-ins only while playing)")

    if len(presets) == 2 and all(all(pictures) for pictures in presets):
        differing = 0
        for first, second in zip(*presets):
            compared = subprocess.run(["compare", "-metric", "AE", first, second, "null:"],
                                      capture_output=True, text=True)
            differing += int(float((compared.stderr.strip().split() or ["-1"])[0]))
        log(f"  preset list in two starts: {'the same' if differing == 0 else 'DIFFERENT'} "
            f"({differing} pixels differ; pictures presets-1-*.png, presets-2-*.png)")
        if differing != 0:
            failures.add("preset order changes between starts")
    else:
        log("  preset list: not pictured")

    for label, path in exports.items():
        if path is None:
            log(f"  export {label}: no file")
            failures.add("no export")
            continue
        result = audio.compare(path, reference)
        log(f"  export {label}, against ferrox-render: {audio.describe(result)}")
        compensated = "compensation on" in label
        if compensated and result["offset"] != 0:
            failures.add("export not in step with latency compensation on")
        if result["after"] > TOLERANCE_DB:
            failures.add("export not what the renderer plays")

    log("Qtractor check: " + ("everything as expected" if not failures else "FAILED: " + "; ".join(sorted(failures))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
