#!/usr/bin/env python3
"""Writes the building sites' scenery prefabs (prefabs/site_*.json of the level build): the things
that stand round a machine level's site so that it looks like a building site a child knows. They
are looks only: no colliders, no game logic, so nothing a machine drives or lifts ever meets them.
A level places them with tools/site_parts.py (or, in a hand-written scene, as instances of these
files); each is toon shaded like the characters and Level 1's shop, with outlines on the hut and the
sand only (the trees and bushes stand many and far, where outlines would cost
more than they show, and look like the trees the levels had before), and the parts of one
colour merged into one mesh (tools/mesh_merge.py), so that each draws once. In the levels, the
whole scenery is merged again across the prefabs by tools/batch_scenery.py (which is also where a
tree, a bush and a cone get their answers to a tap).

- site_fence.json: a 24 m length of the red and white site fence, along x, on a post every 3 m.
- site_cone.json: an orange cone with a white band, on its square foot.
- site_hut.json: the site hut, its door on the -z side with a window beside it.
- site_sand.json: a pile of sand with a spade stuck in it.
- site_bricks.json: a pallet of bricks.
- site_tree.json, site_bush.json: a round tree, a bush of three balls.
- site_road.json: a 24 m length of road along z, 4 m wide, with its white middle dashes.
- site_hills.json: a ring of round green hills rising where a square of ground 80 m across ends
  (a level scales it to its own ground).
- site_clouds.json: white clouds all round, 110 m out, over the hills.

A stage of tools/build_levels.py.
"""
import json
import math
import os

from level_paths import PREFABS as OUT
from mesh_merge import box, cylinder, dome, lathe, merged, place, sphere

OUTLINE = "#4a2a48"
# colours the things share, so that a level's scenery, batched by tools/batch_scenery.py, draws
# each once: the cones' and the hut's orange, the trunks' and the spade's wood, all the leaves
ORANGE, WOOD, LEAVES = "#ff7a1a", "#9b6a3c", "#5fcf5f"


def toon(id, color, outline=0.0):
    f = {"color": color, "shader": "Lit", "shading": "Toon", "rim": 0.25}
    if outline:
        f["outline"] = {"width": outline, "color": OUTLINE}
    return {"id": id, "class": "Material", "fields": f}


def flat(id, color):
    # flat things lying on the ground: smooth light, no outline
    return {"id": id, "class": "Material", "fields": {"color": color, "shader": "Lit"}}


def unlit(id, color):
    # far things: one colour, nothing worked out per pixel
    return {"id": id, "class": "Material", "fields": {"color": color, "shader": "Unlit"}}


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
    # the posts and the low board are one white mesh, the top board the red one
    white = merged("fenceWhite", [place(cylinder(8), [x, 0.5, 0], scale=[0.09, 1, 0.09])
                                  for x in [-11.95 + 3 * k - (0.05 if k == 8 else 0) for k in range(9)]]
                   + [place(box(), [0, 0.42, -0.06], scale=[24.0, 0.22, 0.06])])
    red = merged("fenceRed", [place(box(), [0, 0.78, -0.06], scale=[24.0, 0.22, 0.06])])
    return prefab("SiteFence", [toon("post", "#ffffff"), toon("boardRed", "#ff4f4f"), white, red], [
        part("Posts", "post", [0, 0, 0], mesh_id="fenceWhite"),
        part("BoardTop", "boardRed", [0, 0, 0], mesh_id="fenceRed")])


def cone():
    body = merged("coneBody", [place(box(), [0, 0.03, 0], scale=[0.5, 0.06, 0.5]),
                               place(lathe([[0.19, 0.06], [0.045, 0.72], [0, 0.74]], 12))])
    band = merged("coneBand", [place(lathe([[0.162, 0.22], [0.121, 0.42]], 12))])
    return prefab("SiteCone", [toon("coneOrange", ORANGE), toon("coneWhite", "#ffffff"), body, band], [
        part("Body", "coneOrange", [0, 0, 0], mesh_id="coneBody"),
        part("Band", "coneWhite", [0, 0, 0], mesh_id="coneBand")])


def hut():
    # the window's frame and bar, the door's knob and the step: one white mesh
    trim = merged("hutTrim", [place(box(), [0.7, 1.35, -1.06], scale=[1.0, 0.8, 0.06]),
                              place(box(), [0.7, 1.35, -1.12], scale=[0.06, 0.62, 0.02]),
                              place(sphere(4, 8), [-0.48, 1.0, -1.11], scale=[0.1, 0.1, 0.06]),
                              place(box(), [-0.75, 0.08, -1.3], scale=[1.0, 0.16, 0.4])])
    return prefab("SiteHut", [
        toon("hutBody", "#4fb3ff", 2.0), toon("hutRoof", "#ffffff", 2.0), toon("hutDoor", "#ffd23f"),
        toon("hutFrame", "#ffffff"), toon("hutStripe", ORANGE),
        {"id": "hutGlass", "class": "Material", "fields": {"color": "#c8f0ff", "shader": "Lit"}},
        mesh("hutBox", primitive="RoundedBox", size=[3.2, 2.2, 2.1], radius=0.12, segments=2),
        mesh("hutLid", primitive="RoundedBox", size=[3.5, 0.2, 2.4], radius=0.08, segments=1), trim], [
        part("Body", "hutBody", [0, 1.2, 0], mesh_id="hutBox"),
        part("Roof", "hutRoof", [0, 2.38, 0], mesh_id="hutLid"),
        part("Stripe", "hutStripe", [0, 0.35, 0], [3.24, 0.16, 2.14], primitive="box", shadows=False),
        part("Door", "hutDoor", [-0.75, 1.0, -1.06], [0.8, 1.6, 0.06], primitive="box"),
        part("Trim", "hutFrame", [0, 0, 0], mesh_id="hutTrim"),
        part("Glass", "hutGlass", [0.7, 1.35, -1.1], [0.82, 0.62, 0.03], primitive="box", shadows=False)])


def sand():
    heaps = merged("sandHeaps", [place(sphere(6, 14), [0, 0, 0], scale=[3.0, 1.7, 2.6]),
                                 place(sphere(5, 12), [1.2, 0, 0.8], scale=[1.6, 1.0, 1.5])])
    return prefab("SiteSand", [
        toon("sandPile", "#f2c26b", 2.0), toon("spadeHandle", WOOD), toon("spadeBlade", "#5a8dd6"), heaps], [
        part("Heaps", "sandPile", [0, 0, 0], mesh_id="sandHeaps"),
        part("Handle", "spadeHandle", [-0.45, 1.05, -0.3], [0.06, 0.45, 0.06], [0, 0, 24], primitive="cylinder"),
        part("Blade", "spadeBlade", [-0.2, 0.55, -0.3], [0.32, 0.4, 0.05], [0, 0, 24], primitive="box")])


def bricks():
    spots = [(-0.36, 0, -0.24), (0.36, 0, -0.24), (-0.36, 0, 0.24), (0.36, 0, 0.24),
             (-0.36, 1, 0), (0.36, 1, 0), (0, 2, 0)]
    stack = merged("brickStack", [place(box(), [x, 0.3 + layer * 0.26, z], scale=[0.66, 0.24, 0.42])
                                  for x, layer, z in spots])
    return prefab("SiteBricks", [toon("pallet", "#c8925a"), toon("brick", "#e0603a"), stack], [
        part("Pallet", "pallet", [0, 0.08, 0], [1.5, 0.16, 1.0], primitive="box"),
        part("Bricks", "brick", [0, 0, 0], mesh_id="brickStack")])


def tree():
    crown = merged("crown", [place(sphere(7, 12), [0, 2.3, 0], scale=[2.2, 2.0, 2.2]),
                             place(sphere(5, 10), [0.35, 3.05, -0.2], scale=[1.3, 1.2, 1.3])])
    return prefab("SiteTree", [toon("trunk", WOOD), toon("leaves", LEAVES), crown], [
        part("Trunk", "trunk", [0, 0.8, 0], [0.32, 0.8, 0.32], primitive="cylinder"),
        part("Crown", "leaves", [0, 0, 0], mesh_id="crown")])


def bush():
    balls = merged("bushBalls", [place(sphere(5, 10), [0, 0.35, 0], scale=[1.1, 0.9, 1.0]),
                                 place(sphere(5, 10), [0.6, 0.3, 0.15], scale=[0.8, 0.7, 0.8]),
                                 place(sphere(5, 10), [-0.55, 0.28, 0.1], scale=[0.7, 0.6, 0.7])])
    return prefab("SiteBush", [toon("bush", LEAVES), balls], [part("Balls", "bush", [0, 0, 0],
                                                                           mesh_id="bushBalls")])


def road():
    marks = merged("roadMarks", [place(box(), [x, 0.02, 0], scale=[0.14, 0.04, 24.0]) for x in (-2.05, 2.05)]
                   + [place(box(), [0, 0.024, z], scale=[0.22, 0.01, 1.8]) for z in (-10, -6, -2, 2, 6, 10)])
    return prefab("SiteRoad", [flat("asphalt", "#7d8296"), flat("marks", "#ffffff"), marks], [
        part("Asphalt", "asphalt", [0, 0.012, 0], [4.0, 0.02, 24.0], primitive="box", shadows=False),
        part("Marks", "marks", [0, 0, 0], mesh_id="roadMarks", shadows=False)])


def hills():
    # Round hills just past the ground's end, overlapping so that no gap shows the sky below the
    # horizon; big and far, so flat colours (a picture book's hills, and no light to work out for
    # their many pixels). They stand round a square 94 m across (the
    # ground's end, 80 m across, and a few metres more), so that none reaches in over the
    # ground's corners where machines drive. Each is a dome in few steps (half a sphere under the
    # ground would be drawn for nothing), and the hills of one colour on one side are one mesh:
    # eight draws, each mesh's bounds far from the ground, as a camera's clear view needs.
    hill = dome([[0.5, 0], [0.47, 0.17], [0.38, 0.32], [0.25, 0.43], [0.11, 0.485], [0, 0.5]], 14)
    groups = {}
    n = 16
    for i in range(n):
        a = 2 * math.pi * i / n
        radius = (47 + (i % 3) * 3) / max(abs(math.sin(a)), abs(math.cos(a)))
        w = 26 + (i * 7 % 5) * 3
        h = 10 + (i * 5 % 4) * 3
        side = (i + 2) // 4 % 4
        groups.setdefault((side, i % 2), []).append(
            place(hill, [math.sin(a) * radius, -2, math.cos(a) * radius], math.degrees(a), [w, h, 16]))
    names = ["North", "East", "South", "West"]
    return prefab("SiteHills", [unlit("hill0", "#93d86e"), unlit("hill1", "#a9e284")]
                  + [merged("hills%s%d" % (names[sd], c), g) for (sd, c), g in sorted(groups.items())],
                  [part("Hills%s%d" % (names[sd], c), "hill%d" % c, [0, 0, 0], mesh_id="hills%s%d" % (names[sd], c),
                        shadows=False) for (sd, c) in sorted(groups)])


def clouds():
    # white clouds of five puffs with a flattish foot, hung all round the site far past the hills,
    # just over them, where the cameras' views reach up into the sky: all one mesh, no outline,
    # nothing lit (a drawn sky costs a software rasteriser a great deal for every pixel of it, a
    # few clouds against the camera's plain blue background next to nothing)
    puffs = [([0, 0, 0], [7, 4.2, 4.5]), ([-3.6, -0.6, 0.3], [5, 3, 3.6]), ([3.8, -0.5, -0.2], [5.4, 3.2, 3.8]),
             ([-1.4, 1.4, 0], [4.4, 3.4, 3.4]), ([1.8, 1.1, 0.2], [4.2, 3, 3.2])]
    shapes = []
    for turn, height, size in [(0, 16, 2.0), (35, 21, 1.6), (80, 15, 1.9), (125, 19, 1.7),
                               (170, 16, 2.2), (215, 20, 1.6), (260, 15, 2.0), (310, 18, 1.8)]:
        a = math.radians(turn)
        for p, sc in puffs:
            # the cloud's long side across the view from the middle
            x, y, z = [c * size for c in p]
            c, s = math.cos(a), math.sin(a)
            at = [math.sin(a) * 110 + x * c + z * s, height + y, math.cos(a) * 110 - x * s + z * c]
            shapes.append(place(sphere(4, 10), at, turn, [k * size for k in sc]))
    return prefab("SiteClouds", [unlit("cloud", "#ffffff"), merged("cloudPuffs", shapes)],
                  [part("Puffs", "cloud", [0, 0, 0], mesh_id="cloudPuffs", shadows=False)])


PREFABS = {"site_fence": fence, "site_cone": cone, "site_hut": hut, "site_sand": sand, "site_bricks": bricks,
           "site_tree": tree, "site_bush": bush, "site_road": road, "site_hills": hills, "site_clouds": clouds}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in PREFABS.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(json.dumps(make(), indent=1) + "\n")


if __name__ == "__main__":
    main()
