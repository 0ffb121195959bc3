"""WAV files in and out, and the comparison the real-host checks report: a host's export against ferrox-render's
output for the same input and settings.

Used by scripts/audacity-lv2-check.py and scripts/qtractor-session-check.py.
"""

import struct

import numpy as np

# A host that compensates latency correctly lines its output up with the renderer's sample for sample; a few
# samples either way is what a latency reported late or wrongly looks like. Searching further would only find
# chance alignments of a periodic signal.
MAX_OFFSET = 32

# The start of a render: a fresh instance (an offline apply, an export after the host prepared the plug-in)
# crossfades from the dry input over its first 10 ms by design, which a settled one (the renderer) does not; the
# difference has died away to float rounding some 40 ms later.
START_SECONDS = 0.05


def read_wav(path):
    """(rate, samples[frames, channels] as float64) of a PCM (16, 24, 32-bit) or float (32, 64-bit) WAV file."""
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")

    position, fmt, body = 12, None, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack("<I", data[position + 4:position + 8])[0]
        if chunk == b"fmt ":
            fmt = struct.unpack("<HHIIHH", data[position + 8:position + 24])
            if fmt[0] == 0xFFFE:  # WAVE_FORMAT_EXTENSIBLE: the real format is the sub-format's first two bytes
                fmt = (struct.unpack("<H", data[position + 32:position + 34])[0],) + fmt[1:]
        elif chunk == b"data":
            body = data[position + 8:position + 8 + size]
        position += 8 + size + (size & 1)

    if fmt is None or body is None:
        raise ValueError(f"{path}: no fmt or data chunk")

    audio_format, channels, rate, _, _, bits = fmt
    if audio_format == 3 and bits in (32, 64):
        samples = np.frombuffer(body, dtype="<f4" if bits == 32 else "<f8").astype(np.float64)
    elif audio_format == 1 and bits == 16:
        samples = np.frombuffer(body, dtype="<i2") / 32768.0
    elif audio_format == 1 and bits == 24:
        raw = np.frombuffer(body[:len(body) - len(body) % 3], dtype=np.uint8).reshape(-1, 3).astype(np.int32)
        values = raw[:, 0] | (raw[:, 1] << 8) | (raw[:, 2] << 16)
        samples = np.where(values & 0x800000, values - 0x1000000, values) / 8388608.0
    elif audio_format == 1 and bits == 32:
        samples = np.frombuffer(body, dtype="<i4") / 2147483648.0
    else:
        raise ValueError(f"{path}: format {audio_format}, {bits} bits is not read here")

    return rate, samples[:len(samples) - len(samples) % channels].reshape(-1, channels)


def write_float_wav(path, rate, samples):
    """Writes samples[frames, channels] as a 32-bit float WAV file."""
    body = np.ascontiguousarray(samples, dtype="<f4").tobytes()
    channels = samples.shape[1]
    header = b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 3, channels, rate, rate * 4 * channels, 4 * channels, 32)
    header += b"data" + struct.pack("<I", len(body))
    open(path, "wb").write(header + body)


def make_stereo_input(source, destination):
    """The test input: the source file (the project's demo riff) as stereo 32-bit float at its own rate, so that
    every host imports it without converting anything. Returns its rate."""
    rate, samples = read_wav(source)
    if samples.shape[1] == 1:
        samples = np.repeat(samples, 2, axis=1)
    write_float_wav(destination, rate, samples[:, :2])
    return rate


def level_db(difference, peak):
    """The largest absolute difference relative to peak, in dB (-inf when identical)."""
    largest = float(np.max(np.abs(difference))) if difference.size else 0.0
    if largest == 0.0:
        return float("-inf")
    return 20.0 * np.log10(largest / peak)


def compare(host_path, reference_path):
    """How a host's output lines up with and differs from the reference (the renderer's output).

    Returns a dict: offset (samples the host's output is late, positive, or early; the one with the smallest
    difference within MAX_OFFSET), and the largest difference relative to the reference's peak, in dB: at that
    offset over the whole file (whole), over its first START_SECONDS (start) and after them (after), and over the
    whole file taken as the host wrote it, without shifting (unshifted).
    """
    rate, host = read_wav(host_path)
    reference_rate, reference = read_wav(reference_path)
    if rate != reference_rate:
        raise ValueError(f"{host_path}: {rate} Hz, but the reference has {reference_rate} Hz")

    channels = min(host.shape[1], reference.shape[1])
    host, reference = host[:, :channels], reference[:, :channels]
    peak = float(np.max(np.abs(reference)))
    frames = min(len(host), len(reference)) - MAX_OFFSET

    def aligned(offset):
        # host[n + offset] against reference[n] for every n the two files share at any offset searched
        return host[MAX_OFFSET + offset:frames + offset] - reference[MAX_OFFSET:frames]

    offset = min(range(-MAX_OFFSET, MAX_OFFSET + 1), key=lambda candidate: np.max(np.abs(aligned(candidate))))
    start = int(START_SECONDS * rate)
    shifted = host[offset:offset + len(reference)] if offset >= 0 else np.vstack(
        [np.zeros((-offset, channels)), host[:len(reference) + offset]])
    shared = min(len(shifted), len(reference))
    unshifted = min(len(host), len(reference))

    return {
        "offset": offset,
        "whole": level_db(shifted[:shared] - reference[:shared], peak),
        "start": level_db(shifted[:start] - reference[:start], peak),
        "after": level_db(shifted[start:shared] - reference[start:shared], peak),
        "unshifted": level_db(host[:unshifted] - reference[:unshifted], peak),
        "frames": (len(host), len(reference)),
    }


def describe(result):
    """One line for a report."""
    late = result["offset"]
    timing = "in step" if late == 0 else f"{abs(late)} samples {'late' if late > 0 else 'early'}"
    return (f"{timing}; difference (dB re peak) as written {result['unshifted']:.1f}, "
            f"lined up: whole {result['whole']:.1f}, first {int(START_SECONDS * 1000)} ms {result['start']:.1f}, "
            f"after {result['after']:.1f}; length {result['frames'][0]} vs {result['frames'][1]} frames")
