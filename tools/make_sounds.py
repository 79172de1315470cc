#!/usr/bin/env python3
"""Writes the game's sounds into assets/sounds/ as WAV files (mono, 16 bit, 22050 Hz).

Every sound is made here from sines, noise and envelopes: nothing is recorded or taken from
elsewhere. The outputs are committed; run this again after changing a sound.
"""

import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
OUT = Path(__file__).resolve().parent.parent / "assets" / "sounds"


def seconds(t):
    return int(t * RATE)


def envelope(n, attack, release):
    """A linear attack and an exponential fall to silence over n samples."""
    a = max(1, seconds(attack))
    out = []
    for i in range(n):
        rise = min(1.0, i / a)
        fall = math.exp(-release * i / RATE)
        out.append(rise * fall)
    return out


def tone(freq, length, attack=0.005, release=6.0, harmonics=(1.0,), glide=0.0):
    """A sine (with optional harmonics) whose pitch glides by `glide` octaves over its length."""
    n = seconds(length)
    env = envelope(n, attack, release)
    phase = [0.0] * len(harmonics)
    out = []
    for i in range(n):
        f = freq * 2 ** (glide * i / n)
        v = 0.0
        for k, amp in enumerate(harmonics):
            phase[k] += 2 * math.pi * f * (k + 1) / RATE
            v += amp * math.sin(phase[k])
        out.append(v * env[i])
    return out


def noise(length, rng, smooth=0.0):
    """White noise, low-passed by `smooth` (0 none, towards 1 darker)."""
    out, last = [], 0.0
    for _ in range(seconds(length)):
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last)
    return out


def mix(*parts):
    """Adds (samples, start in seconds) pairs into one sound."""
    out = [0.0] * max(seconds(offset) + len(p) for p, offset in parts)
    for p, offset in parts:
        o = seconds(offset)
        for i, v in enumerate(p):
            out[o + i] += v
    return out


def loop_fade(samples, fade=0.02):
    """Crossfades the ends so that a looping sound has no click."""
    f = seconds(fade)
    for i in range(f):
        w = i / f
        samples[i] = samples[i] * w + samples[-f + i] * (1 - w)
    return samples[: len(samples) - f]


def write(name, samples, peak=0.8):
    """Writes a sound scaled to `peak` of full scale: never more than 0.8, so that one sound alone
    never reaches the mixer's ceiling."""
    assert 0 < peak <= 0.8
    top = max(1e-9, max(abs(v) for v in samples))
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(v / top * peak * 32767)) for v in samples))


def main():
    rng = random.Random(21)

    # A soft wooden tap for every button.
    write("tap.wav", mix((tone(880, 0.08, 0.001, 60, (1.0, 0.3)), 0), (tone(1320, 0.05, 0.001, 80), 0)), 0.6)

    # A happy chime: a rising major arpeggio with a bell's overtones.
    bell = (1.0, 0.0, 0.35, 0.0, 0.15)
    write("chime.wav", mix((tone(784, 0.9, 0.003, 4.5, bell), 0), (tone(988, 0.9, 0.003, 4.5, bell), 0.09),
                           (tone(1175, 1.0, 0.003, 4.0, bell), 0.18), (tone(1568, 1.1, 0.003, 3.5, bell), 0.27)),
          0.65)

    # A soft "boing" for a wrong candy: a falling, wobbling low tone.
    n = seconds(0.5)
    env = envelope(n, 0.005, 7)
    phase, boing = 0.0, []
    for i in range(n):
        t = i / RATE
        f = 330 * (1 - 0.45 * i / n) * (1 + 0.06 * math.sin(2 * math.pi * 14 * t))
        phase += 2 * math.pi * f / RATE
        boing.append(math.sin(phase) * env[i])
    write("boing.wav", boing, 0.6)

    # The machines' engine: a low rumble with a beat, looping.
    n = seconds(1.0)
    rumble = noise(1.0, rng, 0.97)
    hum = []
    for i in range(n):
        t = i / RATE
        v = 0.5 * math.sin(2 * math.pi * 55 * t) + 0.25 * math.sin(2 * math.pi * 110 * t + 0.5)
        v *= 0.8 + 0.2 * math.sin(2 * math.pi * 8 * t)
        hum.append(v + 2.5 * rumble[i])
    write("engine_hum.wav", loop_fade(hum), 0.5)

    # A joint's hydraulic whirr: a thin hum over hiss, looping.
    hiss = noise(0.8, rng, 0.6)
    whirr = [0.3 * math.sin(2 * math.pi * 220 * i / RATE) + 0.2 * math.sin(2 * math.pi * 440 * i / RATE)
             + 0.25 * hiss[i] for i in range(seconds(0.8))]
    write("joint_whirr.wav", loop_fade(whirr), 0.4)

    # The crane's rope: a ratchet of short clicks, looping.
    rope = [0.0] * seconds(0.6)
    for k in range(12):
        click = mix((noise(0.02, rng, 0.3), 0), (tone(1800, 0.02, 0.0005, 150), 0))
        for i, v in enumerate(click):
            j = seconds(k * 0.05) + i
            if j < len(rope):
                rope[j] += v * envelope(len(click), 0.0005, 150)[i]
    write("crane_rope.wav", rope, 0.5)

    # The bus's horn: two friendly notes, a bright square-ish tone.
    horn_voice = (1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14)
    write("bus_horn.wav", mix((tone(392, 0.35, 0.01, 2, horn_voice), 0), (tone(494, 0.35, 0.01, 2, horn_voice), 0),
                              (tone(392, 0.5, 0.01, 2, horn_voice), 0.42), (tone(494, 0.5, 0.01, 2, horn_voice), 0.42)), 0.6)

    # A scene's music: a gentle music-box tune in C major, eight bars, looping.
    notes = [0, 4, 7, 4, 5, 9, 7, None, 4, 5, 7, 12, 11, 7, 9, None,
             0, 4, 7, 4, 5, 9, 7, None, 9, 7, 5, 4, 2, 4, 0, None]
    beat = 0.3
    parts = []
    for k, step in enumerate(notes):
        if step is not None:
            parts.append((tone(523.25 * 2 ** (step / 12), 0.9, 0.004, 5, (1.0, 0.0, 0.2)), k * beat))
        if k % 4 == 0:
            parts.append((tone(130.81 * 2 ** ([0, 5, 7, 0][(k // 8) % 4] / 12), 1.2, 0.01, 3), k * beat))
    tune = mix(*parts)[: seconds(len(notes) * beat)]
    write("music_box.wav", tune, 0.5)

    # A job done: a bright "ta-da", two quick notes up to a ringing chord with a sparkle on top.
    brass = (1.0, 0.5, 0.3, 0.15)
    sparkle = [(tone(2093 * 2 ** (k / 12), 0.25, 0.001, 14, bell), 0.32 + 0.05 * k) for k in (0, 4, 7, 12)]
    write("goal.wav", mix((tone(523, 0.14, 0.004, 10, brass), 0), (tone(659, 0.12, 0.004, 10, brass), 0.12),
                          (tone(784, 0.8, 0.004, 3.5, brass), 0.24), (tone(1047, 0.8, 0.004, 3.5, brass), 0.24),
                          (tone(1319, 0.8, 0.004, 3.5, brass), 0.24), *sparkle), 0.7)

    # A star landing on the level-complete screen: a bright, short twinkle.
    write("star.wav", mix((tone(1568, 0.35, 0.002, 9, bell), 0), (tone(2349, 0.3, 0.002, 11, bell), 0.05),
                          (tone(3136, 0.25, 0.002, 14), 0.09)), 0.6)

    # A won level: a little crowd cheering "yay!" (voices gliding up over breathy noise), with
    # claps and a fanfare.
    parts = []
    for k in range(7):
        f = rng.uniform(380, 620)
        start = rng.uniform(0, 0.25)
        voice = tone(f, 1.1, 0.05, 2.2, (1.0, 0.6, 0.45, 0.3, 0.2, 0.1), glide=rng.uniform(0.25, 0.45))
        parts.append(([v * 0.35 for v in voice], start))
    breath = noise(1.4, rng, 0.85)
    breath_env = envelope(len(breath), 0.08, 2.0)
    parts.append(([v * e * 1.5 for v, e in zip(breath, breath_env)], 0.02))
    for k in range(10):
        clap = noise(0.05, rng, 0.2)
        clap_env = envelope(len(clap), 0.001, 70)
        parts.append(([v * e * 0.8 for v, e in zip(clap, clap_env)], 0.15 + 0.13 * k + rng.uniform(0, 0.03)))
    for k, (note, at) in enumerate([(784, 0.0), (988, 0.1), (1175, 0.2), (1568, 0.3)]):
        parts.append(([v * 0.5 for v in tone(note, 0.9 if k == 3 else 0.2, 0.004, 3.5, brass)], at))
    # Softer than the chime it rings out with: together they stay clear of the mixer's ceiling.
    write("cheer.wav", mix(*parts), 0.6)
    # Answers to a tap on a machine or a thing in the shop.
    rng = random.Random(24)
    # A machine's horn: two short, round honks, lower and fuller than the bus's.
    honk_voice = (1.0, 0.6, 0.45, 0.3, 0.2, 0.1)
    write("honk.wav", mix((tone(247, 0.22, 0.01, 3, honk_voice), 0), (tone(311, 0.22, 0.01, 3, honk_voice), 0),
                          (tone(247, 0.3, 0.01, 3, honk_voice), 0.3), (tone(311, 0.3, 0.01, 3, honk_voice), 0.3)), 0.6)
    # A cab door: a little squeak as it swings open, a soft clunk as it shuts.
    squeak = tone(900, 0.25, 0.02, 5, (1.0, 0.25), glide=0.6)
    clunk = mix((tone(110, 0.18, 0.002, 22, (1.0, 0.4)), 0), (noise(0.06, rng, 0.8), 0))
    write("door.wav", mix((squeak, 0), (clunk, 0.75)), 0.5)
    # Lights that blink: three bright blips.
    write("blink.wav", mix(*[(tone(1568, 0.09, 0.002, 30, (1.0, 0.2)), k * 0.16) for k in range(3)]), 0.45)
    # A candy jar's wobble: a glassy ring that wavers as the jar rocks.
    n = seconds(0.8)
    env = envelope(n, 0.003, 4.5)
    phase, jar = 0.0, []
    for i in range(n):
        t = i / RATE
        f = 1047 * (1 + 0.03 * math.sin(2 * math.pi * 6 * t))
        phase += 2 * math.pi * f / RATE
        jar.append((math.sin(phase) + 0.3 * math.sin(2.76 * phase)) * env[i] * (0.7 + 0.3 * math.sin(2 * math.pi * 6 * t)))
    write("wobble.wav", jar, 0.45)
    # A wave hello: a friendly whistle that slides up and back down.
    n = seconds(0.6)
    env = envelope(n, 0.03, 3)
    phase, whistle = 0.0, []
    for i in range(n):
        u = i / n
        f = 700 + 500 * math.sin(math.pi * min(1.0, u * 1.4))
        phase += 2 * math.pi * f / RATE
        whistle.append(math.sin(phase) * env[i])
    write("wave.wav", whistle, 0.45)

    # A site tree's leaves rustling when tapped: soft swells of airy noise, one after another.
    rng = random.Random(37)
    n = seconds(0.9)
    airy = noise(0.9, rng, 0.35)
    rustle = []
    for i in range(n):
        u = i / n
        swell = max(0.0, math.sin(math.pi * u)) * (0.55 + 0.45 * math.sin(2 * math.pi * 5 * u) ** 2)
        rustle.append(airy[i] * swell)
    write("rustle.wav", rustle, 0.35)
    # A cone's hop: a springy tone up and down, then a smaller one as it lands again.
    write("hop.wav", mix((tone(392, 0.22, 0.004, 9, (1.0, 0.3), glide=1.0), 0),
                         (tone(523, 0.16, 0.004, 14, (1.0, 0.3), glide=0.6), 0.24)), 0.5)


if __name__ == "__main__":
    main()
