#!/usr/bin/env python3
"""Draws the menu and level-screen sprites of assets/sprites/ as flat, bright shapes.

Run from the repository root: python3 tools/make_ui_sprites.py [NAME ...] (default: all)
Pure Python, on the drawing helpers of drawing.py.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from drawing import WHITE, circle, darker, lighter, polygon, rect, ring, rounded_rect, write_all  # noqa: E402


def shadowed(shape_fn, color, inset=0.0):
    """A shape with a darker shadow below it and a light shine on top."""
    dark, light = darker(color, 0.7), lighter(color, 0.35)
    return [(shape_fn(0.04 + inset, 0.08 + inset, 0.96 - inset, 0.98 - inset), dark),
            (shape_fn(0.04 + inset, 0.02 + inset, 0.96 - inset, 0.9 - inset), color),
            (shape_fn(0.12 + inset, 0.08 + inset, 0.88 - inset, 0.36 - inset), light)]


def button(color):
    return shadowed(lambda a, b, c, d: rounded_rect(a, b, c, d, 0.18), color)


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


def main():
    write_all(SPRITES, "ui_")


if __name__ == "__main__":
    main()
