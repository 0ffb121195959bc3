"""Runs the built ferrox-render over generated test signals."""

import os
import subprocess


class Renderer:
    """The offline renderer at a path, with a folder for its inputs and outputs."""

    def __init__(self, executable, work_folder):
        self.executable = executable
        self.work_folder = work_folder

    def render(self, inputs, name, settings, tail_seconds=0.5):
        """Renders the input files with one set of parameter values into a folder of their own; returns that folder.

        Several inputs go to the renderer in one call, which renders them in parallel."""
        out_dir = os.path.join(self.work_folder, name)
        # One render job per call: the caller already runs as many calls at once as there are cores.
        command = [self.executable, *inputs, '--out-dir', out_dir, '--tail', str(tail_seconds), '--jobs', '1']
        for parameter_id, value in settings.items():
            command += ['--set', f'{parameter_id}={value}']
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            raise RuntimeError(f'ferrox-render failed ({result.returncode}): {result.stderr.strip()}')
        return out_dir

    def output(self, out_dir, input_path):
        """The file the renderer wrote for an input."""
        return os.path.join(out_dir, os.path.splitext(os.path.basename(input_path))[0] + '.wav')
