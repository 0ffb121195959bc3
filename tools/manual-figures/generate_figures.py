#!/usr/bin/python3
"""Draws the manual's pictures from renders of the built plug-in.

Every picture is measured: test signals generated here go through the offline renderer (which runs the plug-in's
own processor) and the rendered files are analysed. Run it through scripts/generate-manual-figures.sh, which
builds the renderer first."""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile
import time

import numpy as np

import analysis
import figures
import signals
from renderer import Renderer
from wav_files import read_float_wav, read_wav, write_float_wav

SWEEP_LEVELS_DB = [-60, -80, -100, -120]
SMALL_SIGNAL_TOLERANCE_DB = 0.25
SINE_LEVEL_DB = -30
DIST_SETTINGS = [25, 50, 100]
ALIASING_TONE_HZ = 5000
ALIASING_LEVEL_DB = -12
GATE_SETTINGS = [40, 60]
RESPONSE_FREQUENCIES = np.geomspace(20.0, 20000.0, 400)

# Silence ahead of each sweep, left out of the analysis: a freshly prepared pedal puts out a small level-independent
# settling transient (about -80 dBFS, gone after 0.2 s: the DC blockers settling on the diode tables' offsets) and
# fades its circuit in, both of which would otherwise count as part of the quietest sweeps' response.
SWEEP_LEAD_IN_SECONDS = 0.5


def circuit_names(executable):
    """The circuit names as the built renderer lists them in its help."""
    text = subprocess.run([executable, '--help'], stdout=subprocess.PIPE, text=True, check=True).stdout
    section = text.split('Circuit types')[1]
    names = [name for _, name in re.findall(r'^  (\d+)  (.+)$', section, flags=re.MULTILINE)]
    if len(names) != 9:
        raise RuntimeError(f'expected nine circuits in the renderer help, found {len(names)}')
    return names


def slug(name):
    return re.sub(r'[^a-z0-9]+', '-', name.lower()).strip('-')


def db_to_gain(level_db):
    return 10.0 ** (level_db / 20.0)


class Inputs:
    """The generated test signals, written once as WAV files."""

    def __init__(self, folder):
        self.folder = folder
        lead_in = np.zeros(int(SWEEP_LEAD_IN_SECONDS * signals.RATE))
        self.sweeps = {level: self._write(f'sweep{-level}dB', np.concatenate(
                           [lead_in, signals.log_sweep(10.0, 23000.0, 4.0, db_to_gain(level))]))
                       for level in SWEEP_LEVELS_DB}
        self.sine_110 = self._write('sine110', signals.sine(110.0, 2.0, db_to_gain(SINE_LEVEL_DB)))
        self.sine_high = self._write('sine5k', signals.sine(ALIASING_TONE_HZ, 2.0, db_to_gain(ALIASING_LEVEL_DB)))
        self.note = self._write('note', signals.plucked_note(110.0, 5.0, db_to_gain(-6), db_to_gain(-70)))

    def _write(self, name, samples):
        path = os.path.join(self.folder, name + '.wav')
        write_float_wav(path, samples.astype(np.float32), signals.RATE)
        return path


def small_signal_response(renderer, inputs, outputs_folder):
    """The response at the loudest sweep level that still matches the response 20 dB quieter, so the circuit's
    clipping plays no part and the curve stays clear of the output file's noise floor."""
    curves = {}
    for level, path in inputs.sweeps.items():
        y, rate = read_wav(renderer.output(outputs_folder, path))
        start = int(SWEEP_LEAD_IN_SECONDS * rate)
        curves[level] = analysis.frequency_response_db(read_float_wav(path)[start:], y[start:], rate,
                                                       RESPONSE_FREQUENCIES)

    for louder, quieter in zip(SWEEP_LEVELS_DB, SWEEP_LEVELS_DB[1:]):
        if np.max(np.abs(curves[louder] - curves[quieter])) < SMALL_SIGNAL_TOLERANCE_DB:
            return louder, curves[louder]

    raise RuntimeError(f'no sweep level gives a level-independent response in {outputs_folder}')


def sine_spectrum(renderer, out_dir, input_path):
    y, rate = read_wav(renderer.output(out_dir, input_path))
    return analysis.amplitude_spectrum_db(y, rate, start_seconds=1.0)


def render_all(renderer, inputs, count):
    """Every render the pictures need, as many at once as there are cores; returns the output folder of each."""
    jobs = {}
    for circuit in range(count):
        jobs[('response', circuit)] = (list(inputs.sweeps.values()), {'MODS': circuit, 'HQ': 'off'})
        for dist in DIST_SETTINGS:
            jobs[('sine', circuit, dist)] = ([inputs.sine_110], {'MODS': circuit, 'DIST': dist, 'HQ': 'off'})
    for hq in ('off', 'on'):
        jobs[('aliasing', hq)] = ([inputs.sine_high], {'MODS': 0, 'HQ': hq})
    for gate in [0] + GATE_SETTINGS:
        jobs[('gate', gate)] = ([inputs.note], {'MODS': 0, 'GATE': gate})

    def run(key):
        files, settings = jobs[key]
        return key, renderer.render(files, '-'.join(str(part) for part in key), settings)

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        return dict(pool.map(run, jobs))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--renderer', required=True, help='the built ferrox-render')
    parser.add_argument('--out', required=True, help='folder for the PNG files')
    arguments = parser.parse_args()
    os.makedirs(arguments.out, exist_ok=True)
    started = time.monotonic()

    names = circuit_names(arguments.renderer)

    with tempfile.TemporaryDirectory(prefix='ferrox-figures-') as work:
        inputs = Inputs(work)
        renderer = Renderer(arguments.renderer, work)
        outputs = render_all(renderer, inputs, len(names))
        rendered = time.monotonic()

        responses, sweep_levels = [], []
        for circuit in range(len(names)):
            level, curve = small_signal_response(renderer, inputs, outputs[('response', circuit)])
            sweep_levels.append(level)
            responses.append(curve)

        written = [os.path.join(arguments.out, 'circuit-responses.png')]
        figures.response_grid(written[-1], names, RESPONSE_FREQUENCIES, responses)

        for circuit, name in enumerate(names):
            spectra = {dist: sine_spectrum(renderer, outputs[('sine', circuit, dist)], inputs.sine_110)
                       for dist in DIST_SETTINGS}
            written.append(os.path.join(arguments.out, f'circuit-{circuit}-{slug(name)}.png'))
            figures.circuit_figure(written[-1], circuit, name, RESPONSE_FREQUENCIES, responses,
                                   sweep_levels[circuit], spectra, SINE_LEVEL_DB)

        panels = []
        for hq in ('off', 'on'):
            f, levels = sine_spectrum(renderer, outputs[('aliasing', hq)], inputs.sine_high)
            harmonic_hz = [k * ALIASING_TONE_HZ for k in range(1, int(f[-1] // ALIASING_TONE_HZ) + 1)]
            alias_hz = analysis.aliased_frequencies(ALIASING_TONE_HZ, signals.RATE)
            harmonic_db = analysis.partial_levels_db(f, levels, harmonic_hz, 20.0)
            alias_db = analysis.partial_levels_db(f, levels, alias_hz, 20.0)
            total_alias_db = 10.0 * np.log10(np.sum(10.0 ** (alias_db / 10.0)))
            title = (f'HQ {hq}: aliasing products together at {total_alias_db - harmonic_db[0]:.0f} dB '
                     f'relative to the tone, the strongest at {np.max(alias_db) - harmonic_db[0]:.0f} dB')
            panels.append((title, f, levels, list(zip(harmonic_hz, harmonic_db)), list(zip(alias_hz, alias_db))))
            print(f'HQ {hq}: tone {harmonic_db[0]:.1f} dBFS, aliasing total {total_alias_db:.1f} dBFS, '
                  f'strongest {np.max(alias_db):.1f} dBFS')
        written.append(os.path.join(arguments.out, 'hq-aliasing.png'))
        figures.aliasing_figure(written[-1], ALIASING_TONE_HZ, ALIASING_LEVEL_DB, panels)

        note_times, note_levels = analysis.level_over_time_db(read_float_wav(inputs.note), signals.RATE)
        gate_colours = {0: '#e8a33d', GATE_SETTINGS[0]: '#c8552b', GATE_SETTINGS[1]: '#5a1a10'}
        curves = []
        for gate in [0] + GATE_SETTINGS:
            y, rate = read_wav(renderer.output(outputs[('gate', gate)], inputs.note))
            label = 'output, Noise Gate off' if gate == 0 else f'output, Noise Gate {gate} %'
            curves.append((label, analysis.level_over_time_db(y, rate), gate_colours[gate]))
        written.append(os.path.join(arguments.out, 'noise-gate.png'))
        figures.gate_figure(written[-1], (note_times, note_levels), curves)

    for circuit, level in enumerate(sweep_levels):
        print(f'circuit {circuit} ({names[circuit]}): small-signal sweep at {level} dBFS')
    for path in written:
        print(f'{path}: {os.path.getsize(path)} bytes')
    print(f'{len(written)} pictures in {time.monotonic() - started:.1f} s (renders {rendered - started:.1f} s)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
