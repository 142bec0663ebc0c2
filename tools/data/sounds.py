"""Sound descriptions: one-shots, loops and the two music loops.

Everything is written in C major pentatonic (C D E G A) or its relative A minor pentatonic, so
stingers stacked over the music never clash.
"""

SR = 44100

# The one-shot clips, in SOUND order (file names are the enum names in lowercase).
ONE_SHOTS = [
    "double_kill", "tripple_kill", "quadra_kill", "penta_kill", "unstopable", "slash", "shield",
    "boss_warning", "start", "win", "lose", "eat", "button", "head_collected", "unlock_new_item",
    "explosion", "stage_complete",
]
LOOPS = ["loop_sprint", "loop_monster"]
MUSIC = ["music_main", "music_event"]

_SEMI = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_freq(name):
    """'A4' -> 440. Same rule as the README: MIDI = 12 * (octave + 1) + semitone."""
    letter = name[0]
    rest = name[1:]
    acc = 0
    if rest and rest[0] in "#b":
        acc = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + _SEMI[letter] + acc
    return 440.0 * 2 ** ((midi - 69) / 12)


def layer(wave, freq, duration, start=0.0, freq_end=None, attack=0.005, decay=0.05, sustain=0.6,
          release=0.05, volume=0.5, **extra):
    d = {"wave": wave, "freq": round(freq, 2)}
    if freq_end is not None and abs(freq_end - freq) > 1e-6:
        d["freqEnd"] = round(freq_end, 2)
    d.update({"start": round(start, 4), "duration": round(duration, 4), "attack": attack, "decay": decay,
              "sustain": sustain, "release": release, "volume": volume})
    d.update(extra)
    return d


def tone(note, start, duration, wave="triangle", volume=0.4, **kw):
    return layer(wave, note_freq(note), duration, start=start, volume=volume, **kw)


def clip(layers, volume=0.9, loop=False, length=None):
    d = {"sampleRate": SR, "volume": volume, "loop": loop}
    if length is not None:
        d["length"] = length
    d["layers"] = layers
    return d


# --- combo stingers ----------------------------------------------------------------------------
def _combo(notes, step, tail_chord, sparkle):
    """A quick rising run on a soft square with a triangle double, landing on a held chord."""
    out = [layer("noise", SR, 0.03, attack=0.001, decay=0.03, sustain=0.0, release=0.02, volume=0.18,
                 lowpass=7000)]
    t = 0.0
    for n in notes:
        out.append(tone(n, t, step * 0.9, wave="square", volume=0.16, duty=0.25, attack=0.003, decay=0.04,
                        sustain=0.7, release=0.03, lowpass=5200))
        out.append(tone(n, t, step * 0.9, wave="triangle", volume=0.22, attack=0.003, decay=0.04, sustain=0.7,
                        release=0.03))
        t += step
    hold = 0.22 + 0.04 * len(notes)
    for n in tail_chord:
        out.append(tone(n, t, hold, wave="triangle", volume=0.2, attack=0.005, decay=0.12, sustain=0.5,
                        release=0.18, vibratoRate=6, vibratoDepth=0.08))
    out.append(tone(tail_chord[-1], t, hold, wave="square", volume=0.09, duty=0.125, attack=0.005,
                    decay=0.1, sustain=0.5, release=0.15, lowpass=4000))
    if sparkle:
        for i, n in enumerate(["C7", "G6", "E7", "A6"][:sparkle]):
            out.append(tone(n, t + 0.05 + 0.06 * i, 0.05, wave="sine", volume=0.12, attack=0.002, decay=0.05,
                            sustain=0.0, release=0.08))
    return clip(out, volume=0.85)


def double_kill():
    return _combo(["G5", "C6"], 0.085, ["E5", "C6"], 0)


def tripple_kill():
    return _combo(["E5", "G5", "C6"], 0.075, ["E5", "G5", "C6"], 1)


def quadra_kill():
    return _combo(["C5", "E5", "G5", "C6"], 0.07, ["E5", "G5", "C6", "E6"], 2)


def penta_kill():
    return _combo(["C5", "D5", "E5", "G5", "A5"], 0.065, ["G5", "C6", "E6", "G6"], 3)


def unstopable():
    c = _combo(["C5", "E5", "G5", "A5", "C6", "E6"], 0.06, ["C5", "G5", "C6", "E6", "G6"], 4)
    # a soft low boom under the landing chord
    c["layers"].append(layer("sine", 130.81, 0.35, start=0.36, freq_end=65.41, attack=0.004, decay=0.2,
                             sustain=0.3, release=0.3, volume=0.35))
    return c


# --- arena sounds --------------------------------------------------------------------------------
def slash():
    return clip([
        # the air being cut: a noise swish whose brightness falls away
        layer("noise", SR, 0.12, attack=0.006, decay=0.1, sustain=0.15, release=0.08, volume=0.55,
              lowpass=9000, lowpassEnd=1400),
        # the blade's ring
        layer("sine", 2637.0, 0.05, start=0.012, freq_end=2349.3, attack=0.001, decay=0.05, sustain=0.2,
              release=0.12, volume=0.16),
        layer("triangle", 1318.5, 0.05, start=0.012, attack=0.001, decay=0.06, sustain=0.1, release=0.1,
              volume=0.12),
        # a dull thud of the hit
        layer("sine", 196.0, 0.06, start=0.02, freq_end=98.0, attack=0.002, decay=0.06, sustain=0.0,
              release=0.05, volume=0.35),
    ], volume=0.9)


def shield():
    ls = [layer("sine", note_freq("C5"), 0.28, freq_end=note_freq("C6"), attack=0.01, decay=0.1, sustain=0.6,
                release=0.2, volume=0.3)]
    for i, n in enumerate(["G5", "C6", "E6", "G6"]):
        ls.append(tone(n, 0.08 + 0.06 * i, 0.12, wave="triangle", volume=0.16, attack=0.003, decay=0.08,
                       sustain=0.4, release=0.2, tremoloRate=14, tremoloDepth=0.4))
    return clip(ls, volume=0.8)


def boss_warning():
    ls = []
    for i, n in enumerate(["A4", "E4", "A4", "E4"]):
        ls.append(tone(n, 0.24 * i, 0.2, wave="square", volume=0.2, duty=0.5, attack=0.01, decay=0.05,
                       sustain=0.8, release=0.04, lowpass=2400))
        ls.append(tone(n, 0.24 * i, 0.2, wave="triangle", volume=0.2, attack=0.01, decay=0.05, sustain=0.8,
                       release=0.04))
    ls.append(tone("A2", 0.0, 0.9, wave="saw", volume=0.22, attack=0.04, decay=0.2, sustain=0.7, release=0.25,
                   lowpass=500))
    return clip(ls, volume=0.85)


def start():
    ls = []
    for t in (0.0, 0.28):
        ls.append(tone("C5", t, 0.1, wave="triangle", volume=0.32, attack=0.003, decay=0.06, sustain=0.5,
                       release=0.06))
        ls.append(tone("C6", t, 0.1, wave="sine", volume=0.1, attack=0.003, decay=0.06, sustain=0.3,
                       release=0.06))
    for n, v in (("C5", 0.18), ("E5", 0.18), ("G5", 0.22), ("C6", 0.16)):
        ls.append(tone(n, 0.56, 0.32, wave="triangle", volume=v, attack=0.004, decay=0.15, sustain=0.55,
                       release=0.25, vibratoRate=5.5, vibratoDepth=0.06))
    ls.append(tone("G5", 0.56, 0.3, wave="square", volume=0.08, duty=0.25, attack=0.004, decay=0.12,
                   sustain=0.5, release=0.2, lowpass=3500))
    ls.append(layer("noise", SR, 0.05, start=0.56, attack=0.001, decay=0.05, sustain=0.0, release=0.05,
                    volume=0.12, lowpass=6000))
    return clip(ls, volume=0.85)


def _fanfare(run, step, chord, hold, bass):
    ls = []
    t = 0.0
    for n in run:
        ls.append(tone(n, t, step * 0.85, wave="square", volume=0.13, duty=0.25, attack=0.004, decay=0.05,
                       sustain=0.7, release=0.04, lowpass=4500))
        ls.append(tone(n, t, step * 0.85, wave="triangle", volume=0.22, attack=0.004, decay=0.05, sustain=0.7,
                       release=0.04))
        t += step
    for n in chord:
        ls.append(tone(n, t, hold, wave="triangle", volume=0.17, attack=0.008, decay=0.25, sustain=0.6,
                       release=0.35, vibratoRate=5, vibratoDepth=0.07))
    ls.append(tone(chord[-1], t, hold, wave="square", volume=0.07, duty=0.25, attack=0.008, decay=0.2,
                   sustain=0.5, release=0.3, lowpass=3000))
    ls.append(tone(bass, t, hold, wave="sine", volume=0.3, attack=0.01, decay=0.3, sustain=0.5, release=0.3))
    for i, n in enumerate(["E7", "C7", "G6", "E7", "A6"]):
        ls.append(tone(n, t + 0.08 * (i + 1), 0.04, wave="sine", volume=0.08, attack=0.002, decay=0.04,
                       sustain=0.0, release=0.1))
    return clip(ls, volume=0.85)


def win():
    return _fanfare(["C5", "E5", "G5", "C5", "E5", "G5"], 0.1, ["C5", "E5", "G5", "C6"], 0.62, "C3")


def stage_complete():
    return _fanfare(["G4", "C5", "E5", "G5"], 0.11, ["E5", "G5", "C6", "E6"], 0.55, "C3")


def lose():
    ls = []
    for i, n in enumerate(["G4", "E4", "D4"]):
        ls.append(tone(n, 0.22 * i, 0.19, wave="triangle", volume=0.32, attack=0.01, decay=0.08, sustain=0.6,
                       release=0.06, vibratoRate=5, vibratoDepth=0.1))
    ls.append(tone("C4", 0.66, 0.5, wave="triangle", volume=0.32, attack=0.01, decay=0.2, sustain=0.55,
                   release=0.35, vibratoRate=4.5, vibratoDepth=0.15))
    ls.append(tone("A3", 0.66, 0.5, wave="sine", volume=0.18, attack=0.02, decay=0.2, sustain=0.5,
                   release=0.35))
    ls.append(tone("C3", 0.66, 0.5, wave="sine", volume=0.22, attack=0.02, decay=0.2, sustain=0.5,
                   release=0.35))
    return clip(ls, volume=0.8)


def eat():
    return clip([
        layer("sine", 330.0, 0.07, freq_end=880.0, attack=0.003, decay=0.04, sustain=0.6, release=0.03,
              volume=0.5),
        layer("sine", 660.0, 0.05, start=0.06, freq_end=1320.0, attack=0.002, decay=0.03, sustain=0.5,
              release=0.04, volume=0.3),
        layer("noise", SR, 0.015, start=0.0, attack=0.001, decay=0.015, sustain=0.0, release=0.01, volume=0.12,
              lowpass=5000),
    ], volume=0.8)


def button():
    return clip([
        layer("triangle", note_freq("C6"), 0.025, attack=0.001, decay=0.02, sustain=0.3, release=0.03,
              volume=0.45),
        layer("sine", note_freq("C7"), 0.015, attack=0.001, decay=0.015, sustain=0.0, release=0.02,
              volume=0.15),
    ], volume=0.75)


def head_collected():
    return clip([
        tone("E6", 0.0, 0.06, wave="sine", volume=0.35, attack=0.002, decay=0.05, sustain=0.4, release=0.1),
        tone("A6", 0.07, 0.1, wave="sine", volume=0.35, attack=0.002, decay=0.08, sustain=0.4, release=0.22),
        tone("A5", 0.07, 0.1, wave="triangle", volume=0.15, attack=0.002, decay=0.08, sustain=0.3, release=0.18),
    ], volume=0.8)


def unlock_new_item():
    ls = []
    run = ["C5", "E5", "G5", "A5", "C6", "E6"]
    for i, n in enumerate(run):
        ls.append(tone(n, 0.065 * i, 0.1, wave="triangle", volume=0.24, attack=0.003, decay=0.06, sustain=0.5,
                       release=0.15))
    t = 0.065 * len(run)
    for n in ("C6", "E6", "G6"):
        ls.append(tone(n, t, 0.6, wave="sine", volume=0.18, attack=0.01, decay=0.3, sustain=0.5, release=0.4,
                       tremoloRate=9, tremoloDepth=0.35))
    ls.append(tone("C4", t, 0.6, wave="triangle", volume=0.22, attack=0.01, decay=0.3, sustain=0.5,
                   release=0.4))
    for i, n in enumerate(["G7", "E7", "C7", "A6", "E7", "G7"]):
        ls.append(tone(n, t + 0.07 * i, 0.03, wave="sine", volume=0.07, attack=0.002, decay=0.03, sustain=0.0,
                       release=0.08))
    return clip(ls, volume=0.85)


def explosion():
    return clip([
        # the blast: coarse noise that darkens as it rolls away
        layer("noise", 12000.0, 0.25, freq_end=900.0, attack=0.002, decay=0.2, sustain=0.45, release=0.75,
              volume=0.6, lowpass=5000, lowpassEnd=380),
        # the thump under it
        layer("sine", 110.0, 0.3, freq_end=36.0, attack=0.002, decay=0.25, sustain=0.4, release=0.4,
              volume=0.6),
        # debris crackle
        layer("noise", 2200.0, 0.4, start=0.08, freq_end=600.0, attack=0.02, decay=0.3, sustain=0.2,
              release=0.3, volume=0.15, lowpass=3000, seed=7),
    ], volume=0.9)


# --- loops ---------------------------------------------------------------------------------------
def loop_sprint():
    # 1 s loop; tremolo 6 Hz and the 110 Hz hum both fit whole cycles, and each layer's release
    # wraps over its own attack, so the seam is inaudible.
    fade = 0.08
    return clip([
        layer("noise", SR, 1.0, attack=fade, decay=0.0, sustain=1.0, release=fade, volume=0.42, lowpass=1700,
              tremoloRate=6, tremoloDepth=0.35),
        layer("noise", SR, 1.0, attack=fade, decay=0.0, sustain=1.0, release=fade, volume=0.12, lowpass=6000,
              tremoloRate=3, tremoloDepth=0.6, seed=3),
        layer("saw", 110.0, 1.0, attack=fade, decay=0.0, sustain=1.0, release=fade, volume=0.08, lowpass=450),
    ], volume=0.7, loop=True, length=1.0)


def loop_monster():
    fade = 0.15
    return clip([
        layer("saw", 55.0, 2.0, attack=fade, decay=0.0, sustain=1.0, release=fade, volume=0.4, lowpass=380,
              tremoloRate=2, tremoloDepth=0.45),
        layer("square", 82.5, 2.0, attack=fade, decay=0.0, sustain=1.0, release=fade, volume=0.12, lowpass=300,
              tremoloRate=1, tremoloDepth=0.5),
        layer("noise", 180.0, 2.0, attack=fade, decay=0.0, sustain=1.0, release=fade, volume=0.25, lowpass=260,
              seed=11),
    ], volume=0.85, loop=True, length=2.0)


# --- music ---------------------------------------------------------------------------------------
def _notes(seq, offset=0.0, velocity=None):
    """seq: list of (note, beat, beats) with beats inside a bar list already absolute."""
    out = []
    for n, b, d in seq:
        e = {"note": n, "beat": round(b + offset, 4), "beats": d}
        if velocity is not None:
            e["velocity"] = velocity
        out.append(e)
    return out


def _bars(bars):
    """bars: list of lists of (note, beatInBar, beats); returns absolute notes (4 beats a bar)."""
    seq = []
    for i, bar in enumerate(bars):
        for n, b, d in bar:
            seq.append((n, 4 * i + b, d))
    return seq


def music_main():
    # Sixteen bars, C major pentatonic over C - Am - Dsus - G.
    melody = _bars([
        [("E5", 0, 1), ("G5", 1, 0.5), ("A5", 1.5, 0.5), ("G5", 2, 1), ("E5", 3, 1)],
        [("C5", 0, 1.5), ("D5", 1.5, 0.5), ("E5", 2, 2)],
        [("D5", 0, 1), ("E5", 1, 0.5), ("G5", 1.5, 0.5), ("A5", 2, 1), ("G5", 3, 0.5), ("E5", 3.5, 0.5)],
        [("D5", 0, 3)],
        [("E5", 0, 1), ("G5", 1, 0.5), ("A5", 1.5, 0.5), ("C6", 2, 1), ("A5", 3, 1)],
        [("G5", 0, 1), ("E5", 1, 1), ("D5", 2, 0.5), ("C5", 2.5, 0.5), ("D5", 3, 1)],
        [("E5", 0, 1), ("D5", 1, 0.5), ("C5", 1.5, 0.5), ("A4", 2, 1), ("C5", 3, 1)],
        [("D5", 0, 2), ("G4", 2, 1)],
        [("G5", 0, 0.5), ("A5", 0.5, 0.5), ("C6", 1, 1), ("D6", 2, 1), ("C6", 3, 1)],
        [("A5", 0, 1.5), ("G5", 1.5, 0.5), ("E5", 2, 2)],
        [("D5", 0, 0.5), ("E5", 0.5, 0.5), ("G5", 1, 1), ("A5", 2, 0.5), ("G5", 2.5, 0.5), ("E5", 3, 1)],
        [("G5", 0, 2), ("D5", 2, 1), ("E5", 3, 1)],
        [("C6", 0, 1), ("A5", 1, 0.5), ("G5", 1.5, 0.5), ("E5", 2, 1), ("G5", 3, 1)],
        [("A5", 0, 1), ("C6", 1, 1), ("A5", 2, 0.5), ("G5", 2.5, 0.5), ("E5", 3, 1)],
        [("D5", 0, 1), ("E5", 1, 1), ("G5", 2, 1), ("E5", 3, 0.5), ("D5", 3.5, 0.5)],
        [("C5", 0, 3)],
    ])
    roots = ["C", "A", "D", "G"] * 4
    bass = []
    for i, r in enumerate(roots):
        lo = {"C": "C3", "A": "A2", "D": "D3", "G": "G2"}[r]
        f = {"C": "G3", "A": "E3", "D": "A3", "G": "D3"}[r]
        hi = {"C": "C4", "A": "A3", "D": "D4", "G": "G3"}[r]
        b = 4 * i
        bass += [(lo, b, 0.9), (lo, b + 1.5, 0.4), (f, b + 2, 0.9), (hi, b + 3, 0.45), (f, b + 3.5, 0.45)]
    chords = {"C": ["C4", "E4", "G4"], "A": ["A3", "C4", "E4"], "D": ["D4", "G4", "A4"], "G": ["G3", "D4", "E4"]}
    pad = []
    for i, r in enumerate(roots):
        for n in chords[r]:
            pad.append((n, 4 * i, 3.8))
    arp_tones = {"C": ["C5", "E5", "G5", "E5"], "A": ["A4", "C5", "E5", "C5"], "D": ["D5", "G5", "A5", "G5"],
                 "G": ["G4", "D5", "E5", "D5"]}
    arp = []
    for i, r in enumerate(roots):
        if i < 4:
            continue  # the sparkle joins on the second pass through the progression
        for k in range(8):
            arp.append((arp_tones[r][k % 4], 4 * i + 0.5 * k, 0.25))
    kick, snare, hat = [], [], []
    for bar in range(16):
        b = 4 * bar
        kick += [(None, b, 0.25), (None, b + 2, 0.25)]
        if bar % 4 == 3:
            kick.append((None, b + 3.5, 0.25))
        snare += [(None, b + 1, 0.2), (None, b + 3, 0.2)]
        for k in range(8):
            hat.append((None, b + 0.5 * k, 0.1))

    def drum(seq, velocity_fn=None):
        out = []
        for i, (_, b, d) in enumerate(seq):
            e = {"beat": round(b, 4), "beats": d}
            if velocity_fn:
                e["velocity"] = velocity_fn(i, b)
            out.append(e)
        return out

    return {
        "sampleRate": SR, "tempo": 112, "beatsPerBar": 4, "lengthBeats": 64, "loop": True, "volume": 0.5,
        "key": "C major pentatonic (C D E G A)",
        "tracks": [
            {"name": "lead", "wave": "square", "duty": 0.25, "volume": 0.11, "attack": 0.01, "decay": 0.12,
             "sustain": 0.6, "release": 0.12, "lowpass": 3200, "vibratoRate": 5.5, "vibratoDepth": 0.08,
             "notes": _notes(melody)},
            {"name": "lead_body", "wave": "triangle", "volume": 0.17, "attack": 0.01, "decay": 0.12,
             "sustain": 0.6, "release": 0.12, "notes": _notes(melody)},
            {"name": "bass", "wave": "triangle", "volume": 0.3, "attack": 0.005, "decay": 0.1, "sustain": 0.7,
             "release": 0.06, "notes": _notes(bass)},
            {"name": "pad", "wave": "sine", "volume": 0.07, "attack": 0.25, "decay": 0.5, "sustain": 0.7,
             "release": 0.4, "tremoloRate": 3.5, "tremoloDepth": 0.15, "notes": _notes(pad)},
            {"name": "sparkle", "wave": "triangle", "volume": 0.06, "attack": 0.003, "decay": 0.08,
             "sustain": 0.3, "release": 0.1, "notes": _notes(arp)},
            {"name": "kick", "wave": "sine", "freq": 150, "glide": 0.3, "volume": 0.35, "attack": 0.002,
             "decay": 0.12, "sustain": 0.0, "release": 0.05, "notes": drum(kick)},
            {"name": "snare", "wave": "noise", "freq": SR, "volume": 0.12, "attack": 0.001, "decay": 0.1,
             "sustain": 0.0, "release": 0.05, "lowpass": 5500, "notes": drum(snare)},
            {"name": "hat", "wave": "noise", "freq": SR, "volume": 0.045, "attack": 0.001, "decay": 0.03,
             "sustain": 0.0, "release": 0.02, "seed": 5,
             "notes": drum(hat, lambda i, b: 1.0 if (b * 2) % 2 else 0.6)},
        ],
    }


def music_event():
    # Eight driving bars in A minor pentatonic (A C D E G): tension without a sour note.
    roots = ["A", "A", "C", "G", "A", "A", "D", "E"]
    low = {"A": "A2", "C": "C3", "G": "G2", "D": "D3", "E": "E2"}
    high = {"A": "A3", "C": "C4", "G": "G3", "D": "D4", "E": "E3"}
    bass = []
    for i, r in enumerate(roots):
        b = 4 * i
        pattern = [low[r], low[r], high[r], low[r], low[r], high[r], low[r], high[r]]
        for k, n in enumerate(pattern):
            bass.append((n, b + 0.5 * k, 0.4))
    motif = [
        [("E5", 0, 0.5), ("D5", 0.5, 0.5), ("C5", 1, 0.5), ("A4", 1.5, 1), ("C5", 2.5, 0.5), ("D5", 3, 1)],
        [("E5", 0, 0.5), ("G5", 0.5, 0.5), ("E5", 1, 0.5), ("D5", 1.5, 1.5), ("A4", 3, 1)],
        [("C5", 0, 0.5), ("D5", 0.5, 0.5), ("E5", 1, 1), ("G5", 2, 0.5), ("E5", 2.5, 0.5), ("D5", 3, 1)],
        [("D5", 0, 1.5), ("C5", 1.5, 0.5), ("A4", 2, 2)],
        [("A5", 0, 0.5), ("G5", 0.5, 0.5), ("E5", 1, 0.5), ("D5", 1.5, 1), ("E5", 2.5, 0.5), ("G5", 3, 1)],
        [("A5", 0, 0.5), ("C6", 0.5, 0.5), ("A5", 1, 0.5), ("G5", 1.5, 1.5), ("E5", 3, 1)],
        [("D5", 0, 0.5), ("E5", 0.5, 0.5), ("G5", 1, 1), ("A5", 2, 0.5), ("G5", 2.5, 0.5), ("E5", 3, 1)],
        [("E5", 0, 1), ("D5", 1, 1), ("E5", 2, 2)],
    ]
    lead = _bars(motif)
    pad = []
    for i, r in enumerate(roots):
        fifth = {"A": "E4", "C": "G4", "G": "D4", "D": "A4", "E": "A4"}[r]
        pad += [(high[r], 4 * i, 3.9), (fifth, 4 * i, 3.9)]
    kick, snare, hat = [], [], []
    for bar in range(8):
        b = 4 * bar
        kick += [{"beat": b + k, "beats": 0.25} for k in range(4)]
        snare += [{"beat": b + 1, "beats": 0.2}, {"beat": b + 3, "beats": 0.2}]
        if bar % 2 == 1:
            snare.append({"beat": b + 3.75, "beats": 0.1, "velocity": 0.6})
        hat += [{"beat": round(b + 0.25 * k, 4), "beats": 0.08, "velocity": 1.0 if k % 2 else 0.55}
                for k in range(16)]
    return {
        "sampleRate": SR, "tempo": 136, "beatsPerBar": 4, "lengthBeats": 32, "loop": True, "volume": 0.56,
        "key": "A minor pentatonic (A C D E G)",
        "tracks": [
            {"name": "bass", "wave": "saw", "volume": 0.22, "attack": 0.004, "decay": 0.12, "sustain": 0.5,
             "release": 0.05, "lowpass": 900, "notes": _notes(bass)},
            {"name": "lead", "wave": "square", "duty": 0.5, "volume": 0.09, "attack": 0.005, "decay": 0.1,
             "sustain": 0.55, "release": 0.08, "lowpass": 2600, "notes": _notes(lead)},
            {"name": "lead_body", "wave": "triangle", "volume": 0.15, "attack": 0.005, "decay": 0.1,
             "sustain": 0.55, "release": 0.08, "notes": _notes(lead)},
            {"name": "pad", "wave": "saw", "volume": 0.05, "attack": 0.4, "decay": 0.4, "sustain": 0.8,
             "release": 0.4, "lowpass": 1200, "tremoloRate": 4.25, "tremoloDepth": 0.3, "notes": _notes(pad)},
            {"name": "kick", "wave": "sine", "freq": 140, "glide": 0.3, "volume": 0.38, "attack": 0.002,
             "decay": 0.1, "sustain": 0.0, "release": 0.05, "notes": kick},
            {"name": "snare", "wave": "noise", "freq": SR, "volume": 0.13, "attack": 0.001, "decay": 0.09,
             "sustain": 0.0, "release": 0.05, "lowpass": 6000, "notes": snare},
            {"name": "hat", "wave": "noise", "freq": SR, "volume": 0.04, "attack": 0.001, "decay": 0.025,
             "sustain": 0.0, "release": 0.015, "seed": 5, "notes": hat},
        ],
    }


# Peak level each clip is scaled to, so the one-shots sit together at volume 1: interface ticks
# softer, the big moments louder, the loops under everything.
PEAKS = {
    "double_kill": 0.62, "tripple_kill": 0.66, "quadra_kill": 0.7, "penta_kill": 0.74, "unstopable": 0.8,
    "slash": 0.75, "shield": 0.55, "boss_warning": 0.66, "start": 0.65, "win": 0.72, "lose": 0.6, "eat": 0.55,
    "button": 0.45, "head_collected": 0.55, "unlock_new_item": 0.7, "explosion": 0.9, "stage_complete": 0.72,
    "loop_sprint": 0.4, "loop_monster": 0.55,
}


def _scale_to_peak(desc, target):
    import render_sounds  # the reference renderer, kept next to this file

    peak = render_sounds.render(desc)[3]
    if peak <= 0:
        return desc
    k = target / peak
    master = desc["volume"] * k
    if master > 1.0:
        for L in desc["layers"]:
            L["volume"] = round(L["volume"] * master, 4)
        master = 1.0
    desc["volume"] = round(master, 4)
    return desc


def all_sounds():
    g = globals()
    out = {}
    for name in ONE_SHOTS + LOOPS + MUSIC:
        desc = g[name]()
        if name in PEAKS:
            desc = _scale_to_peak(desc, PEAKS[name])
        out[name] = desc
    return out
