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
ORANGE, YELLOW, RED, BLUE, GREEN, PURPLE = ((255, 152, 32, 255), (252, 204, 40, 255), (236, 72, 72, 255),
                                            (48, 150, 240, 255), (76, 196, 72, 255), (150, 96, 220, 255))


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
    """A small toy excavator body seen from the side, at the bottom left (drawn in grey, so that
    the moving part in yellow stands out)."""
    return (track(0.06, 0.52, 0.86, 0.1, GREY) + orr(0.08, 0.68, 0.48, 0.78, 0.03, GREY)
            + cab(0.12, 0.46, 0.32, 0.68, GREY, beacon=False))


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
    return (track(0.38, 0.92, 0.8, 0.12, DARK) + orr(0.44, 0.5, 0.88, 0.7, 0.04, GREY)
            + cab(0.6, 0.26, 0.84, 0.5, GREY, beacon=False)
            + obeam(0.48, 0.64, 0.22, blade_y + 0.14, 0.06, MOVING if arm_moving else GREY)
            + orr(0.08, blade_y, 0.2, blade_y + 0.36, 0.04, GREY if arm_moving else MOVING))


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


# ---------------------------------------------------------------- the toy machines, drawn
# As the models look: rounded parts in bright colours, each with a dark outline round it (as the
# toon outlines of the models), cabs glazed above a coloured lower half with the driver in his
# hard hat inside, an orange beacon on the roof, tyres with coloured hubs, tracks with end wheels
# and treads.

LINE = (61, 33, 51, 255)  # the models' outline colour
O = 0.016  # outline width, in picture widths
STEEL = (214, 218, 230, 255)
SKIN = (238, 191, 153, 255)
HAT = (255, 202, 40, 255)
LAMP = (255, 242, 122, 255)
BEACON = (255, 140, 26, 255)


def orr(x0, y0, x1, y1, r, color):
    """A rounded rectangle with its outline."""
    return [(rounded_rect(x0 - O, y0 - O, x1 + O, y1 + O, r + O), LINE), (rounded_rect(x0, y0, x1, y1, r), color)]


def odisc(cx, cy, r, color):
    return [(circle(cx, cy, r + O), LINE), (circle(cx, cy, r), color)]


def obeam(x0, y0, x1, y1, w, color):
    """A thick beam with round ends and its outline."""
    return [(seg(x0, y0, x1, y1, w + 2 * O), LINE), (seg(x0, y0, x1, y1, w), color)]


def opoly(points, color):
    """A polygon with its outline drawn along its edges."""
    edges = [seg(*points[i], *points[(i + 1) % len(points)], 2 * O) for i in range(len(points))]
    return [(polygon(points), color), (lambda x, y: any(e(x, y) for e in edges), LINE)]


def wheels(*xs, y=0.8, r=0.09, hub=(200, 200, 210, 255)):
    """Tyres with a coloured hub and a light cap in the middle."""
    out = []
    for x in xs:
        out += odisc(x, y, r, DARK) + [(circle(x, y, r * 0.55), hub), (circle(x, y, r * 0.25), STEEL)]
    return out


def driver(cx, cy, r):
    """The driver's head in his hard hat, looking out to the right."""
    return [(circle(cx, cy, r), SKIN), (lambda x, y: (x - cx) ** 2 + (y - cy + r * 0.2) ** 2 <= (r * 1.05) ** 2
                                         and y < cy - r * 0.2, HAT),
            (rect(cx - r * 1.3, cy - r * 0.3, cx + r * 1.3, cy - r * 0.15), HAT),
            (circle(cx + r * 0.45, cy + r * 0.1, r * 0.16), DARK), (circle(cx + r * 0.2, cy + r * 0.5, r * 0.2),
                                                                   (255, 158, 176, 255))]


def cab(x0, y0, x1, y1, color, beacon=True, driven=True):
    """A toy cab from the side: glass above its coloured half, corner posts, the driver inside, a
    white roof, and the beacon on it."""
    mid = y0 + (y1 - y0) * 0.55
    w = x1 - x0
    out = orr(x0, y0, x1, y1, 0.03, color) + [(rect(x0 + w * 0.12, y0 + 0.025, x1 - w * 0.12, mid), GLASS)]
    if driven:
        out += driver(x0 + w * 0.48, y0 + (mid - y0) * 0.62, min(w * 0.2, (mid - y0) * 0.32))
    out += [(rect(x0 + w * 0.12, mid - 0.012, x1 - w * 0.12, mid), LINE)]
    out += orr(x0 - 0.015, y0 - 0.03, x1 + 0.015, y0 + 0.005, 0.012, WHITE)
    if beacon:
        bx = x0 + w * 0.3
        out += [(lambda x, y: (x - bx) ** 2 + (y - y0 + 0.03) ** 2 <= (0.04 + O) ** 2 and y <= y0 - 0.03 + O, LINE),
                (lambda x, y: (x - bx) ** 2 + (y - y0 + 0.03) ** 2 <= 0.04 ** 2 and y <= y0 - 0.03, BEACON)]
    return out


def lamp(x, y, r=0.022, color=LAMP):
    return odisc(x, y, r, color)


def track(x0, x1, y, h, end):
    """A crawler track from the side: the dark belt, grey treads on top, wheels at its ends in
    `end` and small rollers between."""
    r = h * 0.36
    out = orr(x0, y - h / 2, x1, y + h / 2, h / 2, DARK)
    n = 7
    out += [(rect(x0 + h * 0.4 + k * (x1 - x0 - h * 0.8) / (n - 1) - 0.012, y - h / 2 - 0.012,
                  x0 + h * 0.4 + k * (x1 - x0 - h * 0.8) / (n - 1) + 0.012, y - h / 2 + 0.02), GREY)
            for k in range(n)]
    for cx in (x0 + h / 2, x1 - h / 2):
        out += [(circle(cx, y, r), end), (circle(cx, y, r * 0.45), STEEL)]
    for k in range(3):
        cx = x0 + h / 2 + (k + 1) * (x1 - x0 - h) / 4
        out.append((circle(cx, y + h * 0.05, r * 0.55), STEEL))
    return out


def teeth(points, color=STEEL, size=0.03):
    """Small teeth pointing along (dx, dy) from each (x, y)."""
    out = []
    for x, y, dx, dy in points:
        out.append((polygon([(x - dy * size, y + dx * size), (x + dx * size * 1.6, y + dy * size * 1.6),
                             (x + dy * size, y - dx * size)]), color))
    return out


def excavator_picture(color, tip="bucket"):
    out = track(0.06, 0.62, 0.82, 0.14, color)
    out += orr(0.08, 0.6, 0.6, 0.74, 0.04, color) + orr(0.04, 0.58, 0.14, 0.72, 0.03, DARK)
    out += cab(0.16, 0.32, 0.38, 0.6, color) + lamp(0.58, 0.66)
    out += obeam(0.5, 0.62, 0.72, 0.2, 0.085, color) + obeam(0.72, 0.2, 0.86, 0.52, 0.07, color)
    out += [(circle(0.72, 0.2, 0.018), STEEL), (circle(0.5, 0.62, 0.02), STEEL)]
    if tip == "bucket":
        out += teeth([(0.9, 0.77, -0.3, 1), (0.94, 0.75, -0.3, 1), (0.98, 0.73, -0.3, 1)])
        out += opoly([(0.8, 0.5), (0.98, 0.56), (0.98, 0.74), (0.84, 0.78), (0.78, 0.64)], DARK)
        out += [(polygon([(0.83, 0.54), (0.95, 0.58), (0.95, 0.63), (0.81, 0.6)]), color)]
    else:
        out += odisc(0.87, 0.58, 0.09, RED) + [(circle(0.87, 0.58, 0.035), STEEL)]
    return out


def mobile_crane_picture():
    """The truck crane with its boom out over its front and the hook block hanging from the tip."""
    out = orr(0.04, 0.58, 0.8, 0.72, 0.04, RED) + [(rect(0.06, 0.64, 0.78, 0.66), WHITE)]
    out += [(rect(0.12, 0.72, 0.18, 0.76), YELLOW), (rect(0.64, 0.72, 0.7, 0.76), YELLOW)]
    out += wheels(0.24, 0.66, y=0.78, r=0.1, hub=YELLOW)
    out += cab(0.6, 0.38, 0.8, 0.58, RED, driven=False) + lamp(0.78, 0.66)
    out += orr(0.1, 0.46, 0.42, 0.58, 0.03, RED) + cab(0.1, 0.32, 0.24, 0.5, RED, beacon=False)
    out += obeam(0.26, 0.52, 0.52, 0.32, 0.1, RED) + obeam(0.5, 0.34, 0.74, 0.19, 0.075, YELLOW)
    out += obeam(0.72, 0.2, 0.9, 0.1, 0.055, WHITE)
    out += [(seg(0.9, 0.11, 0.9, 0.36, 0.012), DARK)]
    out += orr(0.86, 0.34, 0.94, 0.42, 0.015, YELLOW) + [(rect(0.855, 0.36, 0.865, 0.4), RED),
                                                        (rect(0.935, 0.36, 0.945, 0.4), RED)]
    out += [(lambda x, y: ring(0.9, 0.47, 0.02, 0.035)(x, y) and not (x < 0.9 and y < 0.47), STEEL)]
    return out


def rod_crane_picture():
    out = orr(0.08, 0.6, 0.9, 0.74, 0.04, PURPLE) + [(rect(0.1, 0.66, 0.88, 0.68), YELLOW)]
    out += wheels(0.26, 0.74, y=0.78, r=0.1, hub=YELLOW)
    out += cab(0.1, 0.4, 0.3, 0.6, PURPLE, driven=False) + lamp(0.12, 0.66)
    out += orr(0.36, 0.48, 0.62, 0.6, 0.03, PURPLE) + cab(0.56, 0.36, 0.68, 0.52, PURPLE, beacon=False)
    out += orr(0.42, 0.22, 0.5, 0.5, 0.02, PURPLE) + obeam(0.46, 0.24, 0.88, 0.24, 0.06, YELLOW)
    out += [(rect(0.58 + k * 0.08, 0.215, 0.61 + k * 0.08, 0.265), DARK) for k in range(3)]
    out += [(seg(0.84, 0.26, 0.84, 0.44, 0.012), DARK)]
    out += orr(0.77, 0.44, 0.91, 0.5, 0.02, GREY) + orr(0.8, 0.4, 0.88, 0.45, 0.015, RED)
    return out


def bulldozer_picture():
    out = track(0.28, 0.9, 0.82, 0.14, DARK) + orr(0.26, 0.72, 0.92, 0.78, 0.02, DARK)
    out += [(rect(0.3 + k * 0.1, 0.705, 0.33 + k * 0.1, 0.725), GREY) for k in range(6)]
    out += orr(0.3, 0.5, 0.88, 0.72, 0.05, YELLOW) + [(rect(0.32, 0.6, 0.86, 0.62), ORANGE)]
    out += orr(0.3, 0.42, 0.5, 0.52, 0.03, YELLOW) + [(rect(0.36, 0.3, 0.385, 0.44), DARK)]
    out += cab(0.54, 0.24, 0.8, 0.5, YELLOW) + lamp(0.31, 0.56)
    out += obeam(0.38, 0.66, 0.16, 0.68, 0.05, YELLOW)
    out += opoly([(0.06, 0.42), (0.16, 0.46), (0.2, 0.86), (0.06, 0.9), (0.1, 0.66)], ORANGE)
    out += [(rect(0.1, 0.6, 0.16, 0.63), YELLOW)]
    return out


def road_roller_picture():
    out = orr(0.36, 0.54, 0.88, 0.74, 0.05, GREEN) + [(rect(0.38, 0.62, 0.86, 0.65), YELLOW)]
    out += cab(0.52, 0.28, 0.78, 0.54, GREEN) + obeam(0.2, 0.5, 0.4, 0.56, 0.05, GREEN)
    out += odisc(0.22, 0.72, 0.17, GREY) + [(ring(0.22, 0.72, 0.1, 0.125), YELLOW), (circle(0.22, 0.72, 0.05), YELLOW)]
    out += wheels(0.76, y=0.78, r=0.11, hub=YELLOW) + lamp(0.4, 0.6)
    return out


def driller_picture():
    out = orr(0.08, 0.58, 0.7, 0.74, 0.04, ORANGE) + [(rect(0.1, 0.64, 0.68, 0.66), BLUE)]
    out += wheels(0.2, 0.58, y=0.78, r=0.1, hub=BLUE) + cab(0.12, 0.32, 0.36, 0.58, ORANGE) + lamp(0.68, 0.64)
    out += orr(0.5, 0.52, 0.62, 0.6, 0.02, BLUE) + obeam(0.56, 0.56, 0.8, 0.2, 0.07, BLUE)
    out += [(circle(0.62 + k * 0.05, 0.47 - k * 0.075, 0.012), YELLOW) for k in range(3)]
    out += orr(0.74, 0.12, 0.88, 0.26, 0.03, ORANGE) + [(rect(0.8, 0.26, 0.82, 0.8), STEEL)]
    out += [(seg(0.77 + k * 0.004, 0.34 + k * 0.1, 0.85 - k * 0.004, 0.31 + k * 0.1, 0.03), YELLOW) for k in range(4)]
    out += opoly([(0.79, 0.78), (0.83, 0.78), (0.81, 0.86)], DARK)
    return out


def forklift_picture():
    out = orr(0.46, 0.5, 0.88, 0.76, 0.05, BLUE) + orr(0.84, 0.5, 0.94, 0.74, 0.03, DARK)
    out += cab(0.5, 0.24, 0.78, 0.5, BLUE) + wheels(0.56, 0.82, y=0.8, r=0.09, hub=ORANGE)
    out += orr(0.38, 0.08, 0.42, 0.8, 0.015, DARK) + orr(0.36, 0.06, 0.44, 0.09, 0.01, YELLOW)
    out += orr(0.08, 0.7, 0.4, 0.74, 0.01, ORANGE) + orr(0.34, 0.48, 0.37, 0.74, 0.01, ORANGE)
    out += orr(0.12, 0.5, 0.32, 0.7, 0.02, (210, 160, 110, 255)) + [(rect(0.12, 0.58, 0.32, 0.61), WHITE)]
    return out


MACHINES = {
    "excavator": excavator_picture(YELLOW),
    "compact_excavator": [(lambda x, y, s=shape: s(0.5 + (x - 0.5) / 0.86, 0.82 + (y - 0.82) / 0.86), c)
                          for shape, c in excavator_picture(GREEN)],
    "excavator_cutter": excavator_picture(BLUE, tip="cutter"),
    "mobile_crane": mobile_crane_picture(),
    "rod_crane": rod_crane_picture(),
    "bulldozer": bulldozer_picture(),
    "road_roller": road_roller_picture(),
    "driller": driller_picture(),
    "pallet_jack": forklift_picture(),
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
