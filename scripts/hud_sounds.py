"""The race HUD's sounds: the countdown's count and go tones, the combo badges, the checkpoint chime and the pace-note
sign, each a few sine partials under an envelope (see author-sounds)."""

from sound_synth import RATE, Noise, mix, silence, tone

# The count beeps on one pitch and the go an octave above it, so the start is heard as the count's resolution.
COUNT_HERTZ = 784.0
GO_HERTZ = 2 * COUNT_HERTZ
BEEP = ((1, 1.0), (2, 0.3), (3, 0.1))


def counter():
    out = silence(0.25)
    mix(out, tone(COUNT_HERTZ, 0.25, 0.5, attack=0.004, decay=0.12, partials=BEEP), 0.0)
    return out


def go():
    out = silence(0.7)
    mix(out, tone(GO_HERTZ, 0.7, 0.5, attack=0.004, decay=0.35, partials=BEEP), 0.0)
    return out


def combo():
    """A short rising blip for each step of a combo."""
    out = silence(0.14)
    mix(out, tone(990, 0.14, 0.4, attack=0.003, decay=0.06, partials=((1, 1.0), (2, 0.25)), glide_to=1480), 0.0)
    return out


def combo_max():
    """Three quick notes up a major chord and a held top one, when the combo reaches its top."""
    out = silence(0.5)
    for step, hertz in enumerate((1047.0, 1319.0, 1568.0, 2093.0)):
        hold = 0.26 if step == 3 else 0.08
        mix(out, tone(hertz, hold, 0.3, attack=0.002, decay=hold * 0.6, partials=((1, 1.0), (2, 0.2))), step * 0.06)
    return out


def trigger():
    """A two-note bell as a checkpoint passes."""
    out = silence(0.4)
    bell = ((1, 1.0), (2.76, 0.25), (5.4, 0.08))
    mix(out, tone(1319.0, 0.3, 0.35, attack=0.002, decay=0.12, partials=bell), 0.0)
    mix(out, tone(1760.0, 0.3, 0.35, attack=0.002, decay=0.12, partials=bell), 0.09)
    return out


def sign():
    """A soft wooden tick as a pace-note sign appears: a low knock under a brief burst of noise."""
    out = silence(0.12)
    mix(out, tone(520.0, 0.12, 0.5, attack=0.001, decay=0.025, partials=((1, 1.0), (2.3, 0.3))), 0.0)
    noise = Noise(53)
    burst = []
    state = 0.0
    for i in range(int(0.02 * RATE)):
        state += 0.35 * (noise.next() - state)
        burst.append(0.3 * state * (1.0 - i / (0.02 * RATE)))
    mix(out, burst, 0.0)
    return out


SOUNDS = {
    "Ingame_Counter": counter,
    "Ingame_GO": go,
    "Ingame_Combo": combo,
    "Ingame_ComboMax": combo_max,
    "Ingame_Trigger": trigger,
    "Ingame_Sign": sign,
}
