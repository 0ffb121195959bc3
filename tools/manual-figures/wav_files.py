"""Reading and writing the WAV files exchanged with the renderer: 32-bit float out, 24-bit PCM (or float) in."""

import struct
import wave

import numpy as np


def write_float_wav(path, samples, rate):
    """Writes a mono 32-bit float WAV file, so that very quiet test signals keep their full precision."""
    data = np.asarray(samples, dtype='<f4').tobytes()
    fmt = struct.pack('<HHIIHH', 3, 1, rate, rate * 4, 4, 32)
    fact = struct.pack('<I', len(samples))
    chunks = (b'fmt ' + struct.pack('<I', len(fmt)) + fmt
              + b'fact' + struct.pack('<I', len(fact)) + fact
              + b'data' + struct.pack('<I', len(data)) + data)
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', 4 + len(chunks)) + b'WAVE' + chunks)


def read_float_wav(path):
    """Returns the samples of a mono float WAV file written by write_float_wav, exactly as stored."""
    with open(path, 'rb') as f:
        data = f.read()
    position = 12
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack('<I', data[position + 4:position + 8])[0]
        if chunk == b'data':
            return np.frombuffer(data[position + 8:position + 8 + size], dtype='<f4').astype(np.float64)
        position += 8 + size + (size & 1)
    raise ValueError(f'{path} has no data chunk')


def read_wav(path):
    """Returns (samples of the first channel as float64 in -1..1, sample rate) of a 16- or 24-bit PCM WAV file."""
    with wave.open(str(path), 'rb') as w:
        width = w.getsampwidth()
        channels = w.getnchannels()
        rate = w.getframerate()
        raw = np.frombuffer(w.readframes(w.getnframes()), dtype=np.uint8)

    if width == 3:
        bytes3 = raw.reshape(-1, 3).astype(np.int32)
        values = bytes3[:, 0] | (bytes3[:, 1] << 8) | (bytes3[:, 2] << 16)
        values = np.where(values >= 1 << 23, values - (1 << 24), values) / float(1 << 23)
    elif width == 2:
        values = raw.view('<i2') / 32768.0
    else:
        raise ValueError(f'{path}: {8 * width}-bit samples are not expected from the renderer')

    return values.reshape(-1, channels)[:, 0].astype(np.float64), rate
