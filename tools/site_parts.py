"""Placing the building sites' scenery (the prefabs of tools/make_site_prefabs.py) in a machine
level, and the sky with clouds over it. Scenery has no colliders: a recipe puts it outside the
ground machines drive on, or flat on the ground, so no machine or load ever meets it."""
import copy
import math

# A sky for the building sites: blue over a pale horizon, with clouds, and below the horizon the
# green of the hills, so that nothing past them shows the ground's end.
SKY_ASSET = {"id": "sky", "class": "Material", "fields": {
    "color": "#7ccfff", "shader": "Sky", "floats": [{"name": "_Clouds", "value": 1}],
    "colors": [{"name": "_HorizonColor", "value": "#eaf8ff"}, {"name": "_GroundColor", "value": "#8fd16a"}]}}
SKY = {"material": "sky", "floats": {"_Rotation": 0}}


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


def with_sky(scene):
    """The scene with the sky drawn behind it (its key first, as the scene files write it)."""
    assets = scene.get("assets", [])
    if not any(a["id"] == "sky" for a in assets):
        assets.append(copy.deepcopy(SKY_ASSET))
    out = {"sky": SKY}
    out.update((k, v) for k, v in scene.items() if k != "sky")
    out["assets"] = assets
    return out
