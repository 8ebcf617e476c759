"""The music: one piece per world's run and one for the menus, each about a
minute long, built bar by bar from sections (a theme, its variation, a
contrasting part, a break) so nothing repeats every few seconds.  Melodies are
drawn from a seeded generator, so a rebuild gives the same samples; each piece
ends on the chord it starts from and loops on itself."""

import math
import random

from velkaro_assets import wav
from velkaro_assets.wav import RATE, noise, place, tone

C4 = 261.63


def note(semitones_from_c4):
    return C4 * 2 ** (semitones_from_c4 / 12)


def bell(freq, seconds, level=0.4):
    return tone(freq, seconds, attack=0.002, release=seconds * 0.95, gain=level,
                harmonics=[(1, 1.0), (2.0, 0.45), (3.01, 0.2), (4.2, 0.12)])


# --- instruments ---------------------------------------------------------------


def saw_bass(semi, seconds, level=0.2, k=0.15):
    return wav.lowpass(tone(note(semi), seconds, "saw", 0.004, seconds * 0.4, level), k)


def kick(level=0.55):
    return tone(lambda t: 52 + 70 * math.exp(-t * 35), 0.16, "sine", 0.001, 0.13, level)


def hat(seed, level=0.1, seconds=0.05):
    return noise(seconds, seed, gain=level, lowpass=0.95, attack=0.001, release=seconds * 0.8)


def snare(seed, level=0.22):
    body = tone(lambda t: 190 - 60 * t, 0.12, "triangle", 0.001, 0.1, level * 0.6)
    return wav.mix(body, noise(0.16, seed, gain=level, lowpass=0.7, attack=0.001, release=0.15))


def pluck(semi, seconds, level=0.3, k=0.3):
    """A plucked string: a bright saw that dies away at once, softened."""
    return wav.lowpass(tone(note(semi), seconds, "saw", 0.002, seconds * 0.97, level), k)


def pad(semi, seconds, level=0.08, shape="sine"):
    return tone(note(semi), seconds, shape, seconds * 0.3, seconds * 0.5, level, vibrato=0.004)


def drum(freq, seconds, level):
    """A hand drum: a sine whose pitch drops as the skin settles."""
    return tone(lambda t: freq * (1 + 0.6 * math.exp(-t * 45)), seconds, "sine", 0.001,
                seconds * 0.9, level)


def shaker(seed, level=0.07):
    return noise(0.09, seed, gain=level, lowpass=0.98, attack=0.03, release=0.05)


def echo(track, seconds, feedback, times):
    """Repeats of the whole track, each quieter, as off a far wall."""
    out = list(track)
    d = int(seconds * RATE)
    g = 1.0
    for k in range(1, times + 1):
        g *= feedback
        out.extend([0.0] * d)
        for i, v in enumerate(track):
            out[i + k * d] += v * g
    return out


# --- composition -----------------------------------------------------------


def nearest(options, current):
    return min(options, key=lambda v: (abs(v - current), v))


def melody(seed, chords, scale, rhythms, low, high, start):
    """A line over the bars: chord tones on the beat, scale steps between.
    Returns (bar, beat, length, semitone) notes."""
    rng = random.Random(seed)
    cur = start
    out = []
    for bar, chord in enumerate(chords):
        rhythm = rhythms[rng.randrange(len(rhythms))]
        for beat, length in rhythm:
            if beat == int(beat):
                pool = [c + 12 * o for c in chord for o in range(-3, 4)
                        if low <= c + 12 * o <= high and abs(c + 12 * o - cur) <= 7]
            else:
                pool = [s + 12 * o for s in scale for o in range(-3, 4)
                        if low <= s + 12 * o <= high and 0 < abs(s + 12 * o - cur) <= 4]
            if not pool:
                pool = [nearest([c + 12 * o for c in chord for o in range(-3, 4)
                                 if low <= c + 12 * o <= high], cur)]
            cur = pool[rng.randrange(len(pool))]
            out.append((bar, beat, length, cur))
    return out


def vary(line, seed, scale, bars):
    """The same line with its last bars' notes moved a scale step: the
    theme comes back, but answers differently."""
    rng = random.Random(seed)
    last = max(n[0] for n in line)
    out = []
    for bar, beat, length, semi in line:
        if bar > last - bars and rng.random() < 0.6:
            step = rng.choice((-1, 1))
            pool = sorted(s + 12 * o for s in scale for o in range(-3, 4))
            i = pool.index(nearest(pool, semi))
            semi = pool[max(0, min(len(pool) - 1, i + step))]
        out.append((bar, beat, length, semi))
    return out


def tune_for(tunes, name, make, seed, scale, bars):
    """A section's tune: made the first time its part is heard, varied
    where the name is primed."""
    key = name.rstrip("'")
    if key not in tunes:
        tunes[key] = make()
    return vary(tunes[key], seed, scale, bars) if name.endswith("'") else tunes[key]


class Score:
    """A track laid out in bars of a fixed number of beats."""

    def __init__(self, bpm, beats_per_bar):
        self.beat = 60.0 / bpm
        self.per_bar = beats_per_bar
        self.out = []
        self.bars = 0

    def at(self, bar, beat=0.0):
        return (bar * self.per_bar + beat) * self.beat

    def add(self, clip, bar, beat=0.0):
        place(self.out, clip, self.at(bar, beat))

    def line(self, notes, first_bar, voice):
        for bar, beat, length, semi in notes:
            self.add(voice(semi, length * self.beat), first_bar + bar, beat)

    def loop(self):
        return wav.fold_tail(self.out, self.at(self.bars))


def form(score, sections, lay):
    """Lays each section after the other; lay(score, name, first bar)
    returns how many bars the section took."""
    bar = 0
    for name in sections:
        bar += lay(score, name, bar)
    score.bars = bar


# --- the city -------------------------------------------------------------------

MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)

# C, A minor, F and G, as the city has always played them; the other parts
# move through the neighbouring chords.
CITY_A = ((0, 4, 7), (-3, 0, 4), (-7, -3, 0), (-5, -1, 2))
CITY_B = ((-7, -3, 0), (-5, -1, 2), (-8, -5, -1), (-3, 0, 4))
CITY_C = ((-10, -7, -3), (-5, -1, 2), (0, 4, 7), (-3, 0, 4),
          (-7, -3, 0), (-10, -7, -3), (-5, -1, 2), (-5, -1, 2))


def city_chords(name):
    if name.startswith("A"):
        return CITY_A * 2
    if name.startswith("B"):
        return CITY_B * 2
    return CITY_C


def music_menu():
    """Bells over a soft bass at 120 beats a minute, two beats a chord:
    the theme, a bell tune over it, a part on other chords, and back."""
    score = Score(120, 2)
    tunes = {}
    rhythms = (((0, 1), (1, 1)), ((0, 1.5), (1.5, 0.5)), ((0, 2),), ((0, 0.5), (0.5, 0.5), (1, 1)))

    def lay(s, name, first):
        chords = city_chords(name)
        for bar, chord in enumerate(chords):
            at = first + bar
            s.add(tone(note(chord[0] - 24), 2 * s.beat, "triangle", 0.02, 0.4, 0.3), at)
            quiet = name == "C" and bar % 2
            for k in range(4):
                semi = chord[k % 3] + (12 if k == 3 else 0)
                s.add(bell(note(semi), 0.6, 0.08 if quiet else 0.16), at, k / 2)
            s.add(tone(note(chord[1]), 2 * s.beat, "sine", 0.2, 0.5, 0.08, vibrato=0.004), at)
        if name != "A":
            tune = tune_for(tunes, name, lambda: melody(100 + len(tunes), chords, MAJOR, rhythms,
                                                        7, 24, 12), 7, MAJOR, 2)
            s.line(tune, first, lambda semi, d: bell(note(semi + 12), d + 0.5, 0.1))
            s.line(tune, first, lambda semi, d: tone(note(semi), d, "triangle", 0.01, d * 0.6,
                                                     0.06))
        return len(chords)

    form(score, ("A", "A2", "B", "A2'", "C", "B'", "A2", "A"), lay)
    return score.loop()


RUN_TUNE = (12, 11, 7, 4, 9, 7, 4, 2, 5, 4, 0, 2, 7, 5, 2, -1)


def music_run():
    """The city's run: pumping saw bass, kick and hats, a square lead; the
    known tune, a new answer to it, a break with the drums alone, and back."""
    score = Score(120, 2)
    theme = [(bar, k, 1, RUN_TUNE[(bar * 2 + k) % len(RUN_TUNE)]) for bar in range(8)
             for k in range(2)]
    rhythms = (((0, 1), (1, 1)), ((0, 0.5), (0.5, 0.5), (1, 1)), ((0, 1.5), (1.5, 0.5)),
               ((0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5)))
    tunes = {"B": melody(211, CITY_B * 2, MAJOR, rhythms, -1, 16, 7),
             "C": melody(223, CITY_C, MAJOR, rhythms, 2, 19, 9)}

    def lay(s, name, first):
        chords = city_chords(name)
        drums_only = name == "D"
        for bar, chord in enumerate(chords):
            at = first + bar
            if not drums_only or bar >= 6:
                for k in range(8):
                    root = chord[0] - 24 + (12 if k % 2 else 0)
                    s.add(saw_bass(root, s.beat / 2), at, k / 4)
            for k in range(4):
                s.add(kick(), at, k / 2)
                s.add(hat(71 + (first + bar) * 4 + k), at, k / 2 + 0.25)
            if name in ("B", "C") and bar % 2:
                s.add(snare(300 + first + bar), at, 1.5)
            if drums_only:
                s.add(bell(note(chord[0] + 12), 0.8, 0.08), at)
        if name.startswith("A"):
            tune = theme if name == "A" else vary(theme, 17, MAJOR, 3)
            s.line(tune, first, lambda semi, d: tone(note(semi), d, "square", 0.01, 0.2, 0.07))
            if name == "A'":
                s.line(tune, first, lambda semi, d: bell(note(semi + 12), d + 0.3, 0.06))
        elif name in tunes:
            s.line(tunes[name], first,
                   lambda semi, d: tone(note(semi), d, "square", 0.01, min(0.2, d * 0.7), 0.07))
        return len(chords)

    form(score, ("A", "A'", "B", "A", "C", "D", "B", "A'"), lay)
    return score.loop()


# --- the desert -----------------------------------------------------------------

# D with a flattened second and a raised third: the sound of heat and sand.
DESERT_SCALE = (0, 1, 4, 5, 7, 8, 10)
D = 2


def desert_chords(name):
    i, bii, iv, vii = (D, D + 4, D + 7), (D + 1, D + 5, D + 8), (D + 5, D + 8, D + 12), \
        (D - 2, D + 2, D + 5)
    return {"A": (i, i, bii, i, i, bii, vii, i),
            "B": (iv, iv, i, i, bii, bii, i, i),
            "C": (vii, vii, bii, bii, iv, bii, i, i)}.get(name.rstrip("'"), (i, bii, vii, i))


def music_desert():
    """A slow camel's walk at 100 beats a minute: hand drums, a plucked
    string over a low drone, a reed-like lead that winds around the scale."""
    score = Score(100, 4)
    scale = [D + s for s in DESERT_SCALE]
    rhythms = (((0, 1.5), (1.5, 0.5), (2, 2)), ((0, 1), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1)),
               ((0, 3), (3, 0.5), (3.5, 0.5)), ((0, 0.5), (0.5, 0.5), (1, 1), (2, 1.5), (3.5, 0.5)))
    tunes = {}

    def lay(s, name, first):
        chords = desert_chords(name)
        sparse = name == "I"
        for bar, chord in enumerate(chords):
            at = first + bar
            s.add(tone(note(D - 24), 4 * s.beat, "triangle", 0.3, 1.0, 0.14, vibrato=0.003), at)
            # dum . tek tek dum tek .  (a walking pattern)
            s.add(drum(95, 0.3, 0.5), at, 0)
            s.add(drum(95, 0.3, 0.35), at, 1.5)
            s.add(drum(95, 0.3, 0.45), at, 2)
            for b in (1, 2.5, 3):
                s.add(wav.mix(drum(420, 0.08, 0.12), hat(500 + at * 8 + int(b * 2), 0.06)), at, b)
            if not sparse:
                s.add(shaker(600 + at), at, 3.5)
                for k, b in enumerate((0, 0.5, 1, 2, 2.5, 3)):
                    s.add(pluck(chord[k % 3] - 12 + (12 if k == 4 else 0), 0.4, 0.13), at, b)
            else:
                s.add(pluck(chord[0] - 12, 1.2, 0.15, 0.2), at, 0)
        key = name.rstrip("'")
        if key in ("A", "B", "C"):
            tune = tune_for(tunes, name, lambda: melody(400 + len(tunes), chords, scale, rhythms,
                                                        D + 7, D + 24, D + 12), 41, scale, 3)
            s.line(tune, first, lambda semi, d: wav.lowpass(
                tone(note(semi), d, "saw", 0.04, min(0.25, d * 0.5), 0.08, vibrato=0.012,
                     vib_rate=5.5), 0.25))
            if name.endswith("'"):
                s.line(tune, first, lambda semi, d: pluck(semi + 12, d + 0.2, 0.05, 0.5))
        return len(chords)

    form(score, ("I", "A", "B", "C", "A'"), lay)
    return score.loop()


# --- the snowfield ----------------------------------------------------------------

SNOW_A = ((-5, -1, 2), (-8, -5, -1), (-3, 0, 4), (2, 6, 9))  # G, Em, Am, D
SNOW_B = ((0, 4, 7), (-5, -1, 2), (-3, 0, 4), (2, 6, 9))  # C, G, Am, D
SNOW_C = ((-8, -5, -1), (0, 4, 7), (-5, -1, 2), (2, 6, 9))  # Em, C, G, D
G_MAJOR = (7, 9, 11, 0, 2, 4, 6)


def music_snow():
    """Sleigh bells and a glockenspiel at 132 beats a minute over a bouncing
    bass: bright and cold, a little break of bells alone halfway."""
    score = Score(132, 4)
    rhythms = (((0, 1), (1, 1), (2, 2)), ((0, 0.5), (0.5, 0.5), (1, 1), (2, 1), (3, 1)),
               ((0, 1.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)), ((0, 2), (2, 1), (3, 1)))
    parts = {"A": SNOW_A * 2, "B": SNOW_B * 2, "C": SNOW_C * 2, "Q": SNOW_A}
    tunes = {}

    def lay(s, name, first):
        key = name.rstrip("'")
        chords = parts[key]
        quiet = key == "Q"
        for bar, chord in enumerate(chords):
            at = first + bar
            for b in range(8):
                s.add(shaker(700 + at * 8 + b, 0.05 if b % 2 else 0.08), at, b / 2)
            if quiet:
                for k in range(4):
                    s.add(bell(note(chord[k % 3] + 24), 0.5, 0.1), at, k)
                continue
            for b, semi in ((0, chord[0] - 24), (1, chord[0] - 12), (2, chord[2] - 24),
                            (3, chord[0] - 12)):
                s.add(saw_bass(semi, s.beat * 0.9, 0.2, 0.12), at, b)
            s.add(kick(0.45), at, 0)
            s.add(kick(0.4), at, 2)
            s.add(snare(800 + at, 0.16), at, 1)
            s.add(snare(900 + at, 0.16), at, 3)
            for k in range(4):
                s.add(pad(chord[k % 3] + (12 if k == 3 else 0), 0.5, 0.04, "triangle"), at, k)
        if not quiet:
            tune = tune_for(tunes, name, lambda: melody(500 + len(tunes), chords, G_MAJOR,
                                                        rhythms, 7, 26, 14), 51, G_MAJOR, 3)
            s.line(tune, first, lambda semi, d: bell(note(semi + 12), d + 0.35, 0.16))
            s.line(tune, first, lambda semi, d: tone(note(semi), d, "triangle", 0.01, d * 0.5,
                                                     0.06))
        return len(chords)

    form(score, ("A", "B", "Q", "C", "A'"), lay)
    return score.loop()


# --- the moon ------------------------------------------------------------------------

MOON_A = ((-3, 0, 4), (-7, -3, 0), (-10, -5, -1), (-5, -1, 2))  # Am, F, Em, G
MOON_B = ((2, 5, 9), (-3, 0, 4), (-7, -3, 0), (-8, -4, -1))  # Dm, Am, F, E
A_DORIAN = (9, 11, 0, 2, 4, 6, 7)


def music_moon():
    """Floating at 84 beats a minute: slow pads, an arpeggio echoing in the
    dark, a soft pulse for a heart and a far, high tune."""
    score = Score(84, 4)
    rhythms = (((0, 3), (3, 1)), ((0, 2), (2, 2)), ((0, 1), (1, 3)), ((0, 4),))
    tunes = {}
    parts = {"A": MOON_A * 2, "B": MOON_B * 2, "S": MOON_A}

    def lay(s, name, first):
        key = name.rstrip("'")
        chords = parts[key]
        arps = []
        for bar, chord in enumerate(chords):
            at = first + bar
            for semi in chord:
                s.add(pad(semi - 12, 4 * s.beat + 0.8, 0.05), at)
            s.add(tone(note(chord[0] - 24), 4 * s.beat, "sine", 0.2, 1.2, 0.2), at)
            if key != "S":
                s.add(tone(note(chord[0] - 12), 0.25, "sine", 0.005, 0.22, 0.22), at, 0)
                s.add(tone(note(chord[0] - 12), 0.25, "sine", 0.005, 0.22, 0.14), at, 2.5)
            order = (0, 1, 2, 1) if bar % 2 == 0 else (0, 2, 1, 2)
            for k in range(8 if key == "B" else 4):
                step = 0.5 if key == "B" else 1
                semi = chord[order[k % 4]] + 12 + (12 if k >= 4 else 0)
                arps.append((bar, k * step, semi))
        line = []
        for bar, beat, semi in arps:
            clip = tone(note(semi), 0.35, "triangle", 0.004, 0.3, 0.07)
            place(line, clip, s.at(bar, beat))
        place(s.out, echo(line, s.beat * 0.75, 0.45, 3), s.at(first))
        if key in ("A", "B"):
            tune = tune_for(tunes, name, lambda: melody(600 + len(tunes), chords, A_DORIAN,
                                                        rhythms, 9, 28, 16), 61, A_DORIAN, 3)
            s.line(tune, first, lambda semi, d: bell(note(semi + 12), d + 1.0, 0.12))
            s.line(tune, first, lambda semi, d: tone(note(semi), d + 0.3, "sine", 0.15,
                                                     d * 0.6, 0.06, vibrato=0.006))
        return len(chords)

    form(score, ("S", "A", "B", "A'"), lay)
    return score.loop()


# File name, recipe and how loud it peaks, below the effects it plays under.
PIECES = {
    "Music-Menu.ogg": music_menu,
    "Music-Run.ogg": music_run,
    "Music-Run-Desert.ogg": music_desert,
    "Music-Run-Snow.ogg": music_snow,
    "Music-Run-Moon.ogg": music_moon,
}
