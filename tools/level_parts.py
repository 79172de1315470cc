"""Pieces shared by the scene builders of Levels 2 and 3 (tools/make_level2.py, make_level3.py):
the people (copies of the shared character model, prefabs/character.json), the ground, the fade, the goal marker and the instruction panel
of pictures without words. The Sun, the fade canvas and the user interface's sprites are hand-written
in levels/src/parts/common.json (Level 8 takes its sky and panel animation from there too)."""
import copy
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
def marker(pos):
    # a yellow ball bobbing over the goal, turning so it catches the eye
    return {"name": "GoalMarker", "transform": {"position": pos},
            "components": [{"class": "Rotate", "fields": {"angle": [0, 1, 0]}}],
            "children": [box("Ball", [0, 0.6, 0], [0.6, 0.6, 0.6], "marker", prim="sphere"),
                         box("Point", [0, 0, 0], [0.25, 0.5, 0.25], "marker", prim="cylinder")]}
def instruction_panel(icons):
    # pictures only: what to take, an arrow, where to bring it
    kids = [{"name": "Back", "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                           {"class": "Image", "fields": {"sprite": "#panel", "raycastTarget": False}}]}]
    x = 20
    for i, s in enumerate(icons):
        sprite, color = s if isinstance(s, tuple) else (s, None)
        kids.append(image("Picture%d" % i, sprite, [0, 0.5], [0, 0.5], [0, 0.5], [x, 0], [90, 90], color))
        x += 100
    return {"name": "Instructions", "id": "instructions", "active": False,
            "components": [{"class": "Canvas", "fields": {"sortingOrder": 2}}],
            "children": [{"name": "Panel", "id": "instructionsPanel",
                          "components": [rect([0, 1], [0, 1], [0, 1], [20, -130], [x + 10, 110])],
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
