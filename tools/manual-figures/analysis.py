"""Measurements on rendered audio: frequency response, spectrum, aliasing and level over time."""

import numpy as np


def frequency_response_db(x, y, rate, frequencies, bandwidth_octaves=1.0 / 24.0):
    """Gain of the path from x to y in dB at each of the given frequencies, averaged over a band around each.

    Valid for a linear path and a sweep x that covers the frequencies: y's spectrum divided by x's."""
    n = len(y)
    spectrum_x = np.fft.rfft(x, n)
    spectrum_y = np.fft.rfft(y, n)
    bins = np.fft.rfftfreq(n, 1.0 / rate)
    power = np.abs(spectrum_y) ** 2 / np.maximum(np.abs(spectrum_x) ** 2, 1e-300)
    half = 2.0 ** (bandwidth_octaves / 2.0)
    gains = []

    for f in frequencies:
        band = (bins >= f / half) & (bins <= f * half)
        if not band.any():
            band = np.abs(bins - f) == np.min(np.abs(bins - f))
        gains.append(10.0 * np.log10(np.mean(power[band])))

    return np.array(gains)


def amplitude_spectrum_db(y, rate, start_seconds, length=32768):
    """Spectrum of a steady stretch of y in dBFS: a sine of amplitude 1 reads 0 dB at its frequency.

    A 4-term Blackman-Harris window keeps the leakage of strong partials below about -92 dB, so that quiet
    partials between them stay visible."""
    start = int(start_seconds * rate)
    segment = y[start:start + length]
    if len(segment) < length:
        raise ValueError('the rendered file is shorter than the stretch to analyse')
    n = np.arange(length)
    window = (0.35875 - 0.48829 * np.cos(2 * np.pi * n / length) + 0.14128 * np.cos(4 * np.pi * n / length)
              - 0.01168 * np.cos(6 * np.pi * n / length))
    amplitude = np.abs(np.fft.rfft(segment * window)) * 2.0 / np.sum(window)
    return np.fft.rfftfreq(length, 1.0 / rate), 20.0 * np.log10(np.maximum(amplitude, 1e-12))


def partial_levels_db(frequencies, levels_db, targets, tolerance_hz):
    """The strongest level within tolerance_hz of each target frequency."""
    return np.array([np.max(levels_db[np.abs(frequencies - t) <= tolerance_hz]) for t in targets])


def aliased_frequencies(fundamental, rate, highest_harmonic=60):
    """Where harmonics above half the sample rate fold back to, leaving out those that land on a harmonic."""
    nyquist = rate / 2.0
    folded = []

    for k in range(1, highest_harmonic + 1):
        f = k * fundamental
        if f <= nyquist:
            continue
        f = f % rate
        f = rate - f if f > nyquist else f
        if min(abs(f - j * fundamental) for j in range(0, int(nyquist // fundamental) + 2)) > 50.0:
            folded.append(f)

    return sorted(set(round(f, 3) for f in folded))


def level_over_time_db(y, rate, window_seconds=0.02):
    """RMS level in dBFS over consecutive windows, with the time of each window's centre."""
    size = int(window_seconds * rate)
    count = len(y) // size
    frames = y[:count * size].reshape(count, size)
    rms = np.sqrt(np.mean(frames ** 2, axis=1))
    times = (np.arange(count) + 0.5) * window_seconds
    return times, 20.0 * np.log10(np.maximum(rms, 1e-10))
