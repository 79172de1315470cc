#!/usr/bin/env python3
"""Builds Level 2's scene, level_02.json: the plot with its two owners, the builder whose
walk the story camera follows, the excavator with a load in its bucket, the truck (the loader
prefab) parked with its bed in the bucket's swing, the goal volume on the plot with its painted spot and flags,
the free camera, the controls rig (excavator first; the truck's once its bed is filled, with a
reset button for the truck), the instruction panel, fade and director.

A stage of tools/build_levels.py.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_parts import *  # noqa: E402,F403
import site_parts as site  # noqa: E402

EX = [0, 0, 0]          # the excavator, facing +x
GOAL = [10.5, 1.0, -4.2]  # on the plot, out of the bucket's reach: the truck drives there
TRUCK = [0, 0, -4.2]      # its bed under the bucket a quarter swing round, facing the plot
SHIFT = [13.5, 0, -5]     # the people stand by the plot
flags, waves = [], []
for i, (x, z) in enumerate([(-1.6, -1.5), (1.6, -1.5), (-1.6, 1.5), (1.6, 1.5)]):
    f, wv = flag("Flag%d" % i, [GOAL[0] + x, 0, GOAL[2] + z], "pennant%d" % (i % 2), i * 1.3)
    flags.append(f)
    waves.append(wv)
# The site round the plot: the road behind it, the fence along the road, the hut and the piles on
# the excavator's far side, cones along the truck's way, trees and bushes past the fence, the
# hills where the ground ends and the clouds over them. All of it out of the bucket's swing, off
# the truck's way and the builder's walk (and none of it has a collider).
SCENERY = site.scenery(
    site.road("Road", (-24, 10.5), (36, 10.5))
    + site.fence("Fence", (-15, 7.5), (24, 7.5))
    + [site.thing("hut", "Hut", [-5.5, 0, 6], 10),
       site.thing("sand", "SandPile", [-8.5, 0, -3.5], 0, 0.8),
       site.thing("bricks", "Bricks", [16.5, 0, -2.5], 10),
       site.thing("bricks", "Bricks2", [17.2, 0, -4.6], -15)]
    + [site.thing("cone", "Cone%d" % i, [x, 0, -6.9]) for i, x in enumerate((1.2, 3.2))]
    + [site.thing("cone", "Cone2", [15.5, 0, -6.9])]
    + [site.thing("tree", "Tree%d" % i, p, y, sc) for i, (p, y, sc) in enumerate(
        [([-14, 0, 15], 0, 1.2), ([-3, 0, 16], 40, 1.0), ([9, 0, 17], 80, 1.3), ([21, 0, 15], 10, 1.1),
         ([-17, 0, 0], 0, 1.0), ([27, 0, 3], 30, 1.2)])]
    + [site.thing("bush", "Bush%d" % i, p, y) for i, (p, y) in enumerate(
        [([-9, 0, 13], 0), ([3, 0, 13.5], 60), ([14, 0, 13], 120), ([-12, 0, 6], 30), ([22, 0, 5.5], 90)])]
    + [site.thing("hills", "Hills", [0, 0, 0])] + site.clouds([5, 0]))
loop = lambda acts: {"NPCActionsManger.isLooping": True, "NPCActionsManger.ActingNode": acts}
nodes = [
    sun(), ground(), SCENERY,
    {"name": "Plot", "transform": {"position": [10.5, 0, -4.2]}, "children": [
        box("Sand", [0, 0.01, 0], [7, 0.02, 5], "sand"),
        box("FenceL", [-3.5, 0.4, 0], [0.1, 0.8, 5], "fence"), box("FenceR", [3.5, 0.4, 0], [0.1, 0.8, 5], "fence"),
        box("FenceBack", [0, 0.4, 2.5], [7, 0.8, 0.1], "fence"),
        box("Sign", [2.6, 1.3, 2.3], [1.4, 0.9, 0.1], "pink")]},
    {"name": "DirtPile", "transform": {"position": [4.2, 0, 0]}, "children": [
        box("Heap", [0, 0, 0], [2.4, 1.4, 2.4], "dirt", prim="sphere"),
        box("Heap2", [0.6, 0, 0.9], [1.4, 0.9, 1.4], "dirt", prim="sphere")]},
    {"name": "Excavator", "id": "excavator", "transform": {"position": EX, "rotation": [0, 0, 0]},
     "instance": "prefabs/excavator.json", "set": {"ExcavatorControl.projector": "#scoop"}},
    # parked: it holds where it stands until it is driven
    {"name": "Loader", "id": "loader", "transform": {"position": TRUCK, "rotation": [0, 90, 0]},
     "instance": "prefabs/loader.json", "set": {"WheeledVehicle.coastBrake": 1}},
    # the bucket lifted over the truck's bed fills it: the truck's controls take over (the volume
    # stays above the truck's own colliders)
    {"name": "BedFill", "transform": {"position": [TRUCK[0], 3.0, TRUCK[2]]},
     "components": [{"class": "BoxCollider", "fields": {"size": [2.0, 1.8, 2.4], "isTrigger": True}},
                    {"class": "DoActionOnTriggerObject", "fields": {"TriggerObjectTag": "Material", "DoAction": [
                        {"target": "#scoopDirt", "call": "SetActive", "args": [False]},
                        {"target": "#excavatorControls", "call": "SetActive", "args": [False]},
                        {"target": "#loaderControls", "call": "SetActive", "args": [True]}]}}]},
    # the load the bucket carries: it rides at the bucket's tip
    {"name": "Load", "id": "scoop", "tag": "Material", "transform": {"position": [3, 0.5, 0]},
     "components": [{"class": "SphereCollider", "fields": {"radius": 0.35}},
                    {"class": "Rigidbody", "fields": {"isKinematic": True}}],
     "children": [box("Dirt", [0, 0.1, 0], [0.7, 0.45, 0.7], "dirt", {"id": "scoopDirt"}, prim="sphere")]},
    {"name": "Goal", "id": "goal", "transform": {"position": GOAL},
     "components": [{"class": "BoxCollider", "fields": {"size": [3, 2, 2.5], "isTrigger": True}},
                    {"class": "Level2Complete", "fields": {"lc": "#ui.complete"}}],
     "children": [box("Spot", [0, -0.97, 0], [2.6, 0.02, 2.2], "marker"),
                  frame("Line", -0.955, [3.0, 2.6], 0.2, "paint")]},
    # flags at the corners of the painted spot, fluttering, clear of the truck as it drives in
    {"name": "GoalFlags", "children": flags},
    person("Builder", "b0", [-8.1 + SHIFT[0], 0, -3.2 + SHIFT[2]], 200,
           look("#e8b08a", "#5d3b2e", "#ff8f00", "#1e88e5", shoes="#6d4c41", hat="#ffd600"),
           {"Animator.controller": "#b0.walkerSlow"}, [STORY_CAMERA]),
    person("Owner1", "p1", [-4.7 + SHIFT[0], 0, 3.48 + SHIFT[2]], 240,
           look("#eebf99", "#b5532c", "#4fc3f7", "#7e57c2", hair_style="pigtails"),
           loop([{"act": "Wave", "time": 2, "speed": 0}, {"act": "Idle", "time": 2, "speed": 0}])),
    person("Owner2", "p2", [-5.3 + SHIFT[0], 0, 4.52 + SHIFT[2]], 240,
           look("#8d5a3b", "#1e1414", "#81c784", "#455a64"),
           loop([{"act": "CheckTime", "time": 1.5, "speed": 0}, {"act": "Idle", "time": 3, "speed": 0}])),
    {"name": "FreeCamera", "id": "freeCam", "tag": "MainCamera", "active": False,
     "transform": {"position": [4, 9, -15], "rotation": [36, 0, 0]},
     "components": [{"class": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": "#9fdcff"}}]},
    {"name": "ControlsRig", "id": "rig", "active": False,
     # under the level's own interface (its pause menu and complete screen), over the scene
     "components": [{"class": "Canvas", "fields": {"sortingOrder": -2}}],
     "children": [{"name": "ExcavatorControls", "id": "excavatorControls", "instance": "prefabs/excavator_controls.json"},
                  # the tip button tips the truck's bed (the sand pours out), the return button brings it back
                  {"name": "LoaderControls", "id": "loaderControls", "instance": "prefabs/loader_controls.json",
                   "active": False, "set": {
                       "TipButton/Button.onClick": [{"target": "#loader/Loader", "set": "StateBody", "value": 1}],
                       "ReturnButton/Button.onClick": [{"target": "#loader/Loader", "set": "StateBody", "value": 0}]}},
                  reset_button([("#truckReset/VehicleReset", "ResetVehicle")])]},
    # stands the truck back on its wheels if the bucket knocked it over
    {"name": "TruckReset", "id": "truckReset",
     "components": [{"class": "VehicleReset", "fields": {"vehicle": "#loader"}}]},
    instruction_panel(["machine_excavator", "dirt_pile", ("arrow_right", "#ff8fc8"), "machine_loader",
                       ("arrow_right", "#ff8fc8"), "shop"], top=True),
    {"name": "Director", "id": "director", "components": [{"class": "LevelDirector2", "fields": {
        "proActors": ["#b0/NPCActionsManger", "#p1/NPCActionsManger", "#p2/NPCActionsManger"],
        "fader": "#fade/fadeOnCall", "instructions": "#instructions", "controlsRig": "#rig", "freeCamera": "#freeCam"}}]},
    level_ui("Level 2"),
    idle_help("Fill the truck with sand, then drive it to the plot!", ["#excavator.tip", "#scoop", "#loader"],
              when_active=["#rig"]),
]
f = fade(); f["id"] = "fade"; nodes.append(f)
# the plot's fence and sign, the sand and the dirt drawn as toys, like the rest of the site
TOYS = {"fence": toon("fence", "#ffffff", 2.0), "pink": toon("pink", "#ff8fc8", 2.0),
        "dirt": toon("dirt", "#b07a45", 2.0), "sand": toon("sand", "#f3d9a4", 0)}
d = {"assets": [TOYS.get(a["id"], a) for a in common_assets({"machine_excavator": "machine_excavator.png", "machine_loader": "machine_loader.png", **RESET_SPRITES, "dirt_pile": "dirt_pile.png",
                             "arrow_right": "arrow_right.png", "shop": "shop.png"})]
     + waves + [toon("pole", "#ffffff", 1.5), toon("pennant0", "#ff5fa8", 1.5), toon("pennant1", "#ffd23f", 1.5),
                toon("paint", "#ff5fa8", 0)],
     "nodes": nodes}
write('level_02.json', d)
