#!/usr/bin/env python3
"""Writes the machine prefabs (prefabs/<machine>.json of the level build), their on-screen controls
(prefabs/<machine>_controls.json) and the machine playground (playground.json)
from the engine's primitive shapes.

A stage of tools/build_levels.py.
Each machine is a tree of joint nodes (unscaled pivots) with scaled shape nodes below them, in
bright colours, with a cab with windows and wheels or tracks; machines that drive stand on a
wheeled vehicle. Joint increments are per physics step of 0.02 s (0.8 degrees = 40 degrees/s).
"""
import json
import os

from level_paths import OUT, PREFABS
from make_character import BODY_PROFILE, LIMB_PROFILE, half_circle, mat, part

COLOURS = {
    "yellow": "#ffc928", "orange": "#ff8c1a", "red": "#ec4848", "blue": "#3096f0", "green": "#4cc448",
    "purple": "#9660dc", "pink": "#f468b4", "dark": "#343846", "grey": "#8a92a6", "glass": "#aae4ff",
    "steel": "#c8ccd8", "wood": "#d2a06e", "white": "#ffffff",
}


def materials(*names):
    return [{"id": n, "class": "Material", "fields": {"color": COLOURS[n], "shader": "Lit"}} for n in names]


# Toy machines are toon shaded like the characters, with the same dark outline round their big
# parts; glass, steel and small lamps go without (their outlines would cost more than they show).
OUTLINE = {"width": 2.5, "color": "#3d2133"}
NO_OUTLINE = ("glass", "steel", "white", "grey")


def toy_materials(*names):
    out = []
    for n in names:
        f = {"color": COLOURS[n], "shader": "Lit", "shading": "Toon"}
        if n not in NO_OUTLINE:
            f["outline"] = dict(OUTLINE)
        out.append({"id": n, "class": "Material", "fields": f})
    return out


# The toy pieces' own shapes, shared by the toy machines and kept low in triangles (the game also
# runs on a software renderer): a rounded box for the big parts and a barely rounded one for the
# small ones (both 1 m cubes, scaled by their nodes), a tooth (a blunt cone pointing up its y), a
# hub cap (a low dome), a lamp's lens (a flat dome) and a tyre (a ring round y, rounded at its edges).
TOY_MESHES = [
    {"id": "toyBody", "class": "Mesh", "fields": {"primitive": "RoundedBox", "size": [1, 1, 1], "radius": 0.12,
                                                  "segments": 2}},
    {"id": "toyBox", "class": "Mesh", "fields": {"primitive": "RoundedBox", "size": [1, 1, 1], "radius": 0.12,
                                                 "segments": 1}},
    {"id": "lensMesh", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 10, "profile": [
        [0, 0], [0.5, 0], [0.5, 0], [0.35, 0.35], [0, 0.5]]}},
    {"id": "tyreMesh", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 16, "profile": [
        [0.3, -0.5], [0.42, -0.48], [0.5, -0.35], [0.5, 0.35], [0.42, 0.48], [0.3, 0.5]]}},
    {"id": "toothMesh", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 8, "profile": [
        [0, 0], [0.5, 0], [0.5, 0], [0.2, 0.9], [0, 1]]}},
    {"id": "capMesh", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 14, "profile": [
        [0, 0], [0.5, 0], [0.5, 0], [0.45, 0.3], [0.3, 0.5], [0, 0.6]]}},
    # A flat ring round y, 1 across and 0.2 thick (a steering wheel, a hook's eye, a band).
    {"id": "ringMesh", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 12, "profile": [
        [0.5, 0], [0.4, 0.1], [0.3, 0], [0.4, -0.1], [0.5, 0]]}},
]

# Toy cabs are seen into: the cab's glass lets the seat and the driver show through.
CAB_GLASS = {"id": "cabGlass", "class": "Material", "fields": {"color": "#9adcff48", "shader": "Lit"}}


LAMP_TURNS = {"+z": [90, 0, 0], "-z": [-90, 0, 0], "+x": [0, 0, -90], "-x": [0, 0, 90]}


def lamp(name, material, pos, across, facing):
    """A round lamp `across` wide on a face of the machine, its lens bulging towards `facing`: a
    headlight ("lamp") or a red tail light ("red"), each a copy of its shared piece."""
    piece = {"lamp": "toy_headlight", "red": "toy_taillight"}[material]
    return node(name, pos, LAMP_TURNS[facing], scale=[across, across * 0.4, across], instance=piece_path(piece))


# ---------------------------------------------------------------- shared toy pieces
# Pieces that look the same on every machine are prefabs of their own (prefabs/toy_*.json), so
# that every machine copies one set of their meshes and materials: a wheel's tyre ring and hub
# cap, the beacon's base and dome, a headlight and a tail light, and the driver. A machine's
# recipe places them (node name, place, turn and size its own); pieces in the machine's own
# colours (cab, hubs, track wheels) are recipe functions.


def piece_path(name):
    return "prefabs/%s.json" % name


def piece_meshes(*ids):
    return [m for m in TOY_MESHES if m["id"] in ids]


def shown_only(name, n):
    """Stops the build if a shared piece holds more than shown parts: a volume, a body or a script
    in one would change how every machine that copies it moves."""
    for c in n.get("components", []):
        if c["class"] != "MeshRenderer":
            raise SystemExit("prefabs/%s.json: %s holds a %s; shared toy pieces hold mesh renderers only"
                             % (name, n["name"], c["class"]))
    for child in n.get("children", []):
        shown_only(name, child)


def piece_prefabs():
    """{name: prefab} of the shared pieces."""
    def one(root, materials, meshes):
        return {"assets": toy_materials(*materials) + piece_meshes(*meshes), "nodes": [root]}
    lamp_material = {"id": "lamp", "class": "Material", "fields": {"color": "#fff27a", "shader": "Unlit"}}
    lens = {"class": "MeshRenderer", "fields": {"mesh": "#lensMesh", "material": "#lamp", "castShadows": False}}
    tail = {"class": "MeshRenderer", "fields": {"mesh": "#lensMesh", "material": "#red", "castShadows": False}}
    # A wheel of radius 0.4 with its outer side at +x (a left wheel turns it half round).
    wheel = node("WheelTrim", children=[
        shape("TyreRing", "#tyreMesh", "dark", [0, 0, 0], [0.824, 0.34, 0.824], [0, 0, 90]),
        shape("HubCap", "#capMesh", "steel", [0.16, 0, 0], [0.24, 0.3, 0.24], [0, 0, -90], shadows=False)])
    beacon = node("BeaconTrim", children=[
        shape("BeaconBase", "cylinder", "dark", [0, -0.06, 0], [0.32, 0.06, 0.32], shadows=False),
        shape("BeaconDome", "#capMesh", "orange", [0, 0.07, 0], [0.24, 0.24, 0.24], shadows=False)])
    return {
        "toy_wheel": one(wheel, ("dark", "steel"), ("tyreMesh", "capMesh")),
        "toy_beacon": one(beacon, ("dark", "orange"), ("capMesh",)),
        "toy_headlight": {"assets": [lamp_material] + piece_meshes("lensMesh"),
                          "nodes": [node("Headlight", components=[lens])]},
        "toy_taillight": one(node("TailLight", components=[tail]), ("red",), ("lensMesh",)),
        "toy_driver": driver_prefab(),
    }


def toy_assets(*names):
    """The toon materials `names`, the lamp's and the toy pieces' meshes of a toy machine prefab."""
    return toy_materials(*names) + [
        {"id": "lamp", "class": "Material", "fields": {"color": "#fff27a", "shader": "Unlit"}}, CAB_GLASS] + TOY_MESHES


# ---------------------------------------------------------------- the driver

def driver_prefab():
    """The driver every toy cab seats: a small person of the character model's parts (its body and
    limb profiles, its toon materials), sitting with the hands forward on a wheel, in a pink shirt
    (it shows against every cab's colour) and a yellow hard hat. About 1 unit tall from the seat to
    the hat, facing +z; each cab scales it to its room. It is small on the screen and behind glass:
    its own meshes take few steps, it has no outline and only the parts that show at that size (eyes
    and a smile, no nose or hands). One file, so that every machine shares its meshes and
    materials."""
    meshes = [
        {"id": "driverBall", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 12,
                                                         "profile": half_circle(6)}},
        {"id": "driverBead", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 6,
                                                         "profile": half_circle(4)}},
        {"id": "driverBody", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 8,
                                                         "profile": BODY_PROFILE}},
        {"id": "driverLimb", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 8,
                                                         "profile": LIMB_PROFILE}},
        {"id": "driverHat", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 12, "profile": [
            [0.58, 0], [0.5, 0.03], [0.46, 0.3], [0.26, 0.47], [0, 0.5]]}},
    ]
    looks = [mat("skin", "#eebf99", outline=False), mat("clothes", "#ff5c8a", outline=False),
             mat("hat", "#ffca28", outline=False),
             mat("eye", "#2a1f33", outline=False),
             mat("mouth", "#b3304d", outline=False)]

    def arm(side):
        # From the shoulder forward and a little down to the wheel.
        return part("Arm" + side, "#driverLimb", "clothes", (0.2 * (1 if side == "R" else -1), 0.42, 0.14),
                    (0.11, 0.16, 0.11), (70, 0, 0), shadows=False)

    head = part("Head", "#driverBall", "skin", (0, 0.74, 0.02), (0.42, 0.4, 0.4), shadows=False, children=[
        part("Hat", "#driverHat", "hat", (0, 0.16, -0.02), (1.08, 0.9, 1.1), shadows=False),
        part("EyeL", "#driverBead", "eye", (-0.16, 0.03, 0.44), (0.12, 0.16, 0.1), shadows=False),
        part("EyeR", "#driverBead", "eye", (0.16, 0.03, 0.44), (0.12, 0.16, 0.1), shadows=False),
        part("Smile", "#driverBead", "mouth", (0, -0.2, 0.43), (0.2, 0.07, 0.06), shadows=False)])
    body = part("Body", "#driverBody", "clothes", (0, 0.28, 0), (0.8, 0.85, 0.7), shadows=False)
    root = {"name": "Driver", "children": [body, arm("L"), arm("R"), head]}
    return {"assets": meshes + looks, "nodes": [root]}


def cab_inside(w, h, d, driven):
    """A toy cab's seat (its back: the cushion is under the window line), steering wheel and
    (with `driven`) its driver, seen through the glass; the driver sits at the window line."""
    sill = -h * 0.13
    s = round(min(h * 0.62, w * 0.8, d * 0.8), 3)
    parts = [shape("Seat", "box", "dark", [0, sill + s * 0.3, -d * 0.3], [w * 0.4, s * 0.6, 0.06],
                   shadows=False),
             shape("SteeringWheel", "#ringMesh", "dark", [0, sill + s * 0.35, d * 0.22], [s * 0.3, s * 0.3, s * 0.3],
                   [-60, 0, 0], shadows=False)]
    if driven:
        parts.append(node("Driver", [0, sill, -d * 0.06], scale=[s, s, s], instance=piece_path("toy_driver")))
    return parts


def sprites(*names):
    return [{"id": n, "class": "Sprite", "fields": {"file": "sprites/" + n + ".png"}} for n in names]


def node(name, pos=None, rot=None, children=None, components=None, id=None, scale=None, **extra):
    n = {"name": name}
    if id:
        n["id"] = id
    t = {}
    if pos:
        t["position"] = pos
    if rot:
        t["rotation"] = rot
    if scale:
        t["scale"] = scale
    if t:
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    n.update(extra)
    return n


def shape(name, primitive, material, pos, scale, rot=None, shadows=True, tap=None, horn=False):
    """A shape `scale` big (full sizes: the cylinder and capsule primitives are two units tall), a
    built-in primitive or a mesh asset ("#capMesh"). `tap` names it: a tap on it says the name (and
    honks the horn after, with `horn`)."""
    if primitive in ("cylinder", "capsule"):
        scale = [scale[0], scale[1] / 2, scale[2]]
    if primitive.startswith("#"):
        fields = {"mesh": primitive, "material": "#" + material}
    else:
        fields = {"primitive": primitive, "material": "#" + material}
    if not shadows:
        fields["castShadows"] = False
    comps = [{"class": "MeshRenderer", "fields": fields}]
    if tap:
        comps += tap_volume(primitive) + tap_name(tap, horn)
    return node(name, pos, rot, scale=scale, components=comps)


# ---------------------------------------------------------------- answers to taps


def tap_volume(primitive="box", size=None, center=None):
    """A volume for the pointer alone (it changes nothing in how the machine moves), the size of
    the primitive shape on its node unless given."""
    if primitive == "sphere":
        fields = {"pointerOnly": True}
        if size:
            fields["radius"] = size
        if center:
            fields["center"] = center
        return [{"class": "SphereCollider", "fields": fields}]
    fields = {"pointerOnly": True, "size": size or ([1, 2, 1] if primitive in ("cylinder", "capsule") else [1, 1, 1])}
    if center:
        fields["center"] = center
    return [{"class": "BoxCollider", "fields": fields}]


def tap_name(text, horn=False):
    """The name said on a tap; a machine's body honks its horn once the name is said."""
    out = [{"class": "TapName", "fields": {"text": text}}]
    if horn:
        out.append({"class": "TapSurprise", "fields": {"clip": "sounds/honk.wav", "delay": 0.8}})
    return out


def door_swing(id, angle):
    """A cab door swings open on its hinge by `angle` degrees about y and shuts again."""
    return {"id": id, "class": "AnimatorController", "fields": {"layers": [{"name": "Base", "entry": "Shut",
        "states": [{"name": "Shut"}, {"name": "Open", "clip": {"length": 1.4, "tracks": [
            {"property": "localEulerAngles", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.35, "v": [0, angle, 0]},
                                                      {"t": 0.95, "v": [0, angle, 0]}, {"t": 1.4, "v": [0, 0, 0]}]}]}}],
        "transitions": [{"from": "Open", "to": "Shut", "hasExitTime": True, "exitTime": 1}]}]}}


TAP_ASSETS = [
    door_swing("doorSwing", 75), door_swing("doorSwingRight", -75),
    # The light on the cab's roof blinks three times.
    {"id": "lightBlink", "class": "AnimatorController", "fields": {"layers": [{"name": "Base", "entry": "Off",
        "states": [{"name": "Off"}, {"name": "Blink", "clip": {"length": 0.9, "tracks": [
            {"path": "Glow", "property": "active", "keys": [{"t": k * 0.15, "v": k % 2 == 0} for k in range(6)]},
            {"path": "Lamp", "property": "localScale", "keys": [
                {"t": k * 0.15, "v": [0.3, 0.1, 0.3] if k % 2 == 0 else [0.26, 0.08, 0.26]} for k in range(6)]}]}}],
        "transitions": [{"from": "Blink", "to": "Off", "hasExitTime": True, "exitTime": 1}]}]}},
]


def tap_label():
    """The label that shows a tapped thing's name near the finger (on a screen-space canvas; it
    uses the sprite "label", a white rounded panel)."""
    word = node("Word", id="tapWord", components=[
        {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, -8]}},
        {"class": "Text", "fields": {"text": "", "fontSize": 34, "bold": True, "alignment": "MiddleCenter",
                                     "color": "#6a3a8c"}}])
    bubble = node("Bubble", id="tapBubble", components=[
        {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
                                           "sizeDelta": [230, 84]}},
        {"class": "CanvasGroup", "fields": {"blocksRaycasts": False}},
        {"class": "Image", "fields": {"sprite": "#label", "color": "#fff4c4", "raycastTarget": False}}],
        children=[word])
    return node("TapLabel", components=[
        {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"class": "TapLabel", "fields": {"bubble": "#tapBubble/RectLayout", "label": "#tapWord/Text",
                                         "group": "#tapBubble/CanvasGroup"}}], children=[bubble])


def with_tap_assets(doc):
    """Adds what the cab's door and light need to a machine prefab."""
    have = {a["id"] for a in doc["assets"]}
    extra = [a for a in materials("orange", "dark") if a["id"] not in have]
    if "lamp" not in have:
        extra.append({"id": "lamp", "class": "Material", "fields": {"color": "#fff27a", "shader": "Unlit"}})
    doc["assets"] += extra + [a for a in TAP_ASSETS if a["id"] not in have]
    return doc


def cab(pos, size, colour, door=True, toy=False, driven=True):
    """A cab box with a front window and two side windows (the cab faces +z of its node). With
    `door`, each side is a door that swings open when tapped, and a light on the roof blinks when
    tapped. A `toy` cab is rounded and glazed all round above its coloured lower half, with corner
    posts, a seat, a steering wheel and (`driven`) the driver inside, a rounded roof, two
    headlights, and a dome on its light."""
    w, h, d = size
    box = "#toyBody" if toy else "box"
    glass = "cabGlass" if toy else "glass"
    parts = [
        shape("CabBox", box, glass if toy else colour, [0, 0, 0], [w, h, d], tap="cab"),
        shape("Roof", "#toyBox" if toy else "box", "white", [0, h / 2 + 0.04, 0], [w + 0.08, 0.08, d + 0.08]),
        shape("FrontWindow", "box", glass, [0, h * 0.12, d / 2 + 0.01], [w * 0.8, h * 0.5, 0.04], shadows=False),
    ]
    if toy:
        sill = -h * 0.13  # the windows' lower edge
        parts.append(shape("CabLower", "#toyBox", colour, [0, (sill - h / 2) / 2, 0],
                           [w + 0.02, sill + h / 2, d + 0.02]))
        parts += [shape("Post%d" % k, "box", colour, [sx * (w / 2 - 0.02), (sill + h / 2) / 2, sz * (d / 2 - 0.02)],
                        [0.09, h / 2 - sill, 0.09], shadows=False)
                  for k, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]
        parts += cab_inside(w, h, d, driven)
    if not door:
        parts += [shape(name, "box", glass, [side * (w / 2 + 0.01), h * 0.12, 0], [0.04, h * 0.5, d * 0.7],
                        shadows=False) for name, side in (("LeftWindow", -1), ("RightWindow", 1))]
        return node("Cab", pos, children=parts)
    # Each hinge is a door's front edge; the door reaches back from it and swings outwards.
    dw, dh = d * 0.75, h * 0.85
    for name, side in (("LeftDoor", -1), ("RightDoor", 1)):
        parts.append(node(name, [side * (w / 2 + 0.025), -h * 0.05, dw / 2], components=tap_volume(
            size=[0.08, dh, dw], center=[0, 0, -dw / 2]) + tap_name("door") + [
            {"class": "Animator", "fields": {"controller": "#doorSwing" if side < 0 else "#doorSwingRight"}},
            {"class": "TapSurprise", "fields": {"state": "Open", "clip": "sounds/door.wav"}}], children=[
            shape("DoorPanel", "box", glass if toy else colour, [0, 0, -dw / 2], [0.04, dh, dw]),
            shape("DoorWindow", "box", glass, [side * 0.01, h * 0.17, -dw / 2], [0.04, h * 0.45, dw * 0.75],
                  shadows=False),
            shape("Handle", "box", "dark", [side * 0.03, -h * 0.08, -dw * 0.85], [0.03, 0.05, 0.12],
                  shadows=False)] + door_toy(h, dh, dw, side, colour, toy)))
    beacon = [shape("Lamp", "cylinder", "orange", [0, 0, 0], [0.26, 0.16, 0.26]),
              dict(shape("Glow", "sphere", "lamp", [0, 0.04, 0], [0.4, 0.4, 0.4], shadows=False), active=False)]
    if toy:
        beacon.append(node("Trim", instance=piece_path("toy_beacon")))
        parts += [lamp("Headlight%d" % i, "lamp", [s * w * 0.32, -h * 0.3, d / 2 + 0.01], 0.16, "+z")
                  for i, s in enumerate((-1, 1))]
        parts.append(shape("BackWindow", "box", "glass", [0, h * 0.12, -d / 2 - 0.01], [w * 0.7, h * 0.45, 0.04],
                           shadows=False))
    parts.append(node("Beacon", [0, h / 2 + 0.12, -d * 0.25], components=tap_volume(
        "sphere", size=0.18) + tap_name("light") + [
        {"class": "Animator", "fields": {"controller": "#lightBlink"}},
        {"class": "TapSurprise", "fields": {"state": "Blink", "clip": "sounds/blink.wav", "delay": 0.5}}],
        children=beacon))
    return node("Cab", pos, children=parts)


def door_toy(h, dh, dw, side, colour, toy):
    """A toy cab door's coloured lower half, under its glass (the door's node is h * 0.05 below
    the cab's middle)."""
    if not toy:
        return []
    low, sill = -dh / 2, -h * 0.08
    return [shape("DoorLower", "#toyBox", colour, [side * 0.01, (low + sill) / 2, -dw / 2],
                  [0.07, sill - low, dw + 0.02])]


def tracks(length, gap, along="z", toy=None):
    """Two crawler tracks with rollers, along x or z of the machine. A `toy` track (the colour of
    its wheels) is a rounded belt with treads on top, a big wheel at each end and coloured hubs."""
    out = []
    for i, side in enumerate((-gap / 2, gap / 2)):
        pos = [side, 0.35, 0] if along == "z" else [0, 0.35, side]
        size = [0.5, 0.7, length] if along == "z" else [length, 0.7, 0.5]
        rollers = []
        for k in range(4):
            off = -length / 2 + 0.45 + k * (length - 0.9) / 3
            rpos = [0.28 if side > 0 else -0.28, 0, off] if along == "z" else [off, 0, 0.28 if side > 0 else -0.28]
            rollers.append(shape("Roller%d" % k, "cylinder", "steel", rpos, [0.36, 0.06, 0.36], [0, 0, 90]
                                 if along == "z" else [90, 0, 0], shadows=False))
        if toy:
            rollers += toy_track(length, side, along, toy)
        out.append(node("Track%d" % i, pos, children=[
            shape("Belt", "#toyBox" if toy else "box", "dark", [0, 0, 0], size, tap="track")] + rollers))
    return out


def toy_track(length, side, along, colour):
    """A toy track's end wheels, hub caps and treads (shown only)."""
    def at(x, y, z):  # a place along the track, out to its side by z
        return [z, y, x] if along == "z" else [x, y, z]
    out_side = 0.29 if side > 0 else -0.29
    turn = [0, 0, 90] if along == "z" else [90, 0, 0]
    cap_turn = ([0, 0, -90] if side > 0 else [0, 0, 90]) if along == "z" else ([90, 0, 0] if side > 0 else [-90, 0, 0])
    parts = []
    for k, end in enumerate((-1, 1)):
        x = end * (length / 2 - 0.32)
        parts += [shape("EndWheel%d" % k, "cylinder", colour, at(x, 0, out_side), [0.56, 0.05, 0.56], turn,
                        shadows=False),
                  shape("EndCap%d" % k, "#capMesh", "steel", at(x, 0, out_side * 1.1), [0.26, 0.2, 0.26],
                        cap_turn, shadows=False)]
    treads = 5
    for k in range(treads):
        x = -length / 2 + 0.3 + k * (length - 0.6) / (treads - 1)
        size = [0.52, 0.06, 0.12] if along == "z" else [0.12, 0.06, 0.52]
        parts.append(shape("Tread%d" % k, "box", "grey", at(x, 0.36, 0), size, shadows=False))
    return parts


def wheel(name, pos, radius=0.4, id=None, toy=None):
    """A wheel node (turned by the vehicle) with its tyre and hub. A `toy` wheel (the colour of its
    hub) has a round tyre with a tread ring and a domed hub cap on the outer side."""
    parts = [
        shape("Tyre", "cylinder", "dark", [0, 0, 0], [radius * 2, 0.3, radius * 2], [0, 0, 90], tap="wheel"),
        shape("Hub", "cylinder", toy or "steel", [0, 0, 0], [radius, 0.32, radius], [0, 0, 90], shadows=False),
    ]
    if toy:
        size = round(radius / 0.4, 3)
        parts.append(node("Trim", rot=[0, 180, 0] if pos[0] < 0 else None,
                          scale=[1, size, size] if size != 1 else None, instance=piece_path("toy_wheel")))
    return node(name, pos, id=id, children=parts)


def vehicle(wheel_ids, steer_ids, mass=900, motor=1400, size=(2, 0.8, 3.2), center=(0, 0.8, 0)):
    return [
        {"class": "Rigidbody", "fields": {"mass": mass, "angularDrag": 0.5}},
        {"class": "BoxCollider", "fields": {"size": list(size), "center": list(center)}},
        {"class": "WheeledVehicle", "fields": {
            "wheels": [{"node": "#" + w, "radius": 0.4, "suspension": 0.3, "steers": w in steer_ids} for w in wheel_ids],
            "motorForce": motor, "maxSteerAngle": 30, "rollInfluence": 0.05}},
    ]


def four_wheels(x, zf, zb, y=0.4, prefix="w", toy=None):
    ids = [prefix + "fl", prefix + "fr", prefix + "bl", prefix + "br"]
    pos = [[-x, y, zf], [x, y, zf], [-x, y, zb], [x, y, zb]]
    return ids, [wheel(n.upper(), p, id=n, toy=toy) for n, p in zip(ids, pos)]


def view(pos, rot):
    return node("View", pos, rot, id="view")


# ---------------------------------------------------------------- machines


def excavator(name, colour, cutter=False):
    """Faces +x: the upper structure swings about y, boom, arm and bucket pivot about z."""
    # The cutter's disc is a kinematic volume, so that it touches what it cuts; it says its name.
    tip = [node("Cutter", [1.7, 0, 0], id="cutter", components=[
        {"class": "Rigidbody", "fields": {"isKinematic": True}},
        {"class": "SphereCollider", "fields": {"radius": 0.45}}] + tap_name("cutter"), children=[
        shape("Disc", "cylinder", "red", [0, 0, 0], [0.9, 0.2, 0.9], [90, 0, 0]),
        shape("Hub", "sphere", "steel", [0, 0, 0], [0.4, 0.4, 0.4])])] if cutter else [
        node("Bucket", [1.8, 0, 0], [0, 0, -40], id="bucket", children=[
            shape("Scoop", "#toyBody", "dark", [0.35, -0.15, 0], [0.7, 0.5, 0.9], tap="bucket"),
            shape("Teeth", "#toyBox", "steel", [0.72, -0.32, 0], [0.1, 0.14, 0.9], tap="bucket"),
            node("Tip", [0.7, -0.4, 0], id="tip")] + bucket_toy(colour))]
    arm = node("Arm", [2.6, 0, 0], [0, 0, -70], id="arm", children=[
        shape("Stick", "#toyBox", colour, [0.9, 0, 0], [1.9, 0.3, 0.3], tap="arm"),
        shape("StickPin", "cylinder", "steel", [0, 0, 0], [0.22, 0.42, 0.22], [90, 0, 0], shadows=False),
        shape("BucketPin", "cylinder", "steel", [1.8, 0, 0], [0.2, 0.4, 0.2], [90, 0, 0], shadows=False)] + tip)
    boom = node("Boom", [0.9, 0.55, 0], [0, 0, 25], id="boom", children=[
        shape("BoomBeam", "#toyBody", colour, [1.3, 0, 0], [2.7, 0.4, 0.4], tap="boom"),
        shape("BoomPin", "cylinder", "steel", [0, 0, 0], [0.3, 0.5, 0.3], [90, 0, 0], shadows=False),
        shape("Cylinder", "cylinder", "steel", [0.9, -0.3, 0], [0.16, 1.6, 0.16], [0, 0, 70], shadows=False),
        shape("CylinderSleeve", "cylinder", "dark", [0.6, -0.4, 0], [0.22, 0.8, 0.22], [0, 0, 70], shadows=False),
        arm])
    body = node("Body", [0, 0.75, 0], id="body", children=[
        shape("Deck", "#toyBody", colour, [0, 0.25, 0], [2.6, 0.5, 2.0], tap="excavator", horn=True),
        shape("Counterweight", "#toyBox", "dark", [-1.25, 0.45, 0], [0.4, 0.7, 1.8], tap="excavator",
              horn=True),
        shape("Turntable", "cylinder", "dark", [0, -0.02, 0], [1.6, 0.1, 1.6], shadows=False),
        shape("Stripe", "box", "red", [-1.46, 0.55, 0], [0.02, 0.14, 1.6], shadows=False),
        shape("EngineHood", "#toyBox", colour, [-0.75, 0.6, -0.45], [0.9, 0.3, 0.9]),
        shape("Exhaust", "cylinder", "dark", [-0.6, 0.95, -0.7], [0.12, 0.5, 0.12], shadows=False),
        shape("ExhaustCap", "cylinder", "steel", [-0.6, 1.21, -0.7], [0.16, 0.04, 0.16], shadows=False),
        lamp("Headlight0", "lamp", [1.3, 0.3, -0.6], 0.18, "+x"),
        lamp("Headlight1", "lamp", [1.3, 0.3, 0.6], 0.18, "+x"),
        node("CabMount", [-0.2, 0.95, 0.45], [0, 90, 0], children=[
            cab([0, 0, 0], [0.9, 0.9, 1.0], colour, toy=True)]),
        boom])
    fields = {"body": "#body", "lBow": "#boom", "arm": "#arm",
              "minBody": -120, "maxBody": 120, "minLBow": -15, "maxLBow": 45, "minArm": -110, "maxArm": -30,
              "value": [0, 0, 0.8], "bodyvalue": [0, 0.8, 0]}
    if cutter:
        comp = {"class": "ExcavatorCutterControl", "fields": fields}
    else:
        fields.update({"hand": "#bucket", "minHand": -100, "maxHand": 10, "projector": "#marker", "pos": "#tip"})
        comp = {"class": "ExcavatorControl", "fields": fields}
    children = tracks(3.2, 1.7, along="x", toy=colour) + [body, view([-7, 6, -8], [25, 40, 0])]
    if not cutter:
        children.append(node("Marker", [3, 0.03, 0], id="marker", children=[
            shape("Ring", "cylinder", "pink", [0, 0, 0], [0.6, 0.02, 0.6], shadows=False)]))
    return {"assets": toy_assets(colour, "dark", "steel", "glass", "white", "red", "pink", "grey", "orange"),
            "nodes": [node(name, id="root", components=[comp], children=children)]}


def bucket_toy(colour):
    """The excavator bucket's shown toy parts: a coloured back, side plates and five teeth."""
    parts = [shape("BucketBack", "#toyBox", colour, [0.05, -0.05, 0], [0.16, 0.56, 0.96]),
             shape("SideLeft", "#toyBox", colour, [0.35, -0.15, -0.47], [0.66, 0.46, 0.06], shadows=False),
             shape("SideRight", "#toyBox", colour, [0.35, -0.15, 0.47], [0.66, 0.46, 0.06], shadows=False)]
    parts += [shape("Tooth%d" % k, "#toothMesh", "steel", [0.76, -0.32, -0.36 + k * 0.18], [0.12, 0.2, 0.12],
                    [0, 0, -90], shadows=False) for k in range(5)]
    return parts


def compact_excavator():
    """Faces +z: boom and arm pivot about x. The bucket is tested on its z angle and turned by
    twice the whole increment: the increment's tiny z part counts the bucket's steps, so that the
    bucket curls about x (as the boom and arm do) and stops within its z limits."""
    # The bucket's tip is a kinematic volume, so that it digs into what it touches; the load of
    # earth it lifts waits hidden in the scoop.
    teeth = [shape("Tooth%d" % k, "#toothMesh", "steel", [-0.22 + k * 0.11, -0.42, 0.5], [0.08, 0.14, 0.08],
                   [180, 0, 0], shadows=False) for k in range(5)]
    bucket = node("BucketMount", [0, 0, 1.5], children=[node("Bucket", id="bucket", children=[
        shape("Scoop", "#toyBody", "dark", [0, -0.2, 0.25], [0.6, 0.4, 0.5], tap="bucket"),
        shape("Teeth", "#toyBox", "steel", [0, -0.38, 0.5], [0.6, 0.08, 0.08], tap="bucket"),
        node("Tip", [0, -0.2, 0.3], id="bucketTip", components=[
            {"class": "Rigidbody", "fields": {"isKinematic": True}},
            {"class": "SphereCollider", "fields": {"radius": 0.3}}] + tap_name("bucket")),
        node("Load", [0, -0.02, 0.25], id="bucketLoad", active=False, scale=[0.55, 0.3, 0.45], components=[
            {"class": "MeshRenderer", "fields": {"primitive": "sphere", "material": "#earth"}}]),
        shape("BucketBack", "#toyBox", "green", [0, -0.12, 0.02], [0.64, 0.4, 0.1]),
        shape("BucketPin", "cylinder", "steel", [0, 0, 0], [0.14, 0.7, 0.14], [0, 0, 90], shadows=False)]
        + teeth)])
    arm = node("Arm", [0, 0, 1.6], [50, 0, 0], id="arm", children=[
        shape("Stick", "#toyBox", "green", [0, 0, 0.75], [0.22, 0.22, 1.5], tap="arm"),
        shape("StickPin", "cylinder", "steel", [0, 0, 0], [0.16, 0.4, 0.16], [0, 0, 90], shadows=False),
        shape("StickStripe", "box", "yellow", [0, 0.115, 0.75], [0.12, 0.02, 1.1], shadows=False), bucket])
    boom = node("Boom", [0, 0.55, 0.7], [-30, 0, 0], id="boom", children=[
        shape("BoomBeam", "#toyBody", "green", [0, 0, 0.8], [0.3, 0.3, 1.7], tap="boom"),
        shape("BoomPin", "cylinder", "steel", [0, 0, 0], [0.2, 0.44, 0.2], [0, 0, 90], shadows=False),
        shape("Cylinder", "cylinder", "steel", [0, -0.2, 0.6], [0.1, 1.0, 0.1], [90, 0, 0], shadows=False),
        shape("CylinderSleeve", "cylinder", "dark", [0, -0.2, 0.35], [0.14, 0.5, 0.14], [90, 0, 0], shadows=False),
        shape("BoomStripe", "box", "yellow", [0, 0.155, 0.8], [0.16, 0.02, 1.3], shadows=False), arm])
    deck = node("Deck", [0, 0.6, 0], children=[
        shape("DeckBox", "#toyBody", "green", [0, 0.2, 0], [1.4, 0.4, 1.5], tap="excavator", horn=True),
        shape("Turntable", "cylinder", "dark", [0, -0.02, 0], [1.2, 0.08, 1.2], shadows=False),
        shape("Counterweight", "#toyBox", "dark", [0, 0.3, -0.8], [1.3, 0.4, 0.3]),
        shape("Stripe", "box", "yellow", [0, 0.3, -0.96], [1.1, 0.1, 0.02], shadows=False),
        shape("Exhaust", "cylinder", "dark", [0.5, 0.65, -0.5], [0.1, 0.5, 0.1], shadows=False),
        shape("ExhaustCap", "cylinder", "steel", [0.5, 0.91, -0.5], [0.14, 0.04, 0.14], shadows=False),
        lamp("Headlight0", "lamp", [-0.5, 0.25, 0.76], 0.16, "+z"),
        lamp("Headlight1", "lamp", [0.5, 0.25, 0.76], 0.16, "+z"),
        cab([0, 0.85, -0.2], [0.9, 0.9, 0.9], "green", toy=True), boom])
    comp = {"class": "CompactExcavatorControl", "fields": {
        "lBow": "#boom", "arm": "#arm", "hand": "#bucket",
        "minLBow": -50, "maxLBow": 10, "minArm": 10, "maxArm": 80, "minHand": -0.3, "maxHand": 0.3,
        "value": [0.8, 0, 0.005]}}
    return {"assets": toy_assets("green", "dark", "steel", "glass", "white", "yellow", "grey") + [
        {"id": "earth", "class": "Material", "fields": {"color": "#9a6a3e", "shader": "Lit"}}],
            "nodes": [node("CompactExcavator", id="root", components=[comp],
                           children=tracks(1.9, 1.1, toy="yellow") + [deck, view([5, 4, -5], [25, -40, 0])])]}


def hook_block(colour):
    """The shown toy parts of a hook block: a pulley wheel, striped cheeks, and the hook's eye
    and point under its shank."""
    return [shape("Pulley", "cylinder", "steel", [0, 0.1, 0], [0.34, 0.54, 0.34], [0, 0, 90], shadows=False),
            shape("CheekLeft", "box", colour, [-0.27, 0, 0], [0.06, 0.46, 0.46], shadows=False),
            shape("CheekRight", "box", colour, [0.27, 0, 0], [0.06, 0.46, 0.46], shadows=False),
            shape("BlockStripe", "box", "dark", [0, -0.05, 0.205], [0.4, 0.08, 0.02], shadows=False),
            shape("HookEye", "#ringMesh", "steel", [0, -0.72, 0], [0.34, 0.5, 0.34], [90, 0, 0], shadows=False),
            shape("HookPoint", "#toothMesh", "steel", [0, -0.8, 0.14], [0.08, 0.16, 0.08], shadows=False)]


def outriggers(x, zs, colour):
    """A truck crane's folded legs: a beam and a round foot at each corner (shown only)."""
    out = []
    for k, (sx, z) in enumerate((sx, z) for z in zs for sx in (-1, 1)):
        out += [shape("Outrigger%d" % k, "box", colour, [sx * x, 0.65, z], [0.3, 0.2, 0.3], shadows=False),
                shape("OutriggerFoot%d" % k, "cylinder", "dark", [sx * (x + 0.05), 0.5, z], [0.3, 0.1, 0.3],
                      shadows=False)]
    return out


def warning_stripes(name, length, pos, along, count, colour="yellow"):
    """Short bands across a beam, every other one in `colour` (a toy's warning paint)."""
    out = []
    for k in range(count):
        off = -length / 2 + (k + 0.5) * length / count
        p = list(pos)
        p[2 if along == "z" else 1] += off
        out.append(shape("%s%d" % (name, k), "box", colour, p, [0.02, 0.14, 0.12] if along == "z" else
                         [0.02, 0.12, 0.14], shadows=False))
    return out


def mobile_crane():
    """Faces +z: superstructure swings about y, the boom luffs about x, two sections slide along z;
    the rope (15 units long at scale 1) and the hook block hang from the last section's tip."""
    # Turned back by the boom's starting angle, so that the rope starts hanging straight down.
    rope = node("RopeHolder", [0, -0.2, 1.5], [45, 0, 0], children=[
        node("Rope", id="rope", scale=[1, 0.12, 1], components=[
            {"class": "CraneHandleUpandDown", "fields": {"craneHandle": "#hook", "speed": 0.25, "highPoint": 0.1,
                                                         "lowPoint": 2.2}}],
             children=[shape("Line", "cylinder", "dark", [0, -7.5, 0], [0.05, 15, 0.05], shadows=False)]),
        node("HookBlock", [0, -1.8, 0], id="hook", components=[
            {"class": "BoxCollider", "fields": {"size": [0.6, 0.7, 0.6], "center": [0, -0.2, 0]}},
            {"class": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
            {"class": "Hook"}, {"class": "TapName", "fields": {"text": "hook"}}], children=[
            shape("Block", "#toyBody", "yellow", [0, 0, 0], [0.5, 0.4, 0.4]),
            shape("Hook", "capsule", "steel", [0, -0.4, 0], [0.16, 0.5, 0.16])] + hook_block("red"))])
    section2 = node("Section2", [0, 0, 0.2], id="arm3", children=[
        shape("Beam2", "#toyBox", "white", [0, 0, 0.7], [0.3, 0.3, 1.6], tap="boom"),
        shape("TipPulley", "cylinder", "steel", [0, -0.05, 1.45], [0.26, 0.34, 0.26], [0, 0, 90], shadows=False),
        rope])
    section1 = node("Section1", [0, 0, 0.4], id="arm2", children=[
        shape("Beam1", "#toyBox", "yellow", [0, 0, 0.9], [0.4, 0.4, 1.9], tap="boom")]
        + warning_stripes("Beam1Band", 1.4, [0.21, 0, 0.9], "z", 3, "dark") + [section2])
    boom = node("Boom", [0, 1.0, 0.3], [-45, 0, 0], id="boom", children=[
        shape("BoomBase", "#toyBody", "red", [0, 0, 0.9], [0.55, 0.55, 2.1], tap="boom"),
        shape("BoomPin", "cylinder", "steel", [0, 0, 0], [0.3, 0.66, 0.3], [0, 0, 90], shadows=False),
        shape("BoomStripe", "box", "white", [0, 0.285, 0.9], [0.3, 0.02, 1.7], shadows=False),
        shape("LuffCylinder", "cylinder", "steel", [0, -0.4, 0.5], [0.12, 1.0, 0.12], [80, 0, 0], shadows=False),
        section1])
    superstructure = node("Superstructure", [0, 1.3, -0.8], id="body", children=[
        shape("Turntable", "cylinder", "dark", [0, 0.05, 0], [1.4, 0.1, 1.4]),
        shape("House", "#toyBody", "red", [0, 0.45, -0.2], [1.4, 0.7, 1.6], tap="crane", horn=True),
        shape("HouseStripe", "box", "white", [0, 0.45, -1.01], [1.2, 0.14, 0.02], shadows=False),
        shape("HouseGrille", "#toyBox", "dark", [-0.71, 0.45, -0.5], [0.02, 0.3, 0.6], shadows=False),
        cab([0.8, 0.6, 0.3], [0.6, 0.8, 0.8], "red", door=False, toy=True), boom])
    ids, wheels = four_wheels(1.0, 1.2, -1.4, toy="yellow")
    comp = {"class": "MobileCrane", "fields": {
        "body": "#body", "lBow": "#boom", "arm2": "#arm2", "arm3": "#arm3",
        "minBody": -150, "maxBody": 150, "minLBow": -55, "maxLBow": -5, "maxArmEx": 0.2, "minArmEx": 1.4,
        "bodycontroll": "CraneSwing", "LBowRotation": "CraneBoom", "ArmEx": "CraneTelescope",
        "speedY": [0, 0.6, 0], "speedX": [0.6, 0, 0], "armspeed": [0, 0, 0.02]}}
    chassis = [shape("Chassis", "#toyBody", "red", [0, 0.85, 0], [2.0, 0.5, 4.0], tap="crane", horn=True),
               cab([0, 1.45, 1.55], [1.7, 0.8, 0.7], "red", toy=True, driven=False),
               shape("Bumper", "#toyBox", "dark", [0, 0.7, 2.02], [1.9, 0.2, 0.12], shadows=False),
               lamp("BackLight0", "red", [-0.75, 0.9, -2.01], 0.16, "-z"),
               lamp("BackLight1", "red", [0.75, 0.9, -2.01], 0.16, "-z"),
               shape("SideStripeLeft", "box", "white", [-1.01, 0.85, 0], [0.02, 0.12, 3.6], shadows=False),
               shape("SideStripeRight", "box", "white", [1.01, 0.85, 0], [0.02, 0.12, 3.6], shadows=False)]
    chassis += outriggers(1.0, (0.55, -0.65), "yellow")
    return {"assets": toy_assets("red", "yellow", "white", "dark", "steel", "glass"),
            "nodes": [node("MobileCrane", id="root", components=[comp],
                           children=chassis + wheels + [superstructure, view([-6, 7, -6], [30, 45, 0])])]}


def rod_crane():
    """Faces +z: superstructure swings about y; the rod grows along its local y (turned to point
    forward); the rope holder follows the rod's tip and carries the rope and the magnet."""
    rod = node("Rod", [0, 2.3, 0.3], [90, 0, 0], id="rod", children=[
        shape("RodBeam", "#toyBox", "yellow", [0, 1.0, 0], [0.3, 2.0, 0.3], tap="boom"),
        node("RopePoint", [0, 2.0, 0], id="ropePoint")] + warning_stripes("RodBand", 1.6, [0.16, 1.0, 0], "y", 3,
                                                                           "dark"))
    body = node("Superstructure", [0, 1.2, -0.8], id="body", children=[
        shape("Turntable", "cylinder", "dark", [0, -0.02, 0], [1.3, 0.08, 1.3], shadows=False),
        shape("House", "#toyBody", "purple", [0, 0.35, -0.3], [1.3, 0.7, 1.4], tap="crane", horn=True),
        shape("HouseStripe", "box", "yellow", [0, 0.35, -1.01], [1.1, 0.14, 0.02], shadows=False),
        cab([0.75, 0.55, 0.2], [0.55, 0.8, 0.8], "purple", door=False, toy=True),
        shape("Post", "#toyBox", "purple", [0, 1.3, 0.3], [0.4, 2.0, 0.4], tap="crane"),
        shape("PostCap", "#capMesh", "yellow", [0, 2.3, 0.3], [0.5, 0.3, 0.5], shadows=False), rod])
    rope = node("RopeHolder", [0, 3.5, 1.5], id="ropeHolder", children=[
        node("Rope", id="rope", scale=[1, 0.06, 1], components=[
            {"class": "CraneHandleUpandDown", "fields": {"craneHandle": "#magnet", "speed": 0.25,
                                                         "highPoint": 0.05, "lowPoint": 0.2}}],
             children=[shape("Line", "cylinder", "dark", [0, -7.5, 0], [0.05, 15, 0.05], shadows=False)]),
        shape("Trolley", "box", "dark", [0, 0.1, 0], [0.36, 0.2, 0.4], shadows=False),
        node("MagnetBlock", [0, -0.9, 0], id="magnet", children=[
            shape("Plate", "cylinder", "grey", [0, 0, 0], [0.9, 0.25, 0.9], tap="magnet"),
            shape("Coil", "cylinder", "red", [0, 0.2, 0], [0.5, 0.2, 0.5], tap="magnet"),
            shape("PlateRim", "#ringMesh", "red", [0, -0.02, 0], [0.94, 0.6, 0.94], shadows=False),
            shape("CoilTop", "#capMesh", "red", [0, 0.3, 0], [0.5, 0.2, 0.5], shadows=False),
            shape("MagnetEye", "#ringMesh", "steel", [0, 0.45, 0], [0.2, 0.3, 0.2], [90, 0, 0],
                  shadows=False)])])
    ids, wheels = four_wheels(0.95, 1.1, -1.3, toy="yellow")
    comp = {"class": "MobileCran", "fields": {
        "body": "#body", "minBody": -150, "maxBody": 150, "cranRod": "#rod", "rope": "#ropeHolder",
        "maxrod": 1.6, "minrod": 0.8, "position": "#ropePoint",
        "bodycontroll": "CraneSwing", "RopeTrollycontroll": "CraneRod"}}
    chassis = [shape("Chassis", "#toyBody", "purple", [0, 0.8, 0], [1.9, 0.5, 3.6], tap="crane", horn=True),
               cab([0, 1.4, 1.4], [1.6, 0.8, 0.7], "purple", toy=True, driven=False),
               shape("Bumper", "#toyBox", "dark", [0, 0.65, 1.82], [1.8, 0.2, 0.12], shadows=False),
               lamp("BackLight0", "red", [-0.7, 0.85, -1.81], 0.16, "-z"),
               lamp("BackLight1", "red", [0.7, 0.85, -1.81], 0.16, "-z"),
               shape("SideStripeLeft", "box", "yellow", [-0.96, 0.8, 0], [0.02, 0.12, 3.2], shadows=False),
               shape("SideStripeRight", "box", "yellow", [0.96, 0.8, 0], [0.02, 0.12, 3.2], shadows=False)]
    chassis += outriggers(0.95, (0.5, -0.6), "yellow")
    return {"assets": toy_assets("purple", "yellow", "dark", "grey", "red", "steel", "glass", "white"),
            "nodes": [node("RodCrane", id="root", components=[comp],
                           children=chassis + wheels + [body, rope, view([6, 6, -6], [30, -45, 0])])]}


def bulldozer():
    """Faces +z: the push arm pivots about x at the body, the blade about x at the arm's end."""
    # The blade's face curves: a lip leans forward at the top and the cutting edge at the foot.
    blade = node("Blade", [0, 0, 1.6], id="blade", children=[
        shape("BladePlate", "#toyBody", "orange", [0, 0.1, 0.15], [2.4, 0.9, 0.18], tap="blade"),
        shape("Edge", "#toyBox", "steel", [0, -0.38, 0.22], [2.4, 0.1, 0.1], shadows=False, tap="blade"),
        shape("BladeLip", "#toyBox", "orange", [0, 0.6, 0.27], [2.4, 0.26, 0.16], [-35, 0, 0]),
        shape("BladeFoot", "#toyBox", "orange", [0, -0.3, 0.22], [2.4, 0.22, 0.14], [25, 0, 0], shadows=False),
        shape("BladeEndLeft", "#toyBox", "orange", [-1.2, 0.12, 0.25], [0.08, 0.96, 0.3], shadows=False),
        shape("BladeEndRight", "#toyBox", "orange", [1.2, 0.12, 0.25], [0.08, 0.96, 0.3], shadows=False),
        shape("BladeStripe", "box", "yellow", [0, 0.25, 0.25], [2.2, 0.12, 0.02], shadows=False)])
    arm = node("PushArm", [0, 0.7, 0.8], [10, 0, 0], id="pushArm", children=[
        shape("ArmLeft", "#toyBox", "yellow", [-0.9, 0, 0.8], [0.18, 0.18, 1.6], tap="arm"),
        shape("ArmRight", "#toyBox", "yellow", [0.9, 0, 0.8], [0.18, 0.18, 1.6], tap="arm"),
        shape("ArmPinLeft", "cylinder", "steel", [-0.9, 0, 0], [0.24, 0.24, 0.24], [0, 0, 90], shadows=False),
        shape("ArmPinRight", "cylinder", "steel", [0.9, 0, 0], [0.24, 0.24, 0.24], [0, 0, 90], shadows=False),
        blade])
    # The wheels hide under the track covers: only their hubs take the toy's colour.
    ids, wheels = four_wheels(0.95, 0.9, -0.9)
    for w in wheels:
        w["children"][1]["components"][0]["fields"]["material"] = "#orange"
    comp = {"class": "BullDozerControls", "fields": {
        "arm": "#pushArm", "hand": "#blade", "minArm": -10, "maxArm": 20, "minHand": -25, "maxHand": 20,
        "value": [0.8, 0, 0]}}
    body = [shape("Body", "#toyBody", "yellow", [0, 0.95, -0.1], [1.8, 0.7, 2.4]),
            shape("Engine", "#toyBody", "yellow", [0, 1.35, 0.5], [1.2, 0.4, 0.9]),
            shape("Exhaust", "cylinder", "dark", [0.4, 1.8, 0.6], [0.14, 0.6, 0.14], shadows=False),
            cab([0, 1.75, -0.6], [1.2, 0.9, 1.0], "yellow", toy=True),
            shape("ExhaustCap", "cylinder", "steel", [0.4, 2.12, 0.6], [0.18, 0.05, 0.18], shadows=False),
            shape("Grille", "#toyBox", "dark", [0, 1.0, 1.11], [1.0, 0.4, 0.04], shadows=False),
            lamp("Headlight0", "lamp", [-0.65, 1.1, 1.1], 0.2, "+z"),
            lamp("Headlight1", "lamp", [0.65, 1.1, 1.1], 0.2, "+z"),
            shape("SideStripeLeft", "box", "orange", [-0.91, 1.05, -0.1], [0.02, 0.14, 2.2], shadows=False),
            shape("SideStripeRight", "box", "orange", [0.91, 1.05, -0.1], [0.02, 0.14, 2.2], shadows=False)]
    covers = [shape("TrackCover%d" % i, "#toyBox", "dark", [s, 0.55, 0], [0.3, 0.35, 2.6]) for i, s in
              enumerate((-1.05, 1.05))]
    # Treads across the tracks' tops and red lights at the back.
    covers += [shape("Tread%d%d" % (i, k), "box", "grey", [s, 0.74, -1.1 + k * 0.44], [0.32, 0.04, 0.1],
                     shadows=False) for i, s in enumerate((-1.05, 1.05)) for k in range(6)]
    covers += [lamp("BackLight%d" % i, "red", [s * 0.65, 1.1, -1.3], 0.18, "-z") for i, s in enumerate((-1, 1))]
    return {"assets": toy_assets("yellow", "orange", "dark", "steel", "glass", "white", "grey", "red"),
            "nodes": [node("Bulldozer", id="root", components=[comp] + vehicle(ids, ("wfl", "wfr")) + tap_name(
                "bulldozer", horn=True),
                           children=body + covers + wheels + [arm, view([-6, 5, -7], [25, 40, 0])])]}


def road_roller():
    """Faces +z: the front drum follows, with a lag, an intermediate node that takes the front
    wheel's turn about the vertical."""
    ids, wheels = four_wheels(0.85, 1.3, -1.1, toy="yellow")
    # The drum has yellow stripes round it, domed caps at its ends and a frame that holds it.
    drum = node("Drum", [0, 0.6, 1.3], id="drum", children=[
        shape("DrumRoll", "cylinder", "grey", [0, 0, 0], [1.2, 1.9, 1.2], [0, 0, 90], tap="roller"),
        shape("DrumFrame", "#toyBox", "green", [0, 0.7, 0], [2.1, 0.2, 0.5])] + [
        shape("DrumStripe%d" % k, "cylinder", "yellow", [x, 0, 0], [1.24, 0.16, 1.24], [0, 0, 90], shadows=False)
        for k, x in enumerate((-0.55, 0, 0.55))] + [
        shape("DrumCap%d" % k, "#capMesh", "yellow", [s * 0.95, 0, 0], [0.5, 0.2, 0.5], [0, 0, -90 * s],
              shadows=False) for k, s in enumerate((-1, 1))] + [
        shape("FrameSide%d" % k, "#toyBox", "green", [s * 1.02, 0.35, 0], [0.08, 0.6, 0.4], shadows=False)
        for k, s in enumerate((-1, 1))])
    comp = {"class": "RoadRoller", "fields": {"wheel": "#wfl", "roller": "#drum", "other": "#turn"}}
    body = [shape("Body", "#toyBody", "green", [0, 0.95, -0.6], [1.6, 0.7, 2.0]),
            cab([0, 1.75, -0.7], [1.2, 0.9, 1.0], "green", toy=True),
            shape("Stripe", "box", "yellow", [0, 0.95, 0.41], [1.62, 0.2, 0.02], shadows=False),
            lamp("Headlight0", "lamp", [-0.55, 1.1, 0.4], 0.18, "+z"),
            lamp("Headlight1", "lamp", [0.55, 1.1, 0.4], 0.18, "+z"),
            lamp("BackLight0", "red", [-0.6, 1.05, -1.6], 0.16, "-z"),
            lamp("BackLight1", "red", [0.6, 1.05, -1.6], 0.16, "-z"),
            shape("SideStripeLeft", "box", "yellow", [-0.81, 0.95, -0.6], [0.02, 0.2, 1.8], shadows=False),
            shape("SideStripeRight", "box", "yellow", [0.81, 0.95, -0.6], [0.02, 0.2, 1.8], shadows=False)]
    # The front wheels stay hidden inside the drum; the back wheels show.
    for w in wheels[:2]:
        w["active"] = True
        w["children"] = []
    return {"assets": toy_assets("green", "grey", "yellow", "dark", "steel", "glass", "white", "red"),
            "nodes": [node("RoadRoller", id="root", components=[comp] + vehicle(ids, ("wfl", "wfr")) + tap_name(
                "road roller", horn=True),
                           children=body + wheels + [drum, node("Turn", id="turn"),
                                                     view([6, 5, -7], [25, -40, 0])])]}


def driller():
    """Faces +z: the arm pivots about x; the drill head tilts about x and turns about y."""
    # The bit's screw: rings stepping down it, smaller towards the point.
    flights = [shape("Flight%d" % k, "#ringMesh", "yellow", [0, -0.25 - k * 0.2, 0],
                     [0.34 - k * 0.04, 0.5, 0.34 - k * 0.04], [8, 0, 0], shadows=False) for k in range(3)]
    drill = node("DrillHead", [0, 0, 1.9], id="drill", children=[
        shape("Motor", "#toyBody", "orange", [0, 0.1, 0], [0.4, 0.4, 0.4], tap="drill"),
        shape("Bit", "cylinder", "steel", [0, -0.6, 0], [0.16, 1.0, 0.16], tap="drill"),
        shape("Tip", "sphere", "dark", [0, -1.1, 0], [0.2, 0.2, 0.2], shadows=False, tap="drill"),
        shape("MotorCap", "#capMesh", "yellow", [0, 0.3, 0], [0.3, 0.2, 0.3], shadows=False),
        shape("Chuck", "cylinder", "dark", [0, -0.14, 0], [0.24, 0.12, 0.24], shadows=False),
        shape("Point", "#toothMesh", "dark", [0, -1.1, 0], [0.16, 0.2, 0.16], [180, 0, 0], shadows=False)]
        + flights)
    arm = node("DrillArm", [0, 1.4, 0.9], [-20, 0, 0], id="drillArm", children=[
        shape("Mast", "#toyBox", "blue", [0, 0, 0.95], [0.3, 0.3, 1.9], tap="arm"),
        shape("MastPin", "cylinder", "steel", [0, 0, 0], [0.2, 0.4, 0.2], [0, 0, 90], shadows=False)]
        + warning_stripes("MastBand", 1.5, [0.16, 0, 0.95], "z", 3, "yellow") + [drill])
    ids, wheels = four_wheels(0.9, 0.9, -0.9, toy="blue")
    comp = {"class": "Driller", "fields": {
        "arm": "#drillArm", "drill": "#drill", "arm_min_limit": -40, "arm_max_limit": 30,
        "drill_min_limit": -35, "drill_max_limit": 35, "movement_speed": 1.2,
        "drill_hor": "DrillTurn", "arm_ver": "DrillArm"}}
    body = [shape("Body", "#toyBody", "orange", [0, 0.9, -0.2], [1.7, 0.6, 2.4]),
            cab([0, 1.6, -0.6], [1.2, 0.9, 1.0], "orange", toy=True),
            shape("Grille", "#toyBox", "dark", [0, 0.85, 1.0], [0.9, 0.3, 0.04], shadows=False),
            lamp("Headlight0", "lamp", [-0.6, 0.95, 1.0], 0.18, "+z"),
            lamp("Headlight1", "lamp", [0.6, 0.95, 1.0], 0.18, "+z"),
            lamp("BackLight0", "red", [-0.6, 0.95, -1.4], 0.16, "-z"),
            lamp("BackLight1", "red", [0.6, 0.95, -1.4], 0.16, "-z"),
            shape("SideStripeLeft", "box", "blue", [-0.86, 0.9, -0.2], [0.02, 0.14, 2.2], shadows=False),
            shape("SideStripeRight", "box", "blue", [0.86, 0.9, -0.2], [0.02, 0.14, 2.2], shadows=False),
            shape("ArmMount", "#toyBox", "blue", [0, 1.3, 0.85], [0.5, 0.3, 0.4], shadows=False)]
    return {"assets": toy_assets("orange", "blue", "steel", "dark", "glass", "white", "yellow", "red"),
            "nodes": [node("Driller", id="root", components=[comp] + vehicle(ids, ("wfl", "wfr")) + tap_name(
                "driller", horn=True),
                           children=body + wheels + [arm, view([-6, 5, -6], [25, 45, 0])])]}


def pallet_jack():
    """Faces +z: the forks slide up and down their mast along their own y."""
    forks = node("Forks", [0, 0, 0], id="forks", children=[
        shape("ForkLeft", "#toyBox", "orange", [-0.35, 0, 0.7], [0.18, 0.08, 1.4], tap="forks"),
        shape("ForkRight", "#toyBox", "orange", [0.35, 0, 0.7], [0.18, 0.08, 1.4], tap="forks"),
        shape("Backrest", "#toyBox", "orange", [0, 0.4, 0.02], [1.0, 0.8, 0.06], tap="forks"),
        shape("BackrestStripe", "box", "dark", [0, 0.6, 0.06], [0.8, 0.1, 0.02], shadows=False)])
    mast = node("Mast", [0, 0.3, 0.75], children=[
        shape("MastLeft", "#toyBox", "dark", [-0.5, 1.2, 0], [0.1, 2.6, 0.1], tap="mast"),
        shape("MastRight", "#toyBox", "dark", [0.5, 1.2, 0], [0.1, 2.6, 0.1], tap="mast"),
        shape("MastTop", "box", "yellow", [0, 2.5, 0], [1.1, 0.12, 0.14], shadows=False), forks])
    ids, wheels = four_wheels(0.7, 0.5, -0.9, toy="orange")
    comp = {"class": "PalletJack", "fields": {"lifter": "#forks", "moveSpeed": 0.6, "minHand": -0.2, "maxHand": 2.2}}
    body = [shape("Body", "#toyBody", "blue", [0, 0.85, -0.4], [1.3, 0.8, 1.5]),
            cab([0, 1.65, -0.5], [1.1, 0.8, 0.9], "blue", toy=True),
            shape("Counterweight", "#toyBody", "dark", [0, 0.8, -1.2], [1.3, 0.6, 0.3], shadows=False),
            shape("Stripe", "box", "yellow", [0, 0.85, -1.36], [1.0, 0.12, 0.02], shadows=False),
            lamp("BackLight0", "red", [-0.5, 1.0, -1.36], 0.14, "-z"),
            lamp("BackLight1", "red", [0.5, 1.0, -1.36], 0.14, "-z"),
            lamp("Headlight0", "lamp", [-0.5, 1.05, 0.36], 0.16, "+z"),
            lamp("Headlight1", "lamp", [0.5, 1.05, 0.36], 0.16, "+z")]
    return {"assets": toy_assets("blue", "orange", "dark", "steel", "glass", "white", "yellow", "red"),
            "nodes": [node("PalletJack", id="root",
                           components=[comp] + vehicle(ids, ("wfl", "wfr"), mass=500, size=(1.5, 0.8, 2.2))
                           + tap_name("forklift", horn=True),
                           children=body + wheels + [mast, view([5, 4, -5], [25, -45, 0])])]}


# ---------------------------------------------------------------- on-screen controls

BUTTON = 130


def rect_layout(anchor, pos, size):
    return {"class": "RectLayout", "fields": {"anchorMin": anchor, "anchorMax": anchor, "pivot": [0.5, 0.5],
                                              "anchoredPosition": pos, "sizeDelta": size}}


def control_button(name, picture, pos, colour, axis=None, value=None, down=None, up=None, anchor=(1, 1)):
    comps = [rect_layout(list(anchor), pos, [BUTTON, BUTTON]), {"class": "Image", "fields": {"sprite": "#" + colour}}]
    if axis:
        comps.append({"class": "AxisButton", "fields": {"axis": axis, "value": value}})
    if down is not None:
        comps.append({"class": "PointerActions", "fields": {"down": down, "up": up}})
    return node(name, components=comps, children=[node("Picture", components=[
        rect_layout([0.5, 0.5], [0, 0], [BUTTON - 20, BUTTON - 20]),
        {"class": "Image", "fields": {"sprite": "#" + picture, "raycastTarget": False}}])])


def joint_pairs(pairs, minus_above=()):
    """Columns from the bottom right (user-interface y runs down): each (axis, picture for +1,
    picture for -1, colour), +1 above -1, or -1 above +1 for the axes in `minus_above` (where -1
    raises the joint, so that the button that lifts it is always the upper one)."""
    out = []
    above, below = -85 - BUTTON - 12, -85
    for i, (axis, plus, minus, colour) in enumerate(pairs):
        x = -85 - i * (BUTTON + 12)
        up, down = (below, above) if axis in minus_above else (above, below)
        out.append(control_button(axis + "Plus", plus, [x, up], colour, axis, 1))
        out.append(control_button(axis + "Minus", minus, [x, down], colour, axis, -1))
    return out


def drive_buttons():
    return [control_button("DriveForward", "arrow_up", [85 + BUTTON + 12, -85 - BUTTON - 12], "ui_button_green",
                           "Vertical", 1, anchor=(0, 1)),
            control_button("DriveBack", "arrow_down", [85 + BUTTON + 12, -85], "ui_button_green", "Vertical", -1,
                           anchor=(0, 1)),
            control_button("DriveLeft", "arrow_left", [85, -85], "ui_button_green", "Horizontal", -1, anchor=(0, 1)),
            control_button("DriveRight", "arrow_right", [85 + 2 * (BUTTON + 12), -85], "ui_button_green",
                           "Horizontal", 1, anchor=(0, 1))]


EXCAVATOR_AXES = [("ExcvatorBody", "joint_swing_right", "joint_swing_left", "ui_button_blue"),
                  ("ExcvatorArm", "joint_boom_up", "joint_boom_down", "ui_button_orange"),
                  ("ExcvatorForeArm", "joint_arm_out", "joint_arm_in", "ui_button_pink"),
                  ("ExcvatorHand", "joint_bucket_out", "joint_bucket_in", "ui_button_purple")]

CONTROLS = {
    "excavator": joint_pairs(EXCAVATOR_AXES),
    # The compact excavator's boom comes down at +1 and goes up at -1.
    "compact_excavator": joint_pairs([("ExcvatorArm", "joint_boom_down", "joint_boom_up", "ui_button_orange")]
                                     + EXCAVATOR_AXES[2:], minus_above=("ExcvatorArm",)),
    "excavator_cutter": joint_pairs(EXCAVATOR_AXES[:3]),
    "mobile_crane": joint_pairs([("CraneSwing", "joint_swing_right", "joint_swing_left", "ui_button_blue"),
                                 ("CraneBoom", "joint_boom_down", "joint_boom_up", "ui_button_orange"),
                                 ("CraneTelescope", "joint_telescope_in", "joint_telescope_out", "ui_button_pink"),
                                 ("Rope", "joint_rope_down", "joint_rope_up", "ui_button_purple")]),
    "rod_crane": joint_pairs([("CraneSwing", "joint_swing_left", "joint_swing_right", "ui_button_blue"),
                              ("CraneRod", "joint_rod_out", "joint_rod_in", "ui_button_orange"),
                              ("Rope", "joint_rope_down", "joint_rope_up", "ui_button_purple")]),
    "bulldozer": joint_pairs([("BulldozerArm", "joint_pusharm_down", "joint_pusharm_up", "ui_button_orange"),
                              ("BulldozerHand", "joint_blade_up", "joint_blade_down", "ui_button_pink")])
    + drive_buttons(),
    "road_roller": drive_buttons(),
    "driller": joint_pairs([("DrillArm", "joint_drillarm_down", "joint_drillarm_up", "ui_button_orange"),
                            ("DrillTurn", "joint_drill_right", "joint_drill_left", "ui_button_pink")]) + drive_buttons(),
}
# The fork buttons are the pallet jack's raise and lower buttons and feed "PalletHand" too.
CONTROLS["pallet_jack"] = [
    control_button("ForksUp", "joint_forks_up", [-85, -85 - BUTTON - 12], "ui_button_orange", "PalletHand", 1, [], []),
    control_button("ForksDown", "joint_forks_down", [-85, -85], "ui_button_orange", "PalletHand", -1, [], []),
] + drive_buttons()

MACHINES = {
    "excavator": lambda: excavator("Excavator", "yellow"),
    "compact_excavator": compact_excavator,
    "excavator_cutter": lambda: excavator("ExcavatorCutter", "blue", cutter=True),
    "mobile_crane": mobile_crane,
    "rod_crane": rod_crane,
    "bulldozer": bulldozer,
    "road_roller": road_roller,
    "driller": driller,
    "pallet_jack": pallet_jack,
}
NAMES = {"excavator": "Excavator", "compact_excavator": "CompactExcavator", "excavator_cutter": "ExcavatorCutter",
         "mobile_crane": "MobileCrane", "rod_crane": "RodCrane", "bulldozer": "Bulldozer",
         "road_roller": "RoadRoller", "driller": "Driller", "pallet_jack": "PalletJack"}


def used_sprites(tree):
    found = set()

    def walk(x):
        if isinstance(x, dict):
            for v in x.values():
                walk(v)
        elif isinstance(x, list):
            for v in x:
                walk(v)
        elif isinstance(x, str) and x.startswith("#") and (x[1:].startswith(("joint_", "arrow_", "ui_button_"))):
            found.add(x[1:])
    walk(tree)
    return sorted(found)


def controls_prefab(key):
    buttons = CONTROLS[key]
    root = node(NAMES[key] + "Controls", components=[
        {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                           "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}], children=buttons)
    return {"assets": sprites(*used_sprites(buttons)), "nodes": [root]}


# ---------------------------------------------------------------- the playground

SPOTS = {  # where each machine stands, facing along +z of the playground unless turned
    "excavator": ([-16, 0, 10], [0, -90, 0]),
    "compact_excavator": ([-8, 0, 12], None),
    "excavator_cutter": ([-16, 0, -2], [0, -90, 0]),
    "mobile_crane": ([0, 0, 14], None),
    "rod_crane": ([9, 0, 14], None),
    "bulldozer": ([16, 0, 2], None),
    "road_roller": ([20, 0, -8], None),
    "driller": ([8, 0, -6], None),
    "pallet_jack": ([0, 0, -8], None),
}


# Room round each machine (radius, length along its heading) that the machine being driven keeps
# out of, so that none climbs onto or wedges against another.
ROOM = {
    "excavator": (1.8, 1.6), "compact_excavator": (1.3, 1.0), "excavator_cutter": (1.8, 1.6),
    "mobile_crane": (1.4, 3.6), "rod_crane": (1.3, 2.6), "bulldozer": (1.3, 2.4), "road_roller": (1.2, 2.0),
    "driller": (1.2, 1.6), "pallet_jack": (1.0, 1.2), "loader": (1.3, 2.4), "concrete_mixer": (1.3, 2.6),
}
# Driven machines stay on the grass, well inside its edges.
PLAY_AREA = {"class": "PlayAreaLimits", "fields": {"min": [-34, 0, -34], "max": [34, 0, 34]}}


def room(key):
    radius, length = ROOM[key]
    return {"class": "KeepApart", "fields": {"radius": radius, "length": length}}


def chase_offset(doc):
    """Where the chase camera follows a machine from: its own view, a little higher, so that the
    machine driven stays clear of the picture rows at the top."""
    def find(n):
        if n.get("name") == "View":
            return n
        for c in n.get("children", []):
            found = find(c)
            if found:
                return found
    x, y, z = find(doc["nodes"][0])["transform"]["position"]
    return [x, y + 1.5, z]


def shelf(name, pos, size):
    """A panel behind a row of machine pictures, so that what stands far off does not show
    through between them."""
    return node(name, components=[
        {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                           "anchoredPosition": pos, "sizeDelta": size}},
        {"class": "Image", "fields": {"sprite": "#shelf", "color": [1, 1, 1, 0.92], "raycastTarget": False}}])


SHELF_SPRITE = {"id": "shelf", "class": "Sprite", "fields": {"file": "sprites/ui_panel.png"}}


def load(name, pos, colour, size=(1, 1, 1), tag="PickAble", mass=2, extra=None, id=None, drag=0):
    comps = [{"class": "BoxCollider", "fields": {"size": list(size)}},
             {"class": "Rigidbody", "fields": {"mass": mass, "drag": drag, "angularDrag": 0.5}}]
    if extra:
        comps += extra
    return node(name, pos, tag=tag, id=id, components=comps, children=[
        shape("Crate", "box", colour, [0, 0, 0], list(size)),
        shape("Band", "box", "white", [0, 0, 0], [size[0] * 1.02, size[1] * 0.2, size[2] * 1.02], shadows=False)])


def playground():
    machines, controls, pictures, entries, offsets = [], [], [], [], []
    keys = list(MACHINES)
    for i, key in enumerate(keys):
        pos, rot = SPOTS[key]
        doc = MACHINES[key]()
        driven = any(c["class"] == "WheeledVehicle" for c in doc["nodes"][0]["components"])
        machines.append(node(NAMES[key], pos, rot, id=key, instance="prefabs/%s.json" % key,
                             components=[room(key)] + ([PLAY_AREA] if driven else [])))
        offsets.append(chase_offset(doc))
        controls.append(node(NAMES[key] + "Controls", id=key + "Controls", instance="prefabs/%s_controls.json" % key))
        x = 145 + i * 125
        pictures.append(node("Pick" + NAMES[key], id="pick_" + key, components=[
            {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                               "anchoredPosition": [x, 10], "sizeDelta": [120, 96]}},
            {"class": "Image", "fields": {"sprite": "#machine_" + key}},
            {"class": "Button", "fields": {"onClick": [{"target": "#picker/MachinePicker", "call": "Select",
                                                        "args": [i]}]}}]))
        entries.append({"machine": "#" + key, "controls": "#" + key + "Controls", "picture": "#pick_" + key})
    # Every machine's controls wait hidden until the picker shows them; the pallet jack's fork
    # buttons call the jack they work.
    for c in controls:
        c["active"] = False
    calls = {"ForksUp/PointerActions.down": "UpPointerDown", "ForksUp/PointerActions.up": "UpPointerUp",
             "ForksDown/PointerActions.down": "DownPointerDown", "ForksDown/PointerActions.up": "DownPointerUp"}
    controls[keys.index("pallet_jack")]["set"] = {
        k: [{"target": "#pallet_jack/PalletJack", "call": v, "args": []}] for k, v in calls.items()}
    home = node("HomeButton", components=[
        {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                           "anchoredPosition": [10, 10], "sizeDelta": [120, 120]}},
        {"class": "Image", "fields": {"sprite": "#ui_button_purple"}},
        {"class": "Button", "fields": {"onClick": [{"target": "#picker/MachinePicker", "call": "Home",
                                                    "args": []}]}}],
        children=[node("Icon", components=[rect_layout([0.5, 0.5], [0, 0], [72, 72]),
                                           {"class": "Image", "fields": {"sprite": "#ui_icon_home",
                                                                         "raycastTarget": False}}])])
    ground = node("Ground", [0, -0.5, 0], components=[{"class": "BoxCollider", "fields": {"size": [80, 1, 80]}}],
                  children=[shape("Grass", "box", "grass", [0, 0, 0], [80, 1, 80]),
                            shape("Track", "box", "sand", [0, 0.51, -8], [60, 0.02, 8], shadows=False),
                            shape("Pad", "box", "sand", [0, 0.51, 14], [30, 0.02, 10], shadows=False)])
    loads = [
        # Right under the mobile crane's hook.
        load("HookCrate", [0, 0.5, 15.13], "pink", id="hookCrate"),
        load("Crate1", [-13, 0.5, 8], "orange"), load("Crate2", [-13, 0.5, 12], "blue"),
        load("Crate3", [-5, 0.5, 16], "green"), load("Crate4", [14, 0.5, 8], "pink"),
        # Under the rod crane's magnet.
        load("MagnetCrate", [9, 0.4, 15.5], "steel", size=(0.8, 0.8, 0.8), mass=1, drag=3, extra=[
            {"class": "Magnet", "fields": {"magnet": "#rod_crane.magnet", "forceFactor": 900, "distance": 2}}]),
    ]
    assets = (materials("white", "pink", "orange", "blue", "green", "steel")
              + [{"id": "grass", "class": "Material", "fields": {"color": "#9ad77e", "shader": "Lit"}},
                 {"id": "sand", "class": "Material", "fields": {"color": "#f3d9a4", "shader": "Lit"}}]
              + sprites(*["machine_" + k for k in keys]) + sprites("ui_button_purple", "ui_icon_home")
              + [{"id": "label", "class": "Sprite", "fields": {"file": "sprites/button_wide.png"}}, SHELF_SPRITE])
    canvas = node("Canvas", id="canvas", components=[{"class": "Canvas", "fields": {"sortingOrder": 0}}],
                  children=controls + [shelf("PictureShelf", [138, 4], [1134, 108])] + pictures
                  + [home, tap_label()])
    picker = node("MachinePicker", id="picker", components=[
        {"class": "MachinePicker", "fields": {"machines": entries, "selected": 0, "follow": "#cam/FollowCamera"}}])
    # The camera follows the machine picked (the playground keeps full speed, so it follows tightly).
    camera = node("Main Camera", [-23, 6, 2], [25, 40, 0], tag="MainCamera", id="cam", components=[
        {"class": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": "#9fdcff"}},
        {"class": "FollowCamera", "fields": {"target": "#" + keys[0], "offsets": offsets, "lookHeight": 1.2,
                                             "smoothing": 3}}])
    sun = node("Sun", [0, 20, 0], [50, -30, 0], components=[
        {"class": "Light", "fields": {"color": "#fff6e8", "intensity": 1.0, "ambientColor": [0.55, 0.55, 0.6, 1],
                                      "shadows": False}}])
    return {"assets": assets, "nodes": [camera, sun, ground] + machines + loads + [picker, canvas]}


def dump(path, doc):
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=1) + "\n")


def main():
    os.makedirs(PREFABS, exist_ok=True)
    for name, doc in piece_prefabs().items():
        shown_only(name, doc["nodes"][0])
        dump(os.path.join(PREFABS, name + ".json"), doc)
    for key, make in MACHINES.items():
        doc = with_tap_assets(make())
        doc["nodes"][0].setdefault("id", "root")
        dump(os.path.join(PREFABS, key + ".json"), doc)
        controls = controls_prefab(key)
        dump(os.path.join(PREFABS, key + "_controls.json"), controls)
    dump(os.path.join(OUT, "playground.json"), playground())


if __name__ == "__main__":
    main()
