"""The test signals the manual's pictures are measured with, generated here so that no recording is needed."""

import numpy as np

RATE = 48000


def _fade(signal, seconds, rate):
    """Raised-cosine fade in and out, so that switching a tone on or off adds no click to its spectrum."""
    n = int(seconds * rate)
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(n) / n)
    signal[:n] *= ramp
    signal[-n:] *= ramp[::-1]
    return signal


def log_sweep(start_hz, end_hz, seconds, amplitude, rate=RATE, silence=0.5):
    """An exponential sine sweep followed by silence, for the small-signal frequency response."""
    t = np.arange(int(seconds * rate)) / rate
    growth = np.log(end_hz / start_hz)
    phase = 2.0 * np.pi * start_hz * seconds / growth * (np.exp(t * growth / seconds) - 1.0)
    sweep = _fade(amplitude * np.sin(phase), 0.05, rate)
    return np.concatenate([sweep, np.zeros(int(silence * rate))])


def sine(frequency, seconds, amplitude, rate=RATE):
    """A steady sine with short fades."""
    t = np.arange(int(seconds * rate)) / rate
    return _fade(amplitude * np.sin(2.0 * np.pi * frequency * t), 0.01, rate)


def plucked_note(frequency, seconds, peak, noise_rms, rate=RATE, lead_in=0.5, seed=1):
    """A plucked string that rings out over a steady hiss, the situation a noise gate is for.

    The string is a sum of harmonics whose upper partials die faster, as on a guitar; the hiss is white noise at
    noise_rms throughout, starting lead_in seconds before the pluck."""
    t = np.arange(int(seconds * rate)) / rate
    note = np.zeros_like(t)

    for k in range(1, 25):
        if k * frequency > 0.45 * rate:
            break
        decay = 0.8 / (1.0 + 0.1 * (k - 1))
        note += np.exp(-t / decay) * np.sin(2.0 * np.pi * k * frequency * t + 0.3 * k) / k

    note *= np.minimum(1.0, t / 0.003)
    note *= peak / np.max(np.abs(note))
    noise = np.random.default_rng(seed).standard_normal(int(lead_in * rate) + len(t)) * noise_rms
    return noise + np.concatenate([np.zeros(int(lead_in * rate)), note])
