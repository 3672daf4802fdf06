#!/usr/bin/env python3
"""Synthesises the game's sounds from their recipes into small WAV files.

    python3 tools/make_sounds.py            # every sound in assets/Audio/Recipes.json
    python3 tools/make_sounds.py food cut   # only these

Recipes (assets/Audio/Recipes.json) list each sound as timed parts (a wave with a pitch sweep
and an envelope) or, for music, as note tracks on a beat grid. Waves are built from sine
harmonics below the Nyquist frequency, so nothing aliases even at low sample rates. Each file
is mono 16-bit PCM, scaled so its loudest sample sits at the recipe's peak (never clipping).
Loops wrap their release tails around to the start so they repeat without a seam.
Standard library only: json, math, random, struct, wave.
"""
import json
import math
import os
import random
import struct
import sys
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Audio")
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_hz(token):
    """'A4' -> 440, 'C#5', 'Eb3'."""
    name = token[0].upper()
    rest = token[1:]
    semis = NOTE_INDEX[name]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + semis
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def harmonics(wave_name, freq, rate, partials=40):
    """(multiple, amplitude) pairs of a band-limited wave at `freq`, at most `partials` of them
    (fewer partials: a darker tone)."""
    limit = rate * 0.45
    if wave_name == "sine":
        return [(1, 1.0)]
    out = []
    k = 1
    while k * freq < limit and k <= partials:
        if wave_name == "square" and k % 2 == 1:
            out.append((k, 1.0 / k))
        elif wave_name == "saw":
            out.append((k, 1.0 / k))
        elif wave_name == "triangle" and k % 2 == 1:
            out.append((k, (1.0 if (k // 2) % 2 == 0 else -1.0) / (k * k)))
        k += 1
    return out or [(1, 1.0)]


def envelope(t, length, attack, release):
    """Linear attack, hold, exponential-looking release over the last `release` seconds."""
    if t < 0 or t > length:
        return 0.0
    a = min(1.0, t / attack) if attack > 0 else 1.0
    left = length - t
    r = 1.0
    if release > 0 and left < release:
        x = left / release
        r = x * x
    return a * r


def render_part(buf, rate, part, loop):
    """Adds one part (a swept tone, noise or a drum) into buf."""
    wave_name = part.get("wave", "sine")
    start = part.get("at", 0.0)
    length = part["len"]
    f0 = part.get("from", 440.0)
    f1 = part.get("to", f0)
    gain = part.get("gain", 1.0)
    attack = part.get("attack", 0.005)
    release = part.get("release", length * 0.5)
    vib_hz = part.get("vibrato_hz", 0.0)
    vib_depth = part.get("vibrato", 0.0)  # fraction of the frequency
    cutoff = part.get("cutoff", 0.0)  # noise: one-pole low-pass in Hz (0 = white)
    partials = part.get("partials", 40)
    rng = random.Random(part.get("seed", 7))
    n = int(length * rate)
    first = int(start * rate)
    phase = 0.0
    lp = 0.0
    alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff / rate) if cutoff > 0 else 1.0
    parts = None
    for i in range(n):
        t = i / rate
        env = envelope(t, length, attack, release)
        if env <= 0.0:
            continue
        x = t / length if length > 0 else 0.0
        # Exponential sweep: equal pitch steps in equal times.
        freq = f0 * (f1 / f0) ** x if f0 > 0 and f1 > 0 else f0
        if vib_depth > 0:
            freq *= 1.0 + vib_depth * math.sin(2 * math.pi * vib_hz * t)
        phase += 2 * math.pi * freq / rate
        if wave_name == "noise":
            white = rng.uniform(-1.0, 1.0)
            lp += alpha * (white - lp)
            v = lp if cutoff > 0 else white
        else:
            if parts is None or i % 64 == 0:
                parts = harmonics(wave_name, freq, rate, partials)
            v = sum(a * math.sin(k * phase) for k, a in parts)
        j = first + i
        if loop:
            j %= len(buf)
        elif j >= len(buf):
            break
        buf[j] += v * env * gain


DRUMS = {
    # A falling sine thump.
    "kick": {"wave": "sine", "from": 140.0, "to": 45.0, "len": 0.18, "attack": 0.002, "release": 0.16},
    # A short bright noise tick.
    "hat": {"wave": "noise", "len": 0.04, "attack": 0.001, "release": 0.035, "gain": 0.35},
    # Mid noise with a tonal body.
    "snare": {"wave": "noise", "len": 0.12, "attack": 0.001, "release": 0.1, "cutoff": 4000.0, "gain": 0.6},
}


def render_track(buf, rate, track, beat_seconds, loop):
    step = track.get("step", 1.0) * beat_seconds
    tokens = track["notes"].split()
    i = 0
    while i < len(tokens):
        tok = tokens[i]
        if tok in (".", "-"):
            i += 1
            continue
        steps = 1
        while i + steps < len(tokens) and tokens[i + steps] == "-":
            steps += 1
        at = i * step
        if track.get("wave") in DRUMS:
            part = dict(DRUMS[track["wave"]])
            part["gain"] = part.get("gain", 1.0) * track.get("gain", 1.0)
            part["seed"] = i + 1
        else:
            hz = note_hz(tok)
            length = steps * step * track.get("legato", 0.9)
            part = {
                "wave": track.get("wave", "triangle"),
                "from": hz,
                "to": hz,
                "len": length,
                "attack": track.get("attack", 0.01),
                "release": min(track.get("release", 0.1), length),
                "gain": track.get("gain", 1.0),
                "vibrato": track.get("vibrato", 0.0),
                "vibrato_hz": track.get("vibrato_hz", 5.0),
                "partials": track.get("partials", 40),
            }
        part["at"] = at
        render_part(buf, rate, part, loop)
        i += steps


def render(recipe):
    rate = recipe.get("rate", 22050)
    loop = recipe.get("loop", False)
    if "bpm" in recipe:
        beat = 60.0 / recipe["bpm"]
        seconds = recipe["beats"] * beat
    else:
        beat = 0.0
        seconds = recipe["seconds"]
    buf = [0.0] * int(seconds * rate)
    for part in recipe.get("parts", []):
        render_part(buf, rate, part, loop)
    for track in recipe.get("tracks", []):
        render_track(buf, rate, track, beat, loop)
    peak = max(abs(v) for v in buf) or 1.0
    scale = recipe.get("peak", 0.7) / peak
    return rate, [v * scale for v in buf]


def write(path, rate, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples))


def main(argv):
    with open(os.path.join(ROOT, "Recipes.json"), encoding="utf-8") as f:
        recipes = json.load(f)["sounds"]
    names = argv or sorted(recipes)
    for name in names:
        if name not in recipes:
            print(f"make_sounds: no recipe named {name}", file=sys.stderr)
            return 1
        rate, samples = render(recipes[name])
        path = os.path.join(ROOT, name + ".wav")
        write(path, rate, samples)
        print(f"{name}.wav: {len(samples) / rate:.2f} s, {os.path.getsize(path) // 1024} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
