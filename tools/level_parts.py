"""Pieces shared by the scene builders of Levels 2 and 3 (tools/make_level2.py, make_level3.py):
the people (copies of the shared character model, prefabs/character.json), the ground, the fade,
the goal's painted frame and flags, and the instruction panel of pictures without words. The Sun, the fade canvas and the user interface's sprites are hand-written
in levels/src/parts/common.json (Level 8 takes its sky and panel animation from there too)."""
import copy
import math
import json
import re

from level_paths import out, src

COMMON = src('parts/common.json')
A1 = {a['id']: a for a in COMMON['assets']}
def mat(id, color): return {"id": id, "class": "Material", "fields": {"color": color, "shader": "Lit"}}
def spr(id, f): return {"id": id, "class": "Sprite", "fields": {"file": "sprites/" + f}}
def box(name, pos, scale, m, extra=None, prim="box"):
    n = {"name": name, "transform": {"position": pos, "scale": scale},
         "components": [{"class": "MeshRenderer", "fields": {"primitive": prim, "material": "#" + m}}]}
    if extra: n.update(extra)
    return n

# Toon materials with the outline colour of Level 1's shop; a frame painted on the ground; a
# fluttering flag (its node, and the animator controller it needs among the assets).
OUTLINE = "#4a2a48"


def toon(id, color, outline=2.0, **extra):
    f = {"color": color, "shader": "Lit", "shading": "Toon"}
    if outline:
        f["outline"] = {"width": outline, "color": OUTLINE}
    f.update(extra)
    return {"id": id, "class": "Material", "fields": f}


def frame(name, y, size, width, m, extra=None):
    """A flat rectangular frame of four strips on the ground, `size` across its outer edges."""
    w, d = size
    n = {"name": name, "children": [
        box("Near", [0, y, -(d - width) / 2], [w, 0.02, width], m),
        box("Far", [0, y, (d - width) / 2], [w, 0.02, width], m),
        box("Left", [-(w - width) / 2, y, 0], [width, 0.02, d - 2 * width], m),
        box("Right", [(w - width) / 2, y, 0], [width, 0.02, d - 2 * width], m)]}
    if extra:
        n.update(extra)
    return n


def flag(name, pos, cloth, phase):
    # a white pole with a pennant that flutters on it
    wave = {"id": name + "Wave", "class": "AnimatorController", "fields": {
        "layers": [{"name": "Base", "entry": "Flutter", "states": [
            {"name": "Flutter", "clip": {"length": 1.6, "loop": True, "tracks": [
                {"path": "Cloth", "property": "localEulerAngles", "keys": [
                    {"t": 0.4 * k, "v": [0, 18 * math.sin(phase + k * math.pi / 2), 0]} for k in range(5)]}]}}]}]}}
    n = {"name": name, "transform": {"position": pos},
         "components": [{"class": "Animator", "fields": {"controller": "#" + name + "Wave"}}],
         "children": [box("Pole", [0, 0.6, 0], [0.07, 0.6, 0.07], "pole", prim="cylinder"),
                      box("Knob", [0, 1.22, 0], [0.13, 0.13, 0.13], "pennant1", prim="sphere"),
                      {"name": "Cloth", "transform": {"position": [0, 1.02, 0]}, "children": [
                          box("Pennant", [0.26, 0, 0], [0.48, 0.3, 0.03], cloth)]}]}
    return n, wave
def rect(amin, amax, pivot, pos, size):
    return {"class": "RectLayout", "fields": {"anchorMin": amin, "anchorMax": amax, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}}
def image(name, sprite, amin, amax, pivot, pos, size, color=None):
    f = {"sprite": "#" + sprite, "raycastTarget": False}
    if color: f["color"] = color
    return {"name": name, "components": [rect(amin, amax, pivot, pos, size), {"class": "Image", "fields": f}]}

base_ids = ['button_red','button_pink','button_yellow','icon_back','icon_star','icon_grid','icon_cross','icon_check',
            'level','level_locked','bar_back','bar_fill','hand','bubble']
people = ['icing','panel']
def common_assets(extra_sprites):
    assets = [A1[i] for i in base_ids + people if i in A1]
    assets += [mat('grass', '#8fd16a'), mat('sand', '#e8c98f'), mat('dirt', '#9b6a3c'), mat('white', '#ffffff'),
               mat('pink', '#ff8fc8'), mat('fence', '#ffffff'), mat('marker', '#ffcf3f')]
    assets += [spr(k, v) for k, v in extra_sprites.items()]
    return assets

def sun():
    return copy.deepcopy([n for n in COMMON['nodes'] if n['name'] == 'Sun'][0])
def fade():
    return copy.deepcopy([n for n in COMMON['nodes'] if n['name'] == 'FadeCanvas'][0])
def ground():
    return {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
            "components": [{"class": "BoxCollider", "fields": {"size": [80, 1, 80]}}],
            "children": [box("Grass", [0, 0, 0], [80, 1, 80], "grass")]}
def instruction_panel(icons, top=False):
    # pictures only: what to take, an arrow, where to bring it; at the bottom left, or along the
    # top between the title and the pause button where the controls need the bottom
    kids = [{"name": "Back", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                           {"class": "Image", "fields": {"sprite": "#panel", "raycastTarget": False}}]}]
    x = 20
    for i, s in enumerate(icons):
        sprite, color = s if isinstance(s, tuple) else (s, None)
        kids.append(image("Picture%d" % i, sprite, [0, 0.5], [0, 0.5], [0, 0.5], [x, 0], [90, 90], color))
        x += 100
    return {"name": "Instructions", "id": "instructions", "active": False,
            "components": [{"class": "Canvas", "fields": {"sortingOrder": -1}}],  # over the controls, under the pause menu
            "children": [{"name": "Panel", "id": "instructionsPanel", "components": [
                rect([0.5, 0], [0.5, 0], [0.5, 0], [70, 16], [x + 10, 110]) if top else
                rect([0, 1], [0, 1], [0, 1], [20, -130], [x + 10, 110])],
                          "children": kids}]}

def idle_help(line, watch_nodes, when_active=(), unless_active=("#ui.complete",), pulse=("#instructionsPanel",)):
    """The help that comes back when the child has moved nothing for a while: the picture strip
    pulses and the job is said in the narrator's voice."""
    return {"name": "Help", "components": [{"class": "IdleHelp", "fields": {
        "whenActive": list(when_active), "unlessActive": list(unless_active), "watchNodes": list(watch_nodes),
        "pulse": list(pulse), "line": line}}]}

# The builder's story camera rides behind his shoulder, so it follows the walk.
STORY_CAMERA = {"name": "StoryCamera", "tag": "MainCamera",
                "transform": {"position": [0.6, 3.2, -5.5], "rotation": [14, 0, 0]},
                "components": [{"class": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": "#9fdcff"}}]}

def look(skin, hair, clothes, trousers, shoes=None, hair_style=None, hat=None):
    """The "set" of a character's own colours; hair_style "pigtails" or "bun", hat a hard hat's colour."""
    s = {"CharacterLook.skin": skin, "CharacterLook.hair": hair, "CharacterLook.clothes": clothes,
         "CharacterLook.trousers": trousers}
    if shoes: s["CharacterLook.shoes"] = shoes
    if hat:
        s.update({"CharacterLook.hat": hat, "Head/Hat/MeshRenderer.enabled": True,
                  "Head/Hat/Brim/MeshRenderer.enabled": True})
    if hair_style == "pigtails":
        s.update({"Head/PigtailL/MeshRenderer.enabled": True, "Head/PigtailR/MeshRenderer.enabled": True})
    if hair_style == "bun":
        s["Head/Bun/MeshRenderer.enabled"] = True
    return s

def person(name, id, pos, yaw, colours, extra_set=None, children=None):
    n = {"name": name, "id": id, "instance": "prefabs/character.json",
         "transform": {"position": pos, "rotation": [0, yaw, 0]}, "set": dict(colours)}
    if extra_set: n["set"].update(extra_set)
    if children: n["children"] = children
    return n

def level_ui(title):
    return {"id": "ui", "name": "LevelUI", "instance": "prefabs/level_ui.json", "set": {"LevelTitle/Text.text": title}}

def write(name, d):
    with open(out(name), 'w') as f:
        json.dump(d, f, indent=1)
        f.write('\n')


def reset_button(calls):
    # under the level title: puts every load or machine that fell over or was pushed away back;
    # `calls` are (target, operation) pairs
    return {"name": "ResetButton", "components": [
        rect([0, 0], [0, 0], [0.5, 0.5], [90, 200], [120, 120]),
        {"class": "Image", "fields": {"sprite": "#reset_button"}},
        {"class": "Button", "fields": {"onClick": [{"target": t, "call": op, "args": []} for t, op in calls]}}],
        "children": [image("Icon", "reset_icon", [0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [72, 72])]}


RESET_SPRITES = {"reset_button": "ui_button_yellow.png", "reset_icon": "ui_icon_replay.png"}
