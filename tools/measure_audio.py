#!/usr/bin/env python3
"""Measures a recording of the game's sound output, with nothing but the
standard library, so that a run with no speakers can still be judged:

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw build/release/kaveli ...
    python3 tools/measure_audio.py out.raw [--s16] [--quiet-from S --quiet-to S]

The file is what SDL's disk driver writes for the game's mixer format: 32-bit
float little-endian stereo at 44100 Hz, no header (--s16: signed 16-bit, as
other programs may write). Prints the length, the peak (and the largest
sample, which must stay under full scale) and loudness, each quarter second's
level, and the moments where a sound starts (a jump in level over the quarter
second before). With --quiet-from/--quiet-to, the RMS of that stretch too (the
music alone) and how far it sits under the whole recording's peak. Exit status
1 when the recording is silent or a sample reaches full scale.
"""
import array
import math
import sys

RATE = 44100
CHANNELS = 2
WINDOW = RATE // 100  # 10 ms


def db(x):
    return 20 * math.log10(x) if x > 0 else -120.0


def main(path, s16=False, quiet=None):
    samples = array.array("h" if s16 else "f")
    with open(path, "rb") as f:
        data = f.read()
    data = data[:len(data) - len(data) % samples.itemsize]
    samples.frombytes(data)
    if sys.byteorder != "little":
        samples.byteswap()
    scale = 32768.0 if s16 else 1.0
    # Mono by the louder channel, as a float where 1 is full scale.
    frames = len(samples) // CHANNELS
    mono = [max(abs(samples[2 * i]), abs(samples[2 * i + 1])) / scale for i in range(frames)]
    if not mono:
        print("empty recording")
        return 1
    peak = max(mono)
    rms = math.sqrt(sum(v * v for v in mono) / len(mono))
    print(f"{path}: {frames / RATE:.2f} s, peak {db(peak):.2f} dBFS (largest sample {peak:.4f} of full scale), "
          f"rms {db(rms):.1f} dBFS")
    if quiet:
        a, b = (int(t * RATE) for t in quiet)
        stretch = mono[a:b]
        if stretch:
            q = math.sqrt(sum(v * v for v in stretch) / len(stretch))
            print(f"quiet stretch {quiet[0]:.2f}-{quiet[1]:.2f} s: rms {db(q):.1f} dBFS, "
                  f"{db(peak) - db(q):.1f} dB under the peak")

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
    # The game's limiter holds the mix at -1 dBFS; a sample at full scale is a clip.
    clipped = peak >= 1.0 - 1e-4
    if silent:
        print("SILENT")
    if clipped:
        print("CLIPS (a sample at full scale)")
    elif peak >= 10 ** (-1.05 / 20):
        print("held at the limiter's ceiling (-1 dBFS)")
    return 1 if silent or clipped else 0


if __name__ == "__main__":
    args = sys.argv[1:]
    s16 = "--s16" in args
    args = [a for a in args if a != "--s16"]
    quiet = None
    if "--quiet-from" in args and "--quiet-to" in args:
        i, j = args.index("--quiet-from"), args.index("--quiet-to")
        quiet = (float(args[i + 1]), float(args[j + 1]))
        args = [a for k, a in enumerate(args) if k not in (i, i + 1, j, j + 1)]
    if len(args) != 1:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(args[0], s16, quiet))
