"""The drawing helpers of the picture generators in tools/: PNG writing, shapes in 0..1 of the
picture (y down) as inside tests, and rendering a list of (shape, colour) layers with a few
samples per pixel. Pure Python (zlib only), so every generator runs on any machine with python3.

The flat sprites of make_sprites.py draw with shapes of their own (distances in pixels, for
smooth edges without samples) and share only the PNG writer.
"""
import os
import struct
import sys
import zlib

SPRITES_OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites")
SS = 3  # samples per pixel side
WHITE = (255, 255, 255, 255)


def png(path, w, h, rgba):
    """Writes w x h RGBA bytes (a list or bytearray, rows top first) as an 8-bit PNG file."""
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


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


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


def darker(color, f):
    """The colour's channels times f (0..1), opaque."""
    return tuple(int(c * f) for c in color[:3]) + (255,)


def lighter(color, f):
    """The colour moved the share f (0..1) of the way to white, opaque."""
    return tuple(min(255, int(c + (255 - c) * f)) for c in color[:3]) + (255,)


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


def write_all(sprites, prefix=""):
    """Writes every sprite {name: (w, h, layers)} (or those named on the command line) as
    assets/sprites/<prefix><name>.png."""
    os.makedirs(SPRITES_OUT, exist_ok=True)
    wanted = set(sys.argv[1:])
    for name, (w, h, layers) in sprites.items():
        if wanted and name not in wanted:
            continue
        png(os.path.join(SPRITES_OUT, prefix + name + ".png"), w, h, render(w, h, layers))
        print(prefix + name + ".png")
