#!/usr/bin/env python3
"""Draws the menu and level-screen sprites of assets/sprites/ as flat, bright shapes.

Run from the repository root: python3 tools/make_ui_sprites.py [NAME ...] (default: all)
Pure Python (zlib only), so it runs on any machine that has python3.
"""
import math
import sys
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites")
SS = 3  # samples per pixel side


def png(path, w, h, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def polygon(points):
    def inside(x, y):
        n, hit = len(points), False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def render(w, h, layers):
    """layers: list of (shape, (r, g, b, a)); coordinates in 0..1 of the image, y down."""
    px = [0] * (w * h * 4)
    for py in range(h):
        for pxx in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (pxx + (sx + 0.5) / SS) / w
                    y = (py + (sy + 0.5) / SS) / h
                    col = (0, 0, 0, 0)
                    for shape, c in layers:
                        if shape(x, y):
                            a = c[3] / 255.0
                            col = tuple(col[i] * (1 - a) + c[i] * a for i in range(3)) + (max(col[3], c[3]),)
                    for i in range(4):
                        acc[i] += col[i]
            o = (py * w + pxx) * 4
            n = SS * SS
            for i in range(4):
                px[o + i] = int(round(acc[i] / n))
    return px


def shadowed(shape_fn, color, inset=0.0):
    """A shape with a darker shadow below it and a light shine on top."""
    dark = tuple(int(c * 0.7) for c in color[:3]) + (255,)
    light = tuple(min(255, int(c + (255 - c) * 0.35)) for c in color[:3]) + (255,)
    return [(shape_fn(0.04 + inset, 0.08 + inset, 0.96 - inset, 0.98 - inset), dark),
            (shape_fn(0.04 + inset, 0.02 + inset, 0.96 - inset, 0.9 - inset), color),
            (shape_fn(0.12 + inset, 0.08 + inset, 0.88 - inset, 0.36 - inset), light)]


def button(color):
    return shadowed(lambda a, b, c, d: rounded_rect(a, b, c, d, 0.18), color)


WHITE = (255, 255, 255, 255)
SPRITES = {}

PALETTE = {
    "green": (76, 196, 72, 255), "orange": (255, 152, 32, 255), "blue": (48, 150, 240, 255),
    "red": (236, 72, 72, 255), "pink": (244, 104, 180, 255), "yellow": (252, 204, 40, 255),
    "purple": (150, 96, 220, 255),
}
for name, color in PALETTE.items():
    SPRITES["button_" + name] = (160, 160, button(color))

SPRITES["icon_play"] = (128, 128, [(polygon([(0.3, 0.18), (0.82, 0.5), (0.3, 0.82)]), WHITE)])
SPRITES["icon_back"] = (128, 128, [(polygon([(0.72, 0.18), (0.2, 0.5), (0.72, 0.82)]), WHITE)])
SPRITES["icon_next"] = (128, 128, [(polygon([(0.14, 0.2), (0.52, 0.5), (0.14, 0.8)]), WHITE),
                                   (polygon([(0.5, 0.2), (0.88, 0.5), (0.5, 0.8)]), WHITE)])
star = [(0.5 + 0.42 * math.sin(i * math.pi / 5) * (1 if i % 2 == 0 else 0.45),
         0.54 - 0.42 * math.cos(i * math.pi / 5) * (1 if i % 2 == 0 else 0.45)) for i in range(10)]
SPRITES["icon_star"] = (128, 128, [(polygon(star), WHITE)])


def star_points(cx, cy, r, inner=0.45):
    return [(cx + r * math.sin(i * math.pi / 5) * (1 if i % 2 == 0 else inner),
             cy - r * math.cos(i * math.pi / 5) * (1 if i % 2 == 0 else inner)) for i in range(10)]


# The stars of a won level: a round-pointed gold star with a warm rim and a shine, and the pale
# place where a star will land.
SPRITES["star"] = (160, 160, [(polygon(star_points(0.5, 0.55, 0.47, 0.5)), (214, 120, 20, 255)),
                              (polygon(star_points(0.5, 0.54, 0.4, 0.5)), (255, 206, 40, 255)),
                              (polygon(star_points(0.47, 0.49, 0.22, 0.5)), (255, 238, 150, 255))])
SPRITES["star_slot"] = (160, 160, [(polygon(star_points(0.5, 0.55, 0.47, 0.5)), (205, 180, 150, 255)),
                                   (polygon(star_points(0.5, 0.55, 0.4, 0.5)), (236, 222, 200, 255))])
SPRITES["icon_pause"] = (128, 128, [(rounded_rect(0.24, 0.18, 0.42, 0.82, 0.05), WHITE),
                                    (rounded_rect(0.58, 0.18, 0.76, 0.82, 0.05), WHITE)])
SPRITES["icon_home"] = (128, 128, [(polygon([(0.5, 0.12), (0.9, 0.5), (0.1, 0.5)]), WHITE),
                                   (rect(0.22, 0.48, 0.78, 0.86), WHITE),
                                   (rect(0.42, 0.6, 0.58, 0.86), (0, 0, 0, 0))])
SPRITES["icon_replay"] = (128, 128, [(lambda x, y: ring(0.5, 0.52, 0.2, 0.34)(x, y) and not (x > 0.5 and y < 0.5), WHITE),
                                     (polygon([(0.46, 0.06), (0.72, 0.18), (0.46, 0.32)]), WHITE)])
SPRITES["icon_grid"] = (128, 128, [(rounded_rect(0.16 + dx, 0.16 + dy, 0.44 + dx, 0.44 + dy, 0.06), WHITE)
                                   for dx in (0, 0.4) for dy in (0, 0.4)])
SPRITES["icon_cross"] = (128, 128, [(polygon([(0.2, 0.3), (0.3, 0.2), (0.8, 0.7), (0.7, 0.8)]), WHITE),
                                    (polygon([(0.7, 0.2), (0.8, 0.3), (0.3, 0.8), (0.2, 0.7)]), WHITE)])
SPRITES["icon_check"] = (128, 128, [(polygon([(0.14, 0.52), (0.26, 0.4), (0.42, 0.56), (0.76, 0.2),
                                              (0.88, 0.32), (0.42, 0.8)]), WHITE)])
SPRITES["level"] = (160, 160, button(PALETTE["orange"]))
SPRITES["level_locked"] = (140, 140, button((150, 150, 160, 255)) + [
    (rounded_rect(0.36, 0.6, 0.64, 0.84, 0.05), (250, 220, 90, 255)),
    (ring(0.5, 0.6, 0.07, 0.12), (250, 220, 90, 255)),
    (circle(0.5, 0.71, 0.035), (120, 90, 20, 255))])
SPRITES["panel"] = (256, 256, [(rounded_rect(0.02, 0.04, 0.98, 0.98, 0.12), (210, 150, 110, 255)),
                               (rounded_rect(0.02, 0.02, 0.98, 0.94, 0.12), (255, 248, 232, 255))])
SPRITES["bar_back"] = (256, 48, [(rounded_rect(0.0, 0.0, 1.0, 1.0, 0.08), (120, 70, 140, 255))])
SPRITES["bar_fill"] = (256, 48, [(rounded_rect(0.01, 0.1, 0.99, 0.9, 0.07), (252, 204, 40, 255)),
                                 (rounded_rect(0.03, 0.15, 0.97, 0.4, 0.06), (255, 236, 150, 255))])
SPRITES["hand"] = (128, 128, [(rounded_rect(0.36, 0.06, 0.54, 0.6, 0.09), (255, 214, 170, 255)),
                              (rounded_rect(0.24, 0.42, 0.82, 0.94, 0.2), (255, 214, 170, 255)),
                              (ring(0.52, 0.68, 0.0, 0.0), WHITE)])
SPRITES["bubble"] = (256, 160, [(rounded_rect(0.02, 0.02, 0.98, 0.8, 0.25), WHITE),
                                (polygon([(0.3, 0.78), (0.46, 0.78), (0.3, 0.98)]), WHITE)])


def write_all(sprites, prefix=""):
    """Writes every sprite (or those named on the command line) as OUT/<prefix><name>.png."""
    os.makedirs(OUT, exist_ok=True)
    wanted = set(sys.argv[1:])
    for name, (w, h, layers) in sprites.items():
        if wanted and name not in wanted:
            continue
        png(os.path.join(OUT, prefix + name + ".png"), w, h, render(w, h, layers))
        print(prefix + name + ".png")


def main():
    write_all(SPRITES, "ui_")


if __name__ == "__main__":
    main()
