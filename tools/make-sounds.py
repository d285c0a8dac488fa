#!/usr/bin/env python3
"""Writes the game's short sound effects into content/sounds: tones, sweeps and noise made here,
as 16-bit mono WAV files. The music loop is written as Ogg Vorbis when `oggenc` is installed
(Debian package vorbis-tools), else as WAV. The output is deterministic: running it twice gives the same
files, so the committed sounds can be regenerated and compared.

Usage: tools/make-sounds.py [output folder]   (default: content/sounds beside this script)
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import wave

RATE = 22050


def envelope(i, n, attack=0.005, release=0.5):
    """Linear attack over `attack` seconds, exponential decay shaped by `release` (0..1 of n)."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    d = math.exp(-5.0 * (i / n) / max(release, 1e-3))
    return a * d


def tone(freq, seconds, shape="sine", release=0.5, volume=0.6):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        phase = (freq * i / RATE) % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * phase)
        elif shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
        else:  # triangle
            v = 4 * abs(phase - 0.5) - 1
        out.append(v * envelope(i, n, release=release) * volume)
    return out


def sweep(f0, f1, seconds, release=0.7, volume=0.6):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * (i / n)
        phase += f / RATE
        out.append(math.sin(2 * math.pi * phase) * envelope(i, n, release=release) * volume)
    return out


def noise(seconds, seed, smooth=0.0, release=0.4, volume=0.7):
    """White noise through a one-pole low-pass (`smooth` 0 = none, towards 1 = darker)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last * envelope(i, n, release=release) * volume)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))


def music_loop():
    """Two bars of a soft arpeggio: C, A minor, F, G."""
    notes = [261.63, 329.63, 392.00, 329.63, 220.00, 261.63, 329.63, 261.63,
             174.61, 220.00, 261.63, 220.00, 196.00, 246.94, 293.66, 246.94]
    return concat(*[tone(f, 0.25, "triangle", release=0.9, volume=0.35) for f in notes])


SOUNDS = {
    "Tap": lambda: tone(1200, 0.04, release=0.3),
    "Shoot": lambda: mix(noise(0.09, seed=1, smooth=0.3, release=0.25), tone(180, 0.09, "square", 0.3, 0.3)),
    "Hit": lambda: mix(noise(0.12, seed=2, smooth=0.6, release=0.3), sweep(500, 200, 0.12, 0.4, 0.4)),
    "Explosion": lambda: mix(noise(0.5, seed=3, smooth=0.85, release=0.5, volume=1.0), sweep(120, 40, 0.5, 0.6, 0.5)),
    "Join": lambda: concat(tone(660, 0.07, release=0.6), tone(990, 0.12, release=0.6)),
    "Win": lambda: concat(*[tone(f, 0.15, "triangle", release=0.8) for f in (523.25, 659.25, 783.99)],
                          tone(1046.5, 0.4, "triangle", release=0.7)),
    "Lose": lambda: concat(*[tone(f, 0.18, "triangle", release=0.8) for f in (392.0, 329.63, 261.63)],
                           tone(196.0, 0.45, "triangle", release=0.7)),
    "MusicLoop": music_loop,
}

# Sounds kept as Ogg Vorbis: the long ones.
OGG = {"MusicLoop"}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    have_ogg = shutil.which("oggenc") is not None
    for name, make in SOUNDS.items():
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, make())
        if name in OGG and have_ogg:
            ogg = os.path.join(out_dir, name + ".ogg")
            # A fixed serial number keeps the output the same from run to run.
            subprocess.run(["oggenc", "--quiet", "-q", "2", "--serial", "1", "-o", ogg, path], check=True)
            os.remove(path)
            path = ogg
        print("wrote", os.path.relpath(path))
    if not have_ogg:
        print("oggenc not found (package vorbis-tools): the music loop was written as WAV")

if __name__ == "__main__":
    main()
