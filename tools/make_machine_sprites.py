#!/usr/bin/env python3
"""Draws the machine sprites of assets/sprites/: a big picture of each machine for the machine
picker, and for each on-screen machine button a picture of the joint it moves (the moving part
in yellow, a white arrow for the way it goes).

Run from the repository root: python3 tools/make_machine_sprites.py [NAME ...] (default: all)
Pure Python, on the drawing helpers of drawing.py.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from drawing import circle, polygon, rect, ring, rounded_rect, write_all  # noqa: E402

WHITE = (255, 255, 255, 255)
GREY = (96, 104, 124, 255)
DARK = (52, 56, 70, 255)
MOVING = (255, 214, 40, 255)
GLASS = (170, 228, 255, 255)


def seg(x0, y0, x1, y1, w):
    """A thick line with round ends."""
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= w * w / 4
    return inside


def arrow(x0, y0, x1, y1, w=0.09):
    """A straight arrow from (x0, y0) to its head at (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    hx, hy = x1 - ux * w * 2.2, y1 - uy * w * 2.2
    head = polygon([(x1, y1), (hx - uy * w * 1.6, hy + ux * w * 1.6), (hx + uy * w * 1.6, hy - ux * w * 1.6)])
    body = seg(x0, y0, hx, hy, w)
    return lambda x, y: head(x, y) or body(x, y)


def arc_arrow(cx, cy, r, a0, a1, w=0.08):
    """An arrow along a circle from angle a0 to a1 (degrees, 0 right, clockwise on screen)."""
    lo, hi = min(a0, a1), max(a0, a1)
    band = ring(cx, cy, r - w / 2, r + w / 2)

    def along(x, y):
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return any(lo <= a + k <= hi for k in (-360, 0, 360)) and band(x, y)
    end = math.radians(a1)
    ex, ey = cx + r * math.cos(end), cy + r * math.sin(end)
    s = 1 if a1 > a0 else -1
    tx, ty = -math.sin(end) * s, math.cos(end) * s  # direction of travel at the end
    nx, ny = math.cos(end), math.sin(end)
    head = polygon([(ex + tx * w * 2.2, ey + ty * w * 2.2), (ex + nx * w * 1.6, ey + ny * w * 1.6),
                    (ex - nx * w * 1.6, ey - ny * w * 1.6)])
    return lambda x, y: along(x, y) or head(x, y)


def mirror(shape):
    return lambda x, y: shape(1 - x, y)


def flip(layers):
    return [(mirror(s), c) for s, c in layers]


def base():
    """A small excavator body seen from the side, at the bottom left."""
    return [(rounded_rect(0.08, 0.78, 0.5, 0.9, 0.05), DARK),
            (rounded_rect(0.1, 0.6, 0.44, 0.8, 0.04), GREY),
            (rounded_rect(0.12, 0.46, 0.3, 0.62, 0.03), GREY),
            (rect(0.15, 0.49, 0.27, 0.57), GLASS)]


def boom_picture(raised, up):
    tip = (0.72, 0.22) if raised else (0.78, 0.46)
    return base() + [(seg(0.38, 0.62, tip[0], tip[1], 0.1), MOVING),
                     (arc_arrow(0.38, 0.62, 0.5, -20, -60, 0.07) if up else arc_arrow(0.38, 0.62, 0.5, -60, -20, 0.07),
                      WHITE)]


def arm_picture(out):
    return base() + [(seg(0.38, 0.62, 0.62, 0.24, 0.09), GREY),
                     (seg(0.62, 0.24, 0.86, 0.62, 0.08), MOVING),
                     (arc_arrow(0.62, 0.24, 0.3, 80, 30, 0.07) if out else arc_arrow(0.62, 0.24, 0.3, 30, 80, 0.07),
                      WHITE)]


def bucket_picture(curl):
    return [(seg(0.1, 0.2, 0.5, 0.45, 0.1), GREY),
            (polygon([(0.5, 0.38), (0.82, 0.5), (0.74, 0.82), (0.48, 0.66)]), MOVING),
            (arc_arrow(0.55, 0.5, 0.36, 100, 30, 0.07) if curl else arc_arrow(0.55, 0.5, 0.36, 30, 100, 0.07),
             WHITE)]


def swing_picture(right):
    return [(circle(0.5, 0.55, 0.2), GREY), (rect(0.44, 0.52, 0.56, 0.58), GLASS),
            (seg(0.5, 0.55, 0.5, 0.12, 0.1), MOVING),
            (arc_arrow(0.5, 0.55, 0.34, 200, 320, 0.07) if right else arc_arrow(0.5, 0.55, 0.34, 340, 220, 0.07),
             WHITE)]


def rope_picture(down):
    return [(seg(0.1, 0.14, 0.6, 0.14, 0.08), GREY), (seg(0.56, 0.14, 0.56, 0.56, 0.03), DARK),
            (rounded_rect(0.46, 0.56, 0.66, 0.68, 0.03), MOVING),
            (lambda x, y: ring(0.56, 0.76, 0.04, 0.085)(x, y) and not (x > 0.56 and y < 0.76), MOVING),
            (arrow(0.82, 0.3, 0.82, 0.86) if down else arrow(0.82, 0.86, 0.82, 0.3), WHITE)]


def telescope_picture(out):
    return [(seg(0.08, 0.8, 0.5, 0.46, 0.16), GREY), (seg(0.46, 0.49, 0.8, 0.22, 0.1), MOVING),
            (arrow(0.3, 0.3, 0.62, 0.06, 0.07) if out else arrow(0.62, 0.06, 0.3, 0.3, 0.07), WHITE)]


def rod_picture(longer):
    return [(rounded_rect(0.06, 0.5, 0.26, 0.9, 0.04), GREY), (seg(0.16, 0.5, 0.16, 0.3, 0.08), GREY),
            (seg(0.16, 0.3, 0.74 if longer else 0.52, 0.3, 0.09), MOVING),
            (arrow(0.4, 0.6, 0.9, 0.6) if longer else arrow(0.9, 0.6, 0.4, 0.6), WHITE)]


def dozer(blade_up, arm_moving):
    blade_y = 0.36 if blade_up else 0.5
    return [(rounded_rect(0.38, 0.66, 0.92, 0.88, 0.06), DARK), (rounded_rect(0.44, 0.46, 0.86, 0.68, 0.04), GREY),
            (rounded_rect(0.62, 0.26, 0.82, 0.48, 0.03), GREY), (rect(0.65, 0.3, 0.79, 0.42), GLASS),
            (seg(0.48, 0.66, 0.22, blade_y + 0.14, 0.06), MOVING if arm_moving else GREY),
            (rounded_rect(0.08, blade_y, 0.2, blade_y + 0.36, 0.04), GREY if arm_moving else MOVING)]


def pusharm_picture(up):
    return dozer(up, True) + [(arrow(0.3, 0.95, 0.3, 0.55, 0.07) if up else arrow(0.3, 0.3, 0.3, 0.7, 0.07), WHITE)]


def blade_picture(up):
    return dozer(False, False) + [(arc_arrow(0.14, 0.68, 0.26, 120, 200, 0.07) if up else
                                   arc_arrow(0.14, 0.68, 0.26, 200, 120, 0.07), WHITE)]


def drill_turn_picture(right):
    return [(rect(0.44, 0.1, 0.56, 0.3), GREY),
            (polygon([(0.36, 0.3), (0.64, 0.3), (0.5, 0.92)]), MOVING),
            (seg(0.42, 0.46, 0.58, 0.4, 0.04), DARK), (seg(0.44, 0.62, 0.56, 0.57, 0.04), DARK),
            (arc_arrow(0.5, 0.55, 0.38, 200, 340, 0.07) if right else arc_arrow(0.5, 0.55, 0.38, 340, 200, 0.07),
             WHITE)]


def drill_arm_picture(up):
    return [(rounded_rect(0.06, 0.66, 0.46, 0.9, 0.05), GREY),
            (seg(0.36, 0.7, 0.7, 0.26, 0.1), MOVING), (polygon([(0.64, 0.3), (0.8, 0.3), (0.72, 0.6)]), MOVING),
            (arc_arrow(0.36, 0.7, 0.52, -20, -70, 0.07) if up else arc_arrow(0.36, 0.7, 0.52, -70, -20, 0.07),
             WHITE)]


def forks_picture(up):
    fy = 0.5 if up else 0.72
    return [(rounded_rect(0.56, 0.5, 0.9, 0.86, 0.05), GREY), (seg(0.8, 0.5, 0.8, 0.12, 0.06), DARK),
            (rect(0.1, fy, 0.6, fy + 0.07), MOVING), (rect(0.52, fy - 0.3, 0.6, fy + 0.07), MOVING),
            (arrow(0.3, 0.9, 0.3, 0.3) if up else arrow(0.3, 0.2, 0.3, 0.68), WHITE)]


def wheels(*xs, y=0.8, r=0.09):
    out = []
    for x in xs:
        out += [(circle(x, y, r), DARK), (circle(x, y, r * 0.45), (200, 200, 210, 255))]
    return out


def cab(x0, y0, x1, y1, color):
    return [(rounded_rect(x0, y0, x1, y1, 0.03), color), (rect(x0 + 0.03, y0 + 0.03, x1 - 0.03, (y0 + y1) / 2), GLASS)]


ORANGE, YELLOW, RED, BLUE, GREEN, PURPLE = ((255, 152, 32, 255), (252, 204, 40, 255), (236, 72, 72, 255),
                                            (48, 150, 240, 255), (76, 196, 72, 255), (150, 96, 220, 255))
TRACK = [(rounded_rect(0.08, 0.74, 0.6, 0.9, 0.07), DARK)] + wheels(0.15, 0.34, 0.53, y=0.82, r=0.05)

MACHINES = {
    "excavator": TRACK + [(rounded_rect(0.1, 0.58, 0.58, 0.76, 0.04), YELLOW)] + cab(0.14, 0.36, 0.34, 0.6, YELLOW) + [
        (seg(0.5, 0.62, 0.72, 0.2, 0.08), ORANGE), (seg(0.72, 0.2, 0.86, 0.56, 0.07), ORANGE),
        (polygon([(0.8, 0.52), (0.96, 0.58), (0.9, 0.76), (0.78, 0.66)]), DARK)],
    "compact_excavator": TRACK + [(rounded_rect(0.16, 0.6, 0.52, 0.76, 0.04), GREEN)] + cab(0.2, 0.34, 0.4, 0.62, GREEN) + [
        (seg(0.46, 0.64, 0.64, 0.36, 0.07), GREEN), (seg(0.64, 0.36, 0.76, 0.64, 0.06), GREEN),
        (polygon([(0.72, 0.6), (0.86, 0.64), (0.82, 0.78), (0.7, 0.72)]), DARK)],
    "excavator_cutter": TRACK + [(rounded_rect(0.1, 0.58, 0.58, 0.76, 0.04), BLUE)] + cab(0.14, 0.36, 0.34, 0.6, BLUE) + [
        (seg(0.5, 0.62, 0.72, 0.2, 0.08), BLUE), (seg(0.72, 0.2, 0.84, 0.5, 0.07), BLUE),
        (ring(0.86, 0.6, 0.03, 0.1), RED)],
    "mobile_crane": [(rounded_rect(0.06, 0.62, 0.9, 0.78, 0.04), RED)] + wheels(0.18, 0.4, 0.62, 0.8) +
    cab(0.7, 0.44, 0.9, 0.64, RED) + [(rounded_rect(0.26, 0.5, 0.5, 0.64, 0.03), YELLOW),
                                      (seg(0.34, 0.56, 0.8, 0.1, 0.07), YELLOW), (seg(0.8, 0.1, 0.8, 0.36, 0.02), DARK),
                                      (rounded_rect(0.76, 0.36, 0.84, 0.42, 0.01), DARK)],
    "rod_crane": [(rounded_rect(0.1, 0.64, 0.86, 0.78, 0.04), PURPLE)] + wheels(0.22, 0.48, 0.74) +
    cab(0.16, 0.44, 0.36, 0.66, PURPLE) + [(seg(0.3, 0.4, 0.86, 0.4, 0.06), YELLOW),
                                           (seg(0.8, 0.4, 0.8, 0.56, 0.02), DARK),
                                           (rounded_rect(0.72, 0.56, 0.88, 0.62, 0.02), GREY)],
    "bulldozer": [(rounded_rect(0.26, 0.72, 0.86, 0.9, 0.07), DARK), (rounded_rect(0.3, 0.52, 0.82, 0.74, 0.04), YELLOW)] +
    cab(0.5, 0.28, 0.74, 0.54, YELLOW) + [(seg(0.34, 0.66, 0.16, 0.64, 0.05), GREY),
                                          (rounded_rect(0.06, 0.46, 0.18, 0.88, 0.03), ORANGE)],
    "road_roller": [(rounded_rect(0.36, 0.56, 0.86, 0.76, 0.04), GREEN)] + cab(0.52, 0.3, 0.76, 0.58, GREEN) + [
        (circle(0.22, 0.72, 0.16), GREY), (circle(0.22, 0.72, 0.07), DARK)] + wheels(0.74, y=0.78, r=0.1),
    "driller": [(rounded_rect(0.1, 0.62, 0.7, 0.78, 0.04), ORANGE)] + wheels(0.2, 0.58) +
    cab(0.12, 0.38, 0.34, 0.64, ORANGE) + [(seg(0.56, 0.64, 0.78, 0.2, 0.07), BLUE),
                                           (polygon([(0.72, 0.22), (0.88, 0.22), (0.8, 0.7)]), GREY)],
    "pallet_jack": [(rounded_rect(0.5, 0.5, 0.86, 0.8, 0.05), BLUE), (seg(0.8, 0.5, 0.66, 0.12, 0.05), DARK),
                    (rect(0.1, 0.74, 0.56, 0.8), ORANGE), (rect(0.22, 0.58, 0.5, 0.74), (210, 160, 110, 255))] +
    wheels(0.16, 0.72, y=0.84, r=0.05),
}

SPRITES = {}
for name, layers in MACHINES.items():
    SPRITES["machine_" + name] = (200, 160, layers)
for flag, suffix in ((True, "up"), (False, "down")):
    SPRITES["joint_boom_" + suffix] = (128, 128, boom_picture(flag, flag))
    SPRITES["joint_rope_" + suffix] = (128, 128, rope_picture(not flag))
    SPRITES["joint_pusharm_" + suffix] = (128, 128, pusharm_picture(flag))
    SPRITES["joint_blade_" + suffix] = (128, 128, blade_picture(flag))
    SPRITES["joint_drillarm_" + suffix] = (128, 128, drill_arm_picture(flag))
    SPRITES["joint_forks_" + suffix] = (128, 128, forks_picture(flag))
for flag, suffix in ((True, "out"), (False, "in")):
    SPRITES["joint_arm_" + suffix] = (128, 128, arm_picture(flag))
    SPRITES["joint_bucket_" + suffix] = (128, 128, bucket_picture(not flag))
    SPRITES["joint_telescope_" + suffix] = (128, 128, telescope_picture(flag))
    SPRITES["joint_rod_" + suffix] = (128, 128, rod_picture(flag))
for flag, suffix in ((True, "right"), (False, "left")):
    SPRITES["joint_swing_" + suffix] = (128, 128, swing_picture(flag))
    SPRITES["joint_drill_" + suffix] = (128, 128, drill_turn_picture(flag))


if __name__ == "__main__":
    write_all(SPRITES)
