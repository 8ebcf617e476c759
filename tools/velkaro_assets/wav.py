"""Tiny deterministic synthesiser: oscillators, envelopes and a WAV writer
(16-bit PCM mono).  Pure Python so the pipeline needs nothing beyond the
Debian Python."""

import math
import random
import struct

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def place(track, clip, at):
    start = int(at * RATE)
    need = start + len(clip)
    if len(track) < need:
        track.extend([0.0] * (need - len(track)))
    for i, v in enumerate(clip):
        track[start + i] += v
    return track


def envelope(n, attack, release, hold_level=1.0, curve=2.0):
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    env = []
    for i in range(n):
        if i < a:
            e = i / a
        elif i > n - r:
            e = max(0.0, (n - i) / r) ** curve
        else:
            e = 1.0
        env.append(e * hold_level)
    return env


def tone(freq, seconds, shape="sine", attack=0.005, release=0.1, gain=0.5,
         vibrato=0.0, vib_rate=5.0, harmonics=None):
    """One note; freq may be a function of time for glides."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * vib_rate * t)
        phase += f / RATE
        p = phase % 1.0
        if harmonics:
            v = sum(a * math.sin(2 * math.pi * k * phase) for k, a in harmonics)
        elif shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            v = 2.0 * p - 1.0
        elif shape == "triangle":
            v = 4.0 * abs(p - 0.5) - 1.0
        else:
            raise ValueError(shape)
        out.append(v * env[i] * gain)
    return out


def noise(seconds, seed, gain=0.5, lowpass=0.5, attack=0.005, release=0.1):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out = []
    y = 0.0
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        y += lowpass * (x - y)
        out.append(y * env[i] * gain)
    return out


def lowpass(track, k):
    y = 0.0
    out = []
    for v in track:
        y += k * (v - y)
        out.append(y)
    return out


def gain(track, g):
    return [v * g for v in track]


def fade(track, seconds_in, seconds_out):
    n = len(track)
    a = int(seconds_in * RATE)
    b = int(seconds_out * RATE)
    out = list(track)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def normalise(track, peak=0.85):
    top = max(1e-9, max(abs(v) for v in track))
    return [v * peak / top for v in track]


def dc_block(track, k=0.995):
    """One-pole high pass: removes the offset a pulse train leaves behind."""
    out = []
    prev_x = prev_y = 0.0
    for x in track:
        prev_y = x - prev_x + k * prev_y
        prev_x = x
        out.append(prev_y)
    return out


def loop_seam(track, seconds):
    """Makes the end run on into the start: the last seconds of track are
    cross-faded into its beginning and dropped, so the clip loops without a
    click."""
    m = int(seconds * RATE)
    n = len(track) - m
    out = list(track[:n])
    for i in range(m):
        w = i / m
        out[i] = track[i] * w + track[n + i] * (1.0 - w)
    return out


def fold_tail(track, seconds):
    """A loop of the given length: whatever rings on past its end is added
    back onto its start, as it would be heard on the next time round."""
    n = int(seconds * RATE)
    out = list(track[:n]) + [0.0] * max(0, n - len(track))
    for i in range(n, len(track)):
        out[i % n] += track[i]
    return out


def seconds(wav_data):
    """Length of a clip written by wav_bytes."""
    return (len(wav_data) - 44) / (2 * RATE)


def wav_bytes(track, loop=False, peak=0.85):
    """16-bit mono WAV. A loop is written as it is (no fades, offset taken
    out by its mean), so its end meets its start."""
    if loop:
        mean = sum(track) / max(1, len(track))
        track = normalise([v - mean for v in track], peak)
    else:
        track = normalise(fade(dc_block(track), 0.002, 0.01), peak)
    frames = b"".join(
        struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in track
    )
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    data = b"data" + struct.pack("<I", len(frames))
    return header + fmt + data + frames
