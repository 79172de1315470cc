#!/usr/bin/env python3
"""Builds Level 1's candy shop and its candies into level_01.json from the hand-written rest of
the level, levels/src/level_01.json: it fills the "Shop" node's children, the children of the
five candy nodes, the hand-over plate's place and shape, and the materials, meshes and textures
they use, and the story's walks (levels/src/parts/level_01_paths.json). In the source those are left empty ("children": [], the plate's "transform": {} and
"components": []), and each asset made here stands as a slot holding only its id, {"id": "floor"},
which keeps its place in the list. Everything else in the file (the people, the director, the
user interface, the candies' own components and places) is copied as it is.

The shop: a pink floor, walls, a counter with a rounded top, shelves of sweet jars on the wall
the player looks at, a striped awning over the door and over the
shelves, and the shop's sign (tools/make_shop_art.py) over the door, inside and out. The candies
come from the prefabs of tools/make_candy_prefabs.py. Walls, floor, street and the counter's top
are flat, so they keep smooth light (the same on a flat side as toon light, for less work per
pixel over most of the screen) and have no outlines but the counter's; the shelves and what stands on
them are toon shaded without outlines (small things far away, whose outlines would cost more
than they show); the signs and the candies have outlines. The floor has no texture: on a software
rasteriser a texture over half the screen costs a quarter of the frame.

A stage of tools/build_levels.py (after make_candy_prefabs.py).
"""
import json
import math

from level_paths import out, src
from make_candy_prefabs import part
from story_paths import Paths

SOURCE = "level_01.json"
PATHS = "parts/level_01_paths.json"
OUTLINE = "#4a2a48"


def toon(color, outline=0.0, **extra):
    f = {"color": color, "shader": "Lit", "shading": "Toon"}
    if outline:
        f["outline"] = {"width": outline, "color": OUTLINE}
    f.update(extra)
    return f


# Existing materials keep their ids (other levels' builders copy some of them); new ones join them.
MATERIALS = {
    "floor": {"color": "#dba3bb", "shader": "Lit"},
    "wall": {"color": "#ffe3f1", "shader": "Lit"},
    "wallBack": {"color": "#c9f0ff", "shader": "Lit"},
    "counter": toon("#ff8fb8", 2.5),
    "counterTop": {"color": "#c7a3d9", "shader": "Lit", "outline": {"width": 2.5, "color": OUTLINE}},
    "shelf": toon("#b47ad6"),
    "fence": toon("#fff0f6", 2),
    "jar": toon("#a8e6ff", 2.0),
    "street": {"color": "#9ad77e", "shader": "Lit"},
    "road": {"color": "#8c8c9a", "shader": "Lit"},
    "sign": toon("#ffd23f", 2.5),
    "tray": toon("#7fb0dc", 2.5, rim=0.2),
    "red": toon("#f44336", 3),
    "blue": toon("#2196f3", 3),
    "green": toon("#4caf50", 3),
    "wrapRed": toon("#ff9a8f", 2),
    "wrapBlue": toon("#8fd0ff", 2),
    "wrapGreen": toon("#b6f08a", 2),
    "signPicture": {"color": "#ffffff", "shader": "Unlit", "mainTexture": "#signTex"},
    "awning": toon("#ffffff", mainTexture="#awningTex", mainTextureScale=[2, 1], rim=0.2),
    "jarSweets0": toon("#ff8fc8"),
    "jarSweets1": toon("#ffe14d"),
    "jarSweets2": toon("#7ee07e"),
    "jarSweets3": toon("#b37bff"),
    "jarSweets4": toon("#4fd1ff"),
    "jarLid0": toon("#ff5fa8"),
    "jarLid1": toon("#3fa9f5"),
    "jarLid2": toon("#ffd23f"),
}
OTHER_ASSETS = [
    {"id": "signTex", "class": "Texture", "fields": {"file": "textures/shop_sign.png"}},
    {"id": "awningTex", "class": "Texture", "fields": {"file": "textures/shop_awning.png"}},
    {"id": "counterMesh", "class": "Mesh", "fields": {"primitive": "RoundedBox", "size": [4.6, 1, 1.1], "radius": 0.1}},
    {"id": "counterTopMesh", "class": "Mesh",
     "fields": {"primitive": "RoundedBox", "size": [4.8, 0.1, 1.3], "radius": 0.05, "segments": 2}},
    {"id": "boardMesh", "class": "Mesh", "fields": {"primitive": "RoundedBox", "size": [1, 1, 1], "radius": 0.04,
                                                   "segments": 1}},
    {"id": "signMesh", "class": "Mesh", "fields": {"primitive": "RoundedBox", "size": [5.1, 1.7, 0.2], "radius": 0.1}},
    {"id": "signInsideMesh", "class": "Mesh",
     "fields": {"primitive": "RoundedBox", "size": [3.2, 1.0, 0.1], "radius": 0.05, "segments": 2}},
    {"id": "plateMesh", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 24, "profile": [
        [0, 0], [0.36, 0], [0.36, 0], [0.5, 0.05], [0.5, 0.05], [0.47, 0.06], [0.34, 0.025], [0, 0.025]]}},
]


def node(name, pos, scale=(1, 1, 1), rot=(0, 0, 0), material=None, primitive=None, mesh=None, children=None,
         shadows=True):
    return part(name, material, pos, rot, scale, primitive, mesh, shadows, children)


def prefab(name, kind, pos, scale=1.0, rot=(0, 0, 0), set=None):
    n = {"name": name, "instance": "prefabs/candy_%s.json" % kind,
         "transform": {"position": list(pos), "rotation": list(rot), "scale": [scale, scale, scale]}}
    if set:
        n["set"] = set
    return n


def jar(name, pos, sweets, lid):
    return prefab(name, "jar", pos, set={"Sweets/MeshRenderer.material": "#jarSweets%d" % sweets,
                                         "Lid/MeshRenderer.material": "#jarLid%d" % lid})


def shelf_unit(name, x, width, z, boards, items):
    """A shelf unit against the wall the player faces: side panels, boards, and what stands on them."""
    height = boards[-1] + 0.25
    kids = [node("SideL", (x - width / 2, height / 2, z), (0.1, height, 0.5), material="shelf", mesh="boardMesh"),
            node("SideR", (x + width / 2, height / 2, z), (0.1, height, 0.5), material="shelf", mesh="boardMesh")]
    for i, y in enumerate(boards):
        kids.append(node("Board%d" % i, (x, y, z), (width + 0.1, 0.08, 0.5), material="shelf", mesh="boardMesh"))
    kids += items
    return {"name": name, "children": kids}


def awning(name, x, width, y, z, depth, slope, facing):
    """A striped canopy sloping down towards `facing` (+1: +z, -1: -z) with a striped valance at its edge."""
    rad = math.radians(slope)
    edge_z = z + facing * depth / 2 * math.cos(rad)
    edge_y = y - depth / 2 * math.sin(rad)
    return {"name": name, "children": [
        node("Canopy", (x, y, z), (width, 0.05, depth), (slope * facing, 0, 0), material="awning", primitive="box"),
        node("Valance", (x, round(edge_y - 0.13, 3), round(edge_z, 3)), (width, 0.28, 0.04), material="awning",
             primitive="box"),
    ]}


def shop():
    # Five jars a side: each jar is three draws (sweets, glass, lid).
    left_items, right_items = [], []
    for i, (y, xs) in enumerate([(0.94, (-4.2, -3.05)), (1.74, (-3.6,)), (2.54, (-4.2, -3.05))]):
        for k, jx in enumerate(xs):
            left_items.append(jar("Jar%d_%d" % (i, k), (jx, y, 8.6), (i * 2 + k) % 5, (i + k) % 3))
    for i, (y, xs) in enumerate([(0.94, (3.05, 4.15)), (1.74, (3.6,)), (2.54, (3.05, 4.15))]):
        for k, jx in enumerate(xs):
            right_items.append(jar("Jar%d_%d" % (i, k), (jx, y, 8.6), (i * 2 + k + 2) % 5, (i + k + 1) % 3))
    return [
        node("Floor", (1, 0, 3.4), (1.2, 1, 1.12), material="floor", primitive="plane"),
        node("Street", (0, -0.08, 19), (6, 1, 2), material="street", primitive="plane"),
        node("StreetSide", (-17.5, -0.08, -1.5), (2.5, 1, 2.1), material="street", primitive="plane"),
        node("Road", (0, -0.04, 17), (6, 1, 0.4), material="road", primitive="plane"),
        node("BackWall", (1, 2.5, -2.2), (12, 5, 0.3), material="wallBack", primitive="box"),
        node("FenceBack", (-5, 0.6, -0.8), (0.2, 1.2, 2.8), material="fence", primitive="box"),
        node("FenceFront", (-5, 0.6, 5.9), (0.2, 1.2, 6.2), material="fence", primitive="box"),
        node("RightWall", (7, 2.5, 3.4), (0.3, 5, 11.2), material="wall", primitive="box"),
        node("FrontWallLeft", (-3.6, 2.5, 9), (2.8, 5, 0.3), material="wall", primitive="box"),
        node("FrontWallRight", (4.6, 2.5, 9), (4.8, 5, 0.3), material="wall", primitive="box"),
        node("Lintel", (0, 4.1, 9), (4.4, 1.8, 0.3), material="wall", primitive="box"),
        node("Sign", (0, 5.55, 9.05), material="sign", mesh="signMesh", children=[
            node("Picture", (0, 0, 0.11), (4.8, 1.5, 1), (0, 180, 0), material="signPicture", primitive="quad",
                 shadows=False)]),
        node("SignInside", (0, 3.6, 8.8), material="sign", mesh="signInsideMesh", children=[
            node("Picture", (0, 0, -0.06), (3.0, 0.94, 1), material="signPicture", primitive="quad", shadows=False)]),
        awning("Awning", 0, 4.9, 3.4, 9.62, 0.95, 22, 1),
        awning("AwningLeft", -3.6, 2.9, 3.05, 8.55, 0.6, 25, -1),
        awning("AwningRight", 3.6, 2.9, 3.05, 8.55, 0.6, 25, -1),
        node("Counter", (0, 0.5, 0), material="counter", mesh="counterMesh"),
        node("CounterTop", (0, 1.02, 0), material="counterTop", mesh="counterTopMesh"),
        shelf_unit("ShelvesLeft", -3.6, 2.4, 8.6, [0.9, 1.7, 2.5], left_items),
        shelf_unit("ShelvesRight", 3.6, 2.4, 8.6, [0.9, 1.7, 2.5], right_items),
    ]


CANDIES = {
    "CandyDonut": prefab("Look", "donut", (0, 0, 0)),
    # Lying on the counter, its swirl turned up to the camera, its stick towards the player.
    "CandyPurplePop": prefab("Look", "lollipop", (0, 0.02, 0), rot=(70, 0, 0)),
    "CandyRed": prefab("Look", "wrapped", (0, 0, 0), set={"Ball/MeshRenderer.material": "#red",
                                                           "WrapL/MeshRenderer.material": "#wrapRed",
                                                           "WrapR/MeshRenderer.material": "#wrapRed"}),
    "CandyBlue": prefab("Look", "wrapped", (0, 0, 0), set={"Ball/MeshRenderer.material": "#blue",
                                                            "WrapL/MeshRenderer.material": "#wrapBlue",
                                                            "WrapR/MeshRenderer.material": "#wrapBlue"}),
    "CandyGreen": prefab("Look", "wrapped", (0, 0, 0), set={"Ball/MeshRenderer.material": "#green",
                                                             "WrapL/MeshRenderer.material": "#wrapGreen",
                                                             "WrapR/MeshRenderer.material": "#wrapGreen"}),
}


# What earlier versions of this script added and this one no longer uses.
RETIRED = {"tilesTex", "lolliRed", "lolliWhite", "lolliYellow", "lolliOrange"}


def main():
    level = src(SOURCE)
    level["assets"] = [a for a in level["assets"] if a["id"] not in RETIRED]
    assets = level["assets"]
    made = {id: {"id": id, "class": "Material", "fields": fields} for id, fields in MATERIALS.items()}
    made.update({a["id"]: a for a in OTHER_ASSETS})
    for i, a in enumerate(assets):
        if list(a) == ["id"]:
            if a["id"] not in made:
                raise SystemExit("levels/src/%s: assets[%d]: a slot for \"%s\", which this recipe does not make"
                                 % (SOURCE, i, a["id"]))
            assets[i] = made.pop(a["id"])
    # Assets without a slot go after the last of the shop's materials, in one block.
    at = max(i for i, a in enumerate(assets) if a["id"] == "tray") + 1
    assets[at:at] = list(made.values())
    for n in level["nodes"]:
        if n["name"] == "Shop":
            n["children"] = shop()
        elif n["name"] in CANDIES:
            n["children"] = [CANDIES[n["name"]]]
        elif n["name"] == "HandOver":
            plate = [c for c in n["children"] if c["name"] == "Plate"][0]
            plate["transform"] = {"position": [0, -1.03, 0.05], "rotation": [0, 0, 0], "scale": [0.8, 1, 0.5]}
            plate["components"] = [{"class": "MeshRenderer", "fields": {"mesh": "#plateMesh", "material": "#tray"}}]
    # The walks the director queues, and a check that each customer in line stands where its walk
    # up to the counter starts.
    paths = Paths(PATHS)
    for i, n in enumerate(level["nodes"]):
        if n["name"] in paths.routes:
            p, r = n["transform"]["position"], n["transform"]["rotation"]
            paths.check_from(n["name"], (p[0], p[2]), r[1], "levels/src/%s: nodes[%d]" % (SOURCE, i))
    assets.append(paths.asset())
    with open(out(SOURCE), "w") as f:
        f.write(json.dumps(level, indent=1) + "\n")


if __name__ == "__main__":
    main()
