#!/usr/bin/env python3
"""Builds the shared character model, prefabs/character.json of the level build: every person in the levels is
a copy of it. Round and friendly: a pear-shaped body in clothes, a round head with hair, eyes with
highlights, rosy cheeks, a nose and a smile; arms with hands and legs with shoes on pivots at the
shoulders and hips. Hair pieces (bun, pigtails, moustache) and hats (a hard hat, a chef's hat) are
there but switched off; a level switches them on per copy, and CharacterLook paints each copy's
skin, hair, clothes, trousers, shoes and hat.

Its walks ("walker", 2 m a second at "Speed_f" 1, and "walkerSlow", 0.5) swing arms and legs in
turn and bob body and head; standing puts them back; "isSitting" sits it on a stool; the trigger
"shake" turns the head from side to side. The speech bubble and its animation are hand-written,
in levels/src/parts/character.json.

Round parts are turned on lathes with as few steps as their size on the screen needs (a software
rasteriser pays for every triangle), and parts that move together and share a material are one
mesh (a renderer pays for every draw): 16 meshes shown, 11 of them outlined, about 3,500
triangles a character, and lower-detail copies of the joined meshes for a character small on the
screen.

A stage of tools/build_levels.py; tools/add_tap_answers.py, a later stage, gives the model its answer
to a tap.
"""
import copy
import json
import math
import os

import mesh_shapes as shapes
from level_paths import PREFABS, src

PATH = os.path.join(PREFABS, "character.json")
PARTS = src("parts/character.json")
OLD_BUBBLE = next(n for n in PARTS["nodes"] if n["name"] == "Bubble")
OLD_ASSETS = {a["id"]: a for a in PARTS["assets"]}

HEAD_Y = 1.55  # the head's centre above the feet
BODY_Y = 0.93  # the body's
HIP_Y = 0.62
SHOULDER = (0.31, 1.14)
OUTLINE = {"width": 2.5, "color": "#3d2133"}


def half_circle(points):
    """A ball's profile, foot to top, 1 across."""
    return [[round(0.5 * math.sin(math.pi * i / (points - 1)), 4), round(-0.5 * math.cos(math.pi * i / (points - 1)), 4)]
            for i in range(points)]


def mat(i, color, shader="Lit", outline=True):
    f = {"color": color, "shader": shader}
    if shader == "Lit":
        f["shading"] = "Toon"
    if outline:
        f["outline"] = dict(OUTLINE)
    return {"id": i, "class": "Material", "fields": f}


def part(name, shape, material, pos, scale, rot=(0, 0, 0), children=None, nid=None, on=True, shadows=True):
    """A shown part: a built-in primitive by name, or one of the model's meshes ("#ball")."""
    f = {"mesh": shape} if shape.startswith("#") else {"primitive": shape}
    f["material"] = "#" + material
    if not shadows:
        f["castShadows"] = False
    if not on:
        f["enabled"] = False
    n = {"name": name, "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)},
         "components": [{"class": "MeshRenderer", "fields": f}]}
    if children:
        n["children"] = children
    if nid:
        n["id"] = nid
    return n


def pivot(name, pos, children, nid):
    return {"name": name, "transform": {"position": list(pos)}, "children": children, "id": nid}


def leg(side, x):
    return pivot("Leg" + side, (x, HIP_Y, 0), [
        part("Leg", "#limb", "trousers", (0, -0.26, 0), (0.19, 0.28, 0.19), nid="leg" + side),
        part("Shoe", "#ball", "shoes", (0, -0.55, 0.06), (0.21, 0.15, 0.32), nid="shoe" + side)], "hip" + side)


def arm(side, x):
    return pivot("Arm" + side, (x, SHOULDER[1], 0), [
        part("Sleeve", "#limb", "clothes", (0, -0.2, 0), (0.15, 0.21, 0.15), nid="sleeve" + side),
        part("Hand", "#hand", "skin", (0, -0.43, 0), (0.15, 0.15, 0.15), nid="hand" + side)], "arm" + side)


# Parts that move together and share a material are one mesh (one draw, one outline), worked out
# here from the parts' own shapes and places (tools/mesh_shapes.py): the head with its nose, the
# hair cap with its fringe, both eyes, both shines, both cheeks, both buttons. Head parts are in
# the head's own units: its ball is 1 across.
HEAD_BALL = half_circle(9)
EYES = [(x, 0.03, 0.44) for x in (-0.16, 0.16)]
EYE_SIZE = (0.13, 0.17, 0.1)


def merged_shapes(low=False):
    """The joined meshes; `low`, the copy for a character small on the screen (half the steps)."""
    def ball(points, sectors):
        if low:
            points, sectors = max(4, points // 2 + 1), max(8, sectors // 2)
        return shapes.lathe(half_circle(points), sectors)

    def shine_place(eye):
        # the white spot up on the right of each eye, as a child of the eye placed it
        return tuple(eye[i] + EYE_SIZE[i] * (0.18, 0.22, 0.4)[i] for i in range(3)), tuple(
            EYE_SIZE[i] * (0.38, 0.32, 0.3)[i] for i in range(3))

    return {
        "headSkin": shapes.joined(ball(9, 20), shapes.placed(ball(5, 8), (0, -0.05, 0.49), (0.09, 0.075, 0.08))),
        "hairShape": shapes.joined(shapes.placed(ball(9, 16), (0, 0.14, -0.09), (1.08, 0.82, 1.0)),
                                   shapes.placed(ball(8, 16), (0, 0.33, 0.25), (0.78, 0.3, 0.42), (-28, 0, 0))),
        "eyes": shapes.joined(*[shapes.placed(ball(5, 10), e, EYE_SIZE) for e in EYES]),
        "shines": shapes.joined(*[shapes.placed(ball(4, 8), *shine_place(e)) for e in EYES]),
        "cheeks": shapes.joined(*[shapes.placed(ball(4, 8), (x, -0.12, 0.4), (0.14, 0.09, 0.06))
                                  for x in (-0.27, 0.27)]),
        "buttons": shapes.joined(*[shapes.placed(ball(4, 8), (0, y, z), (0.05, 0.06, 0.035))
                                   for y, z in ((0.1, 0.262), (-0.06, 0.292))]),
    }


def merged_assets():
    out = []
    for (i, full), low in zip(merged_shapes().items(), merged_shapes(low=True).values()):
        asset = shapes.mesh_asset(i, full)
        asset["fields"]["lowDetail"] = "#" + i + "Low"
        out += [asset, shapes.mesh_asset(i + "Low", low)]
    return out


# The body's mesh is centred on its node, 0.84 as deep as it is wide.
body = part("Body", "#bodyShape", "clothes", (0, BODY_Y, 0), (1, 1, 0.84), nid="body", children=[
    part("Buttons", "#buttons", "button", (0, 0, 0), (1, 1, 1), shadows=False)])

head = part("Head", "#headSkin", "skin", (0, HEAD_Y, 0), (0.62, 0.6, 0.6), nid="head", children=[
    part("Hair", "#hairShape", "hair", (0, 0, 0), (1, 1, 1), nid="hairCap"),
    part("Bun", "#ball", "hair", (0, 0.5, -0.18), (0.36, 0.32, 0.36), nid="bun", on=False),
    part("PigtailL", "#ball", "hair", (-0.5, 0.22, -0.12), (0.24, 0.38, 0.24), (0, 0, -25), nid="pigtailL", on=False),
    part("PigtailR", "#ball", "hair", (0.5, 0.22, -0.12), (0.24, 0.38, 0.24), (0, 0, 25), nid="pigtailR", on=False),
    part("Hat", "#dome", "hat", (0, 0.3, -0.02), (1.14, 0.72, 1.14), nid="hatDome", on=False, children=[
        part("Brim", "cylinder", "hat", (0, -0.12, 0.12), (1.12, 0.04, 1.16), nid="hatBrim", on=False)]),
    part("ChefHat", "cylinder", "hat", (0, 0.42, 0), (0.9, 0.2, 0.9), nid="chefHat", on=False),
    part("ChefHatTop", "#dome", "hat", (0, 0.78, 0), (1.15, 0.8, 1.15), nid="chefHatTop", on=False),
    part("Moustache", "#ball", "hair", (0, -0.075, 0.47), (0.3, 0.08, 0.1), nid="moustache", on=False,
         shadows=False),
    part("Eyes", "#eyes", "eye", (0, 0, 0), (1, 1, 1), shadows=False),
    part("Shines", "#shines", "eyeShine", (0, 0, 0), (1, 1, 1), shadows=False),
    part("Cheeks", "#cheeks", "cheek", (0, 0, 0), (1, 1, 1), shadows=False),
    # A ring tilted back into the face: only its lower arc shows, a smile.
    part("Smile", "#ring", "mouth", (0, -0.1, 0.44), (0.26, 0.1, 0.24), (65, 0, 0), shadows=False)])


def renderers(*ids):
    return ["#%s/MeshRenderer" % i for i in ids]


root = {"name": "Person", "components": [
    {"class": "Animator", "fields": {"controller": "#walker"}},
    {"class": "NPCActionsManger", "fields": {"tb": "#speech/ThoughtBouble"}},
    {"class": "CharacterLook", "fields": {
        "skinParts": renderers("head", "handL", "handR"),
        "hairParts": renderers("hairCap", "bun", "pigtailL", "pigtailR", "moustache"),
        "clothesParts": renderers("body", "sleeveL", "sleeveR"),
        "trousersParts": renderers("legL", "legR"),
        "shoesParts": renderers("shoeL", "shoeR"),
        "hatParts": renderers("hatDome", "hatBrim", "chefHat", "chefHatTop")}}],
    "children": [leg("L", -0.13), leg("R", 0.13), body, arm("L", -SHOULDER[0]), arm("R", SHOULDER[0]), head,
                 copy.deepcopy(OLD_BUBBLE)]}


# ---------------------------------------------------------------- walks
def track(path, prop, pairs):
    return {"path": path, "property": prop, "keys": [{"t": t, "v": v} for t, v in pairs]}


PARAMS = [("Speed_f", "Float"), ("isSitting", "Bool"), ("isSittingOnGround", "Bool"), ("IsWipingMouth", "Bool"),
          ("isCheckingTime", "Bool"), ("isWaving", "Bool"), ("isLeaningWall", "Bool"), ("isSmokking", "Bool"),
          ("isDancing", "Bool")]
REST_R, REST_L = [0, 0, 6], [0, 0, -6]  # the arms hang a little away from the body


def walk_clip(length=0.8, swing=28, stride=24, bob=0.035):
    h, q = length / 2, length / 4
    return {"length": length, "loop": True, "tracks": [
        track("ArmR", "localEulerAngles", [(0, [swing, 0, 6]), (h, [-swing, 0, 6]), (length, [swing, 0, 6])]),
        track("ArmL", "localEulerAngles", [(0, [-swing, 0, -6]), (h, [swing, 0, -6]), (length, [-swing, 0, -6])]),
        track("LegR", "localEulerAngles", [(0, [-stride, 0, 0]), (h, [stride, 0, 0]), (length, [-stride, 0, 0])]),
        track("LegL", "localEulerAngles", [(0, [stride, 0, 0]), (h, [-stride, 0, 0]), (length, [stride, 0, 0])]),
        track("Body", "localPosition", [(0, [0, BODY_Y, 0]), (q, [0, BODY_Y + bob, 0]), (h, [0, BODY_Y, 0]),
                                        (h + q, [0, BODY_Y + bob, 0]), (length, [0, BODY_Y, 0])]),
        track("Head", "localPosition", [(0, [0, HEAD_Y, 0]), (q, [0, HEAD_Y + bob, 0]), (h, [0, HEAD_Y, 0]),
                                        (h + q, [0, HEAD_Y + bob, 0]), (length, [0, HEAD_Y, 0])])]}


def sit_clip():
    # on a stool: hips down, legs forward, hands on the table
    hip = 0.47
    return {"length": 0.3, "tracks": [
        track("LegL", "localPosition", [(0, [-0.13, hip, 0.04])]), track("LegR", "localPosition", [(0, [0.13, hip, 0.04])]),
        track("LegL", "localEulerAngles", [(0, [-80, 0, 0])]), track("LegR", "localEulerAngles", [(0, [-80, 0, 0])]),
        track("Body", "localPosition", [(0, [0, BODY_Y - 0.15, 0])]),
        track("Head", "localPosition", [(0, [0, HEAD_Y - 0.15, 0])]),
        track("ArmL", "localPosition", [(0, [-SHOULDER[0], 0.99, 0])]),
        track("ArmR", "localPosition", [(0, [SHOULDER[0], 0.99, 0])]),
        track("ArmL", "localEulerAngles", [(0, [-55, 0, -6])]), track("ArmR", "localEulerAngles", [(0, [-55, 0, 6])])]}


def loop_swing(path, a, b, length):
    return track(path, "localEulerAngles", [(0, a), (length / 2, b), (length, a)])


def controller(cid, factor, walk_speed=1.0, shake=True):
    states = [
        {"name": "Idle", "clip": {"length": 1, "tracks": [
            track("ArmR", "localEulerAngles", [(0, REST_R)]), track("ArmL", "localEulerAngles", [(0, REST_L)]),
            track("LegR", "localEulerAngles", [(0, [0, 0, 0])]), track("LegL", "localEulerAngles", [(0, [0, 0, 0])])]}},
        {"name": "Walk", "moveParameter": "Speed_f", "moveFactor": factor, "clip": walk_clip()},
        {"name": "Wave", "clip": {"length": 0.5, "loop": True, "tracks": [
            loop_swing("ArmR", [0, 0, 150], [0, 0, 125], 0.5)]}},
        {"name": "WipeMouth", "clip": {"length": 0.6, "loop": True, "tracks": [
            loop_swing("ArmR", [-120, 0, 20], [-120, 0, -10], 0.6)]}},
        {"name": "CheckTime", "clip": {"length": 1, "tracks": [track("ArmL", "localEulerAngles", [(0, [-80, 0, -40])])]}},
        {"name": "Dance", "clip": {"length": 0.6, "loop": True, "tracks": [
            loop_swing("ArmR", [0, 0, 150], [0, 0, 120], 0.6), loop_swing("ArmL", [0, 0, -150], [0, 0, -120], 0.6)]}},
        {"name": "Sit", "clip": sit_clip()}]
    if walk_speed != 1:
        states[1]["speed"] = walk_speed
    transitions = [
        {"from": "Idle", "to": "Walk", "duration": 0.2,
         "conditions": [{"parameter": "Speed_f", "mode": "Greater", "threshold": 0.01}]},
        {"from": "Walk", "to": "Idle", "duration": 0.2,
         "conditions": [{"parameter": "Speed_f", "mode": "Less", "threshold": 0.01}]}]
    for state, param in (("Wave", "isWaving"), ("WipeMouth", "IsWipingMouth"), ("CheckTime", "isCheckingTime"),
                         ("Dance", "isDancing"), ("Sit", "isSitting")):
        duration = 0.3 if state == "Sit" else 0.15
        transitions += [{"from": "Idle", "to": state, "duration": duration,
                         "conditions": [{"parameter": param, "mode": "If"}]},
                        {"from": state, "to": "Idle", "duration": duration,
                         "conditions": [{"parameter": param, "mode": "IfNot"}]}]
    params = [{"name": n, "type": t} for n, t in PARAMS]
    layers = [{"name": "Base", "entry": "Idle", "states": states, "transitions": transitions}]
    if shake:
        # No: the head turns from side to side, over whatever the body is doing.
        turns = [(0, [0, 0, 0])] + [(round(0.13 * i, 2), [0, 28 if i % 2 else -28, 4 if i % 2 else -4])
                                    for i in range(1, 7)] + [(0.9, [0, 0, 0])]
        params.append({"name": "shake", "type": "Trigger"})
        layers.append({"name": "Reaction", "entry": "Still", "states": [
            {"name": "Still", "clip": {"length": 1, "tracks": [track("Head", "localEulerAngles", [(0, [0, 0, 0])])]}},
            {"name": "Shake", "clip": {"length": 0.9, "tracks": [track("Head", "localEulerAngles", turns)]}}],
            "transitions": [{"from": "Still", "to": "Shake", "conditions": [{"parameter": "shake", "mode": "If"}]},
                            {"from": "Shake", "to": "Still", "hasExitTime": True, "exitTime": 1}]})
    return {"id": cid, "class": "AnimatorController", "fields": {"parameters": params, "layers": layers}}


# ---------------------------------------------------------------- meshes
# A pear: widest low down, round shoulders, closed at both ends.
BODY_PROFILE = [[0, -0.33], [0.17, -0.325], [0.25, -0.29], [0.29, -0.2], [0.3, -0.1], [0.285, 0.0],
                [0.26, 0.1], [0.235, 0.19], [0.2, 0.26], [0.14, 0.31], [0.06, 0.335], [0, 0.34]]
# A capsule 1 across and 2 long.
LIMB_PROFILE = [[0, -1], [0.25, -0.933], [0.433, -0.75], [0.5, -0.5], [0.5, 0.5], [0.433, 0.75], [0.25, 0.933], [0, 1]]

assets = [
    {"id": "ball", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 16, "profile": half_circle(8)}},
    {"id": "bead", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 10, "profile": half_circle(5)}},
    {"id": "limb", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 12, "profile": LIMB_PROFILE}},
    {"id": "hand", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 12, "profile": half_circle(7)}},
    {"id": "bodyShape", "class": "Mesh", "fields": {"primitive": "Lathe", "profile": BODY_PROFILE}},
    {"id": "dome", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 16, "profile": HEAD_BALL}},
    # A ring 1 across and 0.4 thick, as the torus primitive: a tube 0.2 round turned about the axis.
    {"id": "ring", "class": "Mesh", "fields": {"primitive": "Lathe", "segments": 16, "profile": [
        [round(0.3 + 0.2 * math.cos(math.radians(-90 + 60 * i)), 4), round(0.2 * math.sin(math.radians(-90 + 60 * i)), 4)]
        for i in range(7)]}},
] + merged_assets() + [
    copy.deepcopy(OLD_ASSETS["bubble"]),
    mat("skin", "#eebf99"), mat("hair", "#5d3b2e"), mat("clothes", "#ff6f61"), mat("trousers", "#5c6bc0"),
    mat("shoes", "#5b3f73"), mat("eye", "#2a1f33", outline=False), mat("eyeShine", "#ffffff", "Unlit", outline=False),
    mat("cheek", "#ff9eb0", outline=False), mat("mouth", "#b3304d", outline=False),
    mat("button", "#fff6e0", outline=False), mat("hat", "#ffca28"),
    controller("walker", 2),
    controller("walkerSlow", 0.5, walk_speed=0.55, shake=False),
    copy.deepcopy(OLD_ASSETS["bubbleCtl"]),
]


def main():
    with open(PATH, "w") as f:
        f.write(json.dumps({"assets": assets, "nodes": [root]}, indent=1) + "\n")


# The machines' drivers are made of this model's parts (tools/make_machine_scenes.py imports it).
if __name__ == "__main__":
    main()
