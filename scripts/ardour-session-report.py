#!/usr/bin/env python3
"""Reads the log of scripts/ardour-session-check.lua for one plug-in format and prints what survived.

Usage: ardour-session-report.py FORMAT LOG [--controls-judged]

Prints a table of every parameter (set, after re-open, after re-save) and, per track, how far the bounced sound
after re-open and after re-save lies from the sound bounced when the values were set (and, for scale, how far the
sound with the defaults lay from it). Exits non-zero on any mismatch: a control read back with another value (when
the format's controls are judged) or a bounce that differs from the first one.
"""

import array
import math
import struct
import sys

VALUE_TOLERANCE = 1.0e-4

# Each bounce starts from whatever state the plug-in was left in (its gate, smoothers and filters), which shows for
# a fraction of a second; after that two bounces through the same values agree to float rounding, while a lost value
# changes the sound by tens of dB.
SETTLING_SECONDS = 0.5
SOUND_TOLERANCE_DB = -70.0


def read_wav_floats(path):
    """The samples of a 32-bit float WAV file, without the first SETTLING_SECONDS."""
    data = open(path, "rb").read()
    position = 12
    samples = None
    rate = 0

    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        body = data[position + 8:position + 8 + size]

        if chunk == b"fmt ":
            audio_format, _, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if audio_format != 3 or bits != 32:
                raise ValueError(f"{path}: expected 32-bit float samples")
        elif chunk == b"data":
            samples = array.array("f")
            samples.frombytes(body)

        position += 8 + size + (size & 1)

    if samples is None or rate == 0:
        raise ValueError(f"{path}: no audio data")

    return samples[int(SETTLING_SECONDS * rate):]


def bounce_channels(path_of_left):
    # Ardour writes one file per channel, "%L" and "%R".
    return [read_wav_floats(path_of_left), read_wav_floats(path_of_left.replace("%L", "%R"))]


def difference_db(a, b):
    """Level of the largest sample difference relative to the peak of b, in dB."""
    peak = max(max(abs(x) for x in channel) for channel in b)
    largest = 0.0

    for channel_a, channel_b in zip(a, b):
        length = min(len(channel_a), len(channel_b))
        largest = max(largest, max(abs(channel_a[n] - channel_b[n]) for n in range(length)))

    if largest == 0.0:
        return -math.inf

    return 20.0 * math.log10(largest / peak) if peak > 0.0 else math.inf


def main():
    fmt, log_path = sys.argv[1], sys.argv[2]
    controls_judged = "--controls-judged" in sys.argv[3:]

    values = {}    # (step, track, parameter) -> value
    bounces = {}   # (step, track) -> path of the left channel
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
    print(f"{fmt}: bounced sound against the bounce made when the values were set "
          f"(largest difference after the first {SETTLING_SECONDS} s, dB re peak)")
    print("| track | with defaults | after re-open | after re-save |")
    print("|---|---|---|---|")

    for track in sorted({track for (_, track) in bounces}):
        created = bounce_channels(bounces[("created", track)])
        cells = [f"{difference_db(bounce_channels(bounces[('defaults', track)]), created):.1f}"]

        for step in ("reopen", "check"):
            if (step, track) not in bounces:
                cells.append("missing MISMATCH")
                failures += 1
                continue

            level = difference_db(bounce_channels(bounces[(step, track)]), created)
            cell = "identical" if level == -math.inf else f"{level:.1f}"

            if level > SOUND_TOLERANCE_DB:
                cell += " MISMATCH"
                failures += 1

            cells.append(cell)

        print(f"| {track} | {cells[0]} | {cells[1]} | {cells[2]} |")

    print()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
