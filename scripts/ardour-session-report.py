#!/usr/bin/env python3
"""Reads the log of scripts/ardour-session-check.lua for one plug-in format and prints what survived.

Usage: ardour-session-report.py FORMAT LOG [--controls-judged] [--renderer FERROX_RENDER --work FOLDER]

Prints a table of every parameter (set, after re-open, after re-save) and, per track, how far the bounced sound
after re-open and after re-save lies from the sound bounced when the values were set (and, for scale, how far the
sound with the defaults lay from it), from the first sample on. With --renderer, ferrox-render plays each track's
recording with the track's values and its output is compared with every bounce of those values. Exits non-zero on
any mismatch: a control read back with another value (when the format's controls are judged) or a sound that
differs.
"""

import array
import math
import os
import struct
import subprocess
import sys

VALUE_TOLERANCE = 1.0e-4

# Every bounce starts from the state the silence before it leaves the plug-in in, which a freshly loaded plug-in
# starts from as well and the renderer settles into before its input: from the first sample on, bounces through the
# same values agree bit for bit and the renderer to its 24-bit file's rounding (-125 to -138 dB of the peak, VST3 and
# LV2 alike), while a lost value changes the sound by tens of dB.
SOUND_TOLERANCE_DB = -100.0

# The parameters as ferrox-render takes them: the range of the value in its own units, or a switch.
RENDER_UNITS = {
    "POWER": None, "LEVEL": (0, 100), "TONELO": (0, 100), "TONEHI": (0, 100), "DIST": (0, 100),
    "IGAIN": (-24, 24), "OGAIN": (-24, 24), "MIX": (0, 100), "HQ": None, "GATE": (0, 100), "MODS": (0, 23),
    "DBYPASS": None,
}


def read_wav(path):
    """The sample rate and the samples of a WAV file of 32-bit floats or 24-bit integers, channel by channel."""
    data = open(path, "rb").read()
    position = 12
    channels, rate, audio_format, bits, body = 0, 0, 0, 0, None

    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        content = data[position + 8:position + 8 + size]

        if chunk == b"fmt ":
            audio_format, channels, rate, _, _, bits = struct.unpack("<HHIIHH", content[:16])
            if audio_format == 0xFFFE:
                audio_format = struct.unpack("<H", content[24:26])[0]
        elif chunk == b"data":
            body = content

        position += 8 + size + (size & 1)

    if body is None or rate == 0:
        raise ValueError(f"{path}: no audio data")

    if audio_format == 3 and bits == 32:
        samples = array.array("f")
        samples.frombytes(body)
    elif audio_format == 1 and bits == 24:
        samples = [int.from_bytes(body[i:i + 3], "little", signed=True) / 8388608.0 for i in range(0, len(body), 3)]
    else:
        raise ValueError(f"{path}: expected 32-bit float or 24-bit samples")

    return rate, [samples[ch::channels] for ch in range(channels)]


def write_float_wav(path, rate, channels):
    """A WAV file of 32-bit floats with the given channels (lists of equal length)."""
    frames = array.array("f", [channel[n] for n in range(len(channels[0])) for channel in channels])
    body = frames.tobytes()
    fmt = struct.pack("<HHIIHH", 3, len(channels), rate, rate * 4 * len(channels), 4 * len(channels), 32)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(body)) + b"WAVE")
        out.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        out.write(b"data" + struct.pack("<I", len(body)) + body)


def bounce_channels(path_of_left):
    # Ardour writes one file per channel, "%L" and "%R".
    return [read_wav(path_of_left)[1][0], read_wav(path_of_left.replace("%L", "%R"))[1][0]]


def difference_db(a, b):
    """Level of the largest sample difference relative to the peak of b, in dB, over the whole of both."""
    peak = max(max(abs(x) for x in channel) for channel in b)
    largest = 0.0

    for channel_a, channel_b in zip(a, b):
        length = min(len(channel_a), len(channel_b))
        largest = max(largest, max(abs(channel_a[n] - channel_b[n]) for n in range(length)))

    if largest == 0.0:
        return -math.inf

    return 20.0 * math.log10(largest / peak) if peak > 0.0 else math.inf


def render_setting(parameter, normalised):
    """A --set argument for ferrox-render from the normalised value a VST3 host holds."""
    units = RENDER_UNITS[parameter]

    if units is None:
        return f"{parameter}={'on' if normalised >= 0.5 else 'off'}"

    low, high = units
    plain = low + normalised * (high - low)
    text = str(round(plain)) if parameter == "MODS" else f"{plain:.6g}"
    return f"{parameter}={text}"


def render_take(renderer, work, track, take, values):
    """ferrox-render's output for a track's recording and values, channel by channel."""
    offset, left, right = take
    rate, left_channel = read_wav(left)
    _, right_channel = read_wav(right)
    recording = [left_channel[0][offset:], right_channel[0][offset:]]

    os.makedirs(work, exist_ok=True)
    source = os.path.join(work, f"{track}-recording.wav")
    rendered = os.path.join(work, f"{track}-render.wav")
    write_float_wav(source, rate, recording)

    command = [renderer, source, rendered]
    for parameter, value in values:
        command += ["--set", render_setting(parameter, value)]

    subprocess.run(command, check=True)
    return read_wav(rendered)[1]


def print_sound_table(title, rows):
    print(title)
    print("| track | " + " | ".join(rows[0][1].keys()) + " |")
    print("|---|" + "---|" * len(rows[0][1]) + "")
    for track, cells in rows:
        print(f"| {track} | " + " | ".join(cells.values()) + " |")
    print()


def judged(level):
    cell = "identical" if level == -math.inf else f"{level:.1f}"
    return cell + (" MISMATCH" if level > SOUND_TOLERANCE_DB else ""), level > SOUND_TOLERANCE_DB


def main():
    fmt, log_path = sys.argv[1], sys.argv[2]
    options = sys.argv[3:]
    controls_judged = "--controls-judged" in options
    renderer = options[options.index("--renderer") + 1] if "--renderer" in options else None
    work = options[options.index("--work") + 1] if "--work" in options else "."

    values = {}    # (step, track, parameter) -> value
    bounces = {}   # (step, track) -> path of the left channel
    takes = {}     # track -> (offset, path of the left channel, path of the right channel)
    order = []

    for line in open(log_path, encoding="utf-8", errors="replace"):
        words = line.split()

        if len(words) == 5 and words[0] == "VALUE":
            _, step, track, parameter, value = words
            values[(step, track, parameter)] = float(value)
            if step == "set":
                order.append((track, parameter))
        elif len(words) >= 4 and words[0] == "BOUNCE":
            bounces[(words[1], words[2])] = line.split(None, 3)[3].strip()
        elif len(words) >= 3 and words[0] == "TAKE":
            head, left, right = line.rstrip("\n").split("\t")
            takes[head.split()[1]] = (int(head.split()[2]), left, right)

    failures = 0
    print(f"{fmt}: controls as Ardour reads them" + ("" if controls_judged else " (shown, not judged)"))
    print(f"| track | parameter | set | after re-open | after re-save |")
    print(f"|---|---|---|---|---|")

    for track, parameter in order:
        wanted = values[("set", track, parameter)]
        cells = []

        for step in ("reopen", "check"):
            got = values.get((step, track, parameter))
            cell = "missing" if got is None else f"{got:.4f}"

            if got is None or abs(got - wanted) > VALUE_TOLERANCE:
                cell += " MISMATCH" if controls_judged else ""
                failures += 1 if controls_judged else 0

            cells.append(cell)

        print(f"| {track} | {parameter} | {wanted:.4f} | {cells[0]} | {cells[1]} |")

    print()
    tracks = sorted({track for (_, track) in bounces})
    rows = []
    render_rows = []

    for track in tracks:
        created = bounce_channels(bounces[("created", track)])
        cells = {"with defaults": f"{difference_db(bounce_channels(bounces[('defaults', track)]), created):.1f}"}

        for step, heading in (("reopen", "after re-open"), ("check", "after re-save")):
            if (step, track) not in bounces:
                cells[heading] = "missing MISMATCH"
                failures += 1
                continue

            cells[heading], mismatch = judged(difference_db(bounce_channels(bounces[(step, track)]), created))
            failures += mismatch

        rows.append((track, cells))

        if renderer is not None:
            track_values = [(parameter, values[("set", t, parameter)]) for t, parameter in order if t == track]
            rendered = render_take(renderer, work, track, takes[track], track_values)
            render_cells = {}

            for step, heading in (("created", "when set"), ("reopen", "after re-open"), ("check", "after re-save")):
                if (step, track) in bounces:
                    render_cells[heading], mismatch = judged(difference_db(rendered, bounce_channels(bounces[(step, track)])))
                    failures += mismatch

            render_rows.append((track, render_cells))

    print_sound_table(f"{fmt}: bounced sound against the bounce made when the values were set "
                      f"(largest difference from the first sample on, dB re peak)", rows)

    if render_rows:
        print_sound_table(f"{fmt}: ferrox-render playing the same recording with the same values, against each bounce "
                          f"(largest difference from the first sample on, dB re peak)", render_rows)

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
