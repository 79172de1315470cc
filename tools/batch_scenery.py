#!/usr/bin/env python3
"""Batches each machine level's building-site scenery at build time: every part of every prefab
instance under the level's `Scenery` node is moved into the scenery's own space and the parts of
one material in one square of the site are merged into one mesh (tools/mesh_merge.py), so that
the site draws once per material and square instead of once per part of every tree, cone and
fence: a software rasteriser pays for every draw (and for a shadow pass over it), far more than
for the triangles. The split into squares keeps each merged mesh's bounds to its own stretch of
the site's edge, so that a view still culls what is behind it.

The trees, bushes and cones answer a child's tap (see TAPS). Parts whose shape the engine makes
(the hut's rounded boxes) and instances with an id of their own (something a level refers to)
stay as they are.

A stage of tools/build_levels.py, after the recipes that place the scenery and before
tools/add_tap_answers.py.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_paths import out  # noqa: E402
from mesh_merge import box, cylinder, merged  # noqa: E402

SCENES = ["level_02.json", "level_03.json", "level_06.json", "level_09.json", "playground.json"]
# The merged meshes' squares: small enough that a view culls what is behind it, and that each
# mesh's bounds stay at its own stretch of the site's edge, clear of the ground the machines
# drive on and the cameras look across (Level 3's closing ride); large enough that a level's
# scenery is a few dozen draws.
CELL = 20.0

# Things that answer a child's tap: their name said, a sound, and a little movement of the merged
# mesh they are drawn in (all the trees and bushes of a square, all its cones: each stands on the
# ground, so a stretch in height about the ground, or a hop, moves every one of them on its own
# foot). Each gets a volume for the pointer alone, so no machine or load ever meets it.
TAPS = {"prefabs/site_tree.json": ("Trees", "tree"), "prefabs/site_bush.json": ("Trees", "bush"),
        "prefabs/site_cone.json": ("Cones", "cone")}
ANSWERS = {  # the group: (its controller, the sound)
    "Trees": ("sceneryRustle", "sounds/rustle.wav"),
    "Cones": ("sceneryHop", "sounds/hop.wav"),
}


def controller(id, prop, length, values):
    """One state, Wiggle, that moves the group through `values` (evenly in time) and back at rest."""
    keys = [{"t": round(length * k / (len(values) - 1), 3), "v": v} for k, v in enumerate(values)]
    return {"id": id, "class": "AnimatorController", "fields": {"layers": [{"name": "Base", "entry": "Still",
        "states": [{"name": "Still"}, {"name": "Wiggle", "clip": {"length": length, "tracks": [
            {"property": prop, "keys": keys}]}}],
        "transitions": [{"from": "Wiggle", "to": "Still", "hasExitTime": True, "exitTime": 1}]}]}}


CONTROLLERS = {
    # the leaves shiver: a stretch up, a squash, a smaller stretch, at rest
    "sceneryRustle": controller("sceneryRustle", "localScale", 0.9, [
        [1, 1, 1], [1, 1.06, 1], [1, 0.96, 1], [1, 1.025, 1], [1, 0.99, 1], [1, 1, 1]]),
    # the cones hop and land with a little bounce
    "sceneryHop": controller("sceneryHop", "localPosition", 0.6, [
        [0, 0, 0], [0, 0.35, 0], [0, 0.45, 0], [0, 0, 0], [0, 0.12, 0], [0, 0, 0]]),
}


def quat(e):
    """The engine's rotation from Euler degrees: about y, then x, then z (q = qy * qx * qz)."""
    def about(deg, axis):
        h = math.radians(deg) / 2
        q = [0.0, 0.0, 0.0, math.cos(h)]
        q[axis] = math.sin(h)
        return q

    def mul(p, q):
        px, py, pz, pw = p
        qx, qy, qz, qw = q
        return [pw * qx + px * qw + py * qz - pz * qy, pw * qy - px * qz + py * qw + pz * qx,
                pw * qz + px * qy - py * qx + pz * qw, pw * qw - px * qx - py * qy - pz * qz]
    return mul(mul(about(e[1], 1), about(e[0], 0)), about(e[2], 2))


def rotate(q, v):
    x, y, z, w = q
    ux, uy, uz = v
    # v + 2w (u x v) + 2 u x (u x v), u the quaternion's vector part
    cx, cy, cz = y * uz - z * uy, z * ux - x * uz, x * uy - y * ux
    return [ux + 2 * (w * cx + y * cz - z * cy), uy + 2 * (w * cy + z * cx - x * cz),
            uz + 2 * (w * cz + x * cy - y * cx)]


def trs(t):
    t = t or {}
    return (t.get("position", [0, 0, 0]), quat(t.get("rotation", [0, 0, 0])), t.get("scale", [1, 1, 1]))


def apply(shape, tr):
    pos, q, s = tr
    verts = [[a + b for a, b in zip(rotate(q, [p[i] * s[i] for i in range(3)]), pos)] for p in shape["v"]]
    normals = []
    for n in shape["n"]:
        m = rotate(q, [n[i] / s[i] for i in range(3)])
        length = math.sqrt(sum(c * c for c in m)) or 1.0
        normals.append([c / length for c in m])
    return {"v": verts, "n": normals, "t": shape["t"]}


def part_shape(fields, meshes):
    """The part's mesh as listed vertices, or None where the engine builds it (a rounded box)."""
    if "mesh" in fields:
        m = meshes[fields["mesh"][1:]]["fields"]
        if "vertices" not in m:
            return None
        return {"v": m["vertices"], "n": m["normals"], "t": m["triangles"]}
    kind = fields.get("primitive")
    if kind == "box":
        return box()
    if kind == "cylinder":  # the engine's cylinder is 1 m across and 2 m tall
        return apply(cylinder(16), ([0, 0, 0], [0, 0, 0, 1], [1, 2, 1]))
    return None


def find(nodes, name):
    for n in nodes:
        if n.get("name") == name:
            return n
        found = find(n.get("children", []), name)
        if found:
            return found
    return None


def square_of(point, centre):
    """The square of the site (CELL metres a side, counted from its middle) that a point lies in."""
    return (math.floor((point[0] - centre[0]) / CELL), math.floor((point[2] - centre[1]) / CELL))


def batch(doc):
    scenery = find(doc["nodes"], "Scenery")
    if scenery is None:
        return False
    things = scenery["children"]
    clouds = next((t for t in things if t.get("instance") == "prefabs/site_clouds.json"), None)
    at = clouds["transform"]["position"] if clouds else [0, 0, 0]
    centre = (at[0], at[2])
    assets = doc.setdefault("assets", [])
    materials = {}  # material fields as text: scene asset id
    groups = {}  # (tap kind or "", square, material id): [shapes]
    kept = []
    prefabs = {}
    taps = []
    for thing in things:
        file = thing.get("instance")
        if not file or "id" in thing or thing.get("children") or thing.get("components"):
            kept.append(thing)
            continue
        if file not in prefabs:
            with open(out(file)) as f:
                prefabs[file] = json.load(f)
        prefab = prefabs[file]
        by_id = {a["id"]: a for a in prefab["assets"]}
        inst = trs(thing.get("transform"))
        kind, said = TAPS.get(file, ("", None))
        own_square = square_of(inst[0], centre) if kind else None
        if kind:
            taps.append((thing, prefab, by_id, kind, said, own_square))
        for p in prefab["nodes"][0]["children"]:
            r = next(c for c in p["components"] if c["class"] == "MeshRenderer")["fields"]
            mat = by_id[r["material"][1:]]
            key = json.dumps(mat["fields"], sort_keys=True)
            if key not in materials:
                materials[key] = "site_%s" % mat["id"]
                assets.append({"id": materials[key], "class": "Material", "fields": mat["fields"]})
            shape = part_shape(r, by_id)
            if shape is None:
                # drawn by the engine's own shape: the part alone, placed in the scenery's space
                assert p["transform"].get("rotation", [0, 0, 0]) == [0, 0, 0] and len(set(inst[2])) == 1, p
                m = by_id[r["mesh"][1:]]
                mesh_id = "site_%s" % m["id"]
                if all(a["id"] != mesh_id for a in assets):
                    assets.append(dict(m, id=mesh_id))
                t = thing.get("transform", {})
                s = inst[2][0]
                pos = [round(a + b, 3) + 0.0 for a, b in zip(
                    rotate(inst[1], [c * s for c in p["transform"]["position"]]), inst[0])]
                fields = dict(r, material="#" + materials[key], mesh="#" + mesh_id)
                kept.append({"name": "%s%s" % (thing["name"], p["name"]), "transform": {
                    "position": pos, "rotation": t.get("rotation", [0, 0, 0]),
                    "scale": [round(c * s, 3) for c in p["transform"].get("scale", [1, 1, 1])]},
                    "components": [{"class": "MeshRenderer", "fields": fields}]})
                continue
            placed = apply(apply(shape, trs(p["transform"])), inst)
            middle = [sum(v[i] for v in placed["v"]) / len(placed["v"]) for i in range(3)]
            side = own_square if kind else square_of(middle, centre)
            groups.setdefault((kind, side, materials[key]), []).append(placed)
    nodes = []
    answering = {}  # (kind, side): the node that moves
    for (kind, side, mat), shapes in sorted(groups.items()):
        name = "%s%s%s" % (kind, mat[len("site_"):][:1].upper() + mat[len("site_") + 1:], square_name(side))
        mesh_id = "scenery%s" % name
        assets.append(merged(mesh_id, shapes))
        # The merged scenery stands at the ground's far edge and casts no shadow: in the shadow
        # map a merged mesh would be drawn again whole wherever any of it falls in the light's view.
        fields = {"material": "#" + mat, "mesh": "#" + mesh_id, "castShadows": False}
        node = {"name": name, "components": [{"class": "MeshRenderer", "fields": fields}]}
        if not kind:
            nodes.append(node)
            continue
        if (kind, side) not in answering:
            answering[(kind, side)] = {"name": kind + square_name(side), "id": "scenery%s%s" % (kind, square_name(side)),
                                       "components": [{"class": "Animator", "fields": {
                                           "controller": "#" + ANSWERS[kind][0]}}], "children": []}
            nodes.append(answering[(kind, side)])
        answering[(kind, side)]["children"].append(node)
    for id in sorted({ANSWERS[k][0] for k, _ in answering}):
        assets.append(CONTROLLERS[id])
    scenery["children"] = nodes + kept + [tap_volume(*t) for t in taps]
    return True


def square_name(side):
    i, j = side
    return ("N%d" % j if j >= 0 else "S%d" % -j) + ("E%d" % i if i >= 0 else "W%d" % -i)


def tap_volume(thing, prefab, by_id, kind, said, side):
    """The node a tap on one tree, bush or cone finds: where the thing stands, a pointer-only box
    round its shapes (in the prefab's own space), its name and its group's answer."""
    pts = []
    for p in prefab["nodes"][0]["children"]:
        r = next(c for c in p["components"] if c["class"] == "MeshRenderer")["fields"]
        pts += apply(part_shape(r, by_id), trs(p["transform"]))["v"]
    lo = [min(v[i] for v in pts) for i in range(3)]
    hi = [max(v[i] for v in pts) for i in range(3)]
    t = thing.get("transform", {})
    return {"name": thing["name"], "transform": t, "components": [
        {"class": "BoxCollider", "fields": {"pointerOnly": True, "size": [round(hi[i] - lo[i], 3) for i in range(3)],
                                            "center": [round((hi[i] + lo[i]) / 2, 3) for i in range(3)]}},
        {"class": "TapName", "fields": {"text": said}},
        {"class": "TapSurprise", "fields": {"animator": "#scenery%s%s/Animator" % (kind, square_name(side)),
                                            "state": "Wiggle", "clip": ANSWERS[kind][1], "delay": 0.6}}]}


def main():
    for name in SCENES:
        path = out(name)
        with open(path) as f:
            doc = json.load(f)
        if batch(doc):
            with open(path, "w") as f:
                f.write(json.dumps(doc, indent=1) + "\n")


if __name__ == "__main__":
    main()
