#!/usr/bin/env python3
"""Draws the textures of Level 1's candy shop: the shop's sign (pictures of its sweets on a
candy-pink board, no words, so that a child who cannot read still knows what the shop sells),
and the pink and white stripes of its awnings.

Run from the repository root: python3 tools/make_shop_art.py
It uses the shapes and the drawing of make_sprites.py.
"""
import math
import os

import make_sprites as ms
from make_sprites import circle, hexcol, polygon, render, ring, rounded, rounded_rect, segment, star, subtract, union

TEXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures")
WHITE = (1, 1, 1, 1)


def donut(cx, cy, r):
    layers = [
        (subtract(circle(cx, cy + r * 0.06, r), circle(cx, cy + r * 0.06, r * 0.33)), hexcol("#b8763a")),
        (subtract(circle(cx, cy, r), circle(cx, cy, r * 0.33)), hexcol("#e8a25a")),
        (subtract(circle(cx, cy - r * 0.06, r * 0.88), circle(cx, cy - r * 0.06, r * 0.42)), hexcol("#ff7eb9")),
    ]
    cols = ["#ffe14d", "#4fd1ff", "#7ee07e", "#ffffff", "#b37bff"]
    for k in range(12):
        a = k * 2 * math.pi / 12 + 0.25
        d = r * (0.72 if k % 2 else 0.56)
        x, y = cx + d * math.cos(a), cy - r * 0.06 + d * math.sin(a)
        dx, dy = r * 0.09 * math.cos(a + 1.2), r * 0.09 * math.sin(a + 1.2)
        layers.append((segment(x - dx, y - dy, x + dx, y + dy, r * 0.045), hexcol(cols[k % 5])))
    return layers


def lollipop(cx, cy, r, col, swirl):
    layers = [(rounded_rect(cx, cy + r * 1.1, r * 0.12, r * 0.75, r * 0.1), hexcol("#fff6e8")),
              (circle(cx, cy, r), hexcol(col))]
    for k in range(3):
        a0 = k * 2 * math.pi / 3
        pts = [(cx + r * 0.12 * t * math.cos(a0 + t * 0.8), cy + r * 0.12 * t * math.sin(a0 + t * 0.8))
               for t in range(0, 8)]
        layers += [(segment(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], r * 0.1), hexcol(swirl))
                   for i in range(len(pts) - 1)]
    layers.append((circle(cx - r * 0.35, cy - r * 0.4, r * 0.15), (1, 1, 1, 0.55)))
    return layers


def wrapped(cx, cy, r, col, wrap):
    return [
        (rounded(polygon([(cx - r * 0.8, cy), (cx - r * 1.7, cy - r * 0.8), (cx - r * 1.7, cy + r * 0.8)]), r * 0.1),
         hexcol(wrap)),
        (rounded(polygon([(cx + r * 0.8, cy), (cx + r * 1.7, cy - r * 0.8), (cx + r * 1.7, cy + r * 0.8)]), r * 0.1),
         hexcol(wrap)),
        (circle(cx, cy, r), hexcol(col)),
        (segment(cx - r * 0.5, cy + r * 0.4, cx + r * 0.5, cy - r * 0.4, r * 0.14), (1, 1, 1, 0.55)),
        (circle(cx - r * 0.35, cy - r * 0.4, r * 0.2), (1, 1, 1, 0.5)),
    ]


def sign():
    """A wide board: a scalloped white edge, a pink field, and the shop's sweets on it."""
    w, h = 512, 160
    scallops = union(*[circle(16 + i * 32, 10, 16) for i in range(16)] +
                     [circle(16 + i * 32, h - 10, 16) for i in range(16)] +
                     [rounded_rect(w / 2, h / 2, w / 2, h / 2 - 10, 0)])
    layers = [
        (rounded_rect(w / 2, h / 2, w / 2, h / 2, 0), hexcol("#ffd23f")),
        (scallops, WHITE),
        (rounded_rect(w / 2, h / 2, w / 2 - 14, h / 2 - 22, 26), hexcol("#ff5fa8")),
        (rounded_rect(w / 2, h / 2 - 26, w / 2 - 40, 10, 10), (1, 1, 1, 0.25)),
    ]
    layers += lollipop(66, 64, 34, "#8e3fd6", "#d9a8ff")
    layers += wrapped(154, 84, 24, "#2f8fff", "#7fc8ff")
    layers += donut(w / 2, h / 2, 50)
    layers += wrapped(w - 154, 84, 24, "#4cc72e", "#b6f08a")
    layers += lollipop(w - 66, 64, 34, "#ff2e5a", "#ffffff")
    for x, y, s in [(112, 40, 10), (w - 112, 40, 10), (196, 124, 8), (w - 196, 124, 8)]:
        layers.append((rounded(star(x, y, s, s * 0.45), 1), hexcol("#fff3a8")))
    render("shop_sign", w, h, layers)


def stripes():
    """Awning stripes across u: four pink and four white, a soft shade at each stripe's edge."""
    w, h = 128, 16
    layers = [(rounded_rect(w / 2, h / 2, w / 2, h / 2, 0), WHITE)]
    for i in range(4):
        layers.append((rounded_rect(8 + i * 32, h / 2, 8, h, 0), hexcol("#ff5fa8")))
    render("shop_awning", w, h, layers)


def main():
    os.makedirs(TEXTURES, exist_ok=True)
    ms.OUT = TEXTURES
    sign()
    stripes()


if __name__ == "__main__":
    main()
