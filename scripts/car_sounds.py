"""The cars' sounds: per car group the five engine loops and the sounds of its parts (gear-shift clunk, collision
and crash, nitro, handbrake, body shake and landings, exhaust pops, the chargers' whistle, blow-offs and whine), and the sound-set templates that play them (one per catalogue car, a variant
of its group's set with a pitch factor of its own, and the rivals' one-layer set).

An engine loop is the firing frequency of its recorded RPM (rpm / 60 x cylinders / 2) with harmonics and a little
seeded combustion noise on each firing; it holds a whole number of firing cycles, so it wraps without a click."""

import json
import math
from pathlib import Path

from sound_synth import OUT, RATE, Noise, curve, looped, write

CONTENT = OUT.parent
CARS = OUT / "cars"
TEMPLATES = CONTENT / "prefabs" / "sound"
MAX_RPM = 7000.0

# Cylinders and the harshness of each group's engine (GROUP_B runs harder: more upper harmonics, driven into
# saturation).
GROUPS = {
    "CLASSIC": {"file": "ClassicCars", "cylinders": 4, "hard": 0.0},
    "GRC": {"file": "WRCCars", "cylinders": 4, "hard": 0.3},
    "LEGEND": {"file": "LegendCars", "cylinders": 5, "hard": 0.2},
    "GROUP_B": {"file": "GroupBCars", "cylinders": 4, "hard": 1.0},
    "RX": {"file": "RallycrossCars", "cylinders": 4, "hard": 0.5},
    "BONUS": {"file": "BonusCars", "cylinders": 8, "hard": 0.4},
}

# The layers: (name, recorded rpm, clip key, curve prefix, volume curve keys over the RPM ratio).
LAYERS = (
    ("idle", 900, "idleClip", "idle", ((0.0, 1.0), (0.1, 1.0), (0.25, 0.0))),
    ("low", 2500, "lowOnClip", "low", ((0.15, 0.0), (0.25, 1.0), (0.45, 1.0), (0.55, 0.0))),
    ("medium", 4500, "medOnClip", "med", ((0.45, 0.0), (0.55, 1.0), (0.75, 1.0), (0.85, 0.0))),
    ("high", 6500, "highOnClip", "high", ((0.7, 0.0), (0.8, 1.0), (1.0, 1.0))),
    # Quieter than the layers on throttle, so lifting off lowers the engine's level.
    ("off", 4000, "offClip", "off", ((0.0, 0.15), (0.5, 0.3), (1.0, 0.45))),
)


def firing_frequency(rpm, cylinders):
    return rpm / 60.0 * cylinders / 2.0


def engine_loop(rpm, cylinders, hard, seed, seconds=2.5):
    """Whole firing cycles near the length; the frequency is trimmed so they fill the samples exactly."""
    hertz = firing_frequency(rpm, cylinders)
    cycles = max(1, round(seconds * hertz))
    count = round(cycles * RATE / hertz)
    hertz = cycles * RATE / count
    partials = [(k, (1.0 / k ** (0.9 - 0.4 * hard)) * (0.5 if k > 1 else 1.0)) for k in range(1, 9)]
    noise = Noise(seed)
    drive = 1.0 + 2.0 * hard
    out = []
    for i in range(count):
        phase = 2.0 * math.pi * hertz * i / RATE
        value = sum(weight * math.sin(k * phase) for k, weight in partials)
        # Each firing: a burst of noise that dies away before the next, zero at the cycle's edges.
        pulse = ((1.0 - math.cos(phase)) / 2.0) ** 4
        value += 0.25 * pulse * noise.next()
        out.append(math.tanh(drive * value * 0.5) / math.tanh(drive * 0.5))
    peak = max(abs(v) for v in out)
    return [0.8 * v / peak for v in out]


def decaying_noise(noise, seconds, amplitude, decay, smooth=0.0):
    """Noise with an exponential decay; smooth (0..1) low-passes it."""
    out = []
    state = 0.0
    for i in range(int(seconds * RATE)):
        state += (1.0 - smooth) * (noise.next() - state)
        out.append(amplitude * state * math.exp(-i / (decay * RATE)))
    return out


def ringing(seconds, partials, decay, amplitude):
    """Struck metal: inharmonic partials (hertz, weight) that die away."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        out.append(amplitude * math.exp(-t / decay) * sum(w * math.sin(2 * math.pi * f * t) for f, w in partials))
    return out


def added(*sounds):
    length = max(len(sound) for sound in sounds)
    return [sum(sound[i] for sound in sounds if i < len(sound)) for i in range(length)]


def faded(sound, seconds=0.01):
    """A short fade at the end, so a one-shot never stops with a click."""
    count = int(seconds * RATE)
    return [v * min(1.0, (len(sound) - i) / count) for i, v in enumerate(sound)]


def shift_clunk(tune, seed):
    thud = [0.8 * math.sin(2 * math.pi * 80 * tune * i / RATE) * math.exp(-i / (0.04 * RATE))
            for i in range(int(0.18 * RATE))]
    return faded(added(thud, decaying_noise(Noise(seed), 0.03, 0.5, 0.005)))


def collision(tune, seed, seconds=0.6, size=1.0):
    metal = ringing(seconds, ((430 * tune, 1.0), (1170 * tune, 0.6), (2210 * tune, 0.4)), 0.12 * size, 0.3)
    return faded(added(decaying_noise(Noise(seed), seconds, 0.9, 0.1 * size, smooth=0.3), metal))


def crash(tune, seed):
    """At most twice the collision's length, so at double pitch it ends within the collision's time."""
    return collision(tune * 0.8, seed, seconds=1.1, size=2.2)


def nitro(tune, seed):
    """A roar whose body is in its first 40 % (the part that is played); the rest is a tail."""
    seconds = 1.5
    noise = Noise(seed)
    out = []
    state = 0.0
    count = int(seconds * RATE)
    for i in range(count):
        t = i / RATE
        state += 0.35 * (noise.next() - state)
        swell = min(1.0, t / 0.05) * (1.0 if t < 0.6 else math.exp(-(t - 0.6) / 0.15))
        hum = 0.3 * math.sin(2 * math.pi * 140 * tune * t)
        out.append(swell * (0.8 * state + hum))
    return faded(out)


def handbrake(tune, seed):
    noise = Noise(seed)
    out = [0.0] * int(0.3 * RATE)
    for click in range(6):
        start = int((0.02 + click * 0.04) * RATE)
        for i in range(int(0.012 * RATE)):
            envelope = math.exp(-i / (0.002 * RATE))
            out[start + i] += envelope * (0.5 * noise.next() + 0.4 * math.sin(2 * math.pi * 3000 * tune * i / RATE))
    return faded(out)


def whistle(tune, seed):
    """A turbine's whistle: a loop of whole cycles of its partials, trimmed like the engine loops."""
    hertz = 2400 * tune
    cycles = round(1.0 * hertz)
    count = round(cycles * RATE / hertz)
    hertz = cycles * RATE / count
    noise = Noise(seed)
    return [0.5 * math.sin(2 * math.pi * hertz * i / RATE) + 0.2 * math.sin(4 * math.pi * hertz * i / RATE)
            + 0.02 * noise.next() * math.sin(math.pi * i / count) for i in range(count)]


def blow_off(tune, seed, seconds):
    """The valve's hiss: bright noise that dies away, with a flutter."""
    noise = Noise(seed)
    out = []
    state = 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        state += 0.8 * (noise.next() - state)
        flutter = 0.7 + 0.3 * math.sin(2 * math.pi * 18 * tune * t)
        out.append(state * flutter * math.exp(-t / (seconds / 3)) * min(1.0, t / 0.01))
    return faded(out)


def shake(tune, seed):
    """The body rattling over a slide: knocks at random moments over a low drone, a loop."""
    def make(count):
        noise = Noise(seed)
        out = [0.25 * math.sin(2 * math.pi * 55 * tune * i / RATE) for i in range(count)]
        at = 0
        while at < count:
            at += int((0.02 + 0.05 * (noise.next() + 1.0) / 2.0) * RATE)
            for i in range(min(int(0.03 * RATE), count - at)):
                out[at + i] += 0.6 * math.exp(-i / (0.006 * RATE)) * (
                    math.sin(2 * math.pi * 140 * tune * i / RATE) + 0.4 * noise.next())
        return out

    return looped(make, 1.5)


def landing(tune, seed, weight):
    """The suspension bottoming out: a low thud and a knock of the body."""
    thud = [math.sin(2 * math.pi * (70 - 15 * weight) * tune * i / RATE) * math.exp(-i / (0.09 * RATE))
            for i in range(int(0.45 * RATE))]
    return faded(added(thud, decaying_noise(Noise(seed), 0.12, 0.6, 0.02, smooth=0.5)))


def pops(tune, seed, rate):
    """Exhaust pops: sharp cracks at uneven intervals, a loop played for a fraction of a second."""
    def make(count):
        noise = Noise(seed)
        out = [0.0] * count
        at = int(0.005 * RATE)
        while at < count:
            for i in range(min(int(0.025 * RATE), count - at)):
                crack = math.exp(-i / (0.003 * RATE)) * noise.next()
                out[at + i] += 0.9 * crack + 0.4 * math.exp(-i / (0.008 * RATE)) * math.sin(
                    2 * math.pi * 180 * tune * i / RATE)
            at += int((1.0 / rate) * (0.6 + 0.8 * (noise.next() + 1.0) / 2.0) * RATE)
        return out

    return looped(make, 0.6)


def supercharger(tune, seed, hertz, hiss):
    """The blower's whine: a few harmonics of its rotor over a hiss, a loop."""
    def make(count):
        noise = Noise(seed)
        return [0.4 * math.sin(2 * math.pi * hertz * tune * i / RATE)
                + 0.2 * math.sin(2 * math.pi * 2 * hertz * tune * i / RATE)
                + 0.1 * math.sin(2 * math.pi * 3 * hertz * tune * i / RATE) + hiss * noise.next()
                for i in range(count)]

    return looped(make, 1.0)


# The groups with a turbocharger, and its clips: (name, maker).
TURBO_GROUPS = ("GRC", "GROUP_B", "RX")
TURBO = (("whistle", whistle), ("blowoff_short", lambda tune, seed: blow_off(tune, seed, 0.35)),
         ("blowoff_long", lambda tune, seed: blow_off(tune, seed, 0.8)))

# The groups with a supercharger, and its loops.
SUPERCHARGER_GROUPS = ("BONUS",)
SUPERCHARGER = (("supercharger_on", lambda tune, seed: supercharger(tune, seed, 1650, 0.05)),
                ("supercharger_off", lambda tune, seed: supercharger(tune, seed, 1100, 0.12)))

# The sounds of each group's parts: (name, maker).
PARTS = (("shift", shift_clunk), ("collision", collision), ("crash", crash), ("nitro", nitro),
         ("handbrake", handbrake), ("shake", shake)) + tuple(
    (f"landing{n}", lambda tune, seed, n=n: landing(tune, seed, n / 3.0)) for n in (1, 2, 3)) + tuple(
    (f"pop{n}", lambda tune, seed, n=n: pops(tune, seed, 9.0 + 4.0 * n)) for n in (1, 2, 3))


def pitch_curve(recorded_rpm):
    """The ratio's RPM over the recorded RPM."""
    return curve(((0.0, 0.0), (1.0, MAX_RPM / recorded_rpm)))


def clip_name(group, layer):
    return f"engine_{group}_{layer}"


def write_engine_loops():
    for index, (group, spec) in enumerate(GROUPS.items()):
        for layer, rpm, _, _, _ in LAYERS:
            name = clip_name(group, layer)
            write(name, engine_loop(rpm, spec["cylinders"], spec["hard"], 1000 + index * 10 + rpm // 100), CARS,
                  normalise=False)
            print(f"content/audio/cars/{name}.wav")
        tune = 0.9 + 0.04 * index
        chargers = (TURBO if group in TURBO_GROUPS else ()) + (SUPERCHARGER if group in SUPERCHARGER_GROUPS else ())
        for part, make in PARTS + chargers:
            name = clip_name(group, part)
            write(name, make(tune, 2000 + index * 10 + len(part)), CARS)
            print(f"content/audio/cars/{name}.wav")


def mixer_group(name):
    return {"mixer": "UIMixer", "group": name}


def part(name, component):
    return {"name": name, "components": [component]}


def parts(group):
    one_shots = mixer_group("OneShots")
    return [
        part("GearShift", {"type": "GearShiftingSound", "masterVolume": 0.7, "audioMixerGroup": mixer_group("Chassis"),
                           "clip": clip_name(group, "shift")}),
        part("Collision", {"type": "CollisionSound", "audioMixer": one_shots, "collisionClip": clip_name(group, "collision"),
                           "crashClip": clip_name(group, "crash")}),
        part("Nitro", {"type": "NitroSound", "audioMixerOneShot": one_shots, "oneShotClip": clip_name(group, "nitro")}),
        part("Handbrake", {"type": "HandbrakeSound", "masterVolume": 0.8, "audioMixer": one_shots,
                           "clip": clip_name(group, "handbrake")}),
        tyres(),
        chassis(group),
        exhaust_pops(group),
    ] + ([turbo(group)] if group in TURBO_GROUPS else []) + (
        [blower(group)] if group in SUPERCHARGER_GROUPS else [])


def tyres():
    """The tyres play the clips and curves of the road under the car."""
    return part("Tyres", {"type": "TireSounds", "masterVolume": 0.8, "audioMixer": mixer_group("Tires"),
                          "rollingAudioMixerGroup": mixer_group("Tires")})


def chassis(group):
    return part("Chassis", {
        "type": "ChasisSounds", "masterVolume": 0.7, "shakeAudioMixer": mixer_group("Chassis"),
        "shakeVolCurve": curve(((0.0, 0.0), (0.2, 0.1), (1.0, 1.0))), "shakeClip": clip_name(group, "shake"),
        "landingAudioMixer": mixer_group("Chassis"),
        "landingClips": [clip_name(group, f"landing{n}") for n in (1, 2, 3)],
    })


def exhaust_pops(group):
    """Pops only when the throttle lifts from above half the RPM limit."""
    return part("ExhaustPops", {
        "type": "MuffierPluckSound", "masterVolume": 0.8, "audioMixer": mixer_group("Engine"),
        "pitchOffMultiplier": 1.0, "mufflerOffVolCurve": curve(((0.0, 0.0), (0.4, 0.0), (0.6, 0.6), (1.0, 0.9))),
        "offPitchCurve": curve(((0.0, 0.8), (1.0, 1.2))), "offClips": [clip_name(group, f"pop{n}") for n in (1, 2, 3)],
        "playTime": 2,
    })


def blower(group):
    return part("Supercharger", {
        "type": "SuperChargerSound", "masterVolume": 0.6, "audioMixer": mixer_group("Chargers"),
        "chargerOnLoopClip": clip_name(group, "supercharger_on"),
        "chargerOffLoopClip": clip_name(group, "supercharger_off"),
        "chargerVolCurve": curve(((0.0, 0.15), (1.0, 0.8))), "chargerPitchCurve": curve(((0.0, 0.5), (1.0, 1.4))),
    })


def turbo(group):
    return part("Turbo", {
        "type": "TurboChargerSound", "masterVolume": 0.5, "audioMixer": mixer_group("Chargers"),
        "turboLoopClip": clip_name(group, "whistle"), "pitchMultiplier": 1.52,
        "chargerVolCurve": curve(((0.0, 0.0), (0.4, 0.2), (1.0, 0.8))),
        "shortShotClip": clip_name(group, "blowoff_short"), "longShotTreshold": 0.8,
        "longShotClip": clip_name(group, "blowoff_long"),
        "oneShotVolCurve": curve(((0.0, 0.2), (1.0, 1.0))), "oneShotPitchCurve": curve(((0.0, 0.9), (1.0, 1.1))),
    })


def player_set(group, name, pitch):
    component = {"type": "PlayerCarSounds", "audioMixer": mixer_group("Engine"), "pitchMultiplier": pitch}
    for layer, rpm, clip_key, prefix, volume in LAYERS:
        component[clip_key] = clip_name(group, layer)
        component[f"{prefix}VolCurve"] = curve(volume)
        component[f"{prefix}PitchCurve"] = pitch_curve(rpm)
    return {"name": name, "components": [component], "children": parts(group)}


def rival_set():
    component = {"type": "AICarSounds", "audioMixer": mixer_group("Engine"), "distanceLimit": 50}
    _, rpm, clip_key, prefix, volume = LAYERS[3]
    component[clip_key] = clip_name("GRC", "high")
    component[f"{prefix}VolCurve"] = curve(((0.0, 0.35), (0.5, 0.7), (1.0, 1.0)))
    component[f"{prefix}PitchCurve"] = pitch_curve(rpm)
    return {"name": "prefab_EngineSound_AI", "components": [component]}


def catalogue_cars():
    """(group, template name) of every catalogue car, in catalogue order."""
    for group, spec in GROUPS.items():
        data = json.loads((CONTENT / "cars" / f"{spec['file']}.json").read_text())
        for car in data["cars"]:
            yield group, car["engineSoundTemplate"]


def write_templates():
    TEMPLATES.mkdir(parents=True, exist_ok=True)
    templates = [rival_set()]
    by_group = {}
    for group, name in catalogue_cars():
        by_group.setdefault(group, []).append(name)
    for group, names in by_group.items():
        for index, name in enumerate(names):
            # Spread the group's cars over 0.94..1.06, so no two sound alike.
            pitch = 1.0 if len(names) == 1 else 0.94 + 0.12 * index / (len(names) - 1)
            templates.append(player_set(group, name, round(pitch, 4)))
    for template in templates:
        (TEMPLATES / f"{template['name']}.json").write_text(json.dumps(template, indent=2) + "\n")
        print(f"content/prefabs/sound/{template['name']}.json")


def main():
    write_engine_loops()
    write_templates()
