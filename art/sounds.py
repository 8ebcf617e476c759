"""Sound recipes.  Every effect is synthesised from oscillators and seeded
noise, so a rebuild gives the same samples.  The music is in music.py."""

import math

import music
from music import bell, note
from velkaro_assets import ogg, wav
from velkaro_assets.wav import RATE, mix, noise, place, tone


def engine(seconds, rpm, seed, grit=0.25, level=0.6):
    """A four-stroke putter: pulses at the firing rate through a low pass,
    with a little noise.  rpm is a function of time giving pulses per second."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    lp = 0.0
    hiss = noise(seconds, seed, gain=1.0, lowpass=0.3, attack=0.001, release=0.001)
    for i in range(n):
        t = i / RATE
        f = rpm(t)
        phase += f / RATE
        p = phase % 1.0
        pulse = math.exp(-p * 7.0) - 0.18
        x = pulse + grit * hiss[i] * (0.5 + pulse)
        x += 0.35 * math.sin(2 * math.pi * phase * 0.5)
        lp += 0.22 * (x - lp)
        out.append(lp * level)
    return out


def truck_start():
    crank = engine(0.55, lambda t: 9 + 4 * math.sin(t * 30), 11, grit=0.6, level=0.35)
    crank = [v * (0.6 + 0.4 * math.sin(2 * math.pi * 6 * i / RATE)) for i, v in enumerate(crank)]
    catch = engine(0.95, lambda t: 20 + 55 * min(1, t / 0.25) - 25 * max(0, t - 0.25), 12,
                   grit=0.3, level=0.7)
    catch = wav.fade(catch, 0.02, 0.35)
    track = place(list(crank), catch, 0.5)
    return track


def truck_accelerate():
    rev = engine(1.1, lambda t: 28 + 70 * (1 - math.exp(-t * 2.6)), 21, grit=0.25, level=0.7)
    whine = tone(lambda t: 180 + 260 * (1 - math.exp(-t * 2.6)), 1.1, "saw", 0.05, 0.3, 0.08)
    return wav.fade(mix(rev, wav.lowpass(whine, 0.2)), 0.01, 0.3)


def truck_brake():
    sq = tone(lambda t: 1350 - 260 * t, 0.7, "saw", 0.01, 0.35, 0.22, vibrato=0.03, vib_rate=23)
    sq = wav.lowpass(sq, 0.35)
    hiss = noise(0.7, 31, gain=0.45, lowpass=0.6, attack=0.005, release=0.4)
    thump = tone(70, 0.18, "sine", 0.002, 0.15, 0.5)
    return mix(sq, hiss, thump)


def pickup_star():
    out = []
    for k, semi in enumerate((12, 16, 19, 24)):
        place(out, tone(note(semi), 0.16, "triangle", 0.002, 0.14, 0.35,
                        harmonics=[(1, 1.0), (2, 0.3), (3, 0.12)]), k * 0.055)
    place(out, tone(note(31), 0.22, "sine", 0.002, 0.2, 0.18), 0.2)
    return out


def you_won():
    out = []
    melody = [(0, 0.12, 7), (0.12, 0.12, 12), (0.24, 0.12, 16), (0.36, 0.5, 19)]
    for at, d, semi in melody:
        place(out, tone(note(semi), d + 0.1, "square", 0.005, 0.1, 0.12), at)
        place(out, bell(note(semi + 12), d + 0.3, 0.18), at)
    place(out, tone(note(-5), 0.8, "triangle", 0.01, 0.4, 0.3), 0.36)
    return out


def wining():
    out = []
    seq = [(0.0, 0), (0.14, 4), (0.28, 7), (0.42, 12), (0.7, 7), (0.84, 12)]
    for at, semi in seq:
        place(out, tone(note(semi), 0.2, "square", 0.004, 0.1, 0.11), at)
        place(out, tone(note(semi), 0.2, "triangle", 0.004, 0.12, 0.25), at)
    for semi in (0, 4, 7, 12, 16):
        place(out, tone(note(semi), 1.2, "triangle", 0.01, 0.9, 0.14, vibrato=0.006), 1.0)
    place(out, tone(note(-12), 1.3, "sine", 0.01, 0.9, 0.4), 1.0)
    place(out, noise(0.5, 41, 0.15, 0.9, 0.001, 0.45), 1.0)
    return out


def losing():
    out = []
    for k, semi in enumerate((3, 2, 1)):
        place(out, tone(note(semi - 12), 0.42, "saw", 0.02, 0.15, 0.28, vibrato=0.01), k * 0.45)
    place(out, tone(lambda t: note(-12) * (1 - 0.06 * t), 1.3, "saw", 0.02, 0.6, 0.3,
                    vibrato=0.025, vib_rate=5.5), 1.35)
    return wav.lowpass(out, 0.18)


def tolvane():
    out = []
    arp = [0, 7, 12, 16, 19]
    for k, semi in enumerate(arp):
        place(out, bell(note(semi), 1.6 - k * 0.15, 0.34), k * 0.13)
    for semi in (0, 4, 7, 11):
        place(out, tone(note(semi - 12), 1.7, "sine", 0.25, 1.0, 0.12, vibrato=0.004), 0.65)
    place(out, bell(note(24), 1.2, 0.25), 0.95)
    return out


def click():
    """A short dry tick for every menu press."""
    tick = tone(lambda t: 2400 - 9000 * t, 0.05, "sine", 0.0005, 0.045, 0.6)
    snap = noise(0.025, 51, gain=0.35, lowpass=0.7, attack=0.0005, release=0.02)
    return mix(tick, snap)


def purchase_ok():
    """Coins: two bright bells a fourth apart, the second ringing on."""
    out = []
    place(out, bell(note(19), 0.25, 0.35), 0.0)
    place(out, bell(note(24), 0.7, 0.4), 0.09)
    place(out, noise(0.08, 61, gain=0.12, lowpass=0.9, attack=0.001, release=0.07), 0.09)
    return out


def purchase_refused():
    """Two low buzzes going down: not enough tokens."""
    out = []
    for k, semi in enumerate((-5, -8)):
        buzz = tone(note(semi - 12), 0.16, "square", 0.004, 0.05, 0.3)
        place(out, wav.lowpass(buzz, 0.25), k * 0.18)
    return out


# The engine's running note, in steps of pulse rate the game switches between
# as the driven wheel speeds up. Each rate fills the loop with whole cycles of
# the pulse and of its half-rate rumble.
ENGINE_LOOP_SECONDS = 0.5
ENGINE_RATES = (24, 36, 48, 64)


def engine_loop(rate, seed):
    def run():
        body = engine(ENGINE_LOOP_SECONDS + 0.08, lambda t: rate, seed, grit=0.22, level=0.7)
        return wav.loop_seam(body, 0.08)
    return run


def spin_bonus():
    """A full spin's "+100": a quick whoosh up into a sparkling chord."""
    out = []
    whoosh = noise(0.3, 91, gain=0.25, lowpass=0.25, attack=0.2, release=0.1)
    place(out, wav.lowpass(whoosh, 0.5), 0.0)
    place(out, tone(lambda t: 300 + 1500 * t / 0.25, 0.25, "triangle", 0.01, 0.05, 0.12), 0.0)
    for k, semi in enumerate((12, 19, 24, 28)):
        place(out, tone(note(semi), 0.12, "square", 0.002, 0.08, 0.07), 0.2 + k * 0.045)
    for semi in (24, 28, 31, 36):
        place(out, bell(note(semi), 0.6, 0.16), 0.38)
    return out


def upgrade_ok():
    """A wrench tightened three clicks, then the level rings up."""
    out = []
    for k in range(3):
        ratchet = noise(0.035, 95 + k, gain=0.45, lowpass=0.8, attack=0.0005, release=0.03)
        place(out, mix(ratchet, tone(1800 + 200 * k, 0.03, "square", 0.0005, 0.025, 0.06)),
              k * 0.07)
    for k, semi in enumerate((7, 12, 16, 19)):
        place(out, bell(note(semi + 12), 0.3 + 0.15 * k, 0.3), 0.24 + k * 0.06)
    place(out, tone(note(-5), 0.4, "triangle", 0.005, 0.3, 0.25), 0.24)
    return out


RECIPES = {
    "Click.wav": click,
    "Purchase-Ok.wav": purchase_ok,
    "Purchase-Refused.wav": purchase_refused,
    "Spin-Bonus.wav": spin_bonus,
    "Upgrade-Ok.wav": upgrade_ok,
    "Truck-Start.wav": truck_start,
    "Truck-Accelerate.wav": truck_accelerate,
    "Truck-Brake.wav": truck_brake,
    "pickup_star.wav": pickup_star,
    "you_won.wav": you_won,
    "Wining.wav": wining,
    "Losing.wav": losing,
    "Tolvane.wav": tolvane,
}
for _step, _rate in enumerate(ENGINE_RATES, start=1):
    RECIPES[f"Truck-Engine{_step}.wav"] = engine_loop(_rate, 80 + _step)

RECIPES.update(music.PIECES)

# Loops and how loud they peak, below the effects they play under.
LOOPS = {name: 0.35 for name in music.PIECES}
LOOPS.update({f"Truck-Engine{k}.wav": 0.5 for k in range(1, len(ENGINE_RATES) + 1)})


def render(name):
    """The file's bytes and its length in seconds. Music is Vorbis: a minute
    of it as WAV would cost 2.6 MB."""
    if name in LOOPS:
        data = wav.wav_bytes(RECIPES[name](), loop=True, peak=LOOPS[name])
    else:
        data = wav.wav_bytes(RECIPES[name]())
    seconds = wav.seconds(data)
    if name.endswith(".ogg"):
        data = ogg.encode(data, name)
    return data, seconds


def describe(name):
    """A line for the contact sheet."""
    return name + ("  (loop)" if name in LOOPS else "")
