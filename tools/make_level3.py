#!/usr/bin/env python3
"""Builds Level 3's scene, level_03.json: the plot with the shop's foundation, the mobile
crane, a wall piece and then two windows to lift (tagged "PickAble") onto their outlines, the
building whose stages the director advances, the play camera and the closing camera ride that
circles the finished shop, the controls rig, the instruction panel and the director.

A stage of tools/build_levels.py.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_parts import *  # noqa: E402,F403

CRANE = [0, 0, 0]
PICK = [0, 0.35, 2.65]      # under the hook with the boom out: the wall piece waits here
SHOP = [3.6, 0, 0.2]        # the foundation, a quarter turn round with the boom out
WINDOWS = [[-0.3, 0.3, 2.65], [0.3, 0.3, 2.65]]  # under the hook with the boom out


def piece(name, id, pos, scale, m, active=True):
    n = {"name": name, "id": id, "tag": "PickAble", "transform": {"position": pos},
         "components": [{"class": "BoxCollider", "fields": {"size": scale}},
                        {"class": "Rigidbody", "fields": {"mass": 1, "angularDrag": 0.5}},
                        {"class": "PutBack"}],
         "children": [box("Look", [0, 0, 0], scale, m)]}
    if not active:
        n["active"] = False
    return n


def outline(name, id, pos, size, move, actions):
    # MoveAnimation finds its piece by name: the outline's name holds the names of the pieces
    # that belong there. It lifts the prepared object and glides it into the outline's pose.
    return {"name": name, "id": id, "transform": {"position": pos},
            "components": [{"class": "BoxCollider", "fields": {"size": size, "isTrigger": True}},
                           {"class": "MoveAnimation", "fields": {"ObjectToMove": move, "CallBackOnComplete": actions}}],
            "children": [box("Line", [0, -pos[1] + 0.23, 0], [size[0] - 0.4, 0.03, size[2] - 0.4], "marker")]}


def stage_clip(roof, sign):
    s = lambda on: [1, 1, 1] if on else [0.001, 0.001, 0.001]
    return {"length": 0.6, "tracks": [
        {"path": "Roof", "property": "localScale", "keys": [{"t": 0, "v": s(roof)}]},
        {"path": "Sign", "property": "localScale", "keys": [{"t": 0, "v": s(sign)}]}]}


building_ctl = {"id": "buildingCtl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "next", "type": "Trigger"}],
    "layers": [{"name": "Base", "entry": "Foundation", "states": [
        {"name": "Foundation", "clip": stage_clip(False, False)},
        {"name": "Walls", "clip": stage_clip(True, False)},
        {"name": "Windows", "clip": stage_clip(True, True)}],
        "transitions": [
            {"from": "Foundation", "to": "Walls", "duration": 0.5, "conditions": [{"parameter": "next", "mode": "If"}]},
            {"from": "Walls", "to": "Windows", "duration": 0.5, "conditions": [{"parameter": "next", "mode": "If"}]}]}]}}

# The closing ride: the pivot over the shop turns once round in 28 s, its camera looking in.
ride_ctl = {"id": "rideCtl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "walls", "type": "Trigger"}],
    "layers": [{"name": "Base", "entry": "Still", "states": [
        {"name": "Still", "clip": {"length": 1, "tracks": [
            {"path": "", "property": "localEulerAngles", "keys": [{"t": 0, "v": [0, 0, 0]}]}]}},
        {"name": "Ride", "clip": {"length": 28, "tracks": [
            {"path": "", "property": "localEulerAngles",
             "keys": [{"t": 7 * k, "v": [0, 90 * k, 0]} for k in range(5)]}]}}],
        "transitions": [{"from": "Still", "to": "Ride", "conditions": [{"parameter": "walls", "mode": "If"}]}]}]}}

# The building's stages: the roof comes with the walls, the sign with the windows. The walls and
# the windows themselves glide in from above when their piece reaches its outline.
shop = {"name": "Shop", "id": "building", "transform": {"position": SHOP},
        "components": [{"class": "Animator", "fields": {"controller": "#buildingCtl"}}],
        "children": [
            box("Foundation", [0, 0.1, 0], [2.4, 0.2, 2.0], "sand"),
            {"name": "Walls", "id": "walls", "active": False, "children": [
                box("Back", [0, 1.0, 0.9], [2.4, 1.6, 0.2], "pink"),
                box("Left", [-1.1, 1.0, 0], [0.2, 1.6, 2.0], "pink"),
                box("Right", [1.1, 1.0, 0], [0.2, 1.6, 2.0], "pink"),
                box("Front", [0, 1.0, -0.9], [2.4, 1.6, 0.2], "pink")]},
            {"name": "Windows", "id": "windows", "active": False, "children": [
                box("Window1", [-0.55, 1.1, -1.02], [0.6, 0.55, 0.06], "glass"),
                box("Window2", [0.55, 1.1, -1.02], [0.6, 0.55, 0.06], "glass")]},
            box("Roof", [0, 1.9, 0], [2.8, 0.2, 2.4], "white", {"transform": {"position": [0, 1.9, 0], "scale": [0.001, 0.001, 0.001]}}),
            box("Sign", [0, 2.3, -1.0], [1.4, 0.5, 0.1], "marker", {"transform": {"position": [0, 2.3, -1.0], "scale": [0.001, 0.001, 0.001]}}),
        ]}

wall_actions = [{"target": "#wallPiece", "call": "SetActive", "args": [False]},
                {"target": "#winOutline", "call": "SetActive", "args": [True]},
                {"target": "#director/levelDirector3", "call": "placedwall", "args": []}]
window_actions = [{"target": "#director/levelDirector3", "call": "placedWindow", "args": []},
                  {"target": "#window1", "call": "SetActive", "args": [False]},
                  {"target": "#window2", "call": "SetActive", "args": [False]},
                  {"target": "#rig", "call": "SetActive", "args": [False]},
                  {"target": "#instructions", "call": "SetActive", "args": [False]}]

shop["children"] += [
    outline("WallPieceOutline", "wallOutline", [0, 0, 0], [3.0, 6, 3.0], "#walls", wall_actions),
    dict(outline("WindowPiece1WindowPiece2Outline", "winOutline", [0, 0, 0], [3.0, 6, 3.0], "#windows",
                 window_actions), active=False)]

center = [SHOP[0], 0, SHOP[2]]
nodes = [
    sun(), ground(),
    {"name": "Plot", "transform": {"position": [SHOP[0], 0, SHOP[2]]},
     "children": [box("Sand", [0, 0.01, 0], [4, 0.02, 4], "sand")]},
    {"name": "MobileCrane", "id": "mobile_crane", "transform": {"position": CRANE},
     "instance": "prefabs/mobile_crane.json"},
    piece("WallPiece", "wallPiece", PICK, [1.4, 0.7, 0.3], "pink"),
    piece("WindowPiece1", "window1", WINDOWS[0], [0.5, 0.5, 0.1], "glass", active=False),
    piece("WindowPiece2", "window2", WINDOWS[1], [0.5, 0.5, 0.1], "glass", active=False),
    shop,
    marker([SHOP[0], 3.6, SHOP[2]]),
    {"name": "PlayCamera", "id": "playCam", "tag": "MainCamera",
     "transform": {"position": [-2.5, 6, 8], "rotation": [35, 150, 0]},
     "components": [{"class": "Camera", "fields": {"fieldOfView": 60, "backgroundColor": "#9fdcff"}}]},
    {"name": "ClosingRide", "id": "ride", "active": False, "transform": {"position": center},
     "components": [{"class": "Animator", "fields": {"controller": "#rideCtl"}}],
     "children": [{"name": "RideCamera", "tag": "MainCamera",
                   "transform": {"position": [0, 4, -8], "rotation": [22, 0, 0]},
                   "components": [{"class": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": "#9fdcff"}}]}]},
    {"name": "ControlsRig", "id": "rig",
     "components": [{"class": "Canvas", "fields": {"sortingOrder": 1}}],
     "children": [{"name": "MobileCraneControls", "id": "mobile_craneControls",
                   "instance": "prefabs/mobile_crane_controls.json"},
                  reset_button([("#%s/PutBack" % p, "Reset") for p in ("wallPiece", "window1", "window2")])]},
    dict(instruction_panel(["machine_mobile_crane", ("round", "#ff8fc8"), ("arrow_right", "#ff8fc8"), "shop"]),
         active=True),
    {"name": "Director", "id": "director", "components": [{"class": "levelDirector3", "fields": {
        "window": "#window1", "window2": "#window2", "LevelComplete": "#ui.complete",
        "cam1": "#ride", "cam2": "#playCam", "buildAnim": "#building/Animator"}}]},
    level_ui("Level 3"),
    idle_help("Lift the wall with the crane and put it on the shop!",
              ["#mobile_crane.hook", "#wallPiece", "#window1", "#window2"], when_active=["#rig"],
              unless_active=["#ui.complete", "#ride"]),
]
d = {"assets": common_assets({"machine_mobile_crane": "machine_mobile_crane.png", "round": "round.png",
                             "arrow_right": "arrow_right.png", "shop": "shop.png", **RESET_SPRITES})
     + [building_ctl, ride_ctl, {"id": "glass", "class": "Material", "fields": {"color": "#a8e4ff", "shader": "Lit"}}],
     "nodes": nodes}
write('level_03.json', d)
