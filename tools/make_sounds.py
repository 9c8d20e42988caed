#!/usr/bin/env python3
"""Synthesizes the game's three sounds into assets/bgm/: 16-bit PCM mono WAV at 22050 Hz.

    python3 tools/make_sounds.py [output folder]

bgm.wav  a gentle waltz in C major, 8 bars; every note's tail wraps round to the start, so the
         file is one period of a seamless loop and the seam makes no click.
news.wav a short two-note chime, heard when an event begins.
love.wav a brighter rising jingle, heard after a choice worth 20 or more.

Only the standard library; the output is the same at every run. Run by hand when a sound changes
and commit the files.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def tone(midi, seconds, partials, decay, attack=0.006):
    """One note: partials (multiple, amplitude, decay factor), attack ramp, exponential decay."""
    f = freq(midi)
    n = int(seconds * RATE)
    out = [0.0] * n
    for mult, amp, speed in partials:
        w = 2.0 * math.pi * f * mult / RATE
        if f * mult >= RATE / 2:
            continue
        k = -speed / (decay * RATE)
        for i in range(n):
            out[i] += amp * math.sin(w * i) * math.exp(k * i)
    ramp = max(1, int(attack * RATE))
    for i in range(min(ramp, n)):
        out[i] *= i / ramp
    return out


_cache = {}


def note(kind, midi):
    key = (kind, midi)
    if key not in _cache:
        if kind == "box":  # music-box melody
            _cache[key] = tone(midi, 2.4, [(1, 1.0, 1.0), (2, 0.35, 2.2), (3, 0.12, 3.5)], 0.55)
        elif kind == "harp":  # soft chord plucks
            _cache[key] = tone(midi, 1.6, [(1, 1.0, 1.0), (2, 0.25, 2.0)], 0.35, attack=0.01)
        elif kind == "bass":
            _cache[key] = tone(midi, 2.6, [(1, 1.0, 1.0), (2, 0.2, 1.5)], 0.9, attack=0.02)
        elif kind == "bell":  # chimes: slightly stretched partials ring like a small bell
            _cache[key] = tone(midi, 1.6, [(1, 1.0, 1.0), (2.0, 0.5, 1.6), (3.01, 0.25, 2.4), (4.2, 0.1, 3.5)], 0.45, 0.003)
    return _cache[key]


def mix(buf, samples, start, gain, wrap):
    n = len(buf)
    for i, s in enumerate(samples):
        j = start + i
        if wrap:
            j %= n
        elif j >= n:
            break
        buf[j] += gain * s


C, D, E, F, G, A, B = 0, 2, 4, 5, 7, 9, 11


def bgm():
    beat = 60.0 / 84.0
    bars = [  # chord root (octave 3), triad (octave 4), melody per beat (octave 5, None = hold)
        (C, [C, E, G], [E, None, G]),
        (A - 12, [A - 12, C, E], [A, G, E]),
        (F - 12, [F - 12, A - 12, C], [F, None, A]),
        (G - 12, [G - 12, B - 12, D], [G, None, D]),
        (C, [C, E, G], [E, G, 12]),
        (E - 12, [E - 12, G - 12, B - 12], [B, None, G]),
        (F - 12, [F - 12, A - 12, C], [A, G, F]),
        (G - 12, [G - 12, B - 12, D], [D, None, None]),
    ]
    length = int(round(len(bars) * 3 * beat * RATE))
    buf = [0.0] * length
    for b, (root, triad, melody) in enumerate(bars):
        t0 = b * 3 * beat
        mix(buf, note("bass", 48 + root), int(t0 * RATE), 0.32, True)
        for k in (1, 2):
            for pitch in triad:
                mix(buf, note("harp", 60 + pitch), int((t0 + k * beat) * RATE), 0.09, True)
        for k, pitch in enumerate(melody):
            if pitch is not None:
                mix(buf, note("box", 72 + pitch), int((t0 + k * beat) * RATE), 0.30, True)
    return buf


def chime():
    buf = [0.0] * int(1.3 * RATE)
    mix(buf, note("bell", 84 + G - 12), 0, 0.5, False)  # G5
    mix(buf, note("bell", 84 + E), int(0.16 * RATE), 0.5, False)  # E6
    return buf


def jingle():
    buf = [0.0] * int(1.6 * RATE)
    for k, pitch in enumerate([C, E, G, 12, 16]):  # C6 E6 G6 C7 E7
        mix(buf, note("bell", 84 + pitch), int(k * 0.085 * RATE), 0.36, False)
    mix(buf, note("box", 84 + 12), int(0.34 * RATE), 0.25, False)
    mix(buf, note("box", 84 + G), int(0.34 * RATE), 0.2, False)
    return buf


def fade_out(buf, seconds):
    n = min(len(buf), int(seconds * RATE))
    for i in range(n):
        buf[len(buf) - n + i] *= 1.0 - (i + 1) / n


def write(path, buf, peak):
    top = max(abs(s) for s in buf) or 1.0
    scale = peak * 32767 / top
    frames = b"".join(struct.pack("<h", int(round(s * scale))) for s in buf)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "bgm")
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "bgm.wav"), bgm(), 0.45)
    for name, make in (("news.wav", chime), ("love.wav", jingle)):
        buf = make()
        fade_out(buf, 0.25)
        write(os.path.join(out, name), buf, 0.7)
    for name in ("bgm.wav", "news.wav", "love.wav"):
        print(name, os.path.getsize(os.path.join(out, name)), "bytes")


if __name__ == "__main__":
    main()
