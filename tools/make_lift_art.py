#!/usr/bin/env python3
"""Draws the texture that helps a child judge how high a lifted load hangs: the round soft
shadow that lies under a load on the hook, dark in the middle and fading to nothing at its rim.

Run from the repository root: python3 tools/make_lift_art.py
"""
import math
import os

from drawing import png

TEXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures")


def smoothstep(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def radial(name, size, colour, alpha):
    """A square picture whose alpha at each pixel is alpha(r), r from 0 (middle) to 1 (the rim)."""
    px = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            r = math.hypot((x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1)
            i = (y * size + x) * 4
            px[i:i + 4] = bytes((*colour, round(255 * max(0.0, min(1.0, alpha(r))))))
    png(os.path.join(TEXTURES, name + ".png"), size, size, px)
    print("wrote", name + ".png")


def main():
    os.makedirs(TEXTURES, exist_ok=True)
    # a plum shade rather than black: it reads as a shadow on grass, sand and pink walls alike
    radial("drop_shadow", 128, (58, 30, 64), lambda r: 0.8 * (1 - smoothstep(0.25, 0.98, r)))


if __name__ == "__main__":
    main()
