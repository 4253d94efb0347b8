#!/usr/bin/env python3
"""Synthesises the game's music and sound effects into assets/Resources/Audio.

Everything is made here from sine waves and a little noise, so the sounds are this
project's own work. Needs only Python 3 and oggenc (Debian package vorbis-tools):

    python3 tools/audio/make_sounds.py            # every clip
    python3 tools/audio/make_sounds.py --only sfx_tap

The music tracks are rendered into a ring: a note that rings past the end of the loop
continues at its start, so the tracks loop without a seam.
"""

import argparse
import math
import random
import struct
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

RATE = 22050
OUT = Path(__file__).resolve().parents[2] / "assets" / "Resources" / "Audio"

A4 = 440.0
NOTE_NAMES = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(name):
    """'C4', 'F#3', 'Bb5' -> Hz."""
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    semis = NOTE_NAMES[letter] + shift + (octave - 4) * 12
    return A4 * 2 ** (semis / 12)


class Buffer:
    def __init__(self, seconds, ring=False):
        self.n = int(round(seconds * RATE))
        self.s = [0.0] * self.n
        self.ring = ring

    def add(self, start, samples):
        i0 = int(round(start * RATE))
        n = self.n
        s = self.s
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.ring:
                    break
                i %= n
            s[i] += v


def envelope(t, attack, decay_rate, length, release):
    """Attack ramp, exponential decay, and a release ramp over the last `release` seconds."""
    if t < attack:
        a = t / attack
    else:
        a = math.exp(-(t - attack) * decay_rate)
    if t > length - release:
        a *= max(0.0, (length - t) / release)
    return a


def tone(f, length, partials, attack=0.005, decay=3.0, release=0.05, vibrato=0.0, gain=1.0):
    """Additive tone: partials are (multiple, level, extra decay)."""
    out = []
    two_pi = 2 * math.pi
    count = int(length * RATE)
    for i in range(count):
        t = i / RATE
        env = envelope(t, attack, decay, length, release)
        if env < 1e-5 and t > attack:
            out.extend([0.0] * (count - i))
            break
        ph = two_pi * f * t
        if vibrato:
            ph += vibrato * math.sin(two_pi * 4.8 * t)
        v = 0.0
        for mult, level, extra in partials:
            v += level * math.exp(-extra * t) * math.sin(ph * mult)
        out.append(gain * env * v)
    return out


def bell(f, length=1.6, gain=0.3):
    return tone(f, length, [(1, 1.0, 0), (2, 0.35, 3), (3, 0.12, 6), (4.2, 0.08, 9)], attack=0.004, decay=2.6,
                release=0.1, gain=gain)


def pluck(f, length=0.9, gain=0.3):
    return tone(f, length, [(1, 1.0, 0), (2, 0.5, 5), (3, 0.25, 9), (4, 0.1, 14)], attack=0.003, decay=4.5,
                release=0.08, gain=gain)


def pad(f, length, gain=0.08):
    # Two slightly detuned voices with slow swells; few partials keep it soft.
    a = tone(f * 0.998, length, [(1, 1.0, 0), (2, 0.18, 0.3), (3, 0.05, 0.5)], attack=0.9, decay=0.25,
             release=0.9, gain=gain)
    b = tone(f * 1.002, length, [(1, 1.0, 0), (2, 0.15, 0.3)], attack=1.1, decay=0.25, release=0.9, gain=gain)
    return [x + y for x, y in zip(a, b)]


def bass(f, length, gain=0.22):
    return tone(f, length, [(1, 1.0, 0), (2, 0.3, 2)], attack=0.01, decay=1.2, release=0.15, gain=gain)


def noise_tick(length, gain, tone_hz=0.0, rng=None):
    rng = rng or random.Random(1)
    out = []
    prev = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        env = math.exp(-t * 60)
        n = rng.uniform(-1, 1)
        prev = 0.6 * prev + 0.4 * n  # a softer, duller noise
        v = prev
        if tone_hz:
            v = 0.5 * v + math.sin(2 * math.pi * tone_hz * t)
        out.append(gain * env * v)
    return out


def glide(f0, f1, length, gain, partials=((1, 1.0, 0),), decay=4.0, attack=0.004):
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = f0 * (f1 / f0) ** (t / length)
        phase += 2 * math.pi * f / RATE
        env = envelope(t, attack, decay, length, 0.03)
        v = sum(level * math.exp(-extra * t) * math.sin(phase * mult) for mult, level, extra in partials)
        out.append(gain * env * v)
    return out


# ---- Music ------------------------------------------------------------------------------------

def music_menu():
    """A calm waltz-free lullaby in C: Cmaj7, Am7, Fmaj7, G6, four rounds, with a bell tune."""
    bpm = 76
    beat = 60 / bpm
    bar = 4 * beat
    bars = 16
    buf = Buffer(bars * bar, ring=True)
    chords = [("C3", ["E4", "G4", "B4"]), ("A2", ["C4", "E4", "G4"]), ("F2", ["A3", "C4", "E4"]),
              ("G2", ["B3", "D4", "E4"])]
    tunes = [
        # (beat offset, note, length in beats) for each of the four rounds of chords
        [(0, "E5", 2), (2, "G5", 1), (3, "D5", 1), (4, "C5", 3), (8, "A4", 2), (10, "C5", 2), (12, "D5", 3),
         (15, "B4", 1)],
        [(0, "G5", 1.5), (1.5, "E5", 0.5), (2, "D5", 2), (4, "E5", 2), (6, "C5", 2), (8, "A4", 3), (12, "B4", 2),
         (14, "D5", 2)],
        [(0, "E5", 2), (2, "G5", 1), (3, "A5", 1), (4, "G5", 3), (8, "E5", 2), (10, "D5", 2), (12, "C5", 2),
         (14, "D5", 2)],
        [(0, "E5", 1), (1, "D5", 1), (2, "C5", 2), (4, "A4", 2), (6, "G4", 2), (8, "A4", 2), (10, "C5", 2),
         (12, "B4", 2), (14, "G4", 2)],
    ]
    for round_ in range(4):
        for c, (root, notes) in enumerate(chords):
            t0 = (round_ * 4 + c) * bar
            for n in notes:
                buf.add(t0, pad(freq(n), bar + 1.2))
            buf.add(t0, bass(freq(root), 2 * beat))
            buf.add(t0 + 2 * beat, bass(freq(root) * 1.5, 2 * beat, gain=0.12))
            # A soft broken chord on the off-beats.
            for k, n in enumerate([notes[0], notes[1], notes[2], notes[1]]):
                buf.add(t0 + (k + 0.5) * beat, pluck(freq(n), 0.8, gain=0.07))
        for at, n, length in tunes[round_]:
            buf.add(round_ * 4 * bar + at * beat, bell(freq(n), max(1.2, length * beat + 0.6), gain=0.2))
    return buf


def music_game():
    """A lighter loop in F for thinking over: Dm9, Bbmaj7, F, C, rippling arpeggios."""
    bpm = 92
    beat = 60 / bpm
    bar = 4 * beat
    bars = 16
    buf = Buffer(bars * bar, ring=True)
    chords = [("D2", ["D4", "F4", "A4", "E5"]), ("Bb1", ["D4", "F4", "A4", "C5"]), ("F2", ["C4", "F4", "A4", "C5"]),
              ("C2", ["C4", "E4", "G4", "D5"])]
    rng = random.Random(7)
    for b in range(bars):
        root, notes = chords[b % 4]
        t0 = b * bar
        for n in notes[:3]:
            buf.add(t0, pad(freq(n) / 2, bar + 1.0, gain=0.05))
        buf.add(t0, bass(freq(root), 1.5 * beat, gain=0.2))
        buf.add(t0 + 2.5 * beat, bass(freq(root), 1.2 * beat, gain=0.12))
        # Eighth-note arpeggio, up and down.
        order = [0, 1, 2, 3, 2, 1, 2, 3] if b % 2 == 0 else [0, 2, 1, 3, 2, 3, 1, 2]
        for k, idx in enumerate(order):
            g = 0.09 if k % 2 == 0 else 0.06
            buf.add(t0 + k * beat / 2, pluck(freq(notes[idx]), 0.7, gain=g))
        # A soft shaker on the off-beats of the second half.
        if b >= 8:
            for k in range(4):
                buf.add(t0 + (k + 0.5) * beat, noise_tick(0.06, 0.025, rng=rng))
    melody = [(0, "A5", 2), (2, "G5", 1), (3, "F5", 1), (4, "D5", 4), (8, "F5", 2), (10, "E5", 2), (12, "C5", 4),
              (16, "A5", 1), (17, "C6", 1), (18, "A5", 2), (20, "F5", 4), (24, "G5", 2), (26, "E5", 2),
              (28, "D5", 2), (30, "E5", 2)]
    for at, n, length in melody:  # the tune sings over the second half only
        buf.add(8 * bar + at * beat, bell(freq(n), max(1.0, length * beat + 0.5), gain=0.13))
    return buf


# ---- Effects ----------------------------------------------------------------------------------

def sfx_tap():
    buf = Buffer(0.12)
    buf.add(0, glide(1100, 620, 0.09, 0.5, partials=((1, 1.0, 0), (2, 0.2, 30)), decay=40))
    return buf


def sfx_key():
    buf = Buffer(0.09)
    buf.add(0, noise_tick(0.05, 0.35, tone_hz=1500, rng=random.Random(3)))
    buf.add(0, tone(freq("G5"), 0.08, [(1, 1.0, 0), (3, 0.2, 40)], decay=45, release=0.02, gain=0.2))
    return buf


def sfx_wrong():
    buf = Buffer(0.45)
    soft_square = ((1, 1.0, 0), (3, 0.25, 4), (5, 0.1, 8))
    buf.add(0.0, glide(330, 300, 0.17, 0.35, partials=soft_square, decay=6))
    buf.add(0.17, glide(250, 205, 0.26, 0.35, partials=soft_square, decay=5))
    return buf


def sfx_solved():
    buf = Buffer(1.0)
    for k, n in enumerate(["C5", "E5", "G5", "C6"]):
        buf.add(k * 0.07, bell(freq(n), 0.75, gain=0.22))
    return buf


def sfx_reveal():
    buf = Buffer(0.6)
    for k, n in enumerate(["G5", "D6", "G6", "B6", "D7"]):
        buf.add(k * 0.045, tone(freq(n), 0.35, [(1, 1.0, 0), (2, 0.2, 12)], decay=9, release=0.05, gain=0.13))
    buf.add(0, glide(1200, 2400, 0.3, 0.05, decay=6))
    return buf


def sfx_level_complete():
    buf = Buffer(2.0)
    steps = ["C5", "E5", "G5", "C6"]
    for k, n in enumerate(steps):
        buf.add(k * 0.12, bell(freq(n), 0.6, gain=0.2))
    for n in ["C5", "E5", "G5", "C6", "E6"]:
        buf.add(0.5, bell(freq(n), 1.5, gain=0.12))
    for n in ["C3", "G3"]:
        buf.add(0.5, bass(freq(n), 1.4, gain=0.2))
    return buf


CLIPS = {
    "music_menu": (music_menu, "2"),
    "music_game": (music_game, "2"),
    "sfx_tap": (sfx_tap, "4"),
    "sfx_key": (sfx_key, "4"),
    "sfx_wrong": (sfx_wrong, "4"),
    "sfx_solved": (sfx_solved, "4"),
    "sfx_reveal": (sfx_reveal, "4"),
    "sfx_level_complete": (sfx_level_complete, "4"),
}


def write_ogg(name, buf, quality):
    peak = max(1e-9, max(abs(v) for v in buf.s))
    scale = 0.7 / peak  # about -3 dBFS
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * scale)) * 32767)) for v in buf.s)
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / (name + ".wav")
        with wave.open(str(wav), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(frames)
        OUT.mkdir(parents=True, exist_ok=True)
        target = OUT / (name + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", quality, "-o", str(target), str(wav)], check=True)
    print(f"{target.relative_to(OUT.parents[2])}: {buf.n / RATE:.2f} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", action="append", choices=sorted(CLIPS), help="make only this clip")
    args = parser.parse_args()
    for name in args.only or CLIPS:
        make, quality = CLIPS[name]
        write_ogg(name, make(), quality)
    return 0


if __name__ == "__main__":
    sys.exit(main())
