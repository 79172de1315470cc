#!/usr/bin/env python3
"""Draws the game's flat sprites (buttons, icons, panels, bubbles) as PNG files in assets/sprites.

Every shape is a signed distance function in pixels; a pixel's coverage is its distance turned
into 0..1 over one pixel, which gives smooth edges without supersampling. White parts are meant
to be tinted by the image colour in the game; icons carry their own bright colours.

Run from the repository root: python3 tools/make_sprites.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawing import png as write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")


# ---- distance functions (negative inside) ----

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_rect(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(pts):
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def rounded(shape, r):
    return lambda x, y: shape(x, y) - r


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def ring(cx, cy, r, width):
    c = circle(cx, cy, r)
    return lambda x, y: abs(c(x, y)) - width / 2


def star(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        a = turn + i * math.pi / points
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def hexcol(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


WHITE = (1, 1, 1, 1)
SHADE = (0.78, 0.8, 0.86, 1)  # the lower lip of a white button, still tintable
OUTLINE = hexcol("#4a3b6b")


def render(name, w, h, layers):
    """layers: list of (shape, colour) drawn in order, each over the ones before."""
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            r = g = b = a = 0.0
            fx, fy = x + 0.5, y + 0.5
            for shape, col in layers:
                cov = max(0.0, min(1.0, 0.5 - shape(fx, fy)))
                if cov <= 0:
                    continue
                sa = col[3] * cov
                na = sa + a * (1 - sa)
                if na > 0:
                    r = (col[0] * sa + r * a * (1 - sa)) / na
                    g = (col[1] * sa + g * a * (1 - sa)) / na
                    b = (col[2] * sa + b * a * (1 - sa)) / na
                a = na
            i = (y * w + x) * 4
            px[i:i + 4] = bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
    write_png(os.path.join(OUT, name + ".png"), w, h, px)
    print("wrote", name + ".png")


def button(name, w, h):
    r = min(w, h) * 0.28
    render(name, w, h, [
        (rounded_rect(w / 2, h / 2 + 3, w / 2 - 4, h / 2 - 7, r), SHADE),
        (rounded_rect(w / 2, h / 2 - 3, w / 2 - 4, h / 2 - 7, r), WHITE),
        (rounded_rect(w / 2, h * 0.3, w / 2 - 18, h * 0.12, h * 0.1), (1, 1, 1, 0.35)),
    ])


def main():
    os.makedirs(OUT, exist_ok=True)
    S = 128
    c = S / 2
    # Tintable bases.
    button("button_wide", 320, 128)
    button("button_square", 160, 160)
    render("round", S, S, [(circle(c, c + 2, 58), SHADE), (circle(c, c - 2, 58), WHITE)])
    render("panel", 384, 256, [(rounded_rect(192, 128, 188, 124, 40), WHITE)])
    render("bar", 256, 48, [(rounded_rect(128, 24, 126, 22, 22), WHITE)])
    # A speech bubble with its tail at the bottom left.
    render("bubble", 320, 200, [
        (union(rounded_rect(160, 88, 152, 82, 60), polygon([(70, 150), (120, 150), (50, 196)])), OUTLINE),
        (union(rounded_rect(160, 88, 146, 76, 56), polygon([(76, 146), (114, 146), (58, 186)])), WHITE),
    ])

    # Pictures for buttons, white so that they sit on any coloured base.
    render("icon_play", S, S, [(rounded(polygon([(44, 28), (44, 100), (102, 64)]), 6), WHITE)])
    render("icon_pause", S, S, [(rounded_rect(44, 64, 12, 38, 6), WHITE), (rounded_rect(84, 64, 12, 38, 6), WHITE)])
    render("icon_next", S, S, [
        (rounded(polygon([(30, 30), (30, 98), (74, 64)]), 5), WHITE),
        (rounded(polygon([(66, 30), (66, 98), (110, 64)]), 5), WHITE),
    ])
    home_door = subtract(union(rounded(polygon([(64, 18), (112, 60), (16, 60)]), 4), rounded_rect(64, 80, 34, 30, 6)),
                         rounded_rect(64, 96, 11, 18, 4))
    render("icon_home", S, S, [(home_door, WHITE)])
    arc = subtract(ring(64, 66, 36, 16), polygon([(64, 66), (130, 10), (130, 66)]))
    render("icon_replay", S, S, [(arc, WHITE), (rounded(polygon([(84, 14), (112, 40), (78, 50)]), 3), WHITE)])
    render("icon_close", S, S, [(union(segment(34, 34, 94, 94, 12), segment(94, 34, 34, 94, 12)), WHITE)])
    render("icon_lock", S, S, [
        (subtract(ring(64, 50, 24, 12), rounded_rect(64, 80, 40, 30, 0)), WHITE),
        (subtract(rounded_rect(64, 82, 38, 30, 10), circle(64, 78, 8)), WHITE),
    ])
    render("icon_star", S, S, [(rounded(star(64, 68, 56, 24), 4), hexcol("#ffd23f"))])
    render("icon_rate", S, S, [(rounded(star(64, 68, 52, 22), 4), WHITE)])
    render("icon_sound", S, S, [
        (rounded(polygon([(22, 50), (44, 50), (70, 26), (70, 102), (44, 78), (22, 78)]), 4), WHITE),
        (subtract(ring(72, 64, 28, 9), polygon([(72, 64), (40, 0), (40, 128)])), WHITE),
        (subtract(ring(72, 64, 46, 9), polygon([(72, 64), (40, 0), (40, 128)])), WHITE),
    ])
    for name, pts in {
        "arrow_left": [(24, 64), (70, 22), (70, 46), (106, 46), (106, 82), (70, 82), (70, 106)],
        "arrow_right": [(104, 64), (58, 22), (58, 46), (22, 46), (22, 82), (58, 82), (58, 106)],
        "arrow_up": [(64, 24), (22, 70), (46, 70), (46, 106), (82, 106), (82, 70), (106, 70)],
        "arrow_down": [(64, 104), (22, 58), (46, 58), (46, 22), (82, 22), (82, 58), (106, 58)],
    }.items():
        render(name, S, S, [(rounded(polygon(pts), 5), WHITE)])

    # On-screen stick.
    render("joystick_base", 256, 256, [(circle(128, 128, 124), (1, 1, 1, 0.45)), (ring(128, 128, 118, 8), WHITE)])
    render("joystick_knob", S, S, [(circle(c, c + 3, 56), SHADE), (circle(c, c - 2, 56), WHITE)])
    # A tap hint: a ring with a dot.
    render("tap_hint", S, S, [(ring(c, c, 50, 10), WHITE), (circle(c, c, 20), WHITE)])

    # Candy, in their own colours.
    render("candy_wrapped", S, S, [
        (rounded(polygon([(34, 64), (6, 36), (6, 92)]), 4), hexcol("#ff5fa2")),
        (rounded(polygon([(94, 64), (122, 36), (122, 92)]), 4), hexcol("#ff5fa2")),
        (circle(64, 64, 34), hexcol("#ff2e7e")),
        (segment(44, 50, 84, 78, 5), hexcol("#ffffff", 0.7)),
        (circle(54, 52, 8), hexcol("#ffffff", 0.5)),
    ])
    lolly = [(rounded_rect(64, 100, 5, 26, 4), hexcol("#f4e3c1")), (circle(64, 50, 42), hexcol("#ffd23f"))]
    for i, col in enumerate(["#ff2e7e", "#3fa9f5", "#7ed957"]):
        lolly.append((ring(64, 50, 12 + i * 10, 5), hexcol(col)))
    render("candy_lollipop", S, S, lolly)
    # The purple pop that Level 1's customers ask for: a purple lollipop with a lilac swirl.
    purple = [(rounded_rect(64, 100, 7, 28, 5), OUTLINE), (rounded_rect(64, 100, 5, 26, 4), hexcol("#f4e3c1")),
              (circle(64, 50, 46), OUTLINE), (circle(64, 50, 42), hexcol("#8e3fd6"))]
    for r in (12, 24, 34):
        purple.append((ring(64, 50, r, 5), hexcol("#d9a8ff")))
    purple.append((circle(50, 36, 7), hexcol("#ffffff", 0.6)))
    render("candy_purplepop", S, S, purple)
    render("candy_cotton", S, S, [
        (rounded(polygon([(54, 70), (74, 70), (66, 124), (62, 124)]), 2), hexcol("#f4e3c1")),
        (union(circle(48, 48, 26), circle(80, 46, 26), circle(64, 30, 24), circle(64, 62, 24)), hexcol("#ff9ad5")),
        (circle(56, 36, 8), hexcol("#ffffff", 0.5)),
    ])
    render("candy_donut", S, S, [
        (subtract(circle(64, 64, 54), circle(64, 64, 18)), hexcol("#e0a060")),
        (subtract(circle(64, 60, 48), circle(64, 62, 22)), hexcol("#ff7eb9")),
        (segment(40, 40, 46, 36, 3), hexcol("#ffffff")),
        (segment(84, 44, 90, 50, 3), hexcol("#3fa9f5")),
        (segment(46, 84, 52, 88, 3), hexcol("#ffd23f")),
        (segment(82, 80, 78, 86, 3), hexcol("#7ed957")),
    ])
    render("candy_blue", S, S, [
        (rounded(polygon([(34, 64), (6, 36), (6, 92)]), 4), hexcol("#7fc8ff")),
        (rounded(polygon([(94, 64), (122, 36), (122, 92)]), 4), hexcol("#7fc8ff")),
        (circle(64, 64, 34), hexcol("#2f8fff")),
        (circle(54, 52, 8), hexcol("#ffffff", 0.5)),
    ])
    render("candy_green", S, S, [
        (rounded(polygon([(34, 64), (6, 36), (6, 92)]), 4), hexcol("#b6f08a")),
        (rounded(polygon([(94, 64), (122, 36), (122, 92)]), 4), hexcol("#b6f08a")),
        (circle(64, 64, 34), hexcol("#4cc72e")),
        (circle(54, 52, 8), hexcol("#ffffff", 0.5)),
    ])
    # A white sweet, outlined so that it shows on a white speech bubble.
    render("candy_white", S, S, [
        (rounded(polygon([(36, 64), (4, 33), (4, 95)]), 6), OUTLINE),
        (rounded(polygon([(92, 64), (124, 33), (124, 95)]), 6), OUTLINE),
        (circle(64, 64, 38), OUTLINE),
        (rounded(polygon([(34, 64), (8, 38), (8, 90)]), 4), hexcol("#eeeaf6")),
        (rounded(polygon([(94, 64), (120, 38), (120, 90)]), 4), hexcol("#eeeaf6")),
        (circle(64, 64, 34), hexcol("#ffffff")),
        (segment(46, 80, 82, 48, 4), hexcol("#dcd6ea")),
        (circle(54, 52, 8), hexcol("#e8e4f2")),
    ])
    # A little shop for the level buttons and the title.
    render("shop", 256, 256, [
        (rounded_rect(128, 160, 92, 70, 10), hexcol("#fff3d6")),
        (rounded(polygon([(24, 96), (232, 96), (212, 52), (44, 52)]), 6), hexcol("#ff5fa2")),
        (rounded_rect(60, 96, 14, 10, 6), hexcol("#ffffff")),
        (rounded_rect(128, 96, 14, 10, 6), hexcol("#ffffff")),
        (rounded_rect(196, 96, 14, 10, 6), hexcol("#ffffff")),
        (rounded_rect(128, 190, 24, 40, 6), hexcol("#8b5a3c")),
        (rounded_rect(72, 160, 24, 20, 6), hexcol("#7fd3ff")),
        (rounded_rect(184, 160, 24, 20, 6), hexcol("#7fd3ff")),
        (circle(128, 36, 16), hexcol("#ffd23f")),
    ])
    # Level 3's wall piece as the crane lifts it: a pale pink wall under a white trim, its purple
    # door with a yellow knob in the middle of its foot, outlined so that it shows on a white panel.
    render("wall_piece", S, S, [
        (rounded_rect(64, 68, 60, 32, 8), OUTLINE),
        (rounded_rect(64, 68, 56, 28, 5), hexcol("#ffe3f1")),
        (rounded_rect(64, 43, 57, 5, 3), hexcol("#ffffff")),
        (rounded_rect(64, 78, 17, 24, 4), OUTLINE),
        (rounded_rect(64, 79, 14, 21, 3), hexcol("#b47ad6")),
        (circle(72, 80, 3.5), hexcol("#ffd23f")),
    ])
    # Level 2's pile of dug earth: a round brown mound, outlined, with a lighter top and stones.
    def mound(cx, base, hw, h):
        pts = [(cx + hw * math.cos(math.pi * k / 16), base - h * math.sin(math.pi * k / 16)) for k in range(17)]
        return polygon(pts)

    render("dirt_pile", S, S, [
        (rounded(mound(64, 100, 54, 58), 4), OUTLINE),
        (rounded(mound(64, 96, 48, 52), 3), hexcol("#9b6a3c")),
        (rounded(mound(58, 64, 26, 18), 3), hexcol("#b98550")),
        (circle(44, 84, 5), hexcol("#6f4a29")), (circle(78, 76, 4), hexcol("#6f4a29")),
        (circle(90, 88, 3.5), hexcol("#6f4a29")), (circle(62, 88, 3), hexcol("#6f4a29")),
    ])
    # An excavator, for the machine levels.
    render("excavator", 256, 256, [
        (rounded_rect(120, 206, 88, 18, 18), hexcol("#4a4a5a")),
        (circle(50, 206, 10), hexcol("#9a9aaa")), (circle(190, 206, 10), hexcol("#9a9aaa")),
        (rounded_rect(110, 160, 64, 30, 10), hexcol("#ffb31a")),
        (rounded_rect(86, 118, 30, 28, 8), hexcol("#ffb31a")),
        (rounded_rect(86, 114, 18, 16, 4), hexcol("#7fd3ff")),
        (segment(150, 140, 200, 70, 11), hexcol("#ff9500")),
        (segment(200, 70, 232, 120, 9), hexcol("#ff9500")),
        (rounded(polygon([(214, 118), (246, 118), (236, 150), (218, 146)]), 3), hexcol("#4a4a5a")),
    ])


if __name__ == "__main__":
    main()
