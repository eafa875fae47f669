#!/usr/bin/env python3
"""Measures a recording of the game's sound output, with nothing but the
standard library, so that a run with no speakers can still be judged:

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw build/release/kaveli ...
    python3 tools/measure_audio.py out.raw

The file is what SDL's disk driver writes for the game's device format:
signed 16-bit little-endian stereo at 44100 Hz, no header. Prints the length,
the peak and loudness, each quarter second's level, and the moments where a
sound starts (a jump in level over the quarter second before). Exit status 1
when the recording is silent or clips.
"""
import array
import math
import sys

RATE = 44100
CHANNELS = 2
WINDOW = RATE // 100  # 10 ms


def db(x):
    return 20 * math.log10(x) if x > 0 else -120.0


def main(path):
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    # Mono by the louder channel, as a float from -1 to 1.
    frames = len(samples) // CHANNELS
    mono = [max(abs(samples[2 * i]), abs(samples[2 * i + 1])) / 32768.0 for i in range(frames)]
    if not mono:
        print("empty recording")
        return 1
    peak = max(mono)
    rms = math.sqrt(sum(v * v for v in mono) / len(mono))
    print(f"{path}: {frames / RATE:.2f} s, peak {db(peak):.1f} dBFS, rms {db(rms):.1f} dBFS")

    levels = []
    for start in range(0, frames - WINDOW + 1, WINDOW):
        chunk = mono[start:start + WINDOW]
        levels.append(math.sqrt(sum(v * v for v in chunk) / WINDOW))
    onsets = []
    for i in range(len(levels)):
        # A start: twice the typical level (+6 dB) of the quarter second before.
        window = sorted(levels[max(0, i - 25):i])
        before = window[len(window) // 2] if window else 0
        if levels[i] > 2 * before + 1e-4 and levels[i] > 10 ** (-40 / 20):
            if not onsets or i - onsets[-1] > 10:
                onsets.append(i)
    print("sound starts at (s):", " ".join(f"{i * WINDOW / RATE:.2f}" for i in onsets) or "none")
    quarter = 25
    line = []
    for i in range(0, len(levels), quarter):
        q = levels[i:i + quarter]
        line.append(f"{db(max(q)):.0f}")
    print("level per 0.25 s (dBFS):", " ".join(line))
    silent = peak < 10 ** (-60 / 20)
    clipped = peak >= 10 ** (-1 / 20)
    if silent:
        print("SILENT")
    if clipped:
        print("CLIPS (peak at or above -1 dBFS)")
    return 1 if silent or clipped else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
