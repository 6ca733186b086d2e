"""Peak and loudness of a sound file, as the asset build sets them and scripts/sound-levels.py
checks them.

Loudness here is the mean power of the file's audible 50 ms windows (those above -50 dBFS),
in dBFS: silence between words and before a voice does not lower it, so a short chime and a
long sentence at the same loudness sound about as loud.
"""
import array
import math
import subprocess

RATE = 44100
WINDOW = RATE // 20
GATE_DB = -50.0


def samples(path):
    """The file decoded to 16-bit mono samples at 44.1 kHz (its dither seeded alike each time)."""
    done = subprocess.run(["sox", "-R", str(path), "-t", "raw", "-e", "signed", "-b", "16", "-c",
                           "1", "-r", str(RATE), "-"], capture_output=True)
    if done.returncode != 0:
        raise OSError(f"sox cannot decode {path}: {done.stderr.decode().strip()}")
    data = array.array("h")
    data.frombytes(done.stdout[:len(done.stdout) // 2 * 2])
    return data


def db(value):
    return 20 * math.log10(value) if value > 0 else -120.0


def peak_db(data):
    return db(max((abs(s) for s in data), default=0) / 32768)


def loudness_db(data):
    powers = []
    for start in range(0, len(data), WINDOW):
        window = data[start:start + WINDOW]
        power = sum(s * s for s in window) / (len(window) * 32768.0 * 32768.0)
        if power > 10 ** (GATE_DB / 10):
            powers.append(power)
    return 10 * math.log10(sum(powers) / len(powers)) if powers else -120.0
