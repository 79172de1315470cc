#!/usr/bin/env python3
"""Draws the sprites of the loader and the concrete mixer in assets/sprites/: their pictures for
the machine picker, the pictures on their buttons (tip and bring back the loader's bed; start,
stop and pour the mixer) and the loader's fuel gauge (a dial and its needle).

Run from the repository root: python3 tools/make_machines2_sprites.py [NAME ...] (default: all)
Pure Python, on the drawing helpers of drawing.py and the pictures of make_machine_sprites.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_machine_sprites import (BLUE, DARK, GREEN, GREY, MOVING, ORANGE, RED, WHITE, YELLOW, arc_arrow,  # noqa: E402
                                  arrow, cab, lamp, opoly, orr, polygon, seg, wheels)
from drawing import circle, rect, ring, rounded_rect, write_all  # noqa: E402

SAND = (243, 200, 120, 255)
CONCRETE = (170, 170, 180, 255)


def bed(tipped, color):
    """The dump truck's bed over its back wheels, flat or tipped up at the front, with ribs."""
    if tipped:
        return (opoly([(0.08, 0.66), (0.52, 0.22), (0.62, 0.32), (0.2, 0.74)], color)
                + [(seg(0.2 + k * 0.1, 0.56 - k * 0.1, 0.26 + k * 0.1, 0.62 - k * 0.1, 0.02), YELLOW)
                   for k in range(3)])
    return orr(0.08, 0.44, 0.62, 0.64, 0.03, color) + [(rect(0.16 + k * 0.16, 0.46, 0.18 + k * 0.16, 0.62), YELLOW)
                                                         for k in range(3)]


def loader_picture(tipped):
    out = orr(0.06, 0.64, 0.92, 0.72, 0.03, GREY) + wheels(0.26, 0.76, y=0.78, r=0.1, hub=YELLOW)
    if not tipped:
        out += [(polygon([(0.12, 0.46), (0.35, 0.3), (0.58, 0.46)]), SAND)]
    out += bed(tipped, ORANGE) + cab(0.66, 0.32, 0.92, 0.64, YELLOW) + lamp(0.9, 0.6)
    if tipped:
        out += [(circle(0.1, 0.84, 0.06), SAND), (circle(0.05, 0.9, 0.05), SAND), (circle(0.15, 0.92, 0.05), SAND)]
    return out


def tip_picture(tip):
    """The bed from the side with the way it goes: up to tip the sand out, or back down."""
    out = [(rounded_rect(0.1, 0.72, 0.9, 0.8, 0.03), GREY)] + wheels(0.26, 0.74, y=0.84, r=0.08)
    if tip:
        out += [(polygon([(0.12, 0.7), (0.6, 0.24), (0.7, 0.34), (0.24, 0.76)]), MOVING),
                (circle(0.12, 0.82, 0.05), SAND), (circle(0.06, 0.9, 0.04), SAND),
                (arc_arrow(0.2, 0.72, 0.5, -80, -40), WHITE)]
    else:
        out += [(rounded_rect(0.14, 0.56, 0.7, 0.7, 0.03), MOVING), (arrow(0.5, 0.1, 0.5, 0.48), WHITE)]
    return out


def drum(cx, cy, r):
    """The drum from the side: a red barrel with white and yellow bands."""
    out = orr(cx - r, cy - r * 0.7, cx + r, cy + r * 0.7, r * 0.4, RED)
    for k, colour in ((-0.45, YELLOW), (0, WHITE), (0.45, YELLOW)):
        out.append((rect(cx + k * r - r * 0.09, cy - r * 0.66, cx + k * r + r * 0.09, cy + r * 0.66), colour))
    return out


def mixer_picture():
    out = orr(0.04, 0.64, 0.92, 0.72, 0.03, GREY) + wheels(0.22, 0.76, y=0.78, r=0.1, hub=RED)
    out += drum(0.38, 0.46, 0.26) + opoly([(0.06, 0.36), (0.14, 0.32), (0.14, 0.6), (0.06, 0.56)], DARK)
    out += cab(0.7, 0.32, 0.92, 0.64, BLUE) + lamp(0.9, 0.6)
    return out


def button_drum(kind):
    """A big drum with what the button does: turn (on), stand still (off) or pour (unload)."""
    if kind == "unload":
        return drum(0.58, 0.4, 0.3) + [(polygon([(0.3, 0.44), (0.12, 0.56), (0.18, 0.64), (0.3, 0.56)]), DARK),
                                       (circle(0.16, 0.74, 0.05), CONCRETE), (circle(0.22, 0.86, 0.045), CONCRETE),
                                       (circle(0.1, 0.9, 0.04), CONCRETE)]
    out = drum(0.5, 0.56, 0.32)
    if kind == "on":
        out += [(arc_arrow(0.5, 0.56, 0.36, 200, 340), WHITE)]
    else:
        out += [(rounded_rect(0.38, 0.1, 0.62, 0.3, 0.03), DARK)]
    return out


def dial():
    """The fuel gauge's face: red when empty on the left, green when full on the right."""
    out = [(circle(0.5, 0.5, 0.48), WHITE), (ring(0.5, 0.5, 0.4, 0.46), DARK)]
    out += [(polygon([(0.5, 0.5), (0.08, 0.5), (0.12, 0.3)]), RED), (polygon([(0.5, 0.5), (0.92, 0.5), (0.88, 0.3)]),
                                                                      GREEN)]
    out += [(circle(0.5, 0.5, 0.34), WHITE), (rect(0.44, 0.64, 0.56, 0.8), ORANGE), (circle(0.5, 0.5, 0.06), DARK)]
    return out


def needle():
    """A needle pointing up from the middle of its square (turned about the middle)."""
    return [(seg(0.5, 0.5, 0.5, 0.12, 0.07), RED), (circle(0.5, 0.5, 0.08), DARK)]


SPRITES = {
    "machine_loader": (200, 160, loader_picture(True)),
    "machine_concrete_mixer": (200, 160, mixer_picture()),
    "joint_tip_up": (128, 128, tip_picture(True)),
    "joint_tip_down": (128, 128, tip_picture(False)),
    "mixer_on": (128, 128, button_drum("on")),
    "mixer_off": (128, 128, button_drum("off")),
    "mixer_unload": (128, 128, button_drum("unload")),
    "fuel_dial": (128, 128, dial()),
    "fuel_needle": (128, 128, needle()),
}


if __name__ == "__main__":
    write_all(SPRITES)
