"""Placing the building sites' scenery (the prefabs of tools/make_site_prefabs.py) in a machine
level, clouds in its sky included. Scenery has no colliders: a recipe puts it outside the
ground machines drive on, or flat on the ground, so no machine or load ever meets it."""
import math


def r(v):
    return round(v, 3)


def thing(kind, name, pos, yaw=0, scale=None):
    """One instance of prefabs/site_KIND.json."""
    t = {"position": [r(v) for v in pos], "rotation": [0, r(yaw), 0]}
    if scale is not None:
        t["scale"] = [scale] * 3 if isinstance(scale, (int, float)) else list(scale)
    return {"name": name, "instance": "prefabs/site_%s.json" % kind, "transform": t}


def fence(name, a, b):
    """Sections of site fence from point a to point b (x, z) on the ground, end to end (6 m each,
    all stretched or squeezed alike to fit)."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    n = max(1, round(length / 6))
    yaw = math.degrees(math.atan2(-dz, dx))  # the section's x along a -> b
    return [thing("fence", "%s%d" % (name, i), [a[0] + dx * (i + 0.5) / n, 0, a[1] + dz * (i + 0.5) / n], yaw,
                  [r(length / n / 6), 1, 1]) for i in range(n)]


def scenery(things):
    """The level's scenery node: everything under one node named Scenery."""
    return {"name": "Scenery", "children": things}


def clouds(centre, distance=110):
    """Clouds hung in the sky all round the site, far past the hills: a drawn sky costs a software
    rasteriser a great deal for every pixel of it, a few clouds against the camera's plain blue
    background next to nothing."""
    things = []
    # just over the hills, where the cameras' views reach up into the sky
    for i, (turn, height, scale) in enumerate([(0, 16, 2.0), (35, 21, 1.6), (80, 15, 1.9), (125, 19, 1.7),
                                               (170, 16, 2.2), (215, 20, 1.6), (260, 15, 2.0), (310, 18, 1.8)]):
        a = math.radians(turn)
        things.append(thing("cloud", "Cloud%d" % i, [centre[0] + math.sin(a) * distance, height,
                                                     centre[1] + math.cos(a) * distance], turn, scale))
    return things
