#!/usr/bin/env python3
"""Makes the game's sound files in content/sounds/ (run through scripts/make_sounds.sh).

Effects and music are synthesised here with the standard library only; announcements are spoken by
espeak-ng; sox turns the longer files into Ogg Vorbis and shapes the voices. Everything is seeded,
so running it again makes the same sounds (up to the encoder). Loops are rendered into a circular
buffer, so the tail of the last note rings on into the first beat and the loop has no seam.

    python3 scripts/make_sounds.py OUT_DIR [NAME ...]
"""

import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TAU = 2 * math.pi


# --------------------------------------------------------------------------- buffers and files


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(buf, sound, at_seconds=0.0, gain=1.0, wrap=False):
    start = int(round(at_seconds * RATE))
    n = len(buf)
    for i, s in enumerate(sound):
        j = start + i
        if wrap:
            buf[j % n] += s * gain
        elif 0 <= j < n:
            buf[j] += s * gain


def normalise(buf, peak=0.7):
    top = max(1e-9, max(abs(s) for s in buf))
    return [s * peak / top for s in buf]


def rms(buf):
    return math.sqrt(sum(s * s for s in buf) / max(1, len(buf)))


def write_wav(path, buf, rate=RATE):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in buf)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def read_wav(path):
    """The samples of a mono 16-bit WAV file as written by sox."""
    with wave.open(path, "rb") as f:
        assert f.getnchannels() == 1 and f.getsampwidth() == 2 and f.getframerate() == RATE
        data = f.readframes(f.getnframes())
    return [v / 32768 for (v,) in struct.iter_unpack("<h", data)]


def fade_edges(buf, seconds=0.004):
    n = min(len(buf) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / n
        buf[i] *= g
        buf[-1 - i] *= g
    return buf


# --------------------------------------------------------------------------- building blocks


def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(int(round(seconds * RATE)))]


def lowpass(buf, hz):
    a = 1 - math.exp(-TAU * hz / RATE)
    out, y = [], 0.0
    for s in buf:
        y += a * (s - y)
        out.append(y)
    return out


def highpass(buf, hz):
    low = lowpass(buf, hz)
    return [s - l for s, l in zip(buf, low)]


def bandpass(buf, hz, q=2.0):
    # RBJ biquad band-pass, 0 dB peak gain.
    w = TAU * hz / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in buf:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def envelope(n, attack, release, sustain_to=None):
    """Linear attack, flat, then linear release over the last `release` seconds."""
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if i > n - r:
            g = min(g, (n - i) / r)
        out.append(g)
    return out


def decay(n, seconds):
    k = 1 / max(1e-6, seconds * RATE)
    return [math.exp(-i * k) for i in range(n)]


def tone(hz, seconds, partials=((1, 1.0),), vibrato=0.0, vibrato_hz=5.0):
    n = int(round(seconds * RATE))
    out = []
    phase = 0.0
    for i in range(n):
        f = hz * (1 + vibrato * math.sin(TAU * vibrato_hz * i / RATE))
        phase += TAU * f / RATE
        out.append(sum(a * math.sin(k * phase) for k, a in partials))
    return out


def bell(hz, seconds, ring=0.35):
    """A small struck bell: inharmonic partials, the high ones dying first."""
    n = int(round(seconds * RATE))
    parts = ((1.0, 1.0, ring), (2.0, 0.5, ring * 0.6), (2.76, 0.35, ring * 0.4), (5.4, 0.2, ring * 0.2))
    out = [0.0] * n
    for ratio, amp, life in parts:
        k = 1 / (life * RATE)
        w = TAU * hz * ratio / RATE
        for i in range(n):
            out[i] += amp * math.exp(-i * k) * math.sin(w * i)
    return fade_edges(out, 0.002)


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# --------------------------------------------------------------------------- effects


def engine_loop():
    """A diesel at idle: 30 firings a second (a six at 600 rpm), exactly one second, so the loop
    is whole; the game raises its pitch with speed. Rendered three times over and the middle kept,
    so the filters are in their steady state at both ends."""
    rng = random.Random(7)
    firings = 30
    per = RATE // firings
    strength = [0.8 + 0.4 * rng.random() for _ in range(firings)]
    cycle = []
    for f in range(firings):
        for i in range(per):
            t = i / RATE
            body = math.exp(-t * 70) * (math.sin(TAU * 55 * t) + 0.6 * math.sin(TAU * 110 * t + 1)
                                        + 0.3 * math.sin(TAU * 240 * t))
            cycle.append(strength[f] * body)
    grit = noise(len(cycle) / RATE, rng)
    rumble = [math.sin(TAU * firings * i / RATE) for i in range(len(cycle))]
    raw = [c + 0.25 * g * (0.6 + 0.4 * r) for c, g, r in zip(cycle, grit, rumble)]
    three = lowpass(lowpass(raw * 3, 900), 1400)
    n = len(raw)
    return normalise(three[n:2 * n], 0.38)


def engine_start():
    rng = random.Random(8)
    out = silence(1.5)
    # Starter motor: a whine with the cranking rhythm (about 9 turns a second).
    crank = 0.85
    whine = tone(190, crank, ((1, 1.0), (2, 0.4), (3, 0.2)))
    grind = bandpass(noise(crank, rng), 700, 1.5)
    for i in range(len(whine)):
        t = i / RATE
        pulse = 0.55 + 0.45 * math.sin(TAU * 9 * t) ** 2
        whine[i] = (0.35 * whine[i] + 0.9 * grind[i]) * pulse * min(1, t * 20)
    mix_into(out, lowpass(whine, 2500), 0.0, 0.5)
    # The engine catches: firings speed up past idle and settle.
    t, at = 0.0, crank - 0.05
    while at < 1.45:
        rate = 18 + 40 * min(1, t / 0.25) - 18 * max(0, min(1, (t - 0.25) / 0.3))
        length = int(RATE / rate)
        burst = [math.exp(-i / RATE * 60) * (math.sin(TAU * 55 * i / RATE) + 0.5 * math.sin(TAU * 120 * i / RATE))
                 for i in range(length)]
        mix_into(out, burst, at, 1.0 - 0.5 * max(0, (at - 1.1) / 0.35))
        at += 1 / rate
        t += 1 / rate
    out = lowpass(out, 1600)
    return fade_edges(normalise(out, 0.7), 0.01)


def steady_loop(make, seconds=1.0, settle=2.0):
    """A sound whose every part repeats within `seconds`, rendered long enough for the filters in
    `make` to settle and cut to one period: it loops without a seam."""
    out = make(settle + seconds)
    start = int(round(settle * RATE))
    return out[start:start + int(round(seconds * RATE))]


def horn():
    """A two-note bus horn, a sixth apart, slightly rough: a seamless one-second loop that sounds
    as long as the horn is held (the game fades it in and out)."""
    partials = tuple((k, 1.0 / k) for k in range(1, 9))

    def make(seconds):
        a = tone(311.0, seconds, partials, vibrato=0.003, vibrato_hz=6)
        b = tone(370.0, seconds, partials, vibrato=0.003, vibrato_hz=5)
        return lowpass(lowpass([x + y for x, y in zip(a, b)], 2200), 3000)

    return normalise(steady_loop(make), 0.7)


DOOR_SWING = 0.8  # seconds the door's leaf slides (kDoorSwing in game/common/bus_look.h)


def door_slide(rng, seconds):
    """The leaf running on its rollers: a low, soft rumble that swells and eases with the leaf's
    speed."""
    roll = lowpass(noise(seconds, rng), 260)
    n = len(roll)
    for i in range(n):
        x = i / max(1, n - 1)
        roll[i] *= math.sin(math.pi * x) ** 0.7 * (1 + 0.25 * math.sin(TAU * 23 * i / RATE))
    return roll


def air(rng, seconds, strength, life):
    """A rush of air from the door's valve, sharp at first and dying away."""
    hiss = lowpass(highpass(noise(seconds, rng), 1800), 7000)
    for i in range(len(hiss)):
        t = i / RATE
        hiss[i] *= strength * min(1, t / 0.012) * math.exp(-t / life)
    return hiss


def door_open():
    """The pneumatic door opening: the valve lets air go, the leaf slides for DOOR_SWING and
    settles softly against its stop."""
    rng = random.Random(9)
    out = silence(DOOR_SWING + 0.35)
    mix_into(out, air(rng, 0.7, 0.8, 0.18), 0.0)
    mix_into(out, door_slide(rng, DOOR_SWING - 0.05), 0.04, 1.6)
    stop = [math.exp(-i / RATE * 60) * math.sin(TAU * 110 * i / RATE) for i in range(int(0.15 * RATE))]
    mix_into(out, stop, DOOR_SWING, 0.35)
    mix_into(out, air(rng, 0.3, 0.25, 0.06), DOOR_SWING)
    return fade_edges(normalise(out, 0.7), 0.01)


def door_close():
    """The pneumatic door closing: a hiss, the leaf slides for DOOR_SWING, and the leaves meet
    with a rubber thump and a last puff of air as it locks."""
    rng = random.Random(10)
    out = silence(DOOR_SWING + 0.45)
    mix_into(out, air(rng, 0.6, 0.6, 0.15), 0.0)
    mix_into(out, door_slide(rng, DOOR_SWING - 0.05), 0.04, 1.6)
    thump = [math.exp(-i / RATE * 35) * math.sin(TAU * 75 * i / RATE) for i in range(int(0.25 * RATE))]
    knock = lowpass(noise(0.04, rng), 900)
    mix_into(out, thump, DOOR_SWING, 0.9)
    mix_into(out, knock, DOOR_SWING, 0.5)
    mix_into(out, air(rng, 0.3, 0.35, 0.05), DOOR_SWING + 0.08)
    return fade_edges(normalise(out, 0.7), 0.01)


def beep():
    """Two short warning beeps."""
    out = silence(0.5)
    for at in (0.0, 0.25):
        b = tone(1000, 0.16, ((1, 1.0), (3, 0.25), (5, 0.1)))
        mix_into(out, fade_edges(b, 0.005), at)
    return normalise(out, 0.4)


def seatbelt_warning():
    out = silence(1.7)
    for k in range(4):
        mix_into(out, bell(1318.5, 0.45, 0.12), k * 0.4)
    return fade_edges(normalise(out, 0.5), 0.01)


def coin_sparkle(seconds, seed, count=7):
    rng = random.Random(seed)
    out = silence(seconds)
    for k in range(count):
        at = 0.03 + k * (seconds - 0.25) / count + rng.uniform(0, 0.03)
        hz = rng.choice((2093.0, 2349.3, 2637.0, 3136.0, 3520.0))
        mix_into(out, bell(hz, 0.22, 0.06), at, 0.6 + 0.4 * rng.random())
    return out


def ting():
    """One bright bell stroke (the lucky wheel passing a segment)."""
    out = silence(0.4)
    mix_into(out, bell(1760.0, 0.4, 0.12))
    return fade_edges(normalise(out, 0.45), 0.005)


def coins():
    return fade_edges(normalise(coin_sparkle(0.7, 10), 0.55), 0.01)


def checkpoint():
    out = silence(1.0)
    for k, note in enumerate((72, 76, 79, 84)):
        mix_into(out, bell(midi_hz(note), 0.6, 0.25), k * 0.07)
    mix_into(out, coin_sparkle(0.7, 11, 5), 0.2, 0.5)
    return fade_edges(normalise(out, 0.6), 0.01)


def wipers():
    """Two wiper strokes (out and back), 0.8 s each; the loop repeats them."""
    rng = random.Random(12)
    out = silence(1.6)
    for k in range(2):
        stroke = bandpass(noise(0.55, rng), 1300 if k == 0 else 1150, 1.2)
        n = len(stroke)
        for i in range(n):
            x = i / n
            stroke[i] *= math.sin(math.pi * x) ** 2
        squeak = tone(2100 + 150 * k, 0.05)
        mix_into(out, stroke, k * 0.8 + 0.05)
        mix_into(out, fade_edges(squeak, 0.01), k * 0.8 + 0.58, 0.06)
        thud = [math.exp(-i / RATE * 50) * math.sin(TAU * 90 * i / RATE) for i in range(int(0.1 * RATE))]
        mix_into(out, thud, k * 0.8 + 0.62, 0.25)
    return normalise(out, 0.45)


def rain():
    """Steady rain with drops, six seconds that loop (drops near the end ring into the start)."""
    rng = random.Random(13)
    seconds = 6.0
    out = silence(seconds)
    hush = lowpass(highpass(noise(seconds + 1, rng), 400), 5000)
    mix_into(out, hush[RATE:], 0.0, 0.35)
    # The filters settle in the first second; its tail is laid over the loop's end.
    for i in range(RATE // 2):
        g = i / (RATE // 2)
        out[-1 - i] = out[-1 - i] * g + 0.35 * hush[RATE - 1 - i] * (1 - g)
    for _ in range(260):
        at = rng.uniform(0, seconds)
        drop = bandpass([rng.uniform(-1, 1) for _ in range(120)], rng.uniform(2000, 6000), 4)
        drop = [s * math.exp(-i / 25) for i, s in enumerate(drop)]
        mix_into(out, drop, at, rng.uniform(0.2, 0.7), wrap=True)
    return normalise(out, 0.3)


def road_noise():
    """Tyres on the road: a low roar of filtered noise, exactly two seconds rendered three times
    over and the middle kept, so it loops without a seam; the game raises its volume and pitch
    with speed."""
    rng = random.Random(31)
    seconds = 2.0
    raw = noise(seconds, rng)
    three = lowpass(lowpass(highpass(raw * 3, 60), 700), 1100)
    n = len(raw)
    return normalise(three[n:2 * n], 0.35)


def brake_hiss():
    """The air brake letting go: a short burst of high, hissing air that fades away."""
    rng = random.Random(32)
    seconds = 0.7
    hiss = highpass(lowpass(noise(seconds, rng), 7000), 2500)
    n = len(hiss)
    env = envelope(n, 0.01, 0.45)
    return fade_edges(normalise([h * e for h, e in zip(hiss, env)], 0.4), 0.005)


def thunder():
    rng = random.Random(14)
    seconds = 4.5
    out = silence(seconds)
    crack = highpass(noise(0.3, rng), 600)
    crack = [s * math.exp(-i / RATE * 14) for i, s in enumerate(crack)]
    mix_into(out, crack, 0.05, 0.5)
    rumble = lowpass(lowpass(noise(seconds, rng), 160), 220)
    swell = [0.0] * len(rumble)
    for _ in range(7):
        at, width = rng.uniform(0.0, 2.5), rng.uniform(0.3, 1.2)
        for i in range(len(swell)):
            t = i / RATE - at
            if t > 0:
                swell[i] += rng.uniform(0.9, 1.0) * math.exp(-t / width) * min(1, t / 0.08)
    mix_into(out, [r * s for r, s in zip(rumble, swell)], 0.0, 1.0)
    return fade_edges(normalise(out, 0.55), 0.05)


def button_click():
    rng = random.Random(15)
    out = silence(0.07)
    tick = bandpass(noise(0.012, rng), 3000, 1.5)
    mix_into(out, [s * math.exp(-i / 60) for i, s in enumerate(tick)])
    mix_into(out, [math.exp(-i / RATE * 120) * math.sin(TAU * 1800 * i / RATE) for i in range(int(0.05 * RATE))], 0.0, 0.4)
    return fade_edges(normalise(out, 0.5), 0.002)


def hazard():
    """The indicators' relay: a tick as the lamps come on and a softer tock as they go off, 80
    times a minute; the loop repeats it, and the lamps flash in step with it."""
    period = 0.75
    out = silence(period)
    for at, hz, gain in ((0.0, 2600, 1.0), (period / 2, 1900, 0.7)):
        click = [math.exp(-i / RATE * 260) * math.sin(TAU * hz * i / RATE) for i in range(int(0.03 * RATE))]
        body = [math.exp(-i / RATE * 90) * math.sin(TAU * 420 * i / RATE) for i in range(int(0.05 * RATE))]
        mix_into(out, click, at, gain)
        mix_into(out, body, at, 0.5 * gain)
    return normalise(out, 0.45)


def horn_low():
    """The second horn: one deeper note, a quieter second reed beating with it once a second; a
    seamless one-second loop like the first."""
    partials = tuple((k, 1.0 / k) for k in range(1, 10))

    def make(seconds):
        a = tone(233.0, seconds, partials, vibrato=0.002, vibrato_hz=5)
        b = tone(234.0, seconds, partials, vibrato=0.002, vibrato_hz=4)
        return lowpass(lowpass([x + 0.35 * y for x, y in zip(a, b)], 1800), 2600)

    return normalise(steady_loop(make), 0.7)


def engine_rev():
    """A quick blip of the throttle: the firings speed up from idle and fall back."""
    out = silence(0.9)
    at = 0.0
    while at < 0.85:
        x = at / 0.85
        rate = 30 + 60 * math.sin(math.pi * min(1, x * 1.6)) ** 2 * (1 - 0.3 * x)
        length = int(RATE / rate)
        burst = [math.exp(-i / RATE * 70) * (math.sin(TAU * 55 * i / RATE) + 0.6 * math.sin(TAU * 110 * i / RATE + 1))
                 for i in range(length)]
        mix_into(out, burst, at, 0.6 + 0.4 * math.sin(math.pi * min(1, x * 1.6)))
        at += 1 / rate
    return fade_edges(normalise(lowpass(lowpass(out, 1200), 1800), 0.6), 0.02)


def drop():
    """Something light set down: a soft knock with a short tail."""
    rng = random.Random(17)
    out = silence(0.3)
    knock = [math.exp(-i / RATE * 30) * math.sin(TAU * (180 - 60 * i / RATE * 10) * i / RATE) for i in range(int(0.2 * RATE))]
    mix_into(out, knock)
    mix_into(out, lowpass(noise(0.03, rng), 1500), 0.0, 0.4)
    return fade_edges(normalise(out, 0.5), 0.003)


def music_splash():
    """The splash screen's few seconds: a bright rising phrase over one held chord."""
    out = silence(5.5)
    for note in (48, 55, 60, 64, 67):
        mix_into(out, pad_note(midi_hz(note), 5.0), 0.0, 0.5)
    for k, note in enumerate((72, 74, 76, 79, 81, 84)):
        mix_into(out, fm_note(midi_hz(note), 1.2 if k == 5 else 0.45, 1.8, 0.5 if k < 5 else 1.2), 0.4 + 0.32 * k, 0.8)
    mix_into(out, coin_sparkle(1.4, 18, 6), 2.2, 0.25)
    return fade_edges(normalise(out, 0.5), 0.3)


def level_complete():
    """A short fanfare: a rising arpeggio and the major chord it lands on."""
    out = silence(2.4)
    lead = lambda note, seconds: fm_note(midi_hz(note), seconds, brightness=2.5, life=0.5)
    for k, note in enumerate((60, 64, 67)):
        mix_into(out, lead(note + 12, 0.3), k * 0.13)
    for note in (60, 64, 67, 72):
        mix_into(out, fm_note(midi_hz(note + 12), 1.9, brightness=1.5, life=1.0), 0.42, 0.6)
    mix_into(out, coin_sparkle(1.2, 16, 6), 0.45, 0.3)
    return fade_edges(normalise(out, 0.7), 0.02)


# --------------------------------------------------------------------------- music


def fm_note(hz, seconds, brightness=1.5, life=0.6, ratio=1.0):
    """An electric-piano-like note: frequency modulation whose depth fades with the note."""
    n = int(round(seconds * RATE))
    w, m = TAU * hz / RATE, TAU * hz * ratio / RATE
    k = 1 / (life * RATE)
    out = []
    for i in range(n):
        e = math.exp(-i * k)
        out.append(e * math.sin(w * i + brightness * e * math.sin(m * i)))
    return fade_edges(out, 0.003)


def pad_note(hz, seconds):
    n = int(round(seconds * RATE))
    env = envelope(n, 0.25, 0.35)
    out = []
    a, b = TAU * hz * 1.003 / RATE, TAU * hz * 0.997 / RATE
    for i in range(n):
        s = math.sin(a * i) + math.sin(b * i) + 0.3 * math.sin(2 * a * i) + 0.12 * math.sin(3 * b * i)
        out.append(0.5 * s * env[i])
    return out


def bass_note(hz, seconds):
    n = int(round(seconds * RATE))
    w = TAU * hz / RATE
    return fade_edges([math.exp(-i / (0.35 * RATE)) * (math.sin(w * i) + 0.35 * math.sin(2 * w * i)) for i in range(n)], 0.004)


def kick():
    n = int(0.18 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TAU * (48 + 90 * math.exp(-t * 30)) / RATE
        out.append(math.exp(-t * 18) * math.sin(phase))
    return out


def snare(rng):
    n = int(0.14 * RATE)
    body = bandpass([rng.uniform(-1, 1) for _ in range(n)], 2200, 0.8)
    return [(0.8 * s + 0.3 * math.sin(TAU * 190 * i / RATE)) * math.exp(-i / RATE * 28) for i, s in enumerate(body)]


def hat(rng):
    n = int(0.035 * RATE)
    return [s * math.exp(-i / RATE * 120) for i, s in enumerate(highpass([rng.uniform(-1, 1) for _ in range(n)], 6000))]


MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)


def chord_notes(root, quality):
    third = 3 if quality == "m" else 4
    return (root, root + third, root + 7)


def song(bpm, key, scale, chords, seed, swing=0.0, drums=True, lead_bright=1.6):
    """Eight bars of 4/4 over a four-chord progression played twice: pad, bass, drums and a
    melody made from the chords' notes, its second half the first again with a close."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    bars = 8
    total = bars * 4 * beat
    pad, bass, beatbox, lead = silence(total), silence(total), silence(total), silence(total)
    progression = chords + chords
    scale_notes = [key + o + 12 * octave for octave in (-1, 0, 1, 2) for o in scale]

    rhythms = [
        (0, 1, 1.5, 2, 3),
        (0, 0.5, 1, 2, 2.5, 3),
        (0, 1.5, 2, 3, 3.5),
        (0, 1, 2, 3),
    ]
    motif = [rng.choice(rhythms) for _ in range(4)]
    melody_pitch = key + 12 + scale[2]  # the key's third
    phrase, sung = [], []
    for bar, (degree, quality) in enumerate(progression):
        root = key + degree
        at = bar * 4 * beat
        for note in chord_notes(root, quality):
            mix_into(pad, pad_note(midi_hz(note), 4 * beat + 0.3), at, 1.0, wrap=True)
        for step in range(8):
            note = root - 12 if step % 4 != 3 else root - 5
            t = at + step * beat / 2 + (swing * beat / 2 if step % 2 else 0)
            mix_into(bass, bass_note(midi_hz(note), beat / 2 * 0.9), t, 1.0 if step % 2 == 0 else 0.7, wrap=True)
        if drums:
            for b in range(4):
                t = at + b * beat
                if b in (0, 2):
                    mix_into(beatbox, kick(), t, 1.0, wrap=True)
                if b in (1, 3):
                    mix_into(beatbox, snare(rng), t, 0.45, wrap=True)
                for half in (0, 1):
                    mix_into(beatbox, hat(rng), t + half * beat / 2 + (swing * beat / 2 if half else 0), 0.25, wrap=True)
        # The melody. The first four bars are a phrase: the motif's rhythm, each note a step or
        # two from the last, preferring the chord's notes and never the same note three times.
        # The next three bars repeat it (the chords repeat too) and the last comes home: a walk
        # down the scale to the key note.
        rhythm = motif[bar % 4]
        tones = set(n % 12 for n in chord_notes(root, quality))
        if bar < 4:
            line = []
            for k in range(len(rhythm)):
                nearby = [n for n in scale_notes if 0 < abs(n - melody_pitch) <= 4 and key + 9 <= n <= key + 28]
                if len(sung) < 2 or sung[-1] != sung[-2]:
                    nearby.append(melody_pitch)
                weighted = [n for n in nearby if n % 12 in tones] * 3 + nearby
                melody_pitch = rng.choice(weighted)
                line.append(melody_pitch)
                sung.append(melody_pitch)
            phrase.append(line)
        elif bar < bars - 1:
            line = phrase[bar - 4]
            melody_pitch = line[-1]
        else:
            home = max(n for n in (key, key + 12, key + 24) if n <= max(melody_pitch, key + 12))
            above = sorted(n for n in scale_notes if n > home)[:len(rhythm) - 1]
            line = list(reversed(above)) + [home]
        for k, onset in enumerate(rhythm):
            nxt = rhythm[k + 1] if k + 1 < len(rhythm) else 4
            length = (nxt - onset) * beat
            mix_into(lead, fm_note(midi_hz(line[k]), length + 0.25, lead_bright, 0.45), at + onset * beat, 1.0, wrap=True)
    mix = [0.32 * p + 0.45 * b + 0.5 * d + 0.42 * l for p, b, d, l in zip(normalise(pad, 1), normalise(bass, 1), normalise(beatbox, 1) if drums else beatbox, normalise(lead, 1))]
    # Music sits under the effects and announcements.
    return normalise(lowpass(mix, 6500), 0.38)


MUSIC = {
    # name: bpm, key (MIDI note of the tonic), scale, chords (degree from the tonic, quality)
    "music_menu": dict(bpm=96, key=60, scale=MAJOR, chords=[(0, ""), (9, "m"), (5, ""), (7, "")], seed=21, swing=0.1),
    "music_city_a": dict(bpm=112, key=55, scale=MAJOR, chords=[(0, ""), (7, ""), (9, "m"), (5, "")], seed=22),
    "music_city_b": dict(bpm=104, key=53, scale=MAJOR, chords=[(0, ""), (7, ""), (2, "m"), (5, "")], seed=23, swing=0.15),
    "music_radio_1": dict(bpm=120, key=62, scale=MAJOR, chords=[(0, ""), (5, ""), (7, ""), (5, "")], seed=24),
    "music_radio_2": dict(bpm=90, key=57, scale=MINOR, chords=[(0, "m"), (8, ""), (3, ""), (10, "")], seed=25, swing=0.2, lead_bright=1.2),
    "music_radio_3": dict(bpm=126, key=51, scale=MAJOR, chords=[(0, ""), (4, "m"), (5, ""), (7, "")], seed=26),
}


# --------------------------------------------------------------------------- voices

VOICE = "en-gb+f3"
VOICES = {
    "voice_fasten_seatbelt": "Please fasten your seat belts. Thank you.",
    "voice_pickpocket": "Attention, please. Beware of pickpockets, and keep your belongings close.",
    "voice_enjoy_journey": "Thank you for travelling with us. Enjoy your journey!",
    "voice_departure": "It is departure time. Please take your seats, the bus is leaving.",
    "voice_welcome_aboard": "Welcome aboard! Please step inside and find a seat.",
    "voice_watch_out": "Careful! Watch the road, driver.",
    "voice_drive_safe": "Everyone is on board. Drive safely!",
}


def chime():
    """The two-tone chime before an announcement."""
    out = silence(0.95)
    mix_into(out, bell(659.3, 0.9, 0.35), 0.0)
    mix_into(out, bell(523.3, 0.6, 0.35), 0.32)
    return fade_edges(normalise(out, 0.45), 0.01)


def make_voice(name, text, out_dir, tmp):
    spoken = os.path.join(tmp, name + "_raw.wav")
    trimmed = os.path.join(tmp, name + "_trim.wav")
    shaped = os.path.join(tmp, name + "_pa.wav")
    bell_file = os.path.join(tmp, name + "_chime.wav")
    subprocess.run(["espeak-ng", "-v", VOICE, "-s", "150", "-p", "55", "-g", "4", "-w", spoken, text], check=True)
    # Without the synthesiser's silence at both ends, faded so the cut makes no click.
    subprocess.run(["sox", spoken, "-r", str(RATE), "-c", "1", trimmed, "silence", "1", "0.02", "0.2%",
                    "reverse", "silence", "1", "0.02", "0.2%", "reverse"], check=True)
    write_wav(trimmed, fade_edges(read_wav(trimmed), 0.04))
    # A public-address sound: telephone band, a little compression and room.
    subprocess.run(["sox", trimmed, shaped, "highpass", "220", "lowpass", "4200",
                    "compand", "0.01,0.2", "-60,-60,-36,-16,-20,-9,0,-6", "-3", "-90", "0.05",
                    "pad", "0.05", "0.4", "reverb", "25", "50", "40", "gain", "-n", "-2.5"], check=True)
    write_wav(shaped, fade_edges(read_wav(shaped), 0.08))
    write_wav(bell_file, chime())
    subprocess.run(["sox", bell_file, shaped, "-C", "2", os.path.join(out_dir, name + ".ogg")], check=True)


# --------------------------------------------------------------------------- the list

EFFECTS = {
    "engine_loop": (engine_loop, "wav"),
    "engine_start": (engine_start, "wav"),
    "horn": (horn, "wav"),
    "door_open": (door_open, "wav"),
    "door_close": (door_close, "wav"),
    "beep": (beep, "wav"),
    "seatbelt_warning": (seatbelt_warning, "wav"),
    "coins": (coins, "wav"),
    "ting": (ting, "wav"),
    "checkpoint": (checkpoint, "wav"),
    "wipers": (wipers, "wav"),
    "rain": (rain, "ogg"),
    "thunder": (thunder, "ogg"),
    "button_click": (button_click, "wav"),
    "level_complete": (level_complete, "ogg"),
    "hazard": (hazard, "wav"),
    "horn_low": (horn_low, "wav"),
    "engine_rev": (engine_rev, "wav"),
    "drop": (drop, "wav"),
    "music_splash": (music_splash, "ogg"),
    "road_noise": (road_noise, "wav"),
    "brake_hiss": (brake_hiss, "wav"),
}


def encode_ogg(buf, path, tmp, quality):
    wav = os.path.join(tmp, os.path.basename(path) + ".wav")
    write_wav(wav, buf)
    subprocess.run(["sox", wav, "-C", str(quality), path], check=True)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    out_dir = argv[1]
    wanted = set(argv[2:])
    names = list(EFFECTS) + list(VOICES) + list(MUSIC)
    unknown = wanted - set(names)
    if unknown:
        print("make_sounds: unknown sound(s): " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 2
    os.makedirs(out_dir, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="make_sounds_")
    try:
        for name in names:
            if wanted and name not in wanted:
                continue
            print("make_sounds: " + name, file=sys.stderr)
            if name in EFFECTS:
                make, kind = EFFECTS[name]
                buf = make()
                if kind == "wav":
                    write_wav(os.path.join(out_dir, name + ".wav"), buf)
                else:
                    encode_ogg(buf, os.path.join(out_dir, name + ".ogg"), tmp, 2)
            elif name in VOICES:
                make_voice(name, VOICES[name], out_dir, tmp)
            else:
                encode_ogg(song(**MUSIC[name]), os.path.join(out_dir, name + ".ogg"), tmp, 1)
    finally:
        shutil.rmtree(tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
