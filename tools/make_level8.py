#!/usr/bin/env python3
"""Builds Level 8's scene, level_08.json: the donut shop with its five stations (cash
register, shelf, blender, oven, serving place), the shopkeeper whose left hand holds the dough and
the baked donut, three customers, five views, the machines' animations, an instruction picture on
each station (a pulsing ring and a bobbing arrow), the notification panel and the director. The
level's user interface node (LevelUI), the main camera and the sprites they show are hand-written,
in levels/src/parts/level_08.json; the sky and the panel's animation come from
levels/src/parts/common.json. Also writes the cake variant of the shop, a test scene with one
customer, to tests/play/level8_cake/.

The customers' and the shopkeeper's paths are the director's turns and walks, named in the table
levels/src/parts/level_08_paths.json (a walk of T seconds covers T metres: speed 0.5 times the
walk factor 2); the stations and seats stand where the table places them from where those walks
end, and the scene carries the walks for the director (a StoryPath asset).
The people are copies of the shared character model (prefabs/character.json). The cake
scene's folder has no prefabs or sprites beside it: its people stay the plain person template
(and walk controllers) of levels/src/parts/level_08.json ("people").

A stage of tools/build_levels.py.
"""
import copy
import json
import math
import os
import sys

from level_paths import CAKE_OUT, out, src
from story_paths import Paths

COMMON = src("parts/common.json")
PATHS = Paths("parts/level_08_paths.json")
PARTS = src("parts/level_08.json")
OLD_CAKE = PARTS["people"]
OLD_CAKE_ASSETS = {a["id"]: a for a in OLD_CAKE["assets"]}

def mat(id, color):
    return {"id": id, "class": "Material", "fields": {"color": color, "shader": "Lit"}}

def T(pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"position": list(pos), "rotation": list(rot), "scale": list(scale)}

def mesh(name, prim, material, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0), shadows=None, active=None):
    f = {"primitive": prim, "material": "#" + material}
    if shadows is not None:
        f["castShadows"] = shadows
    n = {"name": name, "transform": T(pos, rot, scale), "components": [{"class": "MeshRenderer", "fields": f}]}
    if active is not None:
        n["active"] = active
    return n

def group(name, pos=(0, 0, 0), children=(), rot=(0, 0, 0), id=None, components=(), active=None, scale=(1, 1, 1)):
    n = {"name": name, "transform": T(pos, rot, scale), "components": list(components), "children": list(children)}
    if id:
        n["id"] = id
    if active is not None:
        n["active"] = active
    return n

def look(pos, target):
    dx, dy, dz = (target[i] - pos[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]

def clip(length, tracks, loop=False):
    return {"length": length, "loop": loop, "tracks": tracks}

def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"t": t, "v": v} for t, v in keys]}

# ---------------------------------------------------------------- assets
MATERIALS = [
    mat("floor", "#f9c98f"), mat("tile", "#ffb3d1"), mat("wall", "#fff3fb"), mat("wallBack", "#c9f0ff"),
    mat("counter", "#ff8fb8"), mat("counterTop", "#fff4d6"), mat("wood", "#d9a066"), mat("shelf", "#b47ad6"),
    mat("street", "#9ad77e"), mat("road", "#8c8c9a"), mat("awning", "#ff6f91"), mat("awning2", "#ffffff"),
    mat("skin", "#e9a97e"), mat("skin2", "#c68642"), mat("shirt0", "#ff6f61"), mat("shirt1", "#4fc3f7"),
    mat("shirt2", "#81c784"), mat("chef", "#ffffff"), mat("apron", "#ff9ecf"), mat("pants", "#5c6bc0"),
    mat("hair", "#5d3b2e"), mat("hair2", "#f4c542"), mat("eye", "#222222"), mat("smile", "#e0506e"),
    mat("register", "#7ad3ff"), mat("screen", "#3b3f6b"), mat("key", "#ffe066"), mat("drawer", "#ffb74d"),
    mat("dough", "#fff1d0"), mat("flour", "#f5f5f5"), mat("bag", "#f7c59f"),
    mat("blenderBase", "#ff7043"), mat("jar", "#b3ecff"), mat("lid", "#ef5350"), mat("blade", "#cfd8dc"),
    mat("batter", "#ffe0a3"),
    mat("oven", "#9575cd"), mat("ovenDoor", "#b39ddb"), mat("window", "#3b2f4f"), mat("glow", "#ffb300"),
    mat("glowPink", "#ff80ab"), mat("steam", "#ffffff"), mat("knob", "#fff59d"),
    mat("plate", "#ffffff"), mat("donut", "#e8a25a"), mat("icing", "#ff7eb9"), mat("sprinkleA", "#4fc3f7"),
    mat("sprinkleB", "#ffee58"), mat("sprinkleC", "#81c784"), mat("cake", "#fff0d9"), mat("cream", "#ffc1e3"),
    mat("cherry", "#e53935"), mat("table", "#ffd54f"), mat("stool", "#4db6ac"),
    mat("hint", "#ffeb3b"), mat("hintArrow", "#ff9100"), mat("sign", "#ffcc33"),
]

def keeper_controller():
    # The shopkeeper's left arm is the hand that holds things (its own node, moved by tweens), and
    # the right arm is moved up and down at the register, so walking swings neither's position;
    # his legs swing as he walks between the stations.
    w = copy.deepcopy(OLD_CAKE_ASSETS["keeperWalk"])
    for st in w["fields"]["layers"][0]["states"]:
        if st["name"] == "Walk":
            st["clip"]["tracks"] += [
                track("LegR", "localEulerAngles", [(0, [-24, 0, 0]), (0.4, [24, 0, 0]), (0.8, [-24, 0, 0])]),
                track("LegL", "localEulerAngles", [(0, [24, 0, 0]), (0.4, [-24, 0, 0]), (0.8, [24, 0, 0])])]
        if st["name"] == "Idle":
            st["clip"]["tracks"] += [track("LegR", "localEulerAngles", [(0, [0, 0, 0])]),
                                     track("LegL", "localEulerAngles", [(0, [0, 0, 0])])]
    return w

def loop_ctl(id, tracks, length):
    return {"id": id, "class": "AnimatorController", "fields": {
        "parameters": [], "layers": [{"name": "Base", "entry": "Loop",
                                      "states": [{"name": "Loop", "clip": clip(length, tracks, True)}]}]}}

def machine_ctl(id, works):
    states = [{"name": "Idle", "clip": clip(1, works["Idle"])}]
    transitions = []
    for trigger, work in works.items():
        if trigger == "Idle":
            continue
        state, tracks, length = work
        states.append({"name": state, "clip": clip(length, tracks)})
        transitions.append({"from": "Idle", "to": state, "duration": 0.1,
                            "conditions": [{"parameter": trigger, "mode": "If"}]})
        transitions.append({"from": state, "to": "Idle", "duration": 0.2, "hasExitTime": True, "exitTime": 1})
    params = [{"name": t, "type": "Trigger"} for t in works if t != "Idle"]
    return {"id": id, "class": "AnimatorController", "fields": {
        "parameters": params, "layers": [{"name": "Base", "entry": "Idle", "states": states,
                                          "transitions": transitions}]}}

def blender_ctl():
    spin = [(i * 0.25, [0, i * 200.0, 0]) for i in range(9)]
    wobble = [(i * 0.125, [0, 0, (6 if i % 2 else -6) if 0 < i < 16 else 0]) for i in range(17)]
    return machine_ctl("blenderCtl", {
        "Idle": [track("Jar", "localEulerAngles", [(0, [0, 0, 0])]),
                 track("Jar/Blade", "localEulerAngles", [(0, [0, 0, 0])]),
                 track("Jar/Batter", "localScale", [(0, [0.34, 0.12, 0.34])])],
        "work": ("Blend", [track("Jar", "localEulerAngles", wobble),
                           track("Jar/Blade", "localEulerAngles", spin),
                           track("Jar/Batter", "localScale", [(0, [0.34, 0.12, 0.34]), (0.5, [0.36, 0.3, 0.36]),
                                                              (1.5, [0.36, 0.34, 0.36]), (2, [0.36, 0.3, 0.36])])],
                 2.0)})

def oven_ctl():
    def bake(glow):
        other = "GlowPink" if glow == "Glow" else "Glow"
        pulse = [(t, [s, s, 1]) for t, s in [(0, 0.2), (0.4, 1), (1, 0.85), (1.6, 1), (2.2, 0.85), (2.8, 1),
                                           (3.6, 1), (4, 0.2)]]
        steam = []
        for k in range(3):
            d = k * 0.9
            steam += [track(f"Steam/Puff{k}", "localPosition", [(0, [0, 0, 0]), (0.4 + d, [0, 0, 0]),
                                                                  (1.9 + d, [0.1 * (k - 1), 0.9, 0])]),
                      track(f"Steam/Puff{k}", "localScale", [(0, [0, 0, 0]), (0.4 + d, [0.1, 0.1, 0.1]),
                                                               (1.9 + d, [0.35, 0.35, 0.35]), (2.0 + d, [0, 0, 0])])]
        return [track(f"Door/{glow}", "localScale", pulse), track(f"Door/{other}", "localScale", [(0, [0, 0, 1])]),
                track("Door", "localPosition", [(0, [-0.66, 0.75, 0]), (0.2, [-0.68, 0.75, 0]),
                                                (3.8, [-0.68, 0.75, 0]), (4, [-0.66, 0.75, 0])])] + steam
    idle = [track("Door/Glow", "localScale", [(0, [0, 0, 1])]), track("Door/GlowPink", "localScale", [(0, [0, 0, 1])])]
    idle += [track(f"Steam/Puff{k}", "localScale", [(0, [0, 0, 0])]) for k in range(3)]
    return machine_ctl("ovenCtl", {"Idle": idle, "work": ("Bake", bake("Glow"), 4.0),
                                   "work2": ("BakeCake", bake("GlowPink"), 4.0)})

HINT_CTLS = [
    loop_ctl("pulse", [track("", "localScale", [(0, [1, 1, 1]), (0.45, [1.25, 1.6, 1.25]), (0.9, [1, 1, 1])])], 0.9),
    loop_ctl("bob", [track("", "localPosition", [(0, [0, 0, 0]), (0.35, [0, -0.3, 0]), (0.7, [0, 0, 0])])], 0.7),
]

# ---------------------------------------------------------------- people
def person_template(id, bubble_id):
    t = copy.deepcopy(next(x for x in OLD_CAKE["templates"] if x["id"] == "customer"))
    t["id"] = id
    t["components"][0]["fields"]["controller"] = "#walker"
    bubble = next(c for c in t["children"] if c["name"] == "Bubble")
    bubble["id"] = bubble_id
    for c in bubble["children"]:
        c["id"] = bubble_id + c["name"]
    bubble["components"][-1]["fields"] = {"RefernceOfOBJTEX": f"#{bubble_id}Line/Text",
                                          "RefernceOfIMAGE": f"#{bubble_id}Back/Image"}
    return t

def held_hand():
    return group("HandL", (-0.34, 1.0, 0.2), id="handL", children=[
        mesh("Forearm", "capsule", "chef", (0, 0, -0.05), (0.16, 0.2, 0.16), (90, 0, 0)),
        mesh("Palm", "sphere", "skin", (0, 0, 0.2), (0.18, 0.18, 0.18)),
        group("Tray", (0, 0.08, 0.25), id="heldTray", active=False, children=[
            mesh("Plate", "cylinder", "plate", (0, 0, 0), (0.5, 0.03, 0.5))]),
        group("Dough", (0, 0.2, 0.25), id="heldDough", active=False, children=[
            mesh("Ball", "sphere", "dough", (0, 0, 0), (0.32, 0.22, 0.32))]),
        donut_node("Donut", (0, 0.16, 0.25), 0.36, id="heldDonut", active=False),
        cake_node("Cake", (0, 0.2, 0.25), 0.34, id="heldCake", active=False),
    ])

def keeper_instance():
    """The shopkeeper from the shared character model: a chef's hat and a moustache, white clothes,
    an apron, and his own holding hand in place of the model's left arm (a little taller than the
    model, so he looks over the counter)."""
    return {"name": "ShopKeeper", "id": "keeper", "instance": "prefabs/character.json",
            "transform": T((0, 0, 0), (0, 0, 0), (1.12, 1.12, 1.12)),
            "components": [{"class": "FKMYIK", "fields": {
                "ObjectInLeftHand": "#handL", "initPosL": [-0.34, 1.0, 0.2], "finalPosL": [-0.3, 1.45, 0.42],
                "ObjectInRightHand": "#keeper.armR", "initPosR": [0.31, 1.14, 0], "finalPosR": [0.31, 1.21, 0.12],
                "pickables": ["#heldTray", "#heldDough", "#PRODUCT"]}}],
            "set": {"CharacterLook.skin": "#e8b08a", "CharacterLook.hair": "#5d3b2e", "CharacterLook.clothes": "#fafafa",
                    "CharacterLook.trousers": "#5c6bc0", "CharacterLook.hat": "#ffffff",
                    "Head/ChefHat/MeshRenderer.enabled": True, "Head/ChefHatTop/MeshRenderer.enabled": True,
                    "Head/Moustache/MeshRenderer.enabled": True,
                    "ArmL/Sleeve/MeshRenderer.enabled": False, "ArmL/Hand/MeshRenderer.enabled": False,
                    "Animator.controller": "#keeperWalk"},
            "children": [{"name": "Apron", "transform": T((0, 0.8, 0.235), (0, 0, 0), (0.42, 0.45, 0.05)),
                          "components": [{"class": "MeshRenderer", "fields": {"primitive": "roundedBox",
                                                                              "material": "#apron"}}]},
                         held_hand()]}

def keeper_node():
    t = person_template("keeperT", "keeperBubble")
    t.pop("id")
    t["id"] = "keeper"
    t["name"] = "ShopKeeper"
    t["transform"] = T((0, 0, 0), (0, 0, 0))
    t["components"][0]["fields"]["controller"] = "#keeperWalk"
    for c in t["children"]:
        if c["name"] == "Body":
            c["components"][0]["fields"]["material"] = "#chef"
        if c["name"] == "ArmR":
            c["id"] = "keeperArmR"
            c["children"][0]["components"][0]["fields"]["material"] = "#chef"
            c["children"].append(mesh("Mitten", "sphere", "skin", (0, -0.62, 0), (0.17, 0.17, 0.17)))
        if c["name"] == "ArmL":
            c["children"] = []  # the holding hand below stands in for it
        if c["name"] == "Head":
            c["children"] = [x for x in c["children"] if x["name"] != "Hair"]
            c["children"] += [mesh("HatBand", "cylinder", "chef", (0, 0.42, 0), (0.9, 0.2, 0.9)),
                              mesh("HatPuff", "sphere", "chef", (0, 0.78, 0), (1.15, 0.8, 1.15)),
                              mesh("Moustache", "capsule", "hair", (0, -0.08, 0.45), (0.12, 0.16, 0.08), (0, 0, 90))]
    t["children"] += [mesh("Apron", "box", "apron", (0, 0.85, 0.2), (0.46, 0.7, 0.05)), held_hand()]
    t["components"].append({"class": "FKMYIK", "fields": {
        "ObjectInLeftHand": "#handL", "initPosL": [-0.34, 1.0, 0.2], "finalPosL": [-0.3, 1.45, 0.42],
        "ObjectInRightHand": "#keeperArmR", "initPosR": [0.34, 1.35, 0], "finalPosR": [0.34, 1.42, 0.12],
        "pickables": ["#heldTray", "#heldDough", "#PRODUCT"]}})
    return t

def donut_node(name, pos, size, id=None, active=None):
    s = size
    sprinkles = []
    for k in range(8):
        a = k * math.pi / 4 + 0.3
        r = s * 0.36
        sprinkles.append(mesh(f"Sprinkle{k}", "capsule", ["sprinkleA", "sprinkleB", "sprinkleC"][k % 3],
                              (math.sin(a) * r, s * 0.2, math.cos(a) * r), (s * 0.05, s * 0.1, s * 0.05),
                              (90, math.degrees(a) + 60 * k, 0), shadows=False))
    return group(name, pos, id=id, active=active, children=[
        mesh("Ring", "torus", "donut", (0, 0, 0), (s, s, s)),
        mesh("Icing", "torus", "icing", (0, s * 0.09, 0), (s * 0.96, s * 0.7, s * 0.96))] + sprinkles)

def cake_node(name, pos, size, id=None, active=None):
    s = size
    return group(name, pos, id=id, active=active, children=[
        mesh("Sponge", "cylinder", "cake", (0, 0, 0), (s, s * 0.25, s)),
        mesh("Cream", "cylinder", "cream", (0, s * 0.27, 0), (s * 1.02, s * 0.05, s * 1.02)),
        mesh("Cherry", "sphere", "cherry", (0, s * 0.4, 0), (s * 0.22, s * 0.22, s * 0.22))])

# ---------------------------------------------------------------- stations
def hint_arrow():
    """The arrow of a hint, bobbing down at what to tap (prefabs/hint_arrow.json)."""
    return group("Bob", components=[
        {"class": "Animator", "fields": {"controller": "#bob"}}], children=[
        mesh("Shaft", "capsule", "hintArrow", (0, 0.45, 0), (0.16, 0.3, 0.16), shadows=False),
        mesh("HeadL", "capsule", "hintArrow", (-0.13, 0.16, 0), (0.16, 0.26, 0.16), (0, 0, 45), shadows=False),
        mesh("HeadR", "capsule", "hintArrow", (0.13, 0.16, 0), (0.16, 0.26, 0.16), (0, 0, -45), shadows=False),
        mesh("Tip", "sphere", "hint", (0, 0.02, 0), (0.14, 0.14, 0.14), shadows=False)])

def hint_arrow_prefab():
    used = ("hint", "hintArrow", "bob")
    assets = [a for a in MATERIALS + HINT_CTLS if a["id"] in used]
    assert len(assets) == len(used)
    return {"nodes": [hint_arrow()], "assets": copy.deepcopy(assets)}

def hint(id, name, ring_pos, ring_size, arrow_pos, shared=True):
    """A picture of where to tap: a glowing ring that pulses on the station and an arrow that
    bobs down at it (the shared arrow prefab; the cake shop's folder for the tests has none)."""
    arrow = {"name": "Bob", "instance": "prefabs/hint_arrow.json"} if shared else hint_arrow()
    return group(name, id=id, active=False, children=[
        group("Ring", ring_pos, components=[{"class": "Animator", "fields": {"controller": "#pulse"}}], children=[
            {"name": "Glow", "transform": T((0, 0, 0), (0, 0, 0), (ring_size, ring_size, ring_size)), "components": [{"class": "MeshRenderer", "fields": {"mesh": "#hintRing", "material": "#hint", "castShadows": False}}]}]),
        group("Arrow", arrow_pos, id=id + "Arrow", children=[arrow])])

def station(name, id, step, pos, size, center, children, rot=(0, 0, 0), extra=()):
    return group(name, pos, rot=rot, id=id, children=children, components=[
        {"class": "BoxCollider", "fields": {"size": list(size), "center": list(center)}},
        {"class": "ProcessNode", "fields": {"thisFunc": step, "ld": "#director/LD8"}}] + list(extra))

def at(station, y):
    """A station's place, (x, y, z), where the walks' table puts it."""
    x, z = PATHS.place(station)
    return (x, y, z)

def stations():
    register = station("CashRegister", "station_register", "TakeOder", at("register", 1.06), (0.8, 0.7, 0.7), (0, 0.3, 0), [
        mesh("Body", "box", "register", (0, 0.15, 0), (0.7, 0.3, 0.55)),
        mesh("Drawer", "box", "drawer", (0, 0.05, 0.29), (0.6, 0.1, 0.04)),
        mesh("Screen", "box", "screen", (0, 0.5, -0.1), (0.5, 0.3, 0.06), (-15, 0, 0)),
        mesh("Stand", "cylinder", "register", (0, 0.33, -0.1), (0.08, 0.08, 0.08)),
        mesh("Key0", "sphere", "key", (-0.18, 0.32, 0.12), (0.12, 0.06, 0.12)),
        mesh("Key1", "sphere", "key", (0, 0.32, 0.12), (0.12, 0.06, 0.12)),
        mesh("Key2", "sphere", "key", (0.18, 0.32, 0.12), (0.12, 0.06, 0.12))])
    shelf_kids = [mesh("Back", "box", "shelf", (-0.35, 1.1, 0), (0.1, 2.2, 1.7)),
                  mesh("SideA", "box", "shelf", (0, 1.1, -0.85), (0.8, 2.2, 0.1)),
                  mesh("SideB", "box", "shelf", (0, 1.1, 0.85), (0.8, 2.2, 0.1))]
    for k, y in enumerate([0.1, 0.75, 1.4, 2.05]):
        shelf_kids.append(mesh(f"Board{k}", "box", "wood", (0, y, 0), (0.8, 0.08, 1.7)))
    for k, z in enumerate([-0.5, 0, 0.5]):
        shelf_kids.append(mesh(f"Dough{k}", "sphere", "dough", (0.05, 0.9, z), (0.34, 0.24, 0.34)))
        # a flour bag standing on the third board, under the top one
        shelf_kids.append(mesh(f"Bag{k}", "capsule", "bag", (0.05, 1.72, z), (0.3, 0.28, 0.24)))
    shelf = station("Shelf", "station_shelf", "PickDough", at("shelf", 0), (0.9, 2.2, 1.8), (0, 1.1, 0), shelf_kids)
    blender = station("Blender", "station_blender", "Blender", at("blender", 0), (0.9, 1.9, 0.8), (0, 0.95, 0), [
        mesh("Table", "box", "wood", (0, 0.5, 0), (1.0, 1.0, 0.8)),
        mesh("Base", "box", "blenderBase", (0, 1.1, 0), (0.42, 0.2, 0.42)),
        mesh("Button", "sphere", "key", (0, 1.1, 0.22), (0.1, 0.1, 0.06)),
        group("Jar", (0, 1.2, 0), children=[
            mesh("Glass", "cylinder", "jar", (0, 0.3, 0), (0.36, 0.3, 0.36)),
            mesh("Lid", "cylinder", "lid", (0, 0.62, 0), (0.4, 0.04, 0.4)),
            mesh("Knob", "sphere", "lid", (0, 0.68, 0), (0.12, 0.1, 0.12)),
            mesh("Batter", "cylinder", "batter", (0, 0.16, 0), (0.34, 0.12, 0.34)),
            group("Blade", (0, 0.08, 0), children=[
                mesh("A", "box", "blade", (0, 0, 0), (0.28, 0.02, 0.05)),
                mesh("B", "box", "blade", (0, 0, 0), (0.05, 0.02, 0.28))])])],
        extra=[{"class": "Animator", "fields": {"controller": "#blenderCtl"}}])
    oven = station("Oven", "station_oven", "Oven", at("oven", 0), (1.3, 1.6, 1.4), (0, 0.8, 0), [
        mesh("Body", "box", "oven", (0, 0.75, 0), (1.2, 1.5, 1.3)),
        mesh("Top", "box", "counterTop", (0, 1.52, 0), (1.24, 0.06, 1.34)),
        mesh("Chimney", "cylinder", "oven", (0.3, 1.75, 0.3), (0.22, 0.2, 0.22)),
        group("Steam", (0.3, 2.0, 0.3), children=[
            mesh(f"Puff{k}", "sphere", "steam", (0, 0, 0), (0, 0, 0), shadows=False) for k in range(3)]),
        group("Door", (-0.66, 0.75, 0), children=[
            mesh("Panel", "box", "ovenDoor", (0, 0, 0), (0.06, 1.0, 1.0)),
            mesh("Window", "box", "window", (-0.035, 0.1, 0), (0.02, 0.5, 0.7)),
            group("Glow", (-0.05, 0.1, 0), rot=(0, 90, 0), scale=(0, 0, 1), children=[
                mesh("Light", "box", "glow", (0, 0, 0), (0.66, 0.46, 0.01), shadows=False)]),
            group("GlowPink", (-0.05, 0.1, 0), rot=(0, 90, 0), scale=(0, 0, 1), children=[
                mesh("Light", "box", "glowPink", (0, 0, 0), (0.66, 0.46, 0.01), shadows=False)]),
            mesh("Handle", "capsule", "knob", (-0.08, 0.42, 0), (0.07, 0.3, 0.07), (90, 0, 0)),
            mesh("KnobA", "sphere", "knob", (-0.04, -0.38, -0.25), (0.12, 0.12, 0.12)),
            mesh("KnobB", "sphere", "knob", (-0.04, -0.38, 0.25), (0.12, 0.12, 0.12))])],
        extra=[{"class": "Animator", "fields": {"controller": "#ovenCtl"}}])
    serving = station("ServingPlace", "station_serving", "Serving", at("serving", 1.06), (0.8, 0.5, 0.7), (0, 0.2, 0), [
        mesh("Plate", "cylinder", "plate", (0, 0.02, 0), (0.62, 0.03, 0.62)),
        mesh("Rim", "torus", "icing", (0, 0.04, 0), (0.64, 0.05, 0.64)),
        mesh("Mat", "box", "tile", (0, -0.005, 0), (0.74, 0.01, 0.64))])
    return [register, shelf, blender, oven, serving]

HINT_IDS = ["#hintRegister", "#hintShelf", "#hintBlender", "#hintOven", "#hintServing"]

def hints(shared=True):
    return [
        hint("hintRegister", "HintCashRegister", (-0.8, 1.1, 1.0), 1.0, (-0.8, 2.0, 1.0), shared),
        hint("hintShelf", "HintShelf", (-3.0, 0.05, -3.0), 1.9, (-2.7, 2.5, -3.0), shared),
        hint("hintBlender", "HintBlender", (-1.0, 1.05, -4.0), 0.9, (-1.0, 2.2, -4.0), shared),
        hint("hintOven", "HintOven", (1.5, 0.05, -2.0), 1.8, (1.3, 2.1, -2.0), shared),
        hint("hintServing", "HintServingPlace", (0.7, 1.1, 1.0), 0.95, (0.7, 1.7, 1.0), shared),
    ]

# ---------------------------------------------------------------- the shop
def shop():
    kids = [
        mesh("Street", "plane", "street", (-3, -0.05, 6), (3.4, 1, 3.4)),
        mesh("Floor", "plane", "floor", (0, 0, 0.5), (1.2, 1, 1.1)),
        mesh("KitchenTiles", "plane", "tile", (-1, 0.01, -2.3), (0.7, 1, 0.54)),
        mesh("BackWall", "box", "wallBack", (0, 1.6, -5.1), (12.2, 3.2, 0.2)),
        mesh("KitchenWall", "box", "wall", (-4.5, 1.6, -2.3), (0.2, 3.2, 5.6)),
        mesh("EastWall", "box", "wall", (6.1, 1.6, 0.5), (0.2, 3.2, 11.2)),
        mesh("Awning", "box", "awning", (0, 3.3, -4.6), (12.4, 0.2, 1.2)),
        mesh("Sign", "box", "sign", (0, 2.7, -4.95), (3.2, 0.7, 0.1)),
        group("SignDonut", (0, 2.7, -4.75), rot=(90, 0, 0), components=[{"class": "Rotate"}], children=[
            donut_node("Donut", (0, 0, 0), 0.6)]),
        mesh("Counter", "box", "counter", (-0.85, 0.5, 1.0), (5.3, 1.0, 0.9)),
        mesh("CounterTop", "box", "counterTop", (-0.85, 1.03, 1.0), (5.5, 0.06, 1.05)),
        donut_node("ShowDonutA", (-2.6, 1.14, 1.0), 0.34),
        donut_node("ShowDonutB", (-2.0, 1.14, 1.1), 0.34),
    ]
    for k in range(3):
        kids += [group(f"Seat{k}", at(f"seat{k + 1}", 0), children=[
            mesh("Stool", "cylinder", "stool", (0, 0.22, 0), (0.55, 0.22, 0.55)),
            mesh("TableTop", "cylinder", "table", (0, 0.75, -0.7), (0.9, 0.04, 0.7)),
            # the leg stands at the far side, clear of a seated customer's feet
            mesh("TableLeg", "cylinder", "wood", (0, 0.37, -0.88), (0.12, 0.37, 0.12))])]
    return group("Shop", children=kids)

# The walks of the director, as (turn degrees | walk seconds) from where each one starts: a walk
# covers a metre a second. Used only to keep the views out of the people's way.
def walk_points(start, yaw, moves):
    x, z = start
    points = [(x, z)]
    for kind, v in moves:
        if kind == "turn":
            yaw += v
            continue
        for _ in range(int(v * 10)):
            x += math.sin(math.radians(yaw)) * 0.1
            z += math.cos(math.radians(yaw)) * 0.1
            points.append((x, z))
    return points

def moves(who):
    """`who`'s route of the walks' table as (turn degrees | walk metres)."""
    route = PATHS.routes[who]
    out = []
    for st in PATHS.steps(who):
        if st["act"] == "Rotate":
            out.append(("turn", st["time"] * (1 if st["speed"] >= 0 else -1)))
        elif st["act"] == "Move":
            out.append(("walk", st["time"] * st["speed"] * route["metresPerSecond"]))
    return out

def people_paths(count=3):
    customers = [p for k in range(count)
                 for p in walk_points(*PATHS.origin(f"customer{k + 1}"), moves(f"customer{k + 1}"))]
    keeper = walk_points(*PATHS.origin("keeper"), moves("keeper"))
    return [(customers, 2.0), (keeper, 2.3)]  # with the height of the top of the head

def views():
    placed = [  # position, target, blend seconds
        ((-4.0, 4.0, 4.4), (-0.6, 1.1, 1.4), 1.0),    # 0: the register and the customer at it, from the side
        ((-3.6, 2.9, 1.4), (-1.8, 1.3, -0.5), 1.0),   # 1: the shopkeeper after the order
        ((0.9, 2.2, -3.9), (-1.0, 1.3, -3.7), 1.0),   # 2: the blender at work, the shopkeeper beside it
        ((-2.0, 4.8, 4.6), (0.7, 0.9, -0.6), 1.2),   # 3: the oven and the serving place
        ((-0.6, 5.4, 1.4), (-0.9, 0.6, -2.8), 1.0),   # 4: the kitchen: shelf, blender and oven
    ]
    # No view comes nearer than 1.2 m to anyone's head or body on the walks. (View 0 also looks at
    # the register from the side, so that the customer standing at it does not hide it.)
    for i, (p, _, _) in enumerate(placed):
        for points, top in people_paths():
            near = min(math.dist(p, (x, y, z)) for x, z in points for y in (0.9, 1.4, top))
            if near < 1.2:
                sys.exit("make_level8.py: view %d is %.2f m from someone's path" % (i, near))
    nodes = []
    for i, (p, t, b) in enumerate(placed):
        nodes.append({"id": f"view{i}", "name": f"View{i}", "transform": {"position": list(p), "rotation": look(p, t)},
                      "components": [{"class": "VirtualCamera", "fields": {
                          "priority": 50 if i == 0 else 10, "blendTime": b, "fieldOfView": 60}}]})
    return nodes

LOOKS = [
    {"CharacterLook.skin": "#e8b08a", "CharacterLook.hair": "#3b2418", "CharacterLook.clothes": "#ff6f61",
     "CharacterLook.trousers": "#3f51b5"},
    {"CharacterLook.skin": "#8d5a3b", "CharacterLook.hair": "#1e1414", "CharacterLook.clothes": "#4fc3f7",
     "CharacterLook.trousers": "#ffb300", "CharacterLook.shoes": "#e53935",
     "Head/PigtailL/MeshRenderer.enabled": True, "Head/PigtailR/MeshRenderer.enabled": True},
    {"CharacterLook.skin": "#edbd98", "CharacterLook.hair": "#f4c542", "CharacterLook.clothes": "#81c784",
     "CharacterLook.trousers": "#7e57c2", "Head/Bun/MeshRenderer.enabled": True},
]

def customer_place(k):
    """Where customer k starts, as the walks' table gives it."""
    (x, z), yaw = PATHS.origin(f"customer{k + 1}")
    return {"position": [x, 0, z], "rotation": [0, yaw, 0]}

def customer_instances(count=3):
    return [{"id": f"c{k}", "name": f"Customer{k + 1}", "instance": "prefabs/character.json",
             "transform": customer_place(k), "set": dict(LOOKS[k])}
            for k in range(count)]

def customers(count=3):
    out = []
    shirts = ["shirt0", "shirt1", "shirt2"]
    hair = ["hair", "hair2", "hair"]
    skin = ["skin", "skin2", "skin"]
    for k in range(count):
        out.append({"id": f"c{k}", "name": f"Customer{k + 1}", "instance": "#customer",
                    "transform": customer_place(k),
                    "set": {"Body/MeshRenderer.material": "#" + shirts[k],
                            "ArmR/Sleeve/MeshRenderer.material": "#" + shirts[k],
                            "ArmL/Sleeve/MeshRenderer.material": "#" + shirts[k],
                            "Head/MeshRenderer.material": "#" + skin[k],
                            "Head/Hair/MeshRenderer.material": "#" + hair[k]}})
    return out

def notification(text_id, sprite_panel="#panel", shared=True):
    """The panel along the top that reads each step. `shared`: the game's notification panel
    (prefabs/notification_panel.json) with this shop's place and animation; the cake shop's folder
    for the tests has no prefabs and writes the same panel out in full."""
    if shared:
        return {"name": "ShopUI", "components": [{"class": "Canvas", "fields": {"sortingOrder": 0}}], "children": [
            {"id": text_id, "name": "Notification", "instance": "prefabs/notification_panel.json", "set": {
                "RectLayout.anchorMin": [0.5, 1], "RectLayout.anchorMax": [0.5, 1], "RectLayout.pivot": [0.5, 1],
                "RectLayout.anchoredPosition": [0, 200], "RectLayout.sizeDelta": [980, 150],
                "Image.sprite": sprite_panel, "Animator.controller": "#shopPanelCtl",
                "Message/RectLayout.sizeDelta": [-40, 0], "Message/Text.fontSize": 42}}]}
    return {"name": "ShopUI", "components": [{"class": "Canvas", "fields": {"sortingOrder": 0}}], "children": [
        {"name": "Notification", "components": [
            {"class": "RectLayout", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                               "anchoredPosition": [0, 200], "sizeDelta": [980, 150]}},
            {"class": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": False}},
            {"class": "Image", "fields": {"sprite": sprite_panel, "raycastTarget": False}},
            {"class": "Animator", "fields": {"controller": "#shopPanelCtl"}},
            {"class": "NotificationSystem"}], "children": [
            {"id": text_id, "name": "Message", "components": [
                {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                   "anchoredPosition": [0, 0], "sizeDelta": [-40, 0]}},
                {"class": "Text", "fields": {"text": "", "fontSize": 42, "color": "#c2185b",
                                             "alignment": "MiddleCenter", "bold": True}}]}]}]}

def content(is_donut, complete_ref, count=3, model=True):
    nodes = [
        {"name": "Sun", "transform": {"rotation": [50, 210, 0]}, "components": [{"class": "Light", "fields": {
            "color": "#fff6e8", "intensity": 1.0, "ambientColor": [0.55, 0.55, 0.6, 1], "shadows": False}}]},
        shop()] + stations() + hints(shared=model) + views() + [
        {"id": "cams", "name": "CameraManager", "components": [{"class": "CameraManager", "fields": {
            "Cameras": [f"#view{i}/VirtualCamera" for i in range(5)]}}]},
        keeper_instance() if model else keeper_node()] + (customer_instances(count) if model else customers(count)) + [
        {"id": "director", "name": "Director", "components": [{"class": "LD8", "fields": {
            "notificationText": "#shopMessage.message/Text" if model else "#shopMessage/Text",
            "Customers": [f"#c{k}/NPCActionsManger" for k in range(count)],
            "shopKeeper": "#keeper/NPCActionsManger", "IKhands": "#keeper/FKMYIK",
            "Oven": "#station_oven/Animator", "Blender": "#station_blender/Animator", "camManager": "#cams/CameraManager",
            "levelComplete": complete_ref, "isDonut": is_donut,
            "instructions": HINT_IDS, "paths": "#walks"}}]},
        notification("shopMessage", shared=model),
        # The arrow of the station to tap shows in every service, and the help comes back when the
        # child waits ten seconds: the arrow pulses and the panel reads the step again.
        {"name": "StationGuide", "components": [{"class": "StationGuide", "fields": {"ld": "#director/LD8"}}]},
        {"name": "Help", "components": [{"class": "IdleHelp", "fields": {
            "whenActive": HINT_IDS, "unlessActive": [complete_ref],
            "watch": [{"component": "#director/LD8", "field": f} for f in ("paused", "expected", "index")],
            "pulse": [h + "Arrow" for h in HINT_IDS], "panel": True}}]}]
    # The baked product the hand shows.
    text = json.dumps(nodes).replace('"#PRODUCT"', '"#heldDonut"' if is_donut else '"#heldCake"')
    return json.loads(text)

# Materials only the plain person template shows.
TEMPLATE_MATERIALS = {"skin2", "shirt0", "shirt1", "shirt2", "pants", "hair", "hair2", "eye", "smile"}

def extra_assets(model=True):
    if model:
        people = [m for m in MATERIALS if m["id"] not in TEMPLATE_MATERIALS] + [keeper_controller()]
    else:
        people = MATERIALS + [copy.deepcopy(OLD_CAKE_ASSETS[i]) for i in ("walker", "keeperWalk", "bubbleCtl")]
    a = [{"id": "panel", "class": "Sprite", "fields": {"file": "sprites/ui_panel.png"}}] + people + [{"id": "hintRing", "class": "Mesh", "fields": {"primitive": "Torus", "size": [1, 0.07, 1]}}] + [blender_ctl(), oven_ctl()] + HINT_CTLS
    a += [copy.deepcopy(x) for x in COMMON["assets"] if x["id"] == "sky"]
    a.append(PATHS.asset())
    panel = copy.deepcopy(next(x for x in COMMON["assets"] if x["id"] == "panelCtl"))
    panel["id"] = "shopPanelCtl"
    text = json.dumps(panel).replace("[0, 120]", "[0, -24]").replace("[0, -200]", "[0, 200]")
    a.append(json.loads(text))
    return a

def level8():
    base = copy.deepcopy(PARTS)
    del base["people"]
    own = {a["id"] for a in extra_assets()}
    # The sprites of the level's user interface stay; everything else is made here again.
    base_assets = [a for a in base["assets"] if a["class"] == "Sprite" and a["id"] not in own]
    have = {a["id"] for a in base_assets}
    base["assets"] = base_assets + [a for a in extra_assets() if a["id"] not in have]
    base["sky"] = {"material": "sky", "floats": {"_Rotation": 0}}
    keep = [n for n in base["nodes"] if n.get("name") in ("Main Camera", "LevelUI")]
    base["nodes"] = keep + content(True, "#ui.complete")
    order = ["sky", "assets", "nodes"]
    return {k: base[k] for k in order}

def cake_scene():
    """The shop serving cakes to one customer, with a plain "well done" panel of its own."""
    ui = {"name": "CakeUI", "components": [{"class": "Canvas", "fields": {"sortingOrder": 1}}], "children": [
        {"id": "cakeComplete", "name": "LevelComplete", "active": False, "components": [
            {"class": "RectLayout", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                               "anchoredPosition": [0, 0], "sizeDelta": [700, 300]}},
            {"class": "Image", "fields": {"sprite": "#panel"}}], "children": [
            {"name": "Heading", "components": [
                {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                   "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
                {"class": "Text", "fields": {"text": "Well done!", "fontSize": 80, "color": "#2e7d32",
                                             "alignment": "MiddleCenter", "bold": True}}]}]}]}
    cam = {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"class": "Camera", "fields": {"backgroundColor": "#aee3a6"}}]}
    scene = {"sky": {"material": "sky", "floats": {"_Rotation": 0}},
             "assets": [a for a in extra_assets(model=False) if a["class"] != "Sprite"],
             "templates": [person_template("customer", "customerBubble")],
             "nodes": [cam] + content(False, "#cakeComplete", 1, model=False) + [ui]}
    # A scene folder of its own has no sprites beside it: plain colour panels instead.
    def plain(n):
        if isinstance(n, dict):
            if n.get("class") == "Image":
                f = n.setdefault("fields", {})
                if f.pop("sprite", None):
                    f["color"] = "#fff6e0"
            for v in n.values():
                plain(v)
        elif isinstance(n, list):
            for v in n:
                plain(v)
    plain(scene)
    return scene

if __name__ == "__main__":
    lvl = level8()
    with open(out("level_08.json"), "w") as f:
        json.dump(lvl, f, indent=1)
    with open(out(os.path.join("prefabs", "hint_arrow.json")), "w") as f:
        json.dump(hint_arrow_prefab(), f, indent=1)
    os.makedirs(CAKE_OUT, exist_ok=True)
    with open(os.path.join(CAKE_OUT, "cake_shop.json"), "w") as f:
        json.dump(cake_scene(), f, indent=1)
    with open(os.path.join(CAKE_OUT, "scenes.json"), "w") as f:
        json.dump({"scenes": ["cake_shop.json"]}, f, indent=1)
