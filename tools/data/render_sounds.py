#!/usr/bin/env python3
"""Reference renderer for content/Sounds/*.json, written straight from content/README.md.

It is slow (plain Python) and only meant for checking: it reports each clip's length, peak and
clipped samples and can write WAV files to listen to.

    python3 tools/data/render_sounds.py                 # report only
    python3 tools/data/render_sounds.py --wav /tmp/snd  # also write /tmp/snd/<name>.wav
    python3 tools/data/render_sounds.py slash eat       # only some clips
"""
import argparse
import array
import json
import math
import os
import struct
import sys
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content", "Sounds"))
SEMI = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_freq(name):
    letter, rest, acc = name[0], name[1:], 0
    if rest and rest[0] in "#b":
        acc = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 440.0 * 2 ** ((12 * (int(rest) + 1) + SEMI[letter] + acc - 69) / 12)


def wave_value(kind, p, duty):
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "square":
        return 1.0 if p < duty else -1.0
    if kind == "saw":
        return 2 * p if p < 0.5 else 2 * p - 2
    if kind == "triangle":
        if p < 0.25:
            return 4 * p
        if p < 0.75:
            return 2 - 4 * p
        return 4 * p - 4
    raise ValueError(kind)


def envelope_at(t, a, d, s, dur):
    if t < a:
        return t / a
    if t < a + d:
        return 1 - (1 - s) * (t - a) / d
    return s


def render_layer(L, sr, out, wrap):
    kind = L["wave"]
    f0 = float(L.get("freq", 440.0))
    f1 = float(L.get("freqEnd", f0))
    start = float(L.get("start", 0.0))
    dur = float(L["duration"])
    a, d = float(L.get("attack", 0.0)), float(L.get("decay", 0.0))
    s, r = float(L.get("sustain", 1.0)), float(L.get("release", 0.0))
    vol = float(L.get("volume", 1.0))
    duty = float(L.get("duty", 0.5))
    lp0 = L.get("lowpass")
    lp1 = L.get("lowpassEnd", lp0)
    vib_rate, vib_depth = float(L.get("vibratoRate", 0.0)), float(L.get("vibratoDepth", 0.0))
    trem_rate, trem_depth = float(L.get("tremoloRate", 0.0)), float(L.get("tremoloDepth", 0.0))
    seed = int(L.get("seed", 1)) & 0xFFFFFFFF or 1
    level_at_end = envelope_at(dur, a, d, s, dur)
    n0 = round(start * sr)
    count = math.ceil((dur + r) * sr)
    n_out = len(out)
    p, y, state = 0.0, 0.0, seed
    held = 0.0
    if kind == "noise":
        state ^= (state << 13) & 0xFFFFFFFF
        state ^= state >> 17
        state ^= (state << 5) & 0xFFFFFFFF
        held = state / 2147483648.0 - 1.0
    for i in range(count):
        t = i / sr
        if t < dur:
            env = envelope_at(t, a, d, s, dur)
            k = t / dur
            f = f0 * (f1 / f0) ** k if f0 > 0 and f1 > 0 else f0 + (f1 - f0) * k
            fc = None if lp0 is None else lp0 * (lp1 / lp0) ** k
        else:
            env = level_at_end * (1 - (t - dur) / r) if r > 0 else 0.0
            f = f1
            fc = lp1
        if vib_depth:
            f *= 2 ** (vib_depth * math.sin(2 * math.pi * vib_rate * t) / 12)
        if kind == "noise":
            x = held
        else:
            x = wave_value(kind, p, duty)
        if fc is not None:
            y += (1 - math.exp(-2 * math.pi * fc / sr)) * (x - y)
            x = y
        g = env * vol
        if trem_depth:
            g *= 1 - trem_depth * (0.5 - 0.5 * math.cos(2 * math.pi * trem_rate * t))
        n = n0 + i
        if n >= n_out:
            if not wrap:
                break
            n %= n_out
        out[n] += g * x
        p += f / sr
        if p >= 1.0:
            p -= math.floor(p)
            if kind == "noise":
                state ^= (state << 13) & 0xFFFFFFFF
                state ^= state >> 17
                state ^= (state << 5) & 0xFFFFFFFF
                held = state / 2147483648.0 - 1.0


def music_layers(desc):
    spb = 60.0 / desc["tempo"]
    layers = []
    for tr in desc["tracks"]:
        base = {k: v for k, v in tr.items() if k not in ("name", "notes", "glide", "freq", "volume")}
        for n in tr["notes"]:
            f = note_freq(n["note"]) if "note" in n else float(tr["freq"])
            L = dict(base)
            L["freq"] = f
            L["freqEnd"] = f * float(tr.get("glide", 1.0))
            L["start"] = n["beat"] * spb
            L["duration"] = n["beats"] * spb
            L["volume"] = float(tr.get("volume", 1.0)) * float(n.get("velocity", 1.0))
            layers.append(L)
    return layers, desc["lengthBeats"] * spb


def render(desc):
    sr = desc["sampleRate"]
    if "tracks" in desc:
        layers, length = music_layers(desc)
    else:
        layers = desc["layers"]
        length = desc.get("length")
        if length is None:
            length = max(L.get("start", 0) + L["duration"] + L.get("release", 0) for L in layers)
    n = math.ceil(length * sr)
    out = array.array("d", bytes(8 * n))
    for L in layers:
        render_layer(L, sr, out, desc.get("loop", False))
    master = float(desc.get("volume", 1.0))
    peak, clipped = 0.0, 0
    for i in range(n):
        v = out[i] * master
        if v > 1.0 or v < -1.0:
            clipped += 1
            v = max(-1.0, min(1.0, v))
        out[i] = v
        peak = max(peak, abs(v))
    return out, sr, length, peak, clipped


def write_wav(path, samples, sr):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(b"".join(struct.pack("<h", int(round(v * 32767))) for v in samples))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("names", nargs="*")
    ap.add_argument("--wav")
    args = ap.parse_args()
    names = args.names or sorted(f[:-5] for f in os.listdir(ROOT) if f.endswith(".json"))
    bad = 0
    for name in names:
        with open(os.path.join(ROOT, name + ".json"), encoding="utf-8") as f:
            desc = json.load(f)
        samples, sr, length, peak, clipped = render(desc)
        print(f"{name:18s} {length:7.3f} s  peak {peak:5.3f}  clipped {clipped}")
        bad += clipped > 0
        if args.wav:
            os.makedirs(args.wav, exist_ok=True)
            write_wav(os.path.join(args.wav, name + ".wav"), samples, sr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
