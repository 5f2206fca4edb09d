"""The building blocks of the game's synthesised sounds: seeded noise, notes of sine partials, mixing, and writing a
16-bit mono WAV file with its clip asset beside it."""

import json
import math
import struct
import wave
from pathlib import Path

RATE = 22050
OUT = Path(__file__).resolve().parent.parent / "content" / "audio"


class Noise:
    """A small linear congruential generator, so the noise is the same on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return self.state / float(1 << 30) - 1.0


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(into, sound, at):
    start = int(round(at * RATE))
    for i, value in enumerate(sound):
        if 0 <= start + i < len(into):
            into[start + i] += value


def tone(hertz, seconds, amplitude, attack=0.003, decay=None, partials=((1, 1.0),), glide_to=None):
    """A note of sine partials (multiple, weight) with a linear attack and an exponential decay (time constant)."""
    count = int(round(seconds * RATE))
    samples = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        frequency = hertz if glide_to is None else hertz + (glide_to - hertz) * (t / seconds)
        phase += 2.0 * math.pi * frequency / RATE
        value = sum(weight * math.sin(phase * multiple) for multiple, weight in partials)
        envelope = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            envelope *= math.exp(-t / decay)
        # A short fade at the very end, so no note stops with a click.
        envelope *= min(1.0, (count - i) / (0.004 * RATE))
        samples.append(amplitude * envelope * value)
    return samples


def write(name, samples, folder=OUT, normalise=True):
    peak = max(1e-9, max(abs(value) for value in samples))
    # Kept below full scale, so a few sounds at once rarely clip.
    scale = min(1.0, 0.8 / peak) if normalise else 1.0
    folder.mkdir(parents=True, exist_ok=True)
    with wave.open(str(folder / f"{name}.wav"), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(b"".join(struct.pack("<h", int(round(value * scale * 32767))) for value in samples))
    relative = folder.relative_to(OUT.parent).as_posix()
    clip = {"file": f"{relative}/{name}.wav", "length": round(len(samples) / RATE, 6), "channels": 1, "frequency": RATE}
    (folder / f"{name}.json").write_text(json.dumps(clip, indent=2) + "\n")


CROSSFADE = 0.1


def looped(make, seconds):
    """The maker's sound over the loop's length and a little more, the extra cross-faded into the start."""
    count = int(seconds * RATE)
    fade = int(CROSSFADE * RATE)
    raw = make(count + fade)
    out = raw[:count]
    for i in range(fade):
        weight = i / fade
        out[i] = raw[i] * weight + raw[count + i] * (1.0 - weight)
    return out


def curve(keys):
    """A piecewise-linear curve: each key's tangents are the slopes of its neighbouring segments."""
    result = []
    for index, (time, value) in enumerate(keys):
        slope_in = slope_out = 0.0
        if index > 0:
            t0, v0 = keys[index - 1]
            slope_in = (value - v0) / (time - t0)
        if index + 1 < len(keys):
            t1, v1 = keys[index + 1]
            slope_out = (v1 - value) / (t1 - time)
        result.append({"time": time, "value": value, "inTangent": slope_in, "outTangent": slope_out})
    return {"keys": result}
