"""Sounds (synthesised with sox) and the two looping music tracks (a small numpy synth,
mixed and encoded with sox). `sox -R` keeps the Ogg files byte-identical across runs."""
import os
import subprocess
import tempfile
import wave

import numpy as np

from artlib import ASSETS

SR = 44100
NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name):
    n, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE[n] + 12 * (octave + 1) - 69) / 12)


def sox(*args):
    subprocess.run(["sox", "-R", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def out(rel):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


# --- sounds ------------------------------------------------------------------------------
# Each: list of sox-synth segments mixed together, then effects.

def sounds():
    gen = ["-n", "-r", str(SR), "-c", "1"]
    tmp = tempfile.mkdtemp()
    # a soft wooden "pop" for every button
    sox(*gen, out("Audio/Buttons.ogg"), "synth", "0.09", "sine", "1400-700", "synth", "0.09", "sine", "amod", "30",
        "fade", "q", "0.002", "0.09", "0.07", "gain", "-4", "highpass", "300")
    # picking something up: two bright plucked notes
    a, b = os.path.join(tmp, "a.wav"), os.path.join(tmp, "b.wav")
    sox(*gen, a, "synth", "0.18", "pluck", "E6", "fade", "0", "0.18", "0.12")
    sox(*gen, b, "synth", "0.32", "pluck", "B6", "fade", "0", "0.32", "0.25", "pad", "0.09")
    sox("-m", a, b, out("Audio/Get_item.ogg"), "gain", "-2", "reverb", "20", "gain", "-n", "-3")
    # coins: a quick high ding-ding; each ding is a bell tone plus a short inharmonic partial
    dings = []
    for i, (f, start, length) in enumerate(((1976, 0.0, 0.28), (2637, 0.07, 0.45))):
        for k, (mult, gain, part) in enumerate(((1.0, 0, 1.0), (2.76, -14, 0.3))):
            p = os.path.join(tmp, f"c{i}{k}.wav")
            d = length * part
            sox(*gen, p, "synth", f"{d:.3f}", "sine", f"{f * mult:.1f}", "fade", "l", "0.002", f"{d:.3f}",
                f"{d - 0.004:.3f}", "gain", str(gain), "pad", f"{start:.2f}")
            dings.append(p)
    sox("-m", *dings, out("Audio/Coin_get.ogg"), "reverb", "20", "gain", "-n", "-4")
    # growing up: a rising bubbly sweep
    sox(*gen, out("Audio/Up.ogg"), "synth", "0.45", "sine", "420-1260", "tremolo", "18", "60", "fade", "q", "0.01",
        "0.45", "0.15", "reverb", "30", "gain", "-n", "-4")
    # good morning: a rising bell arpeggio
    parts = []
    for i, n in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        p = os.path.join(tmp, f"m{i}.wav")
        sox(*gen, p, "synth", "1.2", "pluck", n, "synth", "1.2", "sine", "amod", "6", "fade", "0", "1.2", "1.1",
            "pad", f"{i * 0.14:.2f}")
        parts.append(p)
    sox("-m", *parts, out("Audio/Good_Morning.ogg"), "reverb", "45", "gain", "-n", "-3", "trim", "0", "2.0",
        "fade", "0", "2.0", "0.4")


# --- music ---------------------------------------------------------------------------------

def env(n, attack, decay_tau, release=0.02):
    t = np.arange(n) / SR
    e = np.minimum(1.0, t / max(attack, 1e-4)) * np.exp(-t / decay_tau)
    r = int(release * SR)
    if r and n > r:
        e[-r:] *= np.linspace(1, 0, r)
    return e


def tone(f, dur, kind):
    n = int(dur * SR)
    t = np.arange(n) / SR
    if kind == "marimba":
        w = np.sin(2 * np.pi * f * t) + 0.25 * np.sin(2 * np.pi * 4 * f * t) * np.exp(-t / 0.05)
        return w * env(n, 0.004, 0.35)
    if kind == "musicbox":
        w = np.sin(2 * np.pi * f * t) + 0.3 * np.sin(2 * np.pi * 3 * f * t) * np.exp(-t / 0.3)
        return w * env(n, 0.003, 0.9)
    if kind == "bass":
        w = 2 / np.pi * np.arcsin(np.sin(2 * np.pi * f * t))
        return w * env(n, 0.01, 0.5)
    if kind == "uke":
        w = sum(np.sin(2 * np.pi * f * k * t) / k ** 1.4 for k in range(1, 6))
        return w * env(n, 0.003, 0.18)
    if kind == "pad":
        w = np.sin(2 * np.pi * f * t) + 0.5 * np.sin(2 * np.pi * f * 1.003 * t) + 0.2 * np.sin(2 * np.pi * 2 * f * t)
        a = np.minimum(1, t / 0.6) * np.minimum(1, (dur - t) / 0.6)
        return w * np.clip(a, 0, 1)
    raise ValueError(kind)


def place(buf, start, sig, gain):
    i = int(start * SR)
    j = min(len(buf), i + len(sig))
    buf[i:j] += sig[: j - i] * gain


CHORDS = {
    "C": ["C3", "E4", "G4", "C5"], "Am": ["A2", "E4", "A4", "C5"], "F": ["F2", "F4", "A4", "C5"],
    "G": ["G2", "D4", "G4", "B4"], "Em": ["E2", "E4", "G4", "B4"],
}


def day_track():
    bpm = 116
    beat = 60 / bpm
    # A section twice-felt (statement, answer), then a B section that climbs and comes home.
    bars = ["C", "Am", "F", "G", "C", "Am", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "C"]
    mel = [
        "E5 G5 C6 G5 E5 D5 E5 -", "A5 G5 E5 C5 D5 E5 C5 -", "F5 A5 C6 A5 G5 F5 E5 F5", "G5 - D5 G5 B5 A5 G5 -",
        "E5 G5 C6 D6 E6 D6 C6 G5", "A5 C6 A5 E5 G5 E5 C5 E5", "F5 E5 D5 F5 A5 G5 F5 A5", "G5 B5 D6 B5 C6 - - -",
        "A5 - C6 - A5 G5 F5 -", "G5 - B5 - D6 C6 B5 -", "G5 E5 B4 E5 G5 - E5 -", "A5 - E5 - C6 B5 A5 -",
        "F5 A5 C6 F6 E6 D6 C6 A5", "B5 D6 G5 B5 D6 - B5 -", "C6 E6 G6 E6 C6 G5 E5 G5", "C6 - - - G5 - E5 -",
    ]
    total = len(bars) * 4 * beat
    buf = np.zeros(int(total * SR) + SR)
    r = np.random.RandomState(7)
    for bi, (ch, line) in enumerate(zip(bars, mel)):
        t0 = bi * 4 * beat
        notes = CHORDS[ch]
        for k in range(4):  # bass on the beat, ukulele chord on the off-beat
            root = notes[0] if k % 2 == 0 else notes[0][:-1] + str(int(notes[0][-1]) + 1)
            place(buf, t0 + k * beat, tone(freq(root), beat, "bass"), 0.32)
            for q in notes[1:]:
                place(buf, t0 + k * beat + beat / 2, tone(freq(q), beat, "uke"), 0.09)
        for k, n in enumerate(line.split()):
            if n != "-":
                place(buf, t0 + k * beat / 2, tone(freq(n), beat * 1.5, "marimba"), 0.30)
        for k in range(8):  # shaker
            n = int(0.05 * SR)
            noise = r.uniform(-1, 1, n) * env(n, 0.002, 0.015)
            noise = np.diff(noise, prepend=0)
            place(buf, t0 + k * beat / 2, noise, 0.10 if k % 2 else 0.05)
        for k in (0, 2):  # soft kick
            n = int(0.2 * SR)
            t = np.arange(n) / SR
            kick = np.sin(2 * np.pi * (50 + 90 * np.exp(-t / 0.03)) * t) * env(n, 0.002, 0.08)
            place(buf, t0 + k * beat, kick, 0.45)
    return buf, total


def night_track():
    bpm = 72
    beat = 60 / bpm
    bars = ["Am", "F", "C", "G", "Am", "F", "C", "G"]
    mel = ["E5 A5 C6 B5", "A5 - F5 A5", "G5 E5 C5 E5", "D5 - G5 -", "E5 A5 C6 E6", "D6 C6 A5 F5", "G5 E5 G5 C6",
           "B5 - - -"]
    total = len(bars) * 4 * beat
    buf = np.zeros(int(total * SR) + 4 * SR)
    for bi, (ch, line) in enumerate(zip(bars, mel)):
        t0 = bi * 4 * beat
        notes = CHORDS[ch]
        for q in notes[1:]:
            place(buf, t0, tone(freq(q), 4 * beat, "pad"), 0.07)
        place(buf, t0, tone(freq(notes[0]), 2 * beat, "bass"), 0.18)
        place(buf, t0 + 2 * beat, tone(freq(notes[0]), 2 * beat, "bass"), 0.12)
        for k, n in enumerate(line.split()):
            if n != "-":
                place(buf, t0 + k * beat, tone(freq(n), beat * 3, "musicbox"), 0.26)
                # a soft echo an octave up
                place(buf, t0 + k * beat + beat / 2, tone(freq(n) * 2, beat * 2, "musicbox"), 0.05)
    return buf, total


def write_wav(path, sig):
    sig = sig / max(1e-6, np.max(np.abs(sig))) * 0.8
    data = np.round(sig * 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data)


def loop(sig, total, rel, reverb):
    """Render two passes through reverb and keep the second: the tail of one pass rings
    into the start of the next, so the loop point is seamless."""
    n = int(total * SR)
    one = sig[:n].copy()
    tail = sig[n:]
    one[: len(tail)] += tail
    two = np.concatenate([one, one])
    tmp = tempfile.mkdtemp()
    src = os.path.join(tmp, "two.wav")
    write_wav(src, two)
    sox(src, "-C", "3", out(rel), "reverb", str(reverb), "lowpass", "9000", "trim", f"{n}s", f"{n}s", "gain", "-n", "-2")


def build():
    sounds()
    loop(*day_track(), "Audio/BGM_W.ogg", 25)
    loop(*night_track(), "Audio/BGM_N.ogg", 55)


if __name__ == "__main__":
    build()
