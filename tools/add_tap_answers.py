#!/usr/bin/env python3
"""Gives the things in the levels their answers to a tap: a name said aloud and shown near the
finger (TapName), and little surprises (TapSurprise: a wobble, a wave, a horn). The machines get
theirs from tools/make_machine_scenes.py; this adds the rest, level by level, from the tables
below, and gives the shared character prefab its wave back and each person in a level a name.

The last stage of tools/build_levels.py: it patches the files the earlier stages wrote (and the
hand-written scenes copied into the build) in the build's folder. The answers it added before are
replaced, so a source that already holds them comes out the same. A thing without a collision volume gets one for the pointer alone, the size of its
shapes, so that nothing else about it changes.
"""
import json
import math
import os

from level_paths import OUT
OURS = ("TapName", "TapSurprise")

# Per level: node path (names from the scene root) -> (name said, surprise or None). Surprises:
# "wobble" (rocks on its base and plays the jar's ring), "sway" (a tree's slow sway), "honk".
LEVELS = {
    "level_01.json": {
        "CandyDonut": ("donut", None),
        "CandyPurplePop": ("lollipop", None),
        "CandyRed": ("red sweet", None),
        "CandyBlue": ("blue sweet", None),
        "CandyGreen": ("green sweet", None),
        "Shop/Counter": ("counter", None),
        "Shop/Sign": ("candy shop", None),
        "Shop/SignInside": ("candy shop", None),
    },
    "level_02.json": {
        "Load": ("dirt", None),
    },
    "level_03.json": {
        "WallPiece": ("wall", None),
        "WindowPiece1": ("window", None),
        "WindowPiece2": ("window", None),
        "Shop/Walls": ("candy shop", None),
        "Shop/Roof": ("roof", None),
    },
    "level_05.json": {
        "CandyPink": ("pink candy", None),
        "CandyWhite": ("white candy", None),
        "CandyGreen": ("green candy", None),
        "CandyBlue": ("blue candy", None),
        "CandyMachine": ("candy machine", None),
        "Town/CandyShop": ("candy shop", None),
        "Town/School": ("school", None),
        "Town/CandyCart": ("candy cart", "wobble"),
        **{"Town/Tree%d" % i: ("tree", "sway") for i in range(6)},
        **{"Town/Cloud%d" % i: ("cloud", None) for i in range(3)},
    },
    "level_06.json": {
        **{"Rocks/Rock%d" % i: ("rock", None) for i in range(5)},
        **{"World/Trees/Tree%d" % i: ("tree", "sway") for i in range(8)},
    },
    "level_08.json": {
        "Shop/ShowDonutA": ("donut", "wobble"),
        "Shop/ShowDonutB": ("donut", "wobble"),
        "Shop/SignDonut/Donut": ("donut", None),
        **{"Shop/Seat%d" % i: ("chair", None) for i in range(3)},
    },
    "level_09.json": {
        "JackCrate": ("crate", None),
        "MagnetCrate": ("crate", None),
    },
    "level_10.json": {
        "Bus": ("candy bus", "honk"),
        **{"World/Trees/Tree%d" % i: ("tree", "sway") for i in range(8)},
        **{"World/House%d" % i: ("house", None) for i in (1, 2, 3)},
    },
}

# Copies of prefabs in a level: a child node of the copy takes the volume (given here, in the
# copy's space) and the name.
COPIES = {}

# Prefabs of things (their root node): name, surprise and the pointer's volume, which their
# meshes do not tell this script.
THINGS = {
    "candy_jar.json": ("candy jar", "wobble", {"class": "BoxCollider", "fields": {
        "pointerOnly": True, "size": [0.38, 0.52, 0.38], "center": [0, 0.26, 0]}}),
}

# Per level: the people (nodes that copy prefabs/character.json) and the names they answer to.
PEOPLE = {
    "level_01.json": {"Prologue": "shop owner", "Customer1": "Lily", "Customer2": "Ben", "Customer3": "Zoe",
                      "Customer4": "Max", "Customer5": "Ava"},
    "level_02.json": {"Builder": "builder", "Owner1": "shop owner", "Owner2": "shop owner"},
    "level_05.json": {"Visitor": "Tom", "Owner": "shop owner", "Kid1": "Mia", "Kid2": "Leo", "Kid3": "Zoe",
                      "Kid4": "Sam"},
    "level_06.json": {"World/Shop/Owner": "shop owner"},
    "level_08.json": {"Customer1": "Ben", "Customer2": "Lily", "Customer3": "Max", "ShopKeeper": "baker"},
    "level_10.json": {
        # (the people of the hand-overs are named in the scene's copies of prefabs/hand_over.json)
        "Stop1/Marker/Waiting": "Ava", "Stop2/Marker/Waiting": "Tom", "Stop3/Marker/Waiting": "Ella"},
}
CHARACTER = "prefabs/character.json"

SURPRISE_SOUNDS = {"wobble": "sounds/wobble.wav", "sway": None, "honk": None}


# ---------------------------------------------------------------- shapes and bounds


def quat_from_euler(e):
    """Euler degrees turned about z first, then x, then y (q = qy * qx * qz), as the engine does."""
    def axis(a, deg):
        h = math.radians(deg) / 2
        v = [0.0, 0.0, 0.0]
        v[a] = math.sin(h)
        return (v[0], v[1], v[2], math.cos(h))

    def mul(p, q):
        px, py, pz, pw = p
        qx, qy, qz, qw = q
        return (pw * qx + px * qw + py * qz - pz * qy, pw * qy - px * qz + py * qw + pz * qx,
                pw * qz + px * qy - py * qx + pz * qw, pw * qw - px * qx - py * qy - pz * qz)
    return mul(mul(axis(1, e[1]), axis(0, e[0])), axis(2, e[2]))


def rotate(q, v):
    x, y, z, w = q
    vx, vy, vz = v
    # v + 2w(q x v) + 2 q x (q x v)
    cx, cy, cz = y * vz - z * vy, z * vx - x * vz, x * vy - y * vx
    ccx, ccy, ccz = y * cz - z * cy, z * cx - x * cz, x * cy - y * cx
    return (vx + 2 * (w * cx + ccx), vy + 2 * (w * cy + ccy), vz + 2 * (w * cz + ccz))


def local_transform(n):
    t = n.get("transform", {})
    return t.get("position", [0, 0, 0]), quat_from_euler(t.get("rotation", [0, 0, 0])), t.get("scale", [1, 1, 1])


def local_box(n, meshes):
    """The corners (low, high) of the shape on the node, in its own space, or None."""
    for c in n.get("components", []):
        if c["class"] != "MeshRenderer":
            continue
        f = c.get("fields", {})
        mesh = meshes.get(str(f.get("mesh", ""))[1:])
        if mesh and mesh.get("primitive") == "RoundedBox":
            h = [v / 2 for v in mesh.get("size", [1, 1, 1])]
            return [-h[0], -h[1], -h[2]], h
        if mesh and mesh.get("primitive") == "Lathe":
            r = max(pt[0] for pt in mesh["profile"])
            ys = [pt[1] for pt in mesh["profile"]]
            return [-r, min(ys), -r], [r, max(ys), r]
        prim = f.get("primitive", "box")
        h = {"cylinder": (0.5, 1.0, 0.5), "capsule": (0.5, 1.0, 0.5), "plane": (5.0, 0.0, 5.0),
             "torus": (0.5, 0.2, 0.5), "quad": (0.5, 0.5, 0.0)}.get(prim, (0.5, 0.5, 0.5))
        return [-h[0], -h[1], -h[2]], list(h)
    return None


def gather(n, to_node, out, meshes):
    """Corners of every shape under `n`, in the space of the node the bounds are for; `to_node`
    maps a point of n's space into that space."""
    box = local_box(n, meshes)
    if box:
        for x in (box[0][0], box[1][0]):
            for y in (box[0][1], box[1][1]):
                for z in (box[0][2], box[1][2]):
                    out.append(to_node((x, y, z)))
    for ch in n.get("children", []):
        if ch.get("active", True) is False:
            continue
        pos, rot, scl = local_transform(ch)

        def child_to_node(p, pos=pos, rot=rot, scl=scl):
            r = rotate(rot, (p[0] * scl[0], p[1] * scl[1], p[2] * scl[2]))
            return to_node((r[0] + pos[0], r[1] + pos[1], r[2] + pos[2]))
        gather(ch, child_to_node, out, meshes)


def volume_for(n, meshes):
    """A pointer-only volume around the node's shapes, in its own space (None: it has one)."""
    if any(c["class"].endswith("Collider") and not c.get("fields", {}).get("pointerOnly")
           for c in n.get("components", [])):
        return None
    pts = []
    gather(n, lambda p: p, pts, meshes)
    if not pts:
        raise SystemExit("%s has no shapes to tap" % n["name"])
    lo = [min(p[i] for p in pts) for i in range(3)]
    hi = [max(p[i] for p in pts) for i in range(3)]
    # Picks need some depth even for flat things.
    size = [round(max(hi[i] - lo[i], 0.1), 3) for i in range(3)]
    center = [round((hi[i] + lo[i]) / 2, 3) for i in range(3)]
    return {"class": "BoxCollider", "fields": {"pointerOnly": True, "size": size, "center": center}}


# ---------------------------------------------------------------- surprises


def rocking(id, base, amount, seconds):
    """A controller whose one state rocks the node about z around its own rotation and back."""
    keys = []
    steps = [0, 1, -0.75, 0.5, -0.25, 0]
    for k, s in enumerate(steps):
        keys.append({"t": round(seconds * k / (len(steps) - 1), 3),
                     "v": [base[0], base[1], round(base[2] + amount * s, 3)]})
    return {"id": id, "class": "AnimatorController", "fields": {"layers": [{"name": "Base", "entry": "Still",
        "states": [{"name": "Still"}, {"name": "Wobble", "clip": {"length": seconds, "tracks": [
            {"property": "localEulerAngles", "keys": keys}]}}],
        "transitions": [{"from": "Wobble", "to": "Still", "hasExitTime": True, "exitTime": 1}]}]}}


def surprise_components(kind, n, assets):
    if any(c["class"] == "Animator" for c in n.get("components", [])):
        raise SystemExit("%s has an animator of its own: give it its surprise by hand" % n["name"])
    if kind == "honk":
        return [{"class": "TapSurprise", "fields": {"clip": "sounds/bus_horn.wav", "delay": 0.8}}]
    base = n.get("transform", {}).get("rotation", [0, 0, 0])
    amount, seconds = (10, 0.8) if kind == "wobble" else (5, 1.6)
    id = "tap%s_%s" % (kind.capitalize(), "_".join(str(round(b)).replace("-", "m") for b in base))
    if id not in assets:
        assets[id] = rocking(id, base, amount, seconds)
    fields = {"state": "Wobble"}
    if SURPRISE_SOUNDS[kind]:
        fields.update({"clip": SURPRISE_SOUNDS[kind], "delay": 0.6})
    return [{"class": "Animator", "fields": {"controller": "#" + id}}, {"class": "TapSurprise", "fields": fields}]


# ---------------------------------------------------------------- levels


def find(nodes, path):
    name, _, rest = path.partition("/")
    for n in nodes:
        if n.get("name") == name:
            return find(n.get("children", []), rest) if rest else n
    raise SystemExit("no node %s" % path)


def strip(n, assets):
    """Takes away what an earlier run added."""
    comps = n.get("components", [])
    ours = [c for c in comps if c["class"] in OURS or c.get("fields", {}).get("pointerOnly")
            or (c["class"] == "Animator" and str(c.get("fields", {}).get("controller", "")).startswith("#tap"))]
    n["components"] = [c for c in comps if c not in ours]
    if not n["components"]:
        del n["components"]


def add(path, doc, name, surprise, assets):
    n = find(doc["nodes"], path)
    strip(n, assets)
    comps = n.setdefault("components", [])
    meshes = {a["id"]: a["fields"] for a in doc.get("assets", []) if a["class"] == "Mesh"}
    vol = volume_for(n, meshes)
    if vol:
        comps.append(vol)
    comps.append({"class": "TapName", "fields": {"text": name}})
    if surprise:
        comps += surprise_components(surprise, n, assets)


# ---------------------------------------------------------------- people

WAVE_BACK = {"name": "WaveBack", "clip": {"length": 1.3, "tracks": [
    {"path": "ArmR", "property": "localEulerAngles", "keys": [
        {"t": 0, "v": [0, 0, 6]}, {"t": 0.2, "v": [0, 0, 150]}, {"t": 0.4, "v": [0, 0, 125]},
        {"t": 0.6, "v": [0, 0, 150]}, {"t": 0.8, "v": [0, 0, 125]}, {"t": 1.0, "v": [0, 0, 150]},
        {"t": 1.3, "v": [0, 0, 6]}]},
    {"path": "Head", "property": "localEulerAngles", "keys": [
        {"t": 0, "v": [0, 0, 0]}, {"t": 0.25, "v": [0, 0, -8]}, {"t": 1.05, "v": [0, 0, -8]},
        {"t": 1.3, "v": [0, 0, 0]}]}]}}


def add_wave_back(controller):
    """A reaction layer state: the right arm waves and the head tilts, over whatever the person
    is doing, when the trigger "waveBack" is set."""
    f = controller["fields"]
    if not any(p["name"] == "waveBack" for p in f.setdefault("parameters", [])):
        f["parameters"].append({"name": "waveBack", "type": "Trigger"})
    layer = next((l for l in f["layers"] if l["name"] == "Reaction"), None)
    if layer is None:
        layer = {"name": "Reaction", "entry": "Still", "states": [{"name": "Still"}], "transitions": []}
        f["layers"].append(layer)
    layer["states"] = [st for st in layer["states"] if st["name"] != "WaveBack"] + [WAVE_BACK]
    layer["transitions"] = [t for t in layer["transitions"] if "WaveBack" not in (t["from"], t["to"])] + [
        {"from": "*", "to": "WaveBack", "conditions": [{"parameter": "waveBack", "mode": "If"}]},
        {"from": "WaveBack", "to": "Still", "hasExitTime": True, "exitTime": 1}]


def character_prefab():
    """The shared person answers a tap with a name (each level gives its own) and waves back."""
    path = os.path.join(OUT, CHARACTER)
    with open(path) as f:
        doc = json.load(f)
    person = doc["nodes"][0]
    strip(person, {})
    person["components"] += [
        {"class": "CapsuleCollider", "fields": {"pointerOnly": True, "center": [0, 1.0, 0], "radius": 0.38,
                                                "height": 2.0}},
        {"class": "TapName", "fields": {"text": "friend"}},
        {"class": "TapSurprise", "fields": {"trigger": "waveBack", "clip": "sounds/wave.wav", "delay": 0.5}}]
    for a in doc["assets"]:
        if a["class"] == "AnimatorController" and any(
                st["name"] == "Wave" for l in a["fields"]["layers"] for st in l["states"]):
            add_wave_back(a)
    write(path, doc)


def thing_prefab(file, name, surprise, volume):
    path = os.path.join(OUT, "prefabs", file)
    with open(path) as f:
        doc = json.load(f)
    doc["assets"] = [a for a in doc.get("assets", []) if not a["id"].startswith("tap")]
    root = doc["nodes"][0]
    strip(root, {})
    assets = {}
    root.setdefault("components", []).extend([volume, {"class": "TapName", "fields": {"text": name}}]
                                             + surprise_components(surprise, root, assets))
    doc["assets"] += list(assets.values())
    write(path, doc)


def name_copies(doc, table):
    for node_path, (name, center, size) in table.items():
        n = find(doc["nodes"], node_path)
        kids = [c for c in n.get("children", []) if c.get("name") != "TapVolume"]
        kids.append({"name": "TapVolume", "components": [
            {"class": "BoxCollider", "fields": {"pointerOnly": True, "size": size, "center": center}},
            {"class": "TapName", "fields": {"text": name}}]})
        n["children"] = kids


def name_people(doc, table):
    for node_path, name in table.items():
        try:
            n = find(doc["nodes"], node_path)
        except SystemExit:
            print("  no %s: left unnamed" % node_path)
            continue
        if n.get("instance") != CHARACTER:
            print("  %s is not the shared character: left unnamed" % node_path)
            continue
        n.setdefault("set", {})["TapName.text"] = name


def write(path, doc):
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=1) + "\n")


def main():
    character_prefab()
    for file, (name, surprise, volume) in THINGS.items():
        thing_prefab(file, name, surprise, volume)
    for file in sorted(set(LEVELS) | set(PEOPLE) | set(COPIES)):
        path = os.path.join(OUT, file)
        with open(path) as f:
            doc = json.load(f)
        doc["assets"] = [a for a in doc.get("assets", []) if not a["id"].startswith("tap")]
        assets = {}
        for node_path, (name, surprise) in LEVELS.get(file, {}).items():
            add(node_path, doc, name, surprise, assets)
        doc["assets"] += list(assets.values())
        name_copies(doc, COPIES.get(file, {}))
        name_people(doc, PEOPLE.get(file, {}))
        write(path, doc)


if __name__ == "__main__":
    main()
