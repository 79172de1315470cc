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
    """Lengths of site fence from point a to point b (x, z) on the ground, end to end (24 m each,
    all stretched or squeezed alike to fit)."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    n = max(1, round(length / 24))
    yaw = math.degrees(math.atan2(-dz, dx))  # the section's x along a -> b
    return [thing("fence", "%s%d" % (name, i), [a[0] + dx * (i + 0.5) / n, 0, a[1] + dz * (i + 0.5) / n], yaw,
                  [r(length / n / 24), 1, 1]) for i in range(n)]


def scenery(things):
    """The level's scenery node: everything under one node named Scenery."""
    return {"name": "Scenery", "children": things}


def clouds(centre):
    """The clouds round the site (one mesh), centred on the ground's middle (x, z)."""
    return [thing("clouds", "Clouds", [centre[0], 0, centre[1]])]


def road(name, a, b):
    """Lengths of road from point a to point b (x, z) on the ground, end to end (24 m each, all
    stretched or squeezed alike to fit)."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    n = max(1, round(length / 24))
    yaw = math.degrees(math.atan2(dx, dz))  # the length's z along a -> b
    return [thing("road", "%s%d" % (name, i), [a[0] + dx * (i + 0.5) / n, 0, a[1] + dz * (i + 0.5) / n], yaw,
                  [1, 1, r(length / n / 24)]) for i in range(n)]
