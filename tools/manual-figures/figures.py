"""The manual's pictures, drawn with matplotlib and saved as compact palette PNG files."""

import io

import matplotlib

matplotlib.use('Agg')

import matplotlib.pyplot as plt  # noqa: E402  (the backend must be chosen first)
import numpy as np  # noqa: E402
from matplotlib.ticker import FuncFormatter  # noqa: E402
from PIL import Image  # noqa: E402

PEDAL_RED = '#b8321f'
OTHER_CIRCUITS = '#c9c4bd'
INPUT_GREY = '#8c8c8c'
DIST_COLOURS = {25: '#e8a33d', 50: '#c8552b', 100: '#5a1a10'}
FREQUENCY_TICKS = [20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000]

plt.rcParams.update({
    'font.size': 8.5,
    'axes.titlesize': 9.5,
    'axes.labelsize': 8.5,
    'axes.edgecolor': '#555555',
    'axes.grid': True,
    'grid.color': '#e4e0da',
    'grid.linewidth': 0.6,
    'legend.fontsize': 8,
    'legend.frameon': False,
})


def _hertz(value, _position):
    return f'{value / 1000:g}k' if value >= 1000 else f'{value:g}'


def _log_frequency_axis(axes, low, high):
    axes.set_xscale('log')
    axes.set_xlim(low, high)
    axes.set_xticks([f for f in FREQUENCY_TICKS if low <= f <= high])
    axes.xaxis.set_major_formatter(FuncFormatter(_hertz))
    axes.xaxis.set_minor_formatter(FuncFormatter(lambda *_: ''))
    axes.set_xlabel('Frequency (Hz)')


def save(figure, path, colours=48):
    """Writes the figure as a palette PNG without a timestamp, so that a rerun gives the same bytes."""
    buffer = io.BytesIO()
    figure.savefig(buffer, format='png', dpi=100, metadata={'Software': None})
    plt.close(figure)
    buffer.seek(0)
    image = Image.open(buffer).convert('RGB')
    image.quantize(colors=colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(path, optimize=True)


def response_grid(path, names, frequencies, responses):
    """Nine small frequency responses, each circuit over the others in grey."""
    figure, grid = plt.subplots(3, 3, figsize=(8.0, 5.6), sharex=True, sharey=True)
    low, high = _gain_limits(responses)

    for index, axes in enumerate(grid.flat):
        for other in range(len(names)):
            if other != index:
                axes.plot(frequencies, responses[other], color=OTHER_CIRCUITS, linewidth=0.8)
        axes.plot(frequencies, responses[index], color=PEDAL_RED, linewidth=1.8)
        axes.set_title(f'{index}  {names[index]}', loc='left')
        _log_frequency_axis(axes, frequencies[0], frequencies[-1])
        axes.set_ylim(low, high)
        if index < 6:
            axes.set_xlabel('')
        if index % 3 == 0:
            axes.set_ylabel('Gain (dB)')

    figure.suptitle('Small-signal frequency response of the nine circuits at default controls (HQ off)',
                    fontsize=10, x=0.01, ha='left')
    figure.tight_layout(rect=(0, 0, 1, 0.97))
    save(figure, path)


def _gain_limits(responses):
    low = 10.0 * np.floor(np.min(responses) / 10.0)
    high = 10.0 * np.ceil(np.max(responses) / 10.0) + 5.0
    return low, high


def circuit_figure(path, index, name, frequencies, responses, sweep_level_db, spectra, sine_level_db):
    """One circuit: its frequency response beside the spectra of a 110 Hz sine at three Dist settings."""
    figure = plt.figure(figsize=(8.0, 3.9))
    layout = figure.add_gridspec(len(spectra), 2, width_ratios=[1, 1.2], hspace=0.15)
    left = figure.add_subplot(layout[:, 0])

    for other in range(len(responses)):
        if other != index:
            left.plot(frequencies, responses[other], color=OTHER_CIRCUITS, linewidth=0.8)
    left.plot(frequencies, responses[index], color=PEDAL_RED, linewidth=1.8, label=name)
    _log_frequency_axis(left, frequencies[0], frequencies[-1])
    left.set_ylim(*_gain_limits(responses))
    left.set_ylabel('Gain (dB)')
    left.set_title(f'Frequency response, sweep at {sweep_level_db:g} dBFS', loc='left')
    left.legend(loc='lower center')

    first = None
    for row, dist in enumerate(sorted(spectra)):
        axes = figure.add_subplot(layout[row, 1], sharex=first)
        first = first or axes
        f, levels = spectra[dist]
        axes.fill_between(f, levels, -130, color=DIST_COLOURS[dist], linewidth=0.0, alpha=0.35)
        axes.plot(f, levels, color=DIST_COLOURS[dist], linewidth=0.6)
        _log_frequency_axis(axes, 50, 20000)
        axes.set_ylim(-120, 0)
        axes.set_yticks([-100, -60, -20])
        axes.text(0.985, 0.82, f'Dist {dist} %', transform=axes.transAxes, ha='right', fontsize=8.5)
        if row == 0:
            axes.set_title(f'Output spectrum (dBFS) of a 110 Hz sine at {sine_level_db:g} dBFS', loc='left')
        if row < len(spectra) - 1:
            axes.tick_params(labelbottom=False)
            axes.set_xlabel('')

    figure.suptitle(f'Circuit {index}: {name}', fontsize=10, x=0.01, ha='left')
    figure.subplots_adjust(left=0.075, right=0.985, bottom=0.12, top=0.86, wspace=0.22)
    save(figure, path)


def aliasing_figure(path, tone_hz, level_db, panels):
    """Spectra of a high sine through the pedal with HQ off and on; harmonics marked, everything else is aliasing.

    panels: a list of (title, frequencies, levels, harmonics, aliases) where harmonics and aliases are lists of
    (frequency, level) pairs."""
    figure, rows = plt.subplots(len(panels), 1, figsize=(8.0, 4.6), sharex=True)

    for axes, (title, f, levels, harmonics, aliases) in zip(rows, panels):
        axes.plot(f / 1000.0, levels, color=PEDAL_RED, linewidth=0.7)
        axes.plot([h / 1000.0 for h, _ in harmonics], [l for _, l in harmonics], 'o', color='#1f4e79',
                  markersize=4, label='harmonics of the tone')
        axes.plot([a / 1000.0 for a, _ in aliases], [l for _, l in aliases], 'x', color='#222222',
                  markersize=4, label='aliasing (folded back from above 24 kHz)')
        axes.set_xlim(0, f[-1] / 1000.0)
        axes.set_ylim(-130, 0)
        axes.set_ylabel('Level (dBFS)')
        axes.set_title(title, loc='left')
        axes.legend(loc='upper right')

    rows[-1].set_xlabel('Frequency (kHz)')
    figure.suptitle(f'A {tone_hz / 1000:g} kHz sine at {level_db:g} dBFS through circuit 0 at default controls, 48 kHz',
                    fontsize=10, x=0.01, ha='left')
    figure.tight_layout(rect=(0, 0, 1, 0.96))
    save(figure, path)


def gate_figure(path, input_curve, curves):
    """Level over time of a decaying note: the input, and the output with the gate off and at two settings."""
    figure, axes = plt.subplots(figsize=(8.0, 3.2))
    times, levels = input_curve
    axes.plot(times, levels, color=INPUT_GREY, linewidth=1.0, linestyle='--', label='input (note over hiss)')

    for label, (times, levels), colour in curves:
        axes.plot(times, levels, color=colour, linewidth=1.4, label=label)

    axes.set_xlim(0, input_curve[0][-1])
    axes.set_ylim(-100, 0)
    axes.set_xlabel('Time (s)')
    axes.set_ylabel('Level (dBFS, 20 ms RMS)')
    axes.set_title('A plucked note ringing out over hiss, circuit 0 at default controls', loc='left')
    axes.legend(loc='upper right')
    figure.tight_layout()
    save(figure, path)
