"""The tyres' sounds of each ground: a rolling loop and a skid loop (content/audio/tyres/tyre_<Ground>_rolling and
_skid), and the ground's tyre sound settings that play them (its "soundSettings": the clips, their curves over the
speed factor and the skid amount, and the skid total at which the skid amount is full).

The loops are seeded noise, filtered and shaped per ground (the roll of asphalt is a soft hum, of gravel a crunch;
asphalt squeals when it skids, loose grounds scatter); each loop's end is cross-faded into its start, so it wraps
without a click."""

import math

from sound_synth import OUT, RATE, Noise, curve, looped, write

TYRES = OUT / "tyres"

# Per ground: the rolling loop's low-pass (0..1, higher is duller), grit (share of crackles) and hum (Hz, 0 for
# none); the skid loop's kind ("squeal" or "scatter") and brightness; whether the roll plays under a skid; the skid
# total at which the skid sound is full.
GROUNDS = {
    "Asphalt": {"smooth": 0.97, "grit": 0.0, "hum": 95, "skid": "squeal", "bright": 1.0, "always": False,
                "intensity": 18},
    "Gravel": {"smooth": 0.6, "grit": 0.5, "hum": 0, "skid": "scatter", "bright": 0.7, "always": True,
               "intensity": 16},
    "Mud": {"smooth": 0.9, "grit": 0.2, "hum": 0, "skid": "scatter", "bright": 0.25, "always": True,
            "intensity": 12},
    "Snow": {"smooth": 0.85, "grit": 0.3, "hum": 0, "skid": "scatter", "bright": 0.4, "always": True,
             "intensity": 10},
    "Ice": {"smooth": 0.95, "grit": 0.05, "hum": 0, "skid": "scatter", "bright": 0.9, "always": False,
            "intensity": 10},
    "Grass": {"smooth": 0.8, "grit": 0.2, "hum": 0, "skid": "scatter", "bright": 0.35, "always": True,
              "intensity": 14},
    "Rock": {"smooth": 0.5, "grit": 0.7, "hum": 0, "skid": "scatter", "bright": 0.8, "always": True,
             "intensity": 16},
}

def low_passed(noise, count, smooth):
    out = []
    state = 0.0
    for _ in range(count):
        state += (1.0 - smooth) * (noise.next() - state)
        out.append(state)
    return out


def crackles(noise, count, share):
    """Short grains at random moments: stones under the tyre."""
    out = [0.0] * count
    at = 0
    while at < count:
        at += int((0.004 + 0.03 * (noise.next() + 1.0) / 2.0) * RATE)
        if (noise.next() + 1.0) / 2.0 < share:
            for i in range(min(int(0.003 * RATE), count - at)):
                out[at + i] += 0.8 * noise.next() * math.exp(-i / (0.0008 * RATE))
    return out


def rolling(spec, seed):
    def make(count):
        noise = Noise(seed)
        roll = low_passed(noise, count, spec["smooth"])
        gain = 1.0 / max(0.05, 1.0 - spec["smooth"]) ** 0.5
        grit = crackles(Noise(seed + 1), count, spec["grit"])
        hum = [0.3 * math.sin(2 * math.pi * spec["hum"] * i / RATE) * (0.8 + 0.2 * math.sin(2 * math.pi * 3 * i / RATE))
               for i in range(count)] if spec["hum"] else [0.0] * count
        return [0.5 * gain * r + g + h for r, g, h in zip(roll, grit, hum)]

    return looped(make, 2.0)


def squeal(seed):
    """Rubber on asphalt: a few close partials near 900 Hz that beat and waver, over a hiss."""
    def make(count):
        noise = Noise(seed)
        out = []
        for i in range(count):
            t = i / RATE
            waver = 1.0 + 0.02 * math.sin(2 * math.pi * 4.3 * t)
            value = sum(w * math.sin(2 * math.pi * f * waver * t) for f, w in ((880, 1.0), (935, 0.6), (1760, 0.3)))
            out.append(0.5 * value + 0.15 * noise.next())
        return out

    return looped(make, 2.0)


def scatter(spec, seed):
    """A loose ground thrown aside: bright grains over a rushing noise."""
    def make(count):
        rush = low_passed(Noise(seed), count, 1.0 - 0.6 * spec["bright"])
        grains = crackles(Noise(seed + 1), count, 0.3 + 0.6 * spec["bright"])
        return [0.8 * r + 0.7 * g for r, g in zip(rush, grains)]

    return looped(make, 2.0)


def clip_name(ground, kind):
    return f"tyre_{ground}_{kind}"


def settings(ground):
    """The ground's tyre sound settings: the roll over the speed factor (full from 0.77 of top speed, where the tyre
    part's factor 1.3 saturates), the skid over the skid amount."""
    spec = GROUNDS[ground]
    return {
        "rollingEnabled": True,
        "rollingAlwaysPlay": spec["always"],
        "rollingClip": clip_name(ground, "rolling"),
        "rollingVolume": curve(((0.0, 0.0), (0.2, 0.45), (1.0, 1.0))),
        "rollingPitch": curve(((0.0, 0.7), (1.0, 1.3))),
        "skiddingEnabled": True,
        "skidSoundStartIntensity": spec["intensity"],
        "skiddingClip": clip_name(ground, "skid"),
        "skiddingVolume": curve(((0.0, 0.0), (0.2, 0.3), (1.0, 1.0))),
        "skiddingPitch": curve(((0.0, 0.85), (1.0, 1.15))),
    }


def main():
    for index, (ground, spec) in enumerate(GROUNDS.items()):
        seed = 3000 + 10 * index
        skid = squeal(seed + 5) if spec["skid"] == "squeal" else scatter(spec, seed + 5)
        for kind, sound in (("rolling", rolling(spec, seed)), ("skid", skid)):
            write(clip_name(ground, kind), sound, TYRES)
            print(f"content/audio/tyres/{clip_name(ground, kind)}.wav")
