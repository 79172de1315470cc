#!/usr/bin/env python3
"""Writes the building sites' scenery prefabs (prefabs/site_*.json of the level build): the things
that stand round a machine level's site so that it looks like a building site a child knows. They
are looks only: no colliders, no game logic, so nothing a machine drives or lifts ever meets them.
A level places them with tools/site_parts.py (or, in a hand-written scene, as instances of these
files); each is toon shaded like the characters and Level 1's shop, with outlines on the bigger
pieces only (small far things would cost more outline than they show).

- site_fence.json: a 3 m section of the red and white site fence, along x, on two posts.
- site_cone.json: an orange cone with a white band, on its square foot.
- site_hut.json: the site hut, its door on the -z side with a window beside it.
- site_sand.json: a pile of sand with a spade stuck in it.
- site_bricks.json: a pallet of bricks.
- site_tree.json, site_bush.json: a round tree, a bush of three balls.
- site_road.json: a 12 m length of road along z, 4 m wide, with its white middle dashes.
- site_hills.json: a ring of round green hills round a square 94 m across, where the flat ground
  would end.

A stage of tools/build_levels.py.
"""
import json
import math
import os

from level_paths import PREFABS as OUT

OUTLINE = "#4a2a48"


def toon(id, color, outline=0.0):
    f = {"color": color, "shader": "Lit", "shading": "Toon", "rim": 0.25}
    if outline:
        f["outline"] = {"width": outline, "color": OUTLINE}
    return {"id": id, "class": "Material", "fields": f}


def flat(id, color):
    # flat things lying on the ground: smooth light, no outline
    return {"id": id, "class": "Material", "fields": {"color": color, "shader": "Lit"}}


def mesh(id, **fields):
    return {"id": id, "class": "Mesh", "fields": fields}


def r(v):
    return round(v, 3)


def part(name, material, pos, scale=(1, 1, 1), rot=(0, 0, 0), primitive=None, mesh_id=None, shadows=True):
    n = {"name": name, "transform": {"position": [r(v) for v in pos], "rotation": list(rot),
                                     "scale": [r(v) for v in scale]}}
    f = {"material": "#" + material}
    if primitive:
        f["primitive"] = primitive
    if mesh_id:
        f["mesh"] = "#" + mesh_id
    if not shadows:
        f["castShadows"] = False
    n["components"] = [{"class": "MeshRenderer", "fields": f}]
    return n


def prefab(name, assets, children):
    return {"assets": assets, "nodes": [{"name": name, "id": "root", "children": children}]}


def fence():
    return prefab("SiteFence", [
        toon("post", "#ffffff", 1.5), toon("boardRed", "#ff4f4f", 1.5), toon("boardWhite", "#ffffff", 1.5),
        mesh("board", primitive="RoundedBox", size=[3.0, 0.22, 0.06], radius=0.03, segments=1)], [
        part("PostL", "post", [-1.45, 0.5, 0], [0.09, 0.5, 0.09], primitive="cylinder"),
        part("PostR", "post", [1.45, 0.5, 0], [0.09, 0.5, 0.09], primitive="cylinder"),
        part("BoardTop", "boardRed", [0, 0.78, -0.06], mesh_id="board"),
        part("BoardLow", "boardWhite", [0, 0.42, -0.06], mesh_id="board")])


def cone():
    return prefab("SiteCone", [
        toon("coneOrange", "#ff7a1a", 1.5), toon("coneWhite", "#ffffff"),
        mesh("coneBody", primitive="Lathe", segments=12,
             profile=[[0.19, 0.04], [0.19, 0.04], [0.045, 0.72], [0, 0.74]]),
        mesh("coneBand", primitive="Lathe", segments=12, profile=[[0.158, 0.22], [0.118, 0.42]]),
        mesh("coneFoot", primitive="RoundedBox", size=[0.5, 0.06, 0.5], radius=0.03, segments=1)], [
        part("Foot", "coneOrange", [0, 0.03, 0], mesh_id="coneFoot"),
        part("Body", "coneOrange", [0, 0, 0], mesh_id="coneBody"),
        part("Band", "coneWhite", [0, 0, 0], [1.04, 1, 1.04], mesh_id="coneBand", shadows=False)])


def hut():
    return prefab("SiteHut", [
        toon("hutBody", "#4fb3ff", 2.0), toon("hutRoof", "#ffffff", 2.0), toon("hutDoor", "#ffd23f", 1.5),
        toon("hutFrame", "#ffffff", 1.5), toon("hutStripe", "#ff8f3f"),
        {"id": "hutGlass", "class": "Material", "fields": {"color": "#c8f0ff", "shader": "Lit"}},
        mesh("hutBox", primitive="RoundedBox", size=[3.2, 2.2, 2.1], radius=0.12, segments=2),
        mesh("hutLid", primitive="RoundedBox", size=[3.5, 0.2, 2.4], radius=0.08, segments=1),
        mesh("hutPanel", primitive="RoundedBox", size=[1, 1, 1], radius=0.04, segments=1)], [
        part("Body", "hutBody", [0, 1.2, 0], mesh_id="hutBox"),
        part("Roof", "hutRoof", [0, 2.38, 0], mesh_id="hutLid"),
        part("Stripe", "hutStripe", [0, 0.35, 0], [3.24, 0.16, 2.14], primitive="box", shadows=False),
        part("Door", "hutDoor", [-0.75, 1.0, -1.06], [0.8, 1.6, 0.06], mesh_id="hutPanel"),
        part("Knob", "hutFrame", [-0.48, 1.0, -1.11], [0.1, 0.1, 0.06], primitive="sphere", shadows=False),
        part("WindowFrame", "hutFrame", [0.7, 1.35, -1.06], [1.0, 0.8, 0.06], mesh_id="hutPanel"),
        part("Glass", "hutGlass", [0.7, 1.35, -1.1], [0.82, 0.62, 0.03], primitive="box", shadows=False),
        part("Bar", "hutFrame", [0.7, 1.35, -1.12], [0.06, 0.62, 0.02], primitive="box", shadows=False),
        part("Step", "hutRoof", [-0.75, 0.08, -1.3], [1.0, 0.16, 0.4], mesh_id="hutPanel")])


def sand():
    return prefab("SiteSand", [
        toon("sandPile", "#f2c26b", 2.0), toon("spadeHandle", "#a0643c", 1.5), toon("spadeBlade", "#5a8dd6", 1.5)], [
        part("Heap", "sandPile", [0, 0, 0], [3.0, 1.7, 2.6], primitive="sphere"),
        part("Heap2", "sandPile", [1.2, 0, 0.8], [1.6, 1.0, 1.5], primitive="sphere"),
        part("Handle", "spadeHandle", [-0.45, 1.05, -0.3], [0.06, 0.45, 0.06], [0, 0, 24], primitive="cylinder"),
        part("Blade", "spadeBlade", [-0.2, 0.55, -0.3], [0.32, 0.4, 0.05], [0, 0, 24], primitive="roundedBox")])


def bricks():
    kids = [part("Pallet", "pallet", [0, 0.08, 0], [1.5, 0.16, 1.0], primitive="roundedBox")]
    spots = [(-0.36, 0, -0.24), (0.36, 0, -0.24), (-0.36, 0, 0.24), (0.36, 0, 0.24),
             (-0.36, 1, 0), (0.36, 1, 0), (0, 2, 0)]
    for i, (x, layer, z) in enumerate(spots):
        kids.append(part("Brick%d" % i, "brick" if i % 3 else "brickLight", [x, 0.3 + layer * 0.26, z],
                         [0.66, 0.24, 0.42], mesh_id="brickShape", shadows=layer == 0))
    return prefab("SiteBricks", [
        toon("pallet", "#c8925a", 1.5), toon("brick", "#e0603a", 1.2), toon("brickLight", "#f07f4f", 1.2),
        mesh("brickShape", primitive="RoundedBox", size=[1, 1, 1], radius=0.06, segments=1)], kids)


def tree():
    return prefab("SiteTree", [toon("trunk", "#9b6a3c", 2.0), toon("leaves", "#5fcf5f", 2.0),
                               toon("leavesLight", "#8fe36a", 2.0)], [
        part("Trunk", "trunk", [0, 0.8, 0], [0.32, 0.8, 0.32], primitive="cylinder"),
        part("Crown", "leaves", [0, 2.3, 0], [2.2, 2.0, 2.2], primitive="sphere"),
        part("Top", "leavesLight", [0.35, 3.05, -0.2], [1.3, 1.2, 1.3], primitive="sphere")])


def bush():
    return prefab("SiteBush", [toon("bush", "#4fbf5a", 1.5), toon("bushLight", "#7fd96a", 1.5)], [
        part("Ball0", "bush", [0, 0.35, 0], [1.1, 0.9, 1.0], primitive="sphere"),
        part("Ball1", "bushLight", [0.6, 0.3, 0.15], [0.8, 0.7, 0.8], primitive="sphere"),
        part("Ball2", "bushLight", [-0.55, 0.28, 0.1], [0.7, 0.6, 0.7], primitive="sphere")])


def road():
    kids = [part("Asphalt", "asphalt", [0, 0.012, 0], [4.0, 0.02, 12.0], primitive="box", shadows=False),
            part("KerbL", "kerb", [-2.05, 0.02, 0], [0.14, 0.04, 12.0], primitive="box", shadows=False),
            part("KerbR", "kerb", [2.05, 0.02, 0], [0.14, 0.04, 12.0], primitive="box", shadows=False)]
    for i, z in enumerate((-4, 0, 4)):
        kids.append(part("Dash%d" % i, "dash", [0, 0.024, z], [0.22, 0.01, 1.8], primitive="box", shadows=False))
    return prefab("SiteRoad", [flat("asphalt", "#7d8296"), flat("kerb", "#ffffff"), flat("dash", "#ffffff")], kids)


def hills():
    # Round hills just past the ground's end, overlapping so that no gap shows the sky below the
    # horizon; big and far, so smooth-shaded toon without outlines.
    # They stand round a square 94 m across (the ground's end, 80 m across, and a few metres
    # more), so that none reaches in over the ground's corners where machines drive.
    kids = []
    n = 16
    for i in range(n):
        a = 2 * math.pi * i / n
        radius = (47 + (i % 3) * 3) / max(abs(math.sin(a)), abs(math.cos(a)))
        w = 26 + (i * 7 % 5) * 3
        h = 10 + (i * 5 % 4) * 3
        kids.append(part("Hill%d" % i, "hill%d" % (i % 3), [math.sin(a) * radius, -2, math.cos(a) * radius],
                         [w, h, 16], [0, r(math.degrees(a)), 0], mesh_id="hill", shadows=False))
    # a dome 1 m across and 0.5 m high, in few steps: a hill is big and far, and half a sphere
    # under the ground would be drawn for nothing
    dome = [[0.5, 0], [0.47, 0.17], [0.38, 0.32], [0.25, 0.43], [0.11, 0.485], [0, 0.5]]
    return prefab("SiteHills", [toon("hill0", "#8fd66a"), toon("hill1", "#7cc95f"), toon("hill2", "#a2e07a"),
                                mesh("hill", primitive="Lathe", segments=16, profile=dome)], kids)


PREFABS = {"site_fence": fence, "site_cone": cone, "site_hut": hut, "site_sand": sand, "site_bricks": bricks,
           "site_tree": tree, "site_bush": bush, "site_road": road, "site_hills": hills}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in PREFABS.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(json.dumps(make(), indent=1) + "\n")


if __name__ == "__main__":
    main()
