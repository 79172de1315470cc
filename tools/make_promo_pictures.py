#!/usr/bin/env python3
"""Draws the promotion pictures of our other (imaginary) games for the development promotion
server, assets/promo/pictures/: bright, friendly scenes that a small child reads at a glance.

Run from the repository root: python3 tools/make_promo_pictures.py [NAME ...] (default: all)
Pure Python, on the drawing helpers of drawing.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from drawing import WHITE, circle, darker, ellipse, lighter, png, polygon, rect, render, rounded_rect  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "promo", "pictures")
SIDE = 320

SKY = (120, 200, 255, 255)
SKY_LOW = (180, 230, 255, 255)
SUN = (255, 214, 64, 255)
GRASS = (110, 206, 90, 255)
GRASS_DARK = (80, 176, 70, 255)
EYE = (60, 40, 50, 255)
CHEEK = (255, 150, 170, 200)


def sky_and_sun(sx=0.84, sy=0.16, r=0.1):
    return [(rect(0, 0, 1, 1), SKY), (rect(0, 0.45, 1, 1), SKY_LOW),
            (circle(sx, sy, r * 1.3), (255, 230, 120, 110)), (circle(sx, sy, r), SUN),
            (circle(0.2, 0.16, 0.06), WHITE), (circle(0.27, 0.13, 0.08), WHITE),
            (circle(0.34, 0.17, 0.055), WHITE), (rounded_rect(0.16, 0.15, 0.39, 0.22, 0.035), WHITE)]


def smile(cx, cy, w, thickness=0.012):
    """A happy mouth: the lower half of a thin ring."""
    return lambda x, y: (y >= cy and (w - thickness) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= w * w)


def face(cx, cy, size):
    return [(circle(cx - size, cy, size * 0.28), EYE), (circle(cx + size, cy, size * 0.28), EYE),
            (circle(cx - size * 0.9, cy - size * 0.12, size * 0.1), WHITE),
            (circle(cx + size * 1.1, cy - size * 0.12, size * 0.1), WHITE),
            (smile(cx, cy + size * 0.5, size * 0.6, size * 0.22), EYE),
            (circle(cx - size * 1.7, cy + size * 0.8, size * 0.35), CHEEK),
            (circle(cx + size * 1.7, cy + size * 0.8, size * 0.35), CHEEK)]


def jelly(cx, cy, w, h, color):
    """A wobbly jelly with a shine and a face."""
    light, dark = lighter(color, 0.5), darker(color, 0.75)
    return [(ellipse(cx, cy + h * 0.5, w * 0.62, h * 0.12), (60, 140, 50, 120)),
            (rounded_rect(cx - w / 2, cy - h / 2 + 0.01, cx + w / 2, cy + h / 2 + 0.01, w * 0.3), dark),
            (rounded_rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2 - 0.01, w * 0.3), color),
            (rounded_rect(cx - w * 0.36, cy - h * 0.42, cx - w * 0.12, cy - h * 0.1, w * 0.1), light)] + \
        face(cx, cy + h * 0.08, w * 0.12)


def jelly_farm():
    layers = sky_and_sun()
    layers += [(circle(0.15, 1.25, 0.6), GRASS_DARK), (circle(0.85, 1.3, 0.65), GRASS_DARK),
               (rect(0, 0.7, 1, 1), GRASS)]
    # A red barn with a white door cross.
    layers += [(polygon([(0.58, 0.36), (0.78, 0.24), (0.98, 0.36)]), (190, 50, 60, 255)),
               (rect(0.6, 0.36, 0.96, 0.66), (230, 70, 70, 255)),
               (rect(0.71, 0.46, 0.85, 0.66), WHITE), (rect(0.725, 0.475, 0.835, 0.66), (180, 40, 50, 255)),
               (polygon([(0.725, 0.475), (0.745, 0.475), (0.835, 0.645), (0.815, 0.66)]), WHITE),
               (polygon([(0.815, 0.475), (0.835, 0.475), (0.745, 0.66), (0.725, 0.645)]), WHITE)]
    # Fence posts.
    for i in range(6):
        x = 0.04 + i * 0.09
        layers.append((rounded_rect(x, 0.56, x + 0.035, 0.72, 0.012), (250, 236, 210, 255)))
    layers.append((rect(0.03, 0.6, 0.52, 0.625), (250, 236, 210, 255)))
    # The jellies, in a row of bright colours.
    layers += jelly(0.2, 0.8, 0.22, 0.2, (255, 90, 120, 255))
    layers += jelly(0.48, 0.84, 0.2, 0.17, (255, 190, 40, 255))
    layers += jelly(0.76, 0.82, 0.22, 0.19, (140, 110, 240, 255))
    return layers


def cake_crane():
    layers = sky_and_sun(0.92, 0.12, 0.075)
    layers += [(rect(0, 0.8, 1, 1), GRASS), (circle(0.5, 1.6, 0.85), GRASS_DARK), (rect(0, 0.86, 1, 1), GRASS)]
    yellow, dark = (255, 196, 30, 255), (70, 70, 90, 255)
    # The crane: tracks, cab, mast and arm.
    layers += [(rounded_rect(0.08, 0.76, 0.46, 0.88, 0.05), dark),
               (circle(0.14, 0.82, 0.035), (150, 150, 170, 255)), (circle(0.4, 0.82, 0.035), (150, 150, 170, 255)),
               (rounded_rect(0.12, 0.58, 0.42, 0.77, 0.04), yellow),
               (rounded_rect(0.28, 0.61, 0.39, 0.7, 0.02), (170, 225, 255, 255)),
               (polygon([(0.17, 0.6), (0.22, 0.6), (0.74, 0.14), (0.7, 0.11)]), yellow),
               (circle(0.72, 0.13, 0.03), dark)]
    for i in range(5):
        t = 0.15 + i * 0.17
        x, y = 0.2 + (0.72 - 0.2) * t, 0.6 + (0.12 - 0.6) * t
        layers.append((circle(x, y, 0.012), (220, 150, 20, 255)))
    layers += face(0.21, 0.68, 0.02)
    # The rope, the hook and the cake on its tray, held by two slings.
    pink, cream, choc = (255, 150, 190, 255), (255, 244, 220, 255), (160, 90, 60, 255)
    layers += [(rect(0.717, 0.13, 0.727, 0.3), dark), (rounded_rect(0.69, 0.29, 0.755, 0.32, 0.01), dark),
               (polygon([(0.715, 0.31), (0.728, 0.31), (0.57, 0.78), (0.555, 0.78)]), dark),
               (polygon([(0.715, 0.31), (0.728, 0.31), (0.895, 0.78), (0.88, 0.78)]), dark),
               (rounded_rect(0.54, 0.77, 0.91, 0.8, 0.01), (200, 200, 215, 255)),
               (rounded_rect(0.58, 0.62, 0.87, 0.77, 0.03), choc),
               (rounded_rect(0.58, 0.6, 0.87, 0.64, 0.02), cream),
               (rounded_rect(0.62, 0.48, 0.83, 0.61, 0.03), pink),
               (rounded_rect(0.62, 0.46, 0.83, 0.5, 0.02), cream),
               (rect(0.722, 0.4, 0.728, 0.46), (90, 160, 60, 255)),
               (circle(0.725, 0.43, 0.03), (230, 30, 60, 255)), (circle(0.715, 0.42, 0.009), WHITE)]
    for i in range(5):
        layers.append((circle(0.62 + i * 0.0575, 0.71, 0.012), WHITE))
    layers += face(0.725, 0.545, 0.018)
    return layers


def scallop(cx, top, r):
    return lambda x, y: top <= y <= top + r and (x - cx) ** 2 + (y - top) ** 2 <= r * r


def candy_shop():
    layers = sky_and_sun()
    layers += [(rect(0, 0.84, 1, 1), GRASS)]
    layers += [(rect(0.14, 0.36, 0.86, 0.86), (255, 228, 200, 255)),
               (rounded_rect(0.1, 0.22, 0.9, 0.36, 0.04), (240, 80, 140, 255)),
               (rect(0.38, 0.56, 0.62, 0.86), (160, 100, 70, 255)),
               (circle(0.58, 0.72, 0.014), SUN),
               (rounded_rect(0.18, 0.5, 0.34, 0.68, 0.02), (170, 225, 255, 255)),
               (rounded_rect(0.66, 0.5, 0.82, 0.68, 0.02), (170, 225, 255, 255))]
    for i in range(8):  # the awning's scallops, pink and white
        color = WHITE if i % 2 else (255, 120, 170, 255)
        layers.append((scallop(0.14 + i * 0.09 + 0.045, 0.36, 0.045), color))
    # A big lollipop beside the door.
    layers += [(rect(0.9, 0.5, 0.92, 0.86), WHITE), (circle(0.91, 0.46, 0.07), (255, 90, 120, 255)),
               (circle(0.91, 0.46, 0.045), (255, 200, 60, 255)), (circle(0.91, 0.46, 0.02), (120, 200, 255, 255))]
    return layers


PICTURES = {"jellyfarm": jelly_farm, "cakecrane": cake_crane, "builders": candy_shop}


def main():
    os.makedirs(OUT, exist_ok=True)
    names = sys.argv[1:] or list(PICTURES)
    for name in names:
        path = os.path.join(OUT, name + ".png")
        png(path, SIDE, SIDE, render(SIDE, SIDE, PICTURES[name]()))
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
