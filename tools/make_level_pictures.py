#!/usr/bin/env python3
"""Draws the pictures on the level selection's buttons, assets/sprites/level_picture_N.png: what
each level holds (the machines at work, or the shop scene), so that a child who cannot read the
number still knows the level. Each picture also comes greyed (level_picture_N_grey.png) for a
locked level, and level_lock.png is the lock drawn over a greyed picture.

Run from the repository root: python3 tools/make_level_pictures.py [NAME ...] (default: all)
Pure Python, on the drawing helpers of drawing.py and the machine pictures of
make_machine_sprites.py and make_machines2_sprites.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_machine_sprites import (BLUE, DARK, GREEN, GREY, MACHINES, ORANGE, PURPLE, RED, WHITE,  # noqa: E402
                                  YELLOW, seg, wheels)
from make_machines2_sprites import SAND, loader_picture, mixer_picture  # noqa: E402
from drawing import SPRITES_OUT as OUT, darker, png, polygon, rect, render, rounded_rect  # noqa: E402
from drawing import circle as square_circle, ring as square_ring  # noqa: E402

W, H = 128, 96  # 4:3, the shape of the picture on a button
ASPECT = W / H


def circle(cx, cy, r):
    """A round circle on the 4:3 picture (r in picture heights)."""
    return lambda x, y: ((x - cx) * ASPECT) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= ((x - cx) * ASPECT) ** 2 + (y - cy) ** 2 <= r1 * r1

SKY = (150, 214, 255, 255)
SKY_LOW = (196, 236, 255, 255)
GRASS = (110, 206, 90, 255)
DIRT = (196, 150, 96, 255)
ROAD = (110, 110, 124, 255)
WALL = (255, 236, 214, 255)
FLOOR = (226, 176, 130, 255)
PINK = (255, 95, 162, 255)
WOOD = (170, 110, 70, 255)
SKIN = (255, 214, 170, 255)


def place(layers, x0, y0, x1, y1, mirror=False):
    """The layers of a picture drawn in 0..1, moved into the box (x0, y0)-(x1, y1)."""
    out = []
    for shape, color in layers:
        def moved(x, y, shape=shape):
            u = (x - x0) / (x1 - x0)
            return 0 <= u <= 1 and shape(1 - u if mirror else u, (y - y0) / (y1 - y0))
        out.append((moved, color))
    return out


def outdoors(ground):
    return [(rect(0, 0, 1, 1), SKY), (rect(0, 0.4, 1, 1), SKY_LOW), (circle(0.88, 0.14, 0.08), (255, 214, 64, 255)),
            (circle(0.18, 0.16, 0.06), WHITE), (circle(0.26, 0.13, 0.08), WHITE), (circle(0.34, 0.17, 0.05), WHITE),
            (rect(0, 0.72, 1, 1), ground)]


def indoors():
    return [(rect(0, 0, 1, 1), WALL), (rect(0, 0.78, 1, 1), FLOOR)]


def awning(y0=0.0, y1=0.18, stripes=6):
    out = [(rect(0, y0, 1, y1), PINK)]
    for k in range(0, stripes, 2):
        out.append((rect(k / stripes, y0, (k + 1) / stripes, y1), WHITE))
    for k in range(stripes):
        cx = (k + 0.5) / stripes
        out.append((circle(cx, y1, 0.5 / stripes), PINK if k % 2 else WHITE))
    return out


def counter(y=0.62):
    return [(rounded_rect(0.04, y, 0.96, 0.92, 0.03), WOOD), (rect(0.04, y, 0.96, y + 0.05), (200, 140, 90, 255))]


def donut(cx, cy, r):
    return [(ring(cx, cy, r * 0.35, r), (224, 163, 91, 255)), (ring(cx, cy - r * 0.08, r * 0.4, r * 0.88), PINK),
            (circle(cx - r * 0.5, cy - r * 0.5, r * 0.1), YELLOW), (circle(cx + r * 0.55, cy - r * 0.3, r * 0.1), BLUE),
            (circle(cx + r * 0.1, cy - r * 0.75, r * 0.1), WHITE), (circle(cx - r * 0.7, cy + r * 0.1, r * 0.1), GREEN)]


def lollipop(cx, cy, r, color=PINK):
    return [(seg(cx, cy, cx, cy + r * 2.2, r * 0.18), WHITE), (circle(cx, cy, r), color),
            (ring(cx, cy, r * 0.35, r * 0.5), WHITE)]


def person(cx, top, h, shirt, hair=(120, 70, 40, 255)):
    """A round, friendly figure from the waist up: head, hair, eyes, smile, shirt."""
    r = h * 0.22
    hy = top + r
    return [(rounded_rect(cx - h * 0.28, hy + r * 0.8, cx + h * 0.28, top + h, h * 0.12), shirt),
            (circle(cx, hy, r), SKIN), (rect(cx - r, hy - r, cx + r, hy - r * 0.45), hair),
            (circle(cx - r * 0.4, hy, r * 0.13), DARK), (circle(cx + r * 0.4, hy, r * 0.13), DARK),
            (lambda x, y: y > hy + r * 0.2 and (x - cx) ** 2 + (y - hy - r * 0.15) ** 2 <= (r * 0.45) ** 2
             and (x - cx) ** 2 + (y - hy - r * 0.15) ** 2 >= (r * 0.3) ** 2, DARK)]


def frame_picture(x0, y0, x1, y1, color, inner):
    return [(rounded_rect(x0, y0, x1, y1, 0.02), color), (rect(x0 + 0.03, y0 + 0.04, x1 - 0.03, y1 - 0.04), inner)]


def box(x0, y0, x1, y1, color):
    dark = darker(color, 0.78)
    return [(rect(x0, y0, x1, y1), color), (rect(x0, y0, x1, y0 + (y1 - y0) * 0.22), dark),
            (rect((x0 + x1) / 2 - 0.012, y0, (x0 + x1) / 2 + 0.012, y1), dark)]


def bus(x0, y0, x1, y1):
    w, h = x1 - x0, y1 - y0
    out = [(rounded_rect(x0, y0, x1, y1 - h * 0.12, h * 0.18), PINK)]
    for k in range(4):
        wx = x0 + w * (0.08 + k * 0.2)
        out.append((rounded_rect(wx, y0 + h * 0.14, wx + w * 0.15, y0 + h * 0.46, 0.02), (170, 228, 255, 255)))
    out.append((rect(x0, y0 + h * 0.58, x1, y0 + h * 0.66), YELLOW))
    return out + wheels(x0 + w * 0.22, x0 + w * 0.78, y=y1 - h * 0.1, r=h * 0.14)


PICTURES = {
    # Level 1: the candy shop's counter, a customer and the candies to hand over.
    1: indoors() + awning() + person(0.72, 0.26, 0.44, BLUE) + counter() +
    donut(0.24, 0.56, 0.1) + lollipop(0.44, 0.5, 0.07),
    # Level 2: the excavator fills the loader with sand.
    2: outdoors(DIRT) + [(polygon([(0.36, 0.76), (0.5, 0.56), (0.64, 0.76)]), SAND)] +
    place(MACHINES["excavator"], 0.0, 0.3, 0.52, 0.86) + place(loader_picture(False), 0.5, 0.38, 1.0, 0.88, True),
    # Level 3: the mobile crane lifts a box.
    3: outdoors(GRASS) + place(MACHINES["mobile_crane"], 0.02, 0.2, 0.86, 0.86) +
    box(0.7, 0.5, 0.86, 0.66, ORANGE),
    # Level 4: pictures to hang on the shop's wall.
    4: indoors() + frame_picture(0.1, 0.14, 0.42, 0.5, PURPLE, (255, 246, 200, 255)) +
    lollipop(0.26, 0.28, 0.07) + frame_picture(0.56, 0.2, 0.9, 0.56, BLUE, (255, 224, 240, 255)) +
    donut(0.73, 0.38, 0.1) + [(rounded_rect(0.3, 0.6, 0.7, 0.74, 0.03), GREEN)] +
    [(polygon([(0.62, 0.56), (0.82, 0.68), (0.7, 0.7), (0.74, 0.82), (0.68, 0.84), (0.64, 0.72), (0.56, 0.78)]),
      WHITE)],
    # Level 5: a queue of customers at the counter.
    5: indoors() + awning() + person(0.3, 0.3, 0.38, GREEN, (60, 40, 30, 255)) +
    person(0.7, 0.24, 0.44, RED, (250, 200, 80, 255)) + counter(0.66) + lollipop(0.5, 0.56, 0.06, YELLOW),
    # Level 6: the bulldozer and the road roller make the road to the shop.
    6: outdoors(GRASS) + [(rect(0, 0.74, 1, 0.94), ROAD)] +
    [(rect(k / 5 + 0.04, 0.83, k / 5 + 0.13, 0.86), WHITE) for k in range(5)] +
    place(MACHINES["bulldozer"], 0.0, 0.36, 0.5, 0.9) + place(MACHINES["road_roller"], 0.5, 0.36, 1.0, 0.9, True),
    # Level 7: boxes to paint, with the paint bucket.
    7: indoors() + box(0.08, 0.44, 0.36, 0.8, (214, 170, 120, 255)) + box(0.4, 0.5, 0.64, 0.8, PINK) +
    [(rounded_rect(0.7, 0.52, 0.92, 0.82, 0.04), BLUE), (rect(0.7, 0.52, 0.92, 0.6), YELLOW),
     (seg(0.78, 0.2, 0.86, 0.5, 0.03), WOOD), (rounded_rect(0.82, 0.44, 0.9, 0.54, 0.02), YELLOW)],
    # Level 8: the donut shop.
    8: indoors() + awning() + counter(0.66) + donut(0.5, 0.46, 0.2) + donut(0.18, 0.58, 0.09) +
    donut(0.82, 0.58, 0.09),
    # Level 9: the machine yard: the concrete mixer and the driller at work.
    9: outdoors(DIRT) + place(mixer_picture(), 0.0, 0.32, 0.54, 0.86) +
    place(MACHINES["driller"], 0.48, 0.3, 1.0, 0.86, True),
    # Level 10: the candy bus at its stop.
    10: outdoors(GRASS) + [(rect(0, 0.8, 1, 0.96), ROAD)] + bus(0.08, 0.34, 0.74, 0.88) +
    [(rect(0.84, 0.3, 0.87, 0.84), GREY), (circle(0.855, 0.3, 0.08), RED), (circle(0.855, 0.3, 0.05), WHITE)],
}

LOCK = [(rounded_rect(0.16, 0.42, 0.84, 0.94, 0.1), DARK), (square_ring(0.5, 0.42, 0.16, 0.3), DARK),
        (rounded_rect(0.22, 0.48, 0.78, 0.88, 0.07), (250, 220, 90, 255)),
        (square_ring(0.5, 0.42, 0.2, 0.26), (250, 220, 90, 255)), (square_circle(0.5, 0.64, 0.07), (120, 90, 20, 255)),
        (rect(0.47, 0.64, 0.53, 0.78), (120, 90, 20, 255))]


def rounded_corners(px, w, h, radius=0.12):
    """Cuts the picture's corners round, so that it sits on the button like a card."""
    inside = rounded_rect(0, 0, 1, 1, radius)
    for y in range(h):
        for x in range(w):
            if not inside((x + 0.5) / w, (y + 0.5) / h):
                px[(y * w + x) * 4 + 3] = 0
    return px


def greyed(px):
    """The picture faded to light grey, as a locked level shows it."""
    out = list(px)
    for i in range(0, len(out), 4):
        v = 0.3 * out[i] + 0.59 * out[i + 1] + 0.11 * out[i + 2]
        g = int(round(v * 0.55 + 190 * 0.45))
        out[i] = out[i + 1] = out[i + 2] = g
    return out


def main():
    wanted = set(sys.argv[1:])
    for n, layers in PICTURES.items():
        name = "level_picture_%d" % n
        if wanted and name not in wanted:
            continue
        px = rounded_corners(render(W, H, layers), W, H)
        png(os.path.join(OUT, name + ".png"), W, H, px)
        png(os.path.join(OUT, name + "_grey.png"), W, H, greyed(px))
        # Three times the size for the loading screen, where the coming level's picture fills
        # the middle of the screen.
        bw, bh = 3 * W, 3 * H
        png(os.path.join(OUT, name + "_big.png"), bw, bh, rounded_corners(render(bw, bh, layers), bw, bh))
        print(name + ".png", name + "_grey.png", name + "_big.png")
    if not wanted or "level_lock" in wanted:
        png(os.path.join(OUT, "level_lock.png"), 64, 64, render(64, 64, LOCK))
        print("level_lock.png")


if __name__ == "__main__":
    main()
