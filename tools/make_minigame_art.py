#!/usr/bin/env python3
"""Draws the art of the two shop mini-games: the shop's pictures that Level 4 hangs on the wall
(each in a bright frame), the glowing place on the wall that shows where a picture goes, the
paint bucket beside Level 7's progress bar, the sparkle that pops up under every touch, and the white box texture that Level 7 paints.

The box texture keeps its blue channel at full in every texel: the game measures how much is
painted by how much blue the paint takes away.

Run from the repository root: python3 tools/make_minigame_art.py
It uses the shapes and the drawing of make_sprites.py.
"""
import math
import os

import make_sprites as ms
from make_sprites import circle, hexcol, polygon, render, ring, rounded, rounded_rect, segment, star, subtract, union

SPRITES = ms.OUT
TEXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures")
S = 160
C = S / 2
WHITE = (1, 1, 1, 1)


def framed(name, frame, inner, sweet):
    """A picture: a thick rounded frame, a coloured field, and the sweet on it."""
    render(name, S, S, [
        (rounded_rect(C, C + 3, 74, 74, 18), hexcol("#4a3b6b", 0.35)),
        (rounded_rect(C, C, 74, 74, 18), hexcol(frame)),
        (rounded_rect(C, C - 3, 66, 60, 12), hexcol(inner)),
        (rounded_rect(C - 30, C - 40, 22, 8, 8), (1, 1, 1, 0.35)),
    ] + sweet)


def lollipop():
    swirl = []
    for k in range(3):
        a0 = k * 2 * math.pi / 3
        pts = [(C + 6 * t * math.cos(a0 + t * 0.9), C - 18 + 6 * t * math.sin(a0 + t * 0.9)) for t in range(0, 8)]
        swirl += [(segment(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 5), WHITE) for i in range(len(pts) - 1)]
    return [
        (rounded_rect(C, C + 34, 5, 30, 4), hexcol("#fff6e8")),
        (circle(C, C - 18, 40), hexcol("#ff4f9a")),
    ] + swirl + [(circle(C - 14, C - 34, 7), (1, 1, 1, 0.5))]


def donut():
    sprinkles = []
    for k in range(10):
        a = k * 2 * math.pi / 10 + 0.3
        r = 31 if k % 2 else 23
        x, y = C + r * math.cos(a), C - 4 + r * math.sin(a)
        col = ["#ffe14d", "#4fd1ff", "#7ee07e", "#ffffff", "#b37bff"][k % 5]
        sprinkles.append((segment(x - 4 * math.sin(a + 1), y + 4 * math.cos(a + 1), x + 4 * math.sin(a + 1),
                                  y - 4 * math.cos(a + 1), 2.5), hexcol(col)))
    return [
        (subtract(circle(C, C, 46), circle(C, C, 15)), hexcol("#e0a35b")),
        (subtract(circle(C, C - 4, 42), circle(C, C - 4, 17)), hexcol("#ff7ab8")),
    ] + sprinkles


def cupcake():
    return [
        (rounded(polygon([(C - 38, C + 4), (C + 38, C + 4), (C + 26, C + 50), (C - 26, C + 50)]), 3), hexcol("#4fb8ff")),
        (union(circle(C - 24, C - 2, 20), circle(C + 24, C - 2, 20), circle(C, C - 14, 26)), hexcol("#fff3f8")),
        (circle(C, C - 44, 10), hexcol("#ff3b5c")),
        (segment(C + 4, C - 52, C + 12, C - 64, 2), hexcol("#3f9a3f")),
        (rounded_rect(C - 14, C + 27, 3, 18, 2), (1, 1, 1, 0.45)),
        (rounded_rect(C + 14, C + 27, 3, 18, 2), (1, 1, 1, 0.45)),
    ]


def icecream():
    return [
        (rounded(polygon([(C - 30, C + 2), (C + 30, C + 2), (C, C + 58)]), 3), hexcol("#f0b060")),
        (segment(C - 18, C + 12, C + 4, C + 44, 2), hexcol("#c98a3c")),
        (segment(C + 18, C + 12, C - 4, C + 44, 2), hexcol("#c98a3c")),
        (circle(C - 16, C - 8, 22), hexcol("#8ef0c8")),
        (circle(C + 16, C - 8, 22), hexcol("#ffb3d9")),
        (circle(C, C - 30, 22), hexcol("#fff1a8")),
        (circle(C, C - 54, 7), hexcol("#ff3b5c")),
    ]


def zone():
    """Where a picture goes: a soft glow with a dashed frame, white so the scene can tint it."""
    dashes = []
    for k in range(16):
        t0, t1 = k / 16, (k + 0.55) / 16
        def at(t):
            # Around the frame, clockwise from the top-left corner.
            p = t * 4
            side, f = int(p) % 4, p - int(p)
            x0, x1 = 14, S - 14
            return [(x0 + f * (x1 - x0), x0), (x1, x0 + f * (x1 - x0)), (x1 - f * (x1 - x0), x1),
                    (x0, x1 - f * (x1 - x0))][side]
        (ax, ay), (bx, by) = at(t0), at(t1)
        if abs(ax - bx) > 1 and abs(ay - by) > 1:
            continue
        dashes.append((segment(ax, ay, bx, by, 5), WHITE))
    return [(rounded_rect(C, C, 76, 76, 22), (1, 1, 1, 0.28)), (rounded_rect(C, C, 62, 62, 14), (1, 1, 1, 0.22))] + dashes


def bucket():
    return [
        (ring(64, 44, 34, 6), hexcol("#7a6a9a")),
        (rounded(polygon([(28, 44), (100, 44), (90, 112), (38, 112)]), 4), hexcol("#dcd6f7")),
        (rounded_rect(64, 46, 36, 9, 9), hexcol("#ff5fa8")),
        (rounded(polygon([(40, 50), (58, 50), (52, 86)]), 5), hexcol("#ff5fa8")),
        (circle(52, 92, 6), hexcol("#ff5fa8")),
        (rounded(star(96, 30, 14, 6), 1), hexcol("#ffd23f")),
    ]


def sparkle():
    """The pop under a finger: a ring of bright little stars around a soft glow."""
    cols = ["#ffd23f", "#ff5fa8", "#4fd1ff", "#7ee07e", "#b37bff", "#ff8a3d"]
    layers = [(circle(64, 64, 26), (1, 1, 1, 0.55))]
    for k in range(6):
        a = k * math.pi / 3 - math.pi / 2
        layers.append((rounded(star(64 + 40 * math.cos(a), 64 + 40 * math.sin(a), 15, 6.5), 1.5), hexcol(cols[k])))
    return layers


def box_texture():
    """A cardboard-white box face: a lavender rim, a band of tape and a few stars, all blue 255."""
    ms.OUT = TEXTURES
    n = 64
    rim = (0.82, 0.78, 1, 1)
    render("paint_box", n, n, [
        (rounded_rect(32, 32, 40, 40, 0), (1, 1, 1, 1)),
        (subtract(rounded_rect(32, 32, 40, 40, 0), rounded_rect(32, 32, 28.5, 28.5, 4)), rim),
        (rounded_rect(32, 32, 28, 4, 0), (0.9, 0.88, 1, 1)),
        (rounded(star(20, 18, 6, 2.6), 0.5), (0.93, 0.9, 1, 1)),
        (rounded(star(46, 46, 6, 2.6), 0.5), (0.93, 0.9, 1, 1)),
    ])
    ms.OUT = SPRITES


def main():
    os.makedirs(SPRITES, exist_ok=True)
    os.makedirs(TEXTURES, exist_ok=True)
    framed("picture_lollipop", "#ff8a3d", "#bfe9ff", lollipop())
    framed("picture_donut", "#ffd23f", "#c9f5d9", donut())
    framed("picture_cupcake", "#8f5cff", "#ffe1ef", cupcake())
    framed("picture_icecream", "#2fbf71", "#fff4c2", icecream())
    render("picture_place", S, S, zone())
    render("paint_bucket", 128, 128, bucket())
    render("touch_sparkle", 128, 128, sparkle())
    box_texture()


if __name__ == "__main__":
    main()
