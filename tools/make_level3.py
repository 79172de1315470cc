#!/usr/bin/env python3
"""Builds Level 3's scene, level_03.json: the plot with the shop's foundation and its
painted outline with flags, the mobile crane, a wall piece and then two windows to lift (tagged
"PickAble") onto the outline, the drop guide that shows where a lifted piece will come down, the
building whose stages the director advances (the candy shop of Level 1 seen from outside), the
play camera and the closing camera ride round the finished shop, the controls rig, the
instruction panel and the director.

A stage of tools/build_levels.py.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_parts import *  # noqa: E402,F403
import site_parts as site  # noqa: E402

CRANE = [0, 0, 0]
PICK = [0, 0.35, 2.65]      # under the hook with the boom out: the wall piece waits here
SHOP = [3.6, 0, 0.2]        # the foundation, a quarter turn round with the boom out
WINDOWS = [[-0.3, 0.3, 2.65], [0.3, 0.3, 2.65]]  # under the hook with the boom out


def flat(id, color):
    return {"id": id, "class": "Material", "fields": {"color": color, "shader": "Unlit"}}


def piece(name, id, pos, scale, m, active=True, framed=False, door=False):
    n = {"name": name, "id": id, "tag": "PickAble", "transform": {"position": pos},
         "components": [{"class": "BoxCollider", "fields": {"size": scale}},
                        {"class": "Rigidbody", "fields": {"mass": 1, "angularDrag": 0.5}},
                        {"class": "PutBack"}],
         "children": [box("Look", [0, 0, 0], scale, m)]}
    if framed:
        # a window pane in the white frame that it will have in the shop's wall
        w, h, d = scale
        n["children"] += [box("Top", [0, h / 2, 0], [w + 0.06, 0.07, d + 0.02], "frame"),
                          box("Bottom", [0, -h / 2, 0], [w + 0.06, 0.07, d + 0.02], "frame"),
                          box("Left", [-w / 2, 0, 0], [0.07, h, d + 0.02], "frame"),
                          box("Right", [w / 2, 0, 0], [0.07, h, d + 0.02], "frame"),
                          box("Bar", [0, 0, 0], [0.04, h, d + 0.01], "frame")]
    if door:
        # the shop's front wall as it will stand: a purple door with its knob and step, under a
        # white trim (the door a little thicker than the wall, so it shows on both sides)
        w, h, d = scale
        n["children"] += [box("Door", [0, -h / 2 + 0.26, 0], [0.34, 0.52, d + 0.04], "door"),
                          box("Knob", [0.1, -h / 2 + 0.26, -d / 2 - 0.03], [0.06, 0.06, 0.04], "sign", prim="sphere"),
                          box("Trim", [0, h / 2 - 0.04, 0], [w + 0.04, 0.08, d + 0.04], "frame")]
    if not active:
        n["active"] = False
    return n


def outline(name, id, pos, size, move, actions, glow_id):
    # MoveAnimation finds its piece by name: the outline's name holds the names of the pieces
    # that belong there. It lifts the prepared object and glides it into the outline's pose.
    # On the ground, a frame painted round the foundation; a brighter frame over it shines (and
    # chimes) while a lifted piece is over the outline (LoadDropGuide).
    glow = frame("Glow", 0.05, [3.1, 2.7], 0.36, "glow", {"id": glow_id, "active": False})
    glow["components"] = [{"class": "Sound", "fields": {"clip": "sounds/chime.wav", "volume": 0.5,
                                                        "playOnEnable": True}}]
    return {"name": name, "id": id, "transform": {"position": pos},
            "components": [{"class": "BoxCollider", "fields": {"size": size, "isTrigger": True}},
                           {"class": "MoveAnimation", "fields": {"ObjectToMove": move, "CallBackOnComplete": actions}}],
            "children": [frame("Line", 0.03, [2.9, 2.5], 0.22, "paint"), glow]}


def stage_clip(roof, sign):
    s = lambda on: [1, 1, 1] if on else [0.001, 0.001, 0.001]
    return {"length": 0.6, "tracks": [
        {"path": "Roof", "property": "localScale", "keys": [{"t": 0, "v": s(roof)}]},
        {"path": "Sign", "property": "localScale", "keys": [{"t": 0, "v": s(sign)}]},
        {"path": "Awning", "property": "localScale", "keys": [{"t": 0, "v": s(sign)}]}]}


building_ctl = {"id": "buildingCtl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "next", "type": "Trigger"}],
    "layers": [{"name": "Base", "entry": "Foundation", "states": [
        {"name": "Foundation", "clip": stage_clip(False, False)},
        {"name": "Walls", "clip": stage_clip(True, False)},
        {"name": "Windows", "clip": stage_clip(True, True)}],
        "transitions": [
            {"from": "Foundation", "to": "Walls", "duration": 0.5, "conditions": [{"parameter": "next", "mode": "If"}]},
            {"from": "Walls", "to": "Windows", "duration": 0.5, "conditions": [{"parameter": "next", "mode": "If"}]}]}]}}

# The closing ride: the pivot over the shop swings its camera from the plot's far side round the
# shop's front to its near side and back part of the way, never round behind the crane, so that
# nothing comes between the camera and the shop and the camera passes through nothing.
RIDE = [(0, 160), (10, 230), (19, 300), (28, 195)]
ride_ctl = {"id": "rideCtl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "walls", "type": "Trigger"}],
    "layers": [{"name": "Base", "entry": "Still", "states": [
        {"name": "Still", "clip": {"length": 1, "tracks": [
            {"path": "", "property": "localEulerAngles", "keys": [{"t": 0, "v": [0, RIDE[0][1], 0]}]}]}},
        {"name": "Ride", "clip": {"length": 28, "tracks": [
            {"path": "", "property": "localEulerAngles",
             "keys": [{"t": t, "v": [0, a, 0]} for t, a in RIDE]}]}}],
        "transitions": [{"from": "Still", "to": "Ride", "conditions": [{"parameter": "walls", "mode": "If"}]}]}]}}


def window(name, x):
    # a pane in a white frame, on the front wall, with a jar of sweets standing behind it
    return {"name": name, "transform": {"position": [x, 1.02, -1.03]}, "children": [
        {"name": "Jar", "instance": "prefabs/candy_jar.json",
         "transform": {"position": [0, -0.2, 0.34], "scale": [0.75, 0.75, 0.75]},
         "set": {"Sweets/MeshRenderer.material": "#jarSweets%d" % (x > 0), "Lid/MeshRenderer.material": "#jarLid%d" % (x > 0)}},
        box("Glass", [0, 0, 0], [0.5, 0.44, 0.04], "glass"),
        box("Top", [0, 0.24, -0.01], [0.6, 0.07, 0.06], "frame"),
        box("Bottom", [0, -0.24, -0.01], [0.64, 0.08, 0.08], "frame"),
        box("Left", [-0.27, 0, -0.01], [0.07, 0.44, 0.06], "frame"),
        box("Right", [0.27, 0, -0.01], [0.07, 0.44, 0.06], "frame"),
        box("Bar", [0, 0, -0.01], [0.04, 0.44, 0.05], "frame")]}


def awning(name, width, y, z, depth, slope):
    # the striped canopy of Level 1's shop, sloping down towards the street, with its valance
    rad = math.radians(slope)
    edge_z = z - depth / 2 * math.cos(rad)
    edge_y = y - depth / 2 * math.sin(rad)
    return {"name": name, "transform": {"position": [0, 0, 0], "scale": [0.001, 0.001, 0.001]}, "children": [
        box("Canopy", [0, y, z], [width, 0.04, depth], "awning",
            {"transform": {"position": [0, y, z], "rotation": [-slope, 0, 0], "scale": [width, 0.04, depth]}}),
        box("Valance", [0, round(edge_y - 0.08, 3), round(edge_z, 3)], [width, 0.16, 0.03], "awning")]}


# The building's stages: the roof comes with the walls, the sign and the awning with the windows.
# The walls and the windows themselves glide in from above when their piece reaches its outline.
# Seen from outside it is Level 1's candy shop: pale pink walls, a door under a striped awning,
# windows either side, a roof, and the shop's sign of sweets.
shop = {"name": "Shop", "id": "building", "transform": {"position": SHOP, "rotation": [0, 180, 0]},
        "components": [{"class": "Animator", "fields": {"controller": "#buildingCtl"}}],
        "children": [
            dict(box("Foundation", [0, 0.1, 0], [2.4, 0.2, 2.0], "sand"),
                 components=[{"class": "MeshRenderer", "fields": {"primitive": "box", "material": "#foundation"}},
                             {"class": "BoxCollider"}]),
            {"name": "Walls", "id": "walls", "active": False, "children": [
                box("Back", [0, 1.0, 0.9], [2.4, 1.6, 0.2], "shopWall"),
                box("Left", [-1.1, 1.0, 0], [0.2, 1.6, 1.6], "shopWall"),
                box("Right", [1.1, 1.0, 0], [0.2, 1.6, 1.6], "shopWall"),
                box("FrontLeft", [-0.76, 1.0, -0.9], [0.88, 1.6, 0.2], "shopWall"),
                box("FrontRight", [0.76, 1.0, -0.9], [0.88, 1.6, 0.2], "shopWall"),
                box("Lintel", [0, 1.55, -0.9], [0.64, 0.5, 0.2], "shopWall"),
                box("Floor", [0, 0.21, 0], [2.0, 0.02, 1.6], "shopFloor"),
                box("Door", [0, 0.75, -1.0], [0.66, 1.1, 0.06], "door"),
                box("Knob", [0.2, 0.75, -1.05], [0.08, 0.08, 0.06], "sign", prim="sphere"),
                box("Step", [0, 0.22, -1.12], [0.8, 0.06, 0.3], "frame")]},
            {"name": "Windows", "id": "windows", "active": False, "children": [
                window("Window1", -0.68), window("Window2", 0.68)]},
            # the roof: a square beam turned on its edge, its ridge running from the front to the back;
            # its lower half lies inside the walls, and its ends show over the front and back walls
            # as gables
            {"name": "Roof", "transform": {"position": [0, 1.8, 0], "scale": [0.001, 0.001, 0.001]}, "children": [
                box("Beam", [0, 0, 0], [1.84, 1.84, 1.96], "roof", {"transform": {
                    "position": [0, 0, 0], "rotation": [0, 0, 45], "scale": [1.84, 1.84, 1.96]},
                    "components": [{"class": "MeshRenderer", "fields": {"primitive": "box", "material": "#roof"}},
                                   {"class": "BoxCollider"}]})]},
            {"name": "Sign", "transform": {"position": [0, 2.16, -1.1], "rotation": [-8, 0, 0],
                                           "scale": [0.001, 0.001, 0.001]}, "children": [
                box("Board", [0, 0, 0], [1.7, 0.56, 0.08], "sign", prim="roundedBox"),
                box("Picture", [0, 0, -0.045], [1.6, 0.5, 1], "signPicture",
                    {"transform": {"position": [0, 0, -0.045], "scale": [1.6, 0.5, 1]}}, prim="quad")]},
            awning("Awning", 2.5, 1.63, -1.16, 0.42, 24),
        ]}

wall_actions = [{"target": "#wallPiece", "call": "SetActive", "args": [False]},
                {"target": "#winOutline", "call": "SetActive", "args": [True]},
                {"target": "#director/levelDirector3", "call": "placedwall", "args": []}]
window_actions = [{"target": "#director/levelDirector3", "call": "placedWindow", "args": []},
                  {"target": "#window1", "call": "SetActive", "args": [False]},
                  {"target": "#window2", "call": "SetActive", "args": [False]},
                  {"target": "#rig", "call": "SetActive", "args": [False]},
                  {"target": "#instructions", "call": "SetActive", "args": [False]},
                  {"target": "#flags", "call": "SetActive", "args": [False]}]

shop["children"] += [
    outline("WallPieceOutline", "wallOutline", [0, 0, 0], [3.0, 6, 3.0], "#walls", wall_actions, "wallGlow"),
    dict(outline("WindowPiece1WindowPiece2Outline", "winOutline", [0, 0, 0], [3.0, 6, 3.0], "#windows",
                 window_actions, "winGlow"), active=False)]

# The goal: flags at the corners of the painted outline, fluttering, till the shop is finished.
flags, waves = [], []
for i, (x, z) in enumerate([(-1.4, -1.2), (1.4, -1.2), (-1.4, 1.2), (1.4, 1.2)]):
    f, wv = flag("Flag%d" % i, [SHOP[0] + x, 0, SHOP[2] + z], "pennant%d" % (i % 2), i * 1.3)
    flags.append(f)
    waves.append(wv)

# While a piece hangs on the hook: a line straight down from it and its soft shadow below. And the
# hook, with what it carries, comes down onto the ground and no further.
guide = {"name": "DropGuide", "components": [
    {"class": "RopeGroundStop", "fields": {"rope": "#mobile_crane.rope/CraneHandleUpandDown"}},
    {"class": "LoadDropGuide", "fields": {
    "carrier": "#mobile_crane.hook", "loads": ["#wallPiece", "#window1", "#window2"],
    "line": "#dropLine", "shadow": "#dropShadow", "highShadowScale": 0.55, "fadeHeight": 4, "lift": 0.07,
    "targets": [{"area": "#wallOutline", "glow": "#wallGlow", "margin": 0.5},
                {"area": "#winOutline", "glow": "#winGlow", "margin": 0.5}]}}]}
drop_line = box("DropLine", [0, 0, 0], [0.035, 1, 0.035], "dropLineMat", {"id": "dropLine", "active": False},
                prim="cylinder")
drop_line["components"][0]["fields"]["castShadows"] = False
drop_shadow = box("DropShadow", [0, 0, 0], [0.13, 1, 0.13], "dropShadowMat", {"id": "dropShadow", "active": False},
                  prim="plane")
drop_shadow["components"][0]["fields"]["castShadows"] = False

# The site: a fence along the far sides with the road past it, the hut and the piles in the far
# corner, cones by the pieces, trees and bushes past the fence, the hills where the ground ends and
# the clouds over them. All of it clear of the crane's swing and of the closing ride's camera
# (which keeps to the near sides of the shop), and none of it has a collider.
SCENERY = site.scenery(
    site.fence("FenceBack", (-11, -10), (12, -10)) + site.fence("FenceSide", (-10, -9), (-10, 9))
    + site.road("Road", (-24, -13.5), (24, -13.5))
    + [site.thing("hut", "Hut", [-6.5, 0, -6.5], 214),
       site.thing("sand", "SandPile", [0.5, 0, -7.5], 0, 0.8),
       site.thing("bricks", "Bricks", [-6.5, 0, 0.5], 80),
       site.thing("bricks", "Bricks2", [-7.2, 0, 2.6], 100),
       site.thing("cone", "Cone0", [-2.4, 0, 1.2]), site.thing("cone", "Cone1", [-2.4, 0, 4.2]),
       site.thing("cone", "Cone2", [6.5, 0, -3.4])]
    + [site.thing("tree", "Tree%d" % i, p, y, sc) for i, (p, y, sc) in enumerate(
        [([-13, 0, -14], 0, 1.2), ([-3, 0, -17], 40, 1.0), ([8, 0, -15], 80, 1.3), ([-14, 0, 1], 10, 1.1),
         ([-13, 0, 11], 30, 1.0), ([17, 0, -8], 60, 1.2)])]
    + [site.thing("bush", "Bush%d" % i, p, y) for i, (p, y) in enumerate(
        [([-8, 0, -12], 0), ([3, 0, -12], 60), ([-12, 0, -5], 120), ([-12, 0, 6], 30)])]
    + [site.thing("hills", "Hills", [0, 0, 0])] + site.clouds([2, 0]))

center = [SHOP[0], 0, SHOP[2]]
nodes = [
    sun(), ground(), SCENERY,
    {"name": "Plot", "transform": {"position": [SHOP[0], 0, SHOP[2]]},
     "children": [dict(box("Sand", [0, 0.01, 0], [4, 0.02, 4], "sand"),
                       components=[{"class": "MeshRenderer", "fields": {"primitive": "box", "material": "#sand"}},
                                   {"class": "BoxCollider"}])]},
    # The boom luffs a little only, so that the rope, which hangs from it, stays near upright, and
    # the hook goes down no further than the ground under its highest reach: the hook and what it
    # carries stay in the camera's view, above the buttons.
    {"name": "MobileCrane", "id": "mobile_crane", "transform": {"position": CRANE},
     "instance": "prefabs/mobile_crane.json",
     "set": {"MobileCrane.maxLBow": -35,
             "Superstructure/Boom/Section1/Section2/RopeHolder/Rope/CraneHandleUpandDown.lowPoint": 0.36}},
    piece("WallPiece", "wallPiece", PICK, [1.4, 0.7, 0.3], "shopWall", door=True),
    piece("WindowPiece1", "window1", WINDOWS[0], [0.5, 0.5, 0.1], "glass", active=False, framed=True),
    piece("WindowPiece2", "window2", WINDOWS[1], [0.5, 0.5, 0.1], "glass", active=False, framed=True),
    shop,
    {"name": "GoalFlags", "id": "flags", "children": flags},
    guide, drop_line, drop_shadow,
    {"name": "PlayCamera", "id": "playCam", "tag": "MainCamera",
     "transform": {"position": [8.5, 12.0, 11.9], "rotation": [48, 214, 0]},
     "components": [{"class": "Camera", "fields": {"fieldOfView": 45, "backgroundColor": "#9fdcff"}}]},
    {"name": "ClosingRide", "id": "ride", "active": False,
     "transform": {"position": center, "rotation": [0, RIDE[0][1], 0]},
     "components": [{"class": "Animator", "fields": {"controller": "#rideCtl"}}],
     "children": [{"name": "RideCamera", "tag": "MainCamera",
                   "transform": {"position": [0, 3.6, -7.5], "rotation": [20, 0, 0]},
                   "components": [{"class": "Camera", "fields": {"fieldOfView": 50, "backgroundColor": "#9fdcff"}}]}]},
    {"name": "ControlsRig", "id": "rig",
     # under the level's own interface (its pause menu and complete screen), over the scene
     "components": [{"class": "Canvas", "fields": {"sortingOrder": -2}}],
     "children": [{"name": "MobileCraneControls", "id": "mobile_craneControls",
                   "instance": "prefabs/mobile_crane_controls.json"},
                  reset_button([("#%s/PutBack" % p, "Reset") for p in ("wallPiece", "window1", "window2")])]},
    dict(instruction_panel(["machine_mobile_crane", "wall_piece", ("arrow_right", "#ff8fc8"), "shop"]),
         active=True),
    {"name": "Director", "id": "director", "components": [{"class": "levelDirector3", "fields": {
        "window": "#window1", "window2": "#window2", "LevelComplete": "#ui.complete",
        "cam1": "#ride", "cam2": "#playCam", "buildAnim": "#building/Animator"}}]},
    level_ui("Level 3"),
    idle_help("Lift the wall with the crane and put it on the shop!",
              ["#mobile_crane.hook", "#wallPiece", "#window1", "#window2"], when_active=["#rig"],
              unless_active=["#ui.complete", "#ride"]),
]
materials = [
    {"id": "glass", "class": "Material", "fields": {"color": [0.66, 0.89, 1, 0.55], "shader": "Lit"}},
    toon("jarSweets0", "#ff8fc8"), toon("jarSweets1", "#ffe14d"), toon("jarLid0", "#ff5fa8"), toon("jarLid1", "#3fa9f5"),
    toon("shopWall", "#ffe3f1"), toon("shopFloor", "#dba3bb", 0), toon("roof", "#ff6fae", 2.5),
    toon("door", "#b47ad6", 2.0), toon("frame", "#ffffff", 1.5), toon("sign", "#ffd23f", 2.5),
    {"id": "signPicture", "class": "Material", "fields": {"color": "#ffffff", "shader": "Unlit",
                                                          "mainTexture": "#signTex"}},
    toon("awning", "#ffffff", 0, mainTexture="#awningTex", mainTextureScale=[3, 1], rim=0.2),
    toon("pole", "#ffffff", 1.5), toon("pennant0", "#ff5fa8", 1.5), toon("pennant1", "#ffd23f", 1.5),
    flat("glow", "#fff27a"), toon("paint", "#ff5fa8", 0), toon("foundation", "#c9a27a", 2.0), flat("dropLineMat", "#c2409a"),
    {"id": "dropShadowMat", "class": "Material", "fields": {"color": [1, 1, 1, 0.98], "shader": "Unlit",
                                                         "mainTexture": "#dropShadowTex"}},
    {"id": "signTex", "class": "Texture", "fields": {"file": "textures/shop_sign.png"}},
    {"id": "awningTex", "class": "Texture", "fields": {"file": "textures/shop_awning.png"}},
    {"id": "dropShadowTex", "class": "Texture", "fields": {"file": "textures/drop_shadow.png"}},
]
d = {"assets": common_assets({"machine_mobile_crane": "machine_mobile_crane.png", "wall_piece": "wall_piece.png",
                             "arrow_right": "arrow_right.png", "shop": "shop.png", **RESET_SPRITES})
     + [building_ctl, ride_ctl] + waves + materials,
     "nodes": nodes}
write('level_03.json', d)
