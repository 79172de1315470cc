#!/usr/bin/env python3
"""Builds Level 5's scene, level_05.json: the town square with the candy shop and the
school, the visitor, the owner and four children, the candy cart with its machine, the story
and selling cameras, the hint, the notification, the fade and the director. The level's user
interface node (LevelUI) and the sprites it shows are hand-written, in levels/src/parts/level_05.json.

The children's starting places are worked back from where they stand in line, along the walk
the director gives them, so that moving the line moves the school door with it.

A stage of tools/build_levels.py.
"""
import json
import math

from level_paths import out, src as source
from story_paths import Paths

PATH = out("level_05.json")
OWN_SPRITES = {"candy_white", "candy_pink", "candy_blue", "candy_green"}
src = source("parts/level_05.json")
ui_block = [n for n in src["nodes"] if n.get("name") == "LevelUI"][0]
ui_sprites = [a for a in src["assets"] if a["class"] == "Sprite" and a["id"] not in OWN_SPRITES]
if not any(a["id"] == "panel" for a in ui_sprites):
    ui_sprites.append({"id": "panel", "class": "Sprite", "fields": {"file": "sprites/ui_panel.png"}})


def r3(v):
    return [round(x, 3) for x in v]


def mat(i, color, shader="Lit"):
    return {"id": i, "class": "Material", "fields": {"color": color, "shader": shader}}


def sprite(i, f):
    return {"id": i, "class": "Sprite", "fields": {"file": "sprites/" + f}}


def mesh(name, prim, material, pos, scale, rot=(0, 0, 0), children=None, nid=None, shadows=True):
    n = {"name": name, "transform": {"position": r3(pos), "rotation": r3(rot), "scale": r3(scale)},
         "components": [{"class": "MeshRenderer", "fields": {"primitive": prim, "material": "#" + material}}]}
    if not shadows:
        n["components"][0]["fields"]["castShadows"] = False
    if children:
        n["children"] = children
    if nid:
        n["id"] = nid
    return n


def group(name, pos, children, rot=(0, 0, 0), nid=None, components=None):
    n = {"name": name, "transform": {"position": r3(pos), "rotation": r3(rot)}, "children": children}
    if nid:
        n["id"] = nid
    if components:
        n["components"] = components
    return n


def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"class": "RectLayout", "fields": {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
                                             "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def look(p, t):
    v = [t[i] - p[i] for i in range(3)]
    yaw = math.degrees(math.atan2(v[0], v[2]))
    pitch = -math.degrees(math.atan2(v[1], math.hypot(v[0], v[2])))
    return [round(pitch, 2), round(yaw, 2), 0]


def heading(deg):
    a = math.radians(deg)
    return (math.sin(a), math.cos(a))


# ---------------------------------------------------------------- materials and pictures
palette = {
    "grass": "#8fdc6e", "plaza": "#f5d6a0", "road": "#9a9aae", "stripe": "#ffffff",
    "shopWall": "#ffd1e6", "shopTrim": "#ff6fae", "awningA": "#ff4f9a", "awningB": "#fff6fb",
    "sign": "#ffd23f", "signText": "#ff4f9a", "door": "#a86a44", "window": "#aee8ff",
    "schoolWall": "#ffe680", "schoolRoof": "#ff6f61", "bell": "#ffc82e", "clock": "#ffffff",
    "clockHand": "#4a3b6b", "treeTop": "#5cc84a", "trunk": "#9b6a43", "flowerA": "#ff7eb9",
    "flowerB": "#ffd23f", "cloud": "#ffffff",
    "cart": "#5ec8ff", "cartTop": "#ff9ccc", "cartWheel": "#4a3b6b", "tray": "#ffffff",
    "machineRed": "#ff4f5e", "machineDark": "#c2185b", "metal": "#e8e8f4", "gold": "#ffd23f",
    "gumRed": "#ff5f5f", "gumYellow": "#ffe14f", "gumPurple": "#b36bff", "gumOrange": "#ff9f43",
    "glass": "#e6f7ff",
    "eyeShine": "#ffffff", "apron": "#ffffff", "bag": "#ff6f61",
    # The colours of the candies, and of what the machine gives: 0 white, 1 pink, 2 green, 3 blue.
    "candyWhite": "#fbfbff", "candyPink": "#ff8fcf", "candyGreen": "#4cc72e", "candyBlue": "#2f8fff",
    "wrapWhite": "#e4e0f0", "wrapPink": "#ffc2e6", "wrapGreen": "#b6f08a", "wrapBlue": "#7fc8ff",
    "stick": "#f4e3c1",
    # A soft patch under each character, in place of a cast shadow (which would halve the frame
    # rate under software drawing).
    "blobShadow": "#a07f58",
}
# The people's own colours, painted on the shared character model (levels/prefabs/character.json).
people_colours = {
    "skin1": "#f7c9a3", "skin2": "#d9996b", "skin3": "#a8704a",
    "hairBrown": "#6b4330", "hairBlack": "#2e2630", "hairBlond": "#f2c14e", "hairRed": "#e0673a",
    "hairGrey": "#cfcfd8",
    "shirtVisitor": "#3fa9f5", "shirtOwner": "#ff8f3f",
    "shirtKid1": "#ff5fa2", "shirtKid2": "#7ed957", "shirtKid3": "#b36bff", "shirtKid4": "#ffb31a",
    "pants": "#5c6bc0", "shoe": "#4a3b6b",
}
assets = list(ui_sprites)
assets += [sprite("candy_white", "candy_white.png"), sprite("candy_pink", "candy_cotton.png"),
           sprite("candy_blue", "candy_blue.png"), sprite("candy_green", "candy_green.png")]
assets += [mat(k, v) for k, v in palette.items()]
# The school's front faces away from the sun: painted flat, it still reads as a sunny yellow.
assets.append(mat("schoolFront", "#ffd75e", "Unlit"))
assets.append({"id": "sky", "class": "Material", "fields": {"color": "#8fd3ff", "shader": "Sky",
                                                           "colors": [{"name": "_Horizon", "value": "#fff0f8"}]}})

# ---------------------------------------------------------------- animation controllers
def keys(*pairs):
    return [{"t": t, "v": v} for t, v in pairs]


# The shared character model walks 2 m a second at "Speed_f" 1; the visitor's machine runs at
# 0.75 of it.
KID_FACTOR = 2.0      # metres per second at "Speed_f" 1
VISITOR_FACTOR = 1.5

# The bubble pops open with a little overshoot, as a balloon does. Its size is for a child of
# the model's 0.8 scale (1.25 times the size a child's bubble shows).
BUBBLE_SCALE = 0.00525
s0, s1, s2 = round(BUBBLE_SCALE * 0.4, 6), round(BUBBLE_SCALE * 1.12, 6), BUBBLE_SCALE
assets.append({"id": "bubbleCtl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "show", "type": "Trigger"}, {"name": "hide", "type": "Trigger"}],
    "layers": [{"name": "Base", "entry": "Closed", "states": [
        {"name": "Closed", "clip": {"length": 0.2, "tracks": [
            {"path": "", "property": "alpha", "keys": keys((0, 0))},
            {"path": "", "property": "localScale", "keys": keys((0, [s0, s0, s0]))}]}},
        {"name": "Open", "clip": {"length": 0.3, "tracks": [
            {"path": "", "property": "alpha", "keys": keys((0, 0), (0.12, 1))},
            {"path": "", "property": "localScale",
             "keys": keys((0, [s0, s0, s0]), (0.18, [s1, s1, s1]), (0.3, [s2, s2, s2]))}]}}],
        "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "show", "mode": "If"}]},
                        {"from": "Open", "to": "Open", "canTransitionToSelf": True,
                         "conditions": [{"parameter": "show", "mode": "If"}]},
                        {"from": "Open", "to": "Closed", "conditions": [{"parameter": "hide", "mode": "If"}]}]}]}})

# The notification panel rises from below the bottom edge, stays fully on screen until the fade
# into the selling view has cleared, and goes back.
assets.append({"id": "panelCtl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "show", "type": "Trigger"}],
    "layers": [{"name": "Base", "entry": "Hidden", "states": [
        {"name": "Hidden", "clip": {"length": 0.1, "tracks": [
            {"path": "", "property": "alpha", "keys": keys((0, 0))},
            {"path": "", "property": "anchoredPosition", "keys": keys((0, [0, 260]))}]}},
        {"name": "Showing", "clip": {"length": 9.5, "tracks": [
            {"path": "", "property": "alpha", "keys": keys((0, 0), (0.3, 1), (9.1, 1), (9.5, 0))},
            {"path": "", "property": "anchoredPosition",
             "keys": keys((0, [0, 260]), (0.35, [0, -30]), (0.5, [0, -16]), (9.1, [0, -16]), (9.5, [0, 260]))}]}}],
        "transitions": [{"from": "Hidden", "to": "Showing", "conditions": [{"parameter": "show", "mode": "If"}]},
                        {"from": "Showing", "to": "Showing", "canTransitionToSelf": True,
                         "conditions": [{"parameter": "show", "mode": "If"}]},
                        {"from": "Showing", "to": "Hidden", "hasExitTime": True, "exitTime": 1}]}]}})

# ---------------------------------------------------------------- the people
CHILD_SCALE = 0.8  # of the shared character model; the grown-ups are full size
# The bubble's layout in this level: a wide bubble with large letters, the picture at its right.
BUBBLE = {
    "Bubble/Animator.controller": "#bubbleCtl",
    "Bubble/RectLayout.sizeDelta": [440, 190],
    "Bubble/Line/RectLayout.anchorMin": [0, 0.1], "Bubble/Line/RectLayout.anchorMax": [0.68, 0.84],
    "Bubble/Line/RectLayout.anchoredPosition": [14, 0], "Bubble/Line/RectLayout.sizeDelta": [-10, 0],
    "Bubble/Line/Text.fontSize": 32,
    "Bubble/Picture/RectLayout.anchorMin": [0.84, 0.45], "Bubble/Picture/RectLayout.anchorMax": [0.84, 0.45],
    "Bubble/Picture/RectLayout.sizeDelta": [130, 130], "Bubble/Picture/Image.preserveAspect": True,
}
# A soft patch under each character's feet.
SHADOW = mesh("Shadow", "cylinder", "blobShadow", (0, 0.012, 0), (0.78, 0.004, 0.62))
APRON = {"name": "Apron", "transform": {"position": [0, 0.8, 0.232], "scale": [0.4, 0.42, 0.05]},
         "components": [{"class": "MeshRenderer", "fields": {"primitive": "roundedBox", "material": "#apron"}}]}


def dressed(shirt, skin, hair, extra=None):
    c = people_colours
    s = {"CharacterLook.skin": c[skin], "CharacterLook.hair": c[hair], "CharacterLook.clothes": c[shirt],
         "CharacterLook.trousers": c["pants"], "CharacterLook.shoes": c["shoe"]}
    if extra:
        s.update(extra)
    s.update(BUBBLE)
    return s


def person(pid, name, pos, yaw, scale, look_, extra_children=()):
    return {"id": pid, "name": name, "instance": "prefabs/character.json",
            "transform": {"position": pos, "rotation": [0, yaw, 0], "scale": [scale, scale, scale]},
            "set": look_, "children": [dict(SHADOW), *extra_children]}


PIGTAILS = {"Head/PigtailL/MeshRenderer.enabled": True, "Head/PigtailR/MeshRenderer.enabled": True}
BUN = {"Head/Bun/MeshRenderer.enabled": True}
# The grown-ups never show a picture: their lines use the whole bubble.
WIDE_LINE = {"Bubble/Line/RectLayout.anchorMax": [1, 0.84], "Bubble/Line/RectLayout.sizeDelta": [-30, 0]}

# Where the children stand in line at the machine and where the visitor meets the owner are
# stations of the level's walks (levels/src/parts/level_05_paths.json); each walker starts where
# its route, walked from there, ends at its station, so moving a station moves the walk with it.
paths = Paths("parts/level_05_paths.json")
for who, r in paths.routes.items():
    if r["metresPerSecond"] != (VISITOR_FACTOR if who == "visitor" else KID_FACTOR):
        raise SystemExit("%s: %s's metresPerSecond %g is not how fast its model walks" % (paths.file, who, r["metresPerSecond"]))
kid_starts = [paths.start(f"kid{q + 1}") for q in range(4)]
kids = [xz for xz, _ in kid_starts]
kid_start_heading = kid_starts[0][1]

# The visitor walks up to the owner, who waits at the shop's door.
OWNER = (4.6, 6.3)
VISITOR_END = tuple(paths.stations["besideOwner"]["at"])
VISITOR_START, visitor_yaw = paths.start("visitor")
v1, _ = paths.walk("visitor", VISITOR_START, visitor_yaw, ["visitor.arrive"])

people = [
    person("visitor", "Visitor", r3((VISITOR_START[0], 0, VISITOR_START[1])), round(visitor_yaw, 2), 1.0,
           {**dressed("shirtVisitor", "skin2", "hairBlack"), **WIDE_LINE, "Animator.speed": VISITOR_FACTOR / KID_FACTOR}),
    person("owner", "Owner", r3((OWNER[0], 0, OWNER[1])), 180, 1.05,
           {**dressed("shirtOwner", "skin1", "hairGrey", BUN), **WIDE_LINE}, [APRON]),
]
kid_looks = [("shirtKid1", "skin1", "hairBlond", PIGTAILS), ("shirtKid2", "skin3", "hairBlack"),
             ("shirtKid3", "skin2", "hairRed", BUN), ("shirtKid4", "skin1", "hairBrown")]
for i, ((sx, sz), look_) in enumerate(zip(kids, kid_looks)):
    people.append(person(f"kid{i + 1}", f"Kid{i + 1}", r3((sx, 0, sz)), round(kid_start_heading % 360, 2),
                         CHILD_SCALE, dressed(*look_)))

# ---------------------------------------------------------------- the town square
def box(name, m, pos, size, rot=(0, 0, 0), **kw):
    return mesh(name, "box", m, pos, size, rot, **kw)


town = []
town.append(box("Grass", "grass", (0, -0.05, 0), (80, 0.1, 80), shadows=False))
town.append(box("Plaza", "plaza", (1, 0.001, 0.5), (26, 0.02, 15), shadows=False))
town.append(box("Road", "road", (1, 0.01, -4.2), (60, 0.02, 3.2), shadows=False))
for i in range(-6, 8):
    town.append(box(f"RoadStripe{i + 6}", "stripe", (i * 4.0, 0.025, -4.2), (1.6, 0.01, 0.2), shadows=False))

# The candy shop, with a striped awning and a sign. Its left corner stays clear of the way the
# served children walk off.
SHOP_Z = 7.9
SHOP_LEFT, SHOP_RIGHT = -3.2, 5.8
SHOP_X = (SHOP_LEFT + SHOP_RIGHT) / 2
SHOP_W = SHOP_RIGHT - SHOP_LEFT
shop = [box("Wall", "shopWall", (SHOP_X, 2.0, SHOP_Z + 2.0), (SHOP_W, 4, 4)),
        box("Trim", "shopTrim", (SHOP_X, 4.1, SHOP_Z + 2.0), (SHOP_W + 0.4, 0.3, 4.4)),
        box("Door", "door", (OWNER[0], 1.1, SHOP_Z - 0.02), (1.3, 2.2, 0.1)),
        box("DoorKnob", "gold", (OWNER[0] + 0.45, 1.1, SHOP_Z - 0.08), (0.12, 0.12, 0.08)),
        box("WindowL", "window", (-1.9, 1.6, SHOP_Z - 0.02), (2.2, 1.5, 0.1)),
        box("WindowR", "window", (1.6, 1.6, SHOP_Z - 0.02), (1.6, 1.5, 0.1)),
        box("Sign", "sign", (SHOP_X, 4.9, SHOP_Z - 0.1), (4.4, 1.2, 0.2)),
        mesh("SignLolly", "sphere", "signText", (SHOP_X, 4.9, SHOP_Z - 0.25), (0.8, 0.8, 0.15)),
        mesh("SignStick", "cylinder", "stick", (SHOP_X, 4.25, SHOP_Z - 0.25), (0.12, 0.35, 0.12))]
for i in range(round(SHOP_W)):
    x = SHOP_LEFT + 0.5 + i
    shop.append(box(f"Awning{i}", "awningA" if i % 2 == 0 else "awningB", (x, 3.25, SHOP_Z - 0.6), (1.0, 0.12, 1.4),
                    rot=(-22, 0, 0)))
    shop.append(mesh(f"Scallop{i}", "sphere", "awningA" if i % 2 == 0 else "awningB", (x, 2.98, SHOP_Z - 1.25),
                     (1.0, 0.3, 0.3)))
# Sweets in the shop window.
for i, (m, x) in enumerate((("candyPink", -2.5), ("gumYellow", -1.9), ("candyBlue", -1.3), ("candyGreen", 1.3),
                            ("gumPurple", 1.9))):
    shop.append(mesh(f"WindowSweet{i}", "sphere", m, (x, 1.35, SHOP_Z - 0.12), (0.42, 0.42, 0.2)))
town.append(group("CandyShop", (0, 0, 0), shop))

# The school the children come out of, with a bell on its roof.
SCHOOL_Z = -8.5
sxm = (kids[0][0] + kids[3][0]) / 2
# Open from the door to the back wall, so that the children can wait inside and walk out.
school = [box("BackWall", "schoolWall", (sxm, 2.0, SCHOOL_Z - 5.2), (10, 4, 2.4)),
          box("SideL", "schoolWall", (sxm - 4.9, 2.0, SCHOOL_Z - 3.2), (0.2, 4, 6.4)),
          box("SideR", "schoolWall", (sxm + 4.9, 2.0, SCHOOL_Z - 3.2), (0.2, 4, 6.4)),
          box("Roof", "schoolRoof", (sxm, 4.3, SCHOOL_Z - 3.2), (10.6, 0.6, 7.0)),
          box("BellTower", "schoolWall", (sxm, 5.2, SCHOOL_Z - 1.2), (1.4, 1.4, 1.4)),
          mesh("Bell", "sphere", "bell", (sxm, 5.15, SCHOOL_Z - 0.45), (0.7, 0.7, 0.4)),
          mesh("Clock", "cylinder", "clock", (sxm - 3.2, 3.0, SCHOOL_Z + 0.03), (1.1, 0.04, 1.1), rot=(90, 0, 0)),
          box("ClockHand", "clockHand", (sxm - 3.2, 3.15, SCHOOL_Z + 0.07), (0.08, 0.4, 0.04)),
          box("WindowL", "window", (sxm - 3.2, 1.5, SCHOOL_Z + 0.03), (1.6, 1.2, 0.1)),
          box("WindowR", "window", (sxm + 3.4, 1.5, SCHOOL_Z + 0.03), (1.6, 1.2, 0.1)),
          box("DoorFrame", "schoolRoof", (sxm, 2.7, SCHOOL_Z + 0.05), (4.2, 0.3, 0.2))]
town.append(group("School", (0, 0, 0), school))
# The school's front wall stands around its wide-open door; the children wait inside.
town.append(box("SchoolFrontL", "schoolFront", (sxm - 3.5, 2.0, SCHOOL_Z - 0.1), (3.0, 4, 0.2)))
town.append(box("SchoolFrontR", "schoolFront", (sxm + 3.5, 2.0, SCHOOL_Z - 0.1), (3.0, 4, 0.2)))
town.append(box("SchoolFrontTop", "schoolFront", (sxm, 3.4, SCHOOL_Z - 0.1), (4.0, 1.2, 0.2)))
town.append(box("SchoolFloor", "plaza", (sxm, 0.005, SCHOOL_Z - 3.2), (9.6, 0.01, 6.4), shadows=False))

# Trees and flowers around the square.
for i, (x, z, s) in enumerate(((-7, 5, 1.2), (-8, -1, 1.0), (11, 6, 1.3), (-6, -9, 1.1), (14, -1, 1.0),
                               (6.5, 9.5, 0.9))):
    town.append(group(f"Tree{i}", (x, 0, z), [
        mesh("Trunk", "cylinder", "trunk", (0, 0.8 * s, 0), (0.35 * s, 0.8 * s, 0.35 * s)),
        mesh("Top", "sphere", "treeTop", (0, 2.1 * s, 0), (1.8 * s, 1.6 * s, 1.8 * s)),
        mesh("Top2", "sphere", "treeTop", (0.5 * s, 2.6 * s, 0.1), (1.1 * s, 1.0 * s, 1.1 * s))]))
flower_xs = [SHOP_LEFT + 0.2 + i * 0.8 for i in range(12)]
for i, x in enumerate(x for x in flower_xs if abs(x - OWNER[0]) > 0.9):
    town.append(mesh(f"Flower{i}", "sphere", "flowerA" if i % 2 else "flowerB", (x, 0.15, SHOP_Z - 0.35),
                     (0.3, 0.3, 0.3)))
for i, (x, y, z) in enumerate(((-10, 9, 30), (6, 11, 34), (20, 10, 28))):
    town.append(group(f"Cloud{i}", (x, y, z), [
        mesh("A", "sphere", "cloud", (0, 0, 0), (4, 2, 2), shadows=False),
        mesh("B", "sphere", "cloud", (1.8, 0.5, 0), (3, 2.4, 2), shadows=False),
        mesh("C", "sphere", "cloud", (-1.8, 0.3, 0), (2.6, 1.8, 2), shadows=False)]))

# ---------------------------------------------------------------- the candy cart and its machine
CART_Z = 0.8
TOP_Y = 0.95
CART_X = -0.15
cart = [box("Counter", "cart", (CART_X, 0.5, CART_Z), (3.1, 0.8, 0.7)),
        box("Top", "cartTop", (CART_X, TOP_Y - 0.03, CART_Z), (3.3, 0.06, 0.8)),
        box("Skirt", "awningA", (CART_X, 0.62, CART_Z - 0.36), (3.1, 0.14, 0.02)),
        mesh("WheelL", "cylinder", "cartWheel", (CART_X - 1.2, 0.22, CART_Z - 0.36), (0.44, 0.03, 0.44), rot=(90, 0, 0)),
        mesh("WheelR", "cylinder", "cartWheel", (CART_X + 1.2, 0.22, CART_Z - 0.36), (0.44, 0.03, 0.44), rot=(90, 0, 0))]
for i in range(5):
    cart.append(mesh(f"Dot{i}", "sphere", "awningB", (CART_X - 1.2 + i * 0.6, 0.48, CART_Z - 0.36), (0.18, 0.18, 0.03)))
town.append(group("CandyCart", (0, 0, 0), cart))

CANDY_Y = TOP_Y + 0.12
CANDY_Z = 0.66
candy_spots = {"CandyBlue": -0.35, "CandyWhite": 0.1, "CandyGreen": 0.55, "CandyPink": 1.0}


def wrapped(name, kind, ball, wrap, x):
    return {"id": name, "name": name, "transform": {"position": r3((x, CANDY_Y, CANDY_Z))},
            "components": [{"class": "Candy", "fields": {"type": kind}},
                           {"class": "SphereCollider", "fields": {"radius": 0.2}},
                           {"class": "Rigidbody", "fields": {"isKinematic": True}}],
            "children": [mesh("Ball", "sphere", ball, (0, 0, 0), (0.2, 0.2, 0.2)),
                         mesh("WrapL", "sphere", wrap, (-0.14, 0, 0), (0.12, 0.16, 0.05), rot=(0, 90, 0)),
                         mesh("WrapR", "sphere", wrap, (0.14, 0, 0), (0.12, 0.16, 0.05), rot=(0, 90, 0)),
                         mesh("Shine", "sphere", "eyeShine", (-0.04, 0.05, -0.07), (0.06, 0.06, 0.04))]}


def cotton(name, kind, x):
    return {"id": name, "name": name, "transform": {"position": r3((x, CANDY_Y, CANDY_Z))},
            "components": [{"class": "Candy", "fields": {"type": kind}},
                           {"class": "SphereCollider", "fields": {"radius": 0.2}},
                           {"class": "Rigidbody", "fields": {"isKinematic": True}}],
            "children": [mesh("Stick", "cylinder", "stick", (0, -0.06, 0), (0.04, 0.1, 0.04)),
                         mesh("Fluff", "sphere", "candyPink", (0, 0.1, 0), (0.24, 0.2, 0.2)),
                         mesh("FluffL", "sphere", "candyPink", (-0.08, 0.06, 0), (0.16, 0.15, 0.16)),
                         mesh("FluffR", "sphere", "candyPink", (0.08, 0.07, 0), (0.16, 0.15, 0.16)),
                         mesh("FluffTop", "sphere", "wrapPink", (0.02, 0.17, -0.02), (0.13, 0.11, 0.12))]}


candies = [cotton("CandyPink", "Purple", candy_spots["CandyPink"]),
           wrapped("CandyWhite", "White", "candyWhite", "wrapWhite", candy_spots["CandyWhite"]),
           wrapped("CandyGreen", "Green", "candyGreen", "wrapGreen", candy_spots["CandyGreen"]),
           wrapped("CandyBlue", "Blue", "candyBlue", "wrapBlue", candy_spots["CandyBlue"])]
# A little mat under each candy, so that each has its own place.
for name, x in candy_spots.items():
    town.append(mesh(name + "Mat", "cylinder", "tray", (x, TOP_Y + 0.005, CANDY_Z), (0.34, 0.01, 0.34),
                     shadows=False))

MACHINE_X = -1.05
MACHINE_SCALE = 0.8
gum = []
for i, (m, a, y) in enumerate((("gumRed", 20, 0.05), ("gumYellow", 80, -0.08), ("gumPurple", 150, 0.1),
                               ("gumOrange", 210, -0.05), ("gumRed", 270, 0.12), ("gumYellow", 320, -0.1),
                               ("gumPurple", 0, 0.22), ("gumOrange", 120, 0.22))):
    r = 0.27 if abs(y) < 0.2 else 0.2
    gum.append(mesh(f"Gum{i}", "sphere", m, (math.sin(math.radians(a)) * r, y, math.cos(math.radians(a)) * r),
                    (0.13, 0.13, 0.13)))
machine_children = [
    mesh("Base", "cylinder", "machineDark", (0, 0.05, 0), (0.56, 0.05, 0.56)),
    group("Body", (0, 0, 0), [
        box("Box", "machineRed", (0, 0.33, 0), (0.5, 0.5, 0.46)),
        mesh("Chute", "box", "machineDark", (0, 0.2, -0.24), (0.2, 0.14, 0.06)),
        mesh("Knob", "cylinder", "metal", (0.12, 0.42, -0.24), (0.14, 0.03, 0.14), rot=(90, 0, 0)),
        mesh("Coin", "box", "gold", (-0.12, 0.44, -0.235), (0.04, 0.12, 0.02)),
        group("Globe", (0, 0.84, 0), [mesh("Glass", "sphere", "glass", (0, 0, 0), (0.66, 0.66, 0.66))] + gum +
              [mesh("Shine", "sphere", "eyeShine", (-0.15, 0.16, -0.27), (0.1, 0.14, 0.06))]),
        mesh("Cap", "cylinder", "machineRed", (0, 1.2, 0), (0.3, 0.06, 0.3)),
        mesh("Top", "sphere", "gold", (0, 1.3, 0), (0.14, 0.14, 0.14))]),
    mesh("Tray", "cylinder", "metal", (0, 0.02, -0.42), (0.36, 0.02, 0.3)),
    group("Treat", (0, 0.25, -0.1), [
        mesh("Ball", "sphere", "candyWhite", (0, 0, 0), (0.18, 0.18, 0.18), nid="treatBall"),
        mesh("WrapL", "sphere", "candyWhite", (-0.12, 0, 0), (0.1, 0.14, 0.05), rot=(0, 90, 0), nid="treatWrapL"),
        mesh("WrapR", "sphere", "candyWhite", (0.12, 0, 0), (0.1, 0.14, 0.05), rot=(0, 90, 0), nid="treatWrapR")]),
]
TINY = [0.001, 0.001, 0.001]
ONE = [1, 1, 1]
# Little sparkles burst from the tray when the candy lands on it.
SPARKLE_FROM = [0, 0.12, -0.44]
sparkle_tracks = []
for i, m in enumerate(("gold", "gumRed", "candyBlue", "gold", "candyPink", "candyGreen")):
    a = math.radians(15 + i * 30)
    machine_children.append(mesh(f"Sparkle{i}", "sphere", m, SPARKLE_FROM, TINY, shadows=False))
    out = [round(math.cos(a) * 0.45, 3), round(0.12 + math.sin(a) * 0.4, 3), -0.5]
    sparkle_tracks += [
        {"path": f"Model/Sparkle{i}", "property": "localPosition",
         "keys": keys((0, SPARKLE_FROM), (1.45, SPARKLE_FROM), (1.9, out), (2.3, out))},
        {"path": f"Model/Sparkle{i}", "property": "localScale",
         "keys": keys((0, TINY), (1.45, TINY), (1.6, [0.09, 0.09, 0.09]), (2.0, [0.07, 0.07, 0.07]), (2.3, TINY))}]
assets.append({"id": "machineCtl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "work", "type": "Trigger"}, {"name": "refuse", "type": "Trigger"}],
    "layers": [{"name": "Base", "entry": "Idle", "states": [
        {"name": "Idle", "clip": {"length": 0.1, "tracks": [
            {"path": "Model/Treat", "property": "localScale", "keys": keys((0, TINY))},
            {"path": "Model/Body", "property": "localEulerAngles", "keys": keys((0, [0, 0, 0]))}]}},
        {"name": "Work", "clip": {"length": 2.6, "tracks": [
            {"path": "Model/Body", "property": "localEulerAngles",
             "keys": keys((0, [0, 0, 0]), (0.15, [0, 0, 7]), (0.3, [0, 0, -7]), (0.45, [0, 0, 7]), (0.6, [0, 0, -7]),
                          (0.75, [0, 0, 4]), (0.9, [0, 0, 0]))},
            {"path": "Model/Body", "property": "localScale",
             "keys": keys((0, ONE), (0.9, ONE), (1.0, [1.08, 0.9, 1.08]), (1.15, [0.96, 1.06, 0.96]),
                          (1.3, ONE))},
            {"path": "Model/Body/Knob", "property": "localEulerAngles",
             "keys": keys((0, [90, 0, 0]), (0.9, [90, 0, 360]))},
            {"path": "Model/Treat", "property": "localScale",
             "keys": keys((0, TINY), (0.95, TINY), (1.05, ONE), (2.3, ONE), (2.6, TINY))},
            {"path": "Model/Treat", "property": "localPosition",
             "keys": keys((0, [0, 0.2, -0.1]), (0.95, [0, 0.2, -0.1]), (1.2, [0, 0.22, -0.38]),
                          (1.45, [0, 0.1, -0.44]), (1.6, [0, 0.16, -0.44]), (1.75, [0, 0.1, -0.44]),
                          (2.3, [0, 0.1, -0.44]), (2.6, [0, 0.6, -0.44]))},
            {"path": "Model/Treat", "property": "localEulerAngles",
             "keys": keys((0, [0, 0, 0]), (1.45, [0, 0, 200]), (1.75, [0, 0, 360]))}] + sparkle_tracks}},
        # A candy of another colour: the machine shakes its head, "not this one".
        {"name": "Refuse", "clip": {"length": 0.8, "tracks": [
            {"path": "Model/Body", "property": "localEulerAngles",
             "keys": keys((0, [0, 0, 0]), (0.12, [0, -16, 0]), (0.28, [0, 16, 0]), (0.44, [0, -12, 0]),
                          (0.6, [0, 8, 0]), (0.8, [0, 0, 0]))}]}}],
        "transitions": [{"from": "Idle", "to": "Work", "conditions": [{"parameter": "work", "mode": "If"}]},
                        {"from": "Work", "to": "Work", "canTransitionToSelf": True,
                         "conditions": [{"parameter": "work", "mode": "If"}]},
                        {"from": "Work", "to": "Idle", "hasExitTime": True, "exitTime": 1},
                        {"from": "Idle", "to": "Refuse", "conditions": [{"parameter": "refuse", "mode": "If"}]},
                        {"from": "Refuse", "to": "Refuse", "canTransitionToSelf": True,
                         "conditions": [{"parameter": "refuse", "mode": "If"}]},
                        {"from": "Refuse", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}]}})
machine = {"id": "machine", "name": "CandyMachine", "transform": {"position": r3((MACHINE_X, TOP_Y, CART_Z))},
           "components": [{"class": "Animator", "fields": {"controller": "#machineCtl"}},
                          {"class": "BoxCollider", "fields": {"center": [0, 0.8, 0], "size": [0.9, 1.1, 1.4],
                                                              "isTrigger": True}},
                          {"class": "leve5candyChecker", "fields": {"ld": "#director/Level5Director",
                                                                     "refuse": "#machine/Animator"}}],
           "children": [{"name": "Model", "transform": {"scale": [MACHINE_SCALE] * 3}, "children": machine_children}]}

# ---------------------------------------------------------------- cameras
GAME_CAM = (-0.1, 2.7, -1.75)
GAME_PITCH = 28
GAME_FOV = 50
game_cam = {"id": "gameCam", "name": "GameplayCamera", "tag": "MainCamera", "active": False,
            "transform": {"position": list(GAME_CAM), "rotation": [GAME_PITCH, 0, 0]},
            "components": [{"class": "Camera", "fields": {"fieldOfView": GAME_FOV, "backgroundColor": "#8fd3ff"}}]}

# The story camera follows the visitor to the shop, looks on while the two talk, then watches
# the children come out of school and walk to the candy cart.
talk_mid = ((OWNER[0] + VISITOR_END[0]) / 2, 2.0, (OWNER[1] + VISITOR_END[1]) / 2)
shots = [
    (0.0, (13.5, 2.2, -8.0), (VISITOR_START[0] - 1.0, 1.3, VISITOR_START[1] + 1.5)),
    (2.0, (13.5, 2.2, -8.0), (VISITOR_START[0] - 1.0, 1.3, VISITOR_START[1] + 1.5)),
    (13.0, (9.2, 2.5, -3.8), (v1[0], 1.4, v1[1] + 2.5)),
    (17.0, (-0.4, 2.6, 4.6), talk_mid),
    (42.5, (-0.1, 2.6, 4.7), talk_mid),
    (45.5, (-3.0, 4.6, 5.6), (sxm - 0.5, 0.6, -6.0)),
    (56.0, (-3.2, 4.6, 6.0), (sxm - 1.5, 0.6, -2.0)),
    (68.0, (-4.2, 4.6, 6.6), (1.0, 0.6, 1.8)),
]
pos_keys = [{"t": t, "v": r3(p)} for t, p, _ in shots]
rot_keys = []
prev = None
for t, p, tgt in shots:
    e = look(p, tgt)
    if prev is not None:
        while e[1] - prev > 180:
            e[1] -= 360
        while e[1] - prev < -180:
            e[1] += 360
    prev = e[1]
    rot_keys.append({"t": t, "v": e})
assets.append({"id": "storyCamCtl", "class": "AnimatorController", "fields": {
    "parameters": [],
    "layers": [{"name": "Base", "entry": "Story", "states": [
        {"name": "Story", "clip": {"length": 70, "tracks": [
            {"path": "", "property": "localPosition", "keys": pos_keys},
            {"path": "", "property": "localEulerAngles", "keys": rot_keys}]}}],
        "transitions": []}]}})
story_cam = {"name": "Main Camera", "tag": "MainCamera",
             "transform": {"position": pos_keys[0]["v"], "rotation": rot_keys[0]["v"]},
             "components": [{"class": "Camera", "fields": {"fieldOfView": 50, "backgroundColor": "#8fd3ff"}},
                            {"class": "Animator", "fields": {"controller": "#storyCamCtl"}}]}


# ---------------------------------------------------------------- screen positions (1280 x 720)
def to_screen(p, cam=GAME_CAM, pitch=GAME_PITCH, fov=GAME_FOV, w=1280, h=720):
    a = math.radians(pitch)
    rel = [p[i] - cam[i] for i in range(3)]
    fwd = (0, -math.sin(a), math.cos(a))
    up = (0, math.cos(a), math.sin(a))
    d = sum(rel[i] * fwd[i] for i in range(3))
    u = sum(rel[i] * up[i] for i in range(3))
    f = (h / 2) / math.tan(math.radians(fov) / 2)
    return (w / 2 + rel[0] / d * f, h / 2 - u / d * f)


white_px = to_screen((candy_spots["CandyWhite"], CANDY_Y, CANDY_Z))
machine_px = to_screen((MACHINE_X, TOP_Y + 0.84 * MACHINE_SCALE, CART_Z))
hx0, hy0 = white_px[0] + 4, white_px[1] + 10
hx1, hy1 = machine_px[0] - 10, machine_px[1] + 20
assets.append({"id": "handCtl", "class": "AnimatorController", "fields": {
    "parameters": [],
    "layers": [{"name": "Base", "entry": "Drag", "states": [
        {"name": "Drag", "clip": {"length": 2.6, "loop": True, "tracks": [
            {"path": "", "property": "alpha", "keys": keys((0, 0), (0.2, 1), (1.9, 1), (2.2, 0), (2.6, 0))},
            {"path": "", "property": "localScale",
             "keys": keys((0, [1.15, 1.15, 1]), (0.35, [1.15, 1.15, 1]), (0.5, [0.9, 0.9, 1]), (1.6, [0.9, 0.9, 1]),
                          (1.8, [1.15, 1.15, 1]), (2.6, [1.15, 1.15, 1]))},
            {"path": "", "property": "anchoredPosition",
             "keys": keys((0, r3([hx0, hy0])[:2]), (0.5, r3([hx0, hy0])[:2]), (1.55, r3([hx1, hy1])[:2]),
                          (2.2, r3([hx1, hy1])[:2]), (2.21, r3([hx0, hy0])[:2]), (2.6, r3([hx0, hy0])[:2]))}]}}],
        "transitions": []}]}})

# ---------------------------------------------------------------- the story's user interface
story_ui = {
    "name": "StoryUI", "components": [{"class": "Canvas", "fields": {"sortingOrder": -1}}],
    "children": [
        # The game's notification panel, along the top with this level's own rise (panelCtl), the
        # line below a row of the four candies.
        {"name": "Notification", "instance": "prefabs/notification_panel.json", "set": {
            "RectLayout.anchorMin": [0.5, 1], "RectLayout.anchorMax": [0.5, 1], "RectLayout.pivot": [0.5, 1],
            "RectLayout.anchoredPosition": [0, 260], "RectLayout.sizeDelta": [860, 200],
            "Animator.controller": "#panelCtl",
            "Message/RectLayout.anchorMin": [0, 0.06], "Message/RectLayout.anchorMax": [1, 0.48],
            "Message/RectLayout.sizeDelta": [-40, 0],
            "Message/Text.text": "Give each child the candy they ask for!", "Message/Text.fontSize": 34},
         "children": [
             {"name": f"Icon{i}", "components": [
                 rect((0.5, 0.92), (0.5, 0.92), (-165 + i * 110, 0), (84, 84), pivot=(0.5, 1)),
                 {"class": "Image", "fields": {"sprite": "#" + s, "raycastTarget": False, "preserveAspect": True}}]}
             for i, s in enumerate(("candy_white", "candy_pink", "candy_blue", "candy_green"))]},
        {"name": "TutorialHand", "id": "tutorialHand", "components": [
            rect((0, 0), (0, 0), r3([hx0, hy0])[:2], (130, 130), pivot=(0.4, 0.08)),
            {"class": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
            {"class": "Image", "fields": {"sprite": "#hand", "raycastTarget": False}},
            {"class": "Animator", "fields": {"controller": "#handCtl"}},
            {"class": "Tutorial"}]}]}

# The shared fade canvas, in the warm yellow of the schoolyard.
fade = {"name": "FadeCanvas", "id": "fader", "instance": "prefabs/fade_canvas.json",
        "set": {"FadeCover/Image.color": "#fff3c9"}}

director = {"id": "director", "name": "Director", "components": [{"class": "Level5Director", "fields": {
    "ProActors": ["#visitor/NPCActionsManger", "#owner/NPCActionsManger"] +
                 [f"#kid{i + 1}/NPCActionsManger" for i in range(4)],
    "GameplayCamera": "#gameCam",
    "fdr": "#fader/fadeOnCall",
    "candyMachine": "#machine/Animator",
    "levelComplete": "#ui.complete",
    "mr": ["#treatBall/MeshRenderer", "#treatWrapL/MeshRenderer", "#treatWrapR/MeshRenderer"],
    "mats": ["#candyWhite", "#candyPink", "#candyGreen", "#candyBlue"],
    "requestPictures": ["#candy_white", "#candy_pink", "#candy_blue", "#candy_green"],
    "paths": "#walks"}}]}

# While a child waits for its candy, ten seconds with nothing given bring the hand back and the child
# says the request again.
idle_help = {"name": "Help", "components": [{"class": "IdleHelp", "fields": {
    "when": [{"component": "#director/Level5Director", "field": "paused", "value": 1}],
    "unlessActive": ["#ui.complete"], "watch": [{"component": "#director/Level5Director", "field": "index"}],
    "show": ["#tutorialHand"], "bubbles": [f"#kid{i + 1}.speech/ThoughtBouble" for i in range(4)], "panel": True}}]}

sun = {"name": "Sun", "transform": {"rotation": [55, 40, 0]},
       "components": [{"class": "Light", "fields": {"color": "#fff6e8", "intensity": 1.0,
                                                    "ambientColor": [0.64, 0.62, 0.68, 1], "shadows": False}}]}

out = {"sky": {"material": "sky", "floats": {"_Rotation": 0}}, "assets": assets + [paths.asset()],
       "nodes": [story_cam, game_cam, sun, group("Town", (0, 0, 0), town), machine] + candies + people +
                [director, idle_help, story_ui, ui_block, fade]}
with open(PATH, "w") as f:
    json.dump(out, f, indent=1)
    f.write("\n")
