#!/usr/bin/env python3
"""Draws the menu and level-screen sprites of assets/sprites/ as flat, bright shapes.

Run from the repository root: python3 tools/make_ui_sprites.py [NAME ...] (default: all)
Pure Python, on the drawing helpers of drawing.py.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from drawing import WHITE, circle, darker, ellipse, lighter, polygon, rect, ring, rounded_rect, write_all  # noqa: E402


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


# The grown-ups' corner. The flags of the six languages, as a child knows them from a football
# shirt or a holiday: flat colours on a rounded card with a white rim.
def flag(layers):
    card = rounded_rect(0.02, 0.03, 0.98, 0.97, 0.08)
    inner = rounded_rect(0.06, 0.09, 0.94, 0.91, 0.05)
    return [(card, (120, 90, 110, 255)), (rounded_rect(0.02, 0.0, 0.98, 0.94, 0.08), WHITE)] + [
        ((lambda shape: lambda x, y: inner(x, y) and shape(x, y))(shape), color) for shape, color in layers]


def band(x0, y0, x1, y1):
    return rect(x0, y0, x1, y1)


def thick_line(ax, ay, bx, by, half):
    """A band `half` wide on each side of the line through (ax, ay) and (bx, by), in a 3:2 card."""
    def inside(x, y):
        dx, dy = (bx - ax) * 1.5, by - ay
        length = math.hypot(dx, dy)
        return abs(((x - ax) * 1.5) * dy - (y - ay) * dx) / length <= half
    return inside


NAVY, RED_F, WHITE_F = (1, 33, 105, 255), (200, 16, 46, 255), WHITE
SPRITES["flag_en"] = (192, 128, flag([
    (band(0, 0, 1, 1), NAVY),
    (thick_line(0, 0, 1, 1, 0.12), WHITE_F), (thick_line(0, 1, 1, 0, 0.12), WHITE_F),
    (thick_line(0, 0, 1, 1, 0.045), RED_F), (thick_line(0, 1, 1, 0, 0.045), RED_F),
    (band(0.42, 0, 0.58, 1), WHITE_F), (band(0, 0.38, 1, 0.62), WHITE_F),
    (band(0.45, 0, 0.55, 1), RED_F), (band(0, 0.42, 1, 0.58), RED_F)]))
SPRITES["flag_de"] = (192, 128, flag([(band(0, 0, 1, 0.37), (20, 20, 20, 255)),
                                      (band(0, 0.37, 1, 0.64), (221, 0, 0, 255)),
                                      (band(0, 0.64, 1, 1), (255, 206, 0, 255))]))
SPRITES["flag_fr"] = (192, 128, flag([(band(0, 0, 0.355, 1), (0, 85, 164, 255)),
                                      (band(0.355, 0, 0.645, 1), WHITE_F),
                                      (band(0.645, 0, 1, 1), (239, 65, 53, 255))]))
SPRITES["flag_es"] = (192, 128, flag([(band(0, 0, 1, 1), (198, 11, 30, 255)),
                                      (band(0, 0.3, 1, 0.7), (255, 196, 0, 255))]))
SPRITES["flag_pt_br"] = (192, 128, flag([
    (band(0, 0, 1, 1), (0, 156, 59, 255)),
    (polygon([(0.5, 0.15), (0.88, 0.5), (0.5, 0.85), (0.12, 0.5)]), (255, 223, 0, 255)),
    (ellipse(0.5, 0.5, 0.16, 0.24), (0, 39, 118, 255)),
    (lambda x, y: ellipse(0.5, 0.5, 0.16, 0.24)(x, y) and abs((y - 0.47) - 0.35 * (x - 0.5)) < 0.03, WHITE_F)]))
SPRITES["flag_tr"] = (192, 128, flag([
    (band(0, 0, 1, 1), (227, 10, 23, 255)),
    (lambda x, y: ellipse(0.42, 0.5, 0.17, 0.255)(x, y) and not ellipse(0.46, 0.5, 0.136, 0.205)(x, y), WHITE_F),
    (polygon([(0.6 + 0.075 * math.sin(i * math.pi / 5) * (1 if i % 2 == 0 else 0.42),
               0.5 - 0.113 * math.cos(i * math.pi / 5) * (1 if i % 2 == 0 else 0.42)) for i in range(10)]), WHITE_F)]))

# The volumes: a music note, a loudspeaker with its waves, a face that talks.
SPRITES["icon_music"] = (128, 128, [(ellipse(0.33, 0.74, 0.14, 0.1), WHITE), (ellipse(0.73, 0.66, 0.14, 0.1), WHITE),
                                    (rect(0.4, 0.2, 0.47, 0.74), WHITE), (rect(0.8, 0.14, 0.87, 0.66), WHITE),
                                    (polygon([(0.4, 0.2), (0.87, 0.1), (0.87, 0.24), (0.4, 0.34)]), WHITE)])
SPRITES["icon_speaker"] = (128, 128, [(rect(0.12, 0.38, 0.3, 0.62), WHITE),
                                      (polygon([(0.28, 0.38), (0.52, 0.18), (0.52, 0.82), (0.28, 0.62)]), WHITE),
                                      (lambda x, y: ring(0.5, 0.5, 0.14, 0.2)(x, y) and x > 0.6, WHITE),
                                      (lambda x, y: ring(0.5, 0.5, 0.28, 0.34)(x, y) and x > 0.66, WHITE)])
SPRITES["icon_voice"] = (128, 128, [(circle(0.42, 0.5, 0.3), WHITE), (circle(0.34, 0.42, 0.045), (90, 60, 120, 255)),
                                    (circle(0.52, 0.42, 0.045), (90, 60, 120, 255)),
                                    (ellipse(0.44, 0.62, 0.1, 0.07), (200, 60, 90, 255)),
                                    (lambda x, y: ring(0.62, 0.5, 0.18, 0.23)(x, y) and x > 0.8, WHITE),
                                    (lambda x, y: ring(0.62, 0.5, 0.3, 0.35)(x, y) and x > 0.86, WHITE)])
SPRITES["knob"] = (128, 128, [(circle(0.5, 0.54, 0.44), (150, 100, 60, 255)), (circle(0.5, 0.5, 0.42), WHITE),
                              (circle(0.5, 0.5, 0.26), (252, 204, 40, 255))])


# The break reminder: a clock face, its time filled in as a slice (a quarter, a half, three
# quarters of an hour); "off" is the plain face crossed out.
def clock(fraction, off=False):
    face, ink, fill = (255, 252, 240, 255), (90, 60, 120, 255), (120, 200, 255, 255)
    layers = [(circle(0.5, 0.52, 0.46), (150, 100, 60, 255)), (circle(0.5, 0.5, 0.46), ink),
              (circle(0.5, 0.5, 0.4), face)]
    if fraction:
        def slice_(x, y):
            a = (math.atan2(x - 0.5, 0.5 - y) / (2 * math.pi)) % 1.0
            return (x - 0.5) ** 2 + (y - 0.5) ** 2 <= 0.37 ** 2 and a <= fraction
        layers.append((slice_, fill))
    for k in range(12):
        a = k * math.pi / 6
        layers.append((circle(0.5 + 0.33 * math.sin(a), 0.5 - 0.33 * math.cos(a), 0.025), ink))
    layers += [(rect(0.475, 0.18, 0.525, 0.52), ink), (circle(0.5, 0.5, 0.05), ink)]
    if off:
        slash = thick_line(0.5, 0.5, 0.5 + 1 / 1.5, 1.5, 0.05)  # corner to corner of the square face
        layers += [(lambda x, y: slash(x, y) and circle(0.5, 0.5, 0.4)(x, y), (236, 72, 72, 255))]
    return layers


SPRITES["clock_off"] = (160, 160, clock(0, off=True))
SPRITES["clock_15"] = (160, 160, clock(0.25))
SPRITES["clock_30"] = (160, 160, clock(0.5))
SPRITES["clock_45"] = (160, 160, clock(0.75))
SPRITES["chosen"] = (128, 128, [(circle(0.5, 0.54, 0.44), (40, 120, 40, 255)), (circle(0.5, 0.5, 0.44), (76, 196, 72, 255)),
                                (polygon([(0.22, 0.52), (0.33, 0.41), (0.45, 0.53), (0.7, 0.26), (0.81, 0.37), (0.45, 0.76)]),
                                 WHITE)])


def main():
    write_all(SPRITES, "ui_")


if __name__ == "__main__":
    main()
