#!/usr/bin/env python3
"""Writes the loader's and the concrete mixer's prefabs (prefabs/loader.json,
concrete_mixer.json) and their on-screen controls, and adds both to the machine playground
(playground.json) with what goes with them: sand on the loader's bed, a carrier volume
and a load check on the bed, a crate that says where it landed, the loader's fuel gauge and
clock, and a wall outline that the mobile crane's crate completes.

A stage of tools/build_levels.py, after tools/make_machine_scenes.py (which writes the playground
afresh, into the same build folder that this stage reads it back from).
The additions are top-level nodes of their own (and two entries of the machine picker); running
this again replaces them.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_machine_scenes import (BUTTON, COLOURS, PLAY_AREA, PREFABS, SHELF_SPRITE, cab, chase_offset,  # noqa: E402
                                 drive_buttons, dump, four_wheels, lamp, load, materials, node, rect_layout, room,
                                 shape, shelf, sprites, tap_name, toy_assets, used_sprites, vehicle, view,
                                 with_tap_assets)
from level_paths import OUT  # noqa: E402

COLOURS.setdefault("sand", "#f3c878")
COLOURS.setdefault("concrete", "#aaaab4")


def particles(name, id, pos, rot, colour, size, speed, rate, life, shown):
    """A falling stream of round particles; the machine drives its count limit (0 at first)."""
    return node(name, pos, rot, id=id, active=shown, components=[{"class": "ParticleSystem", "fields": {
        "maxParticles": 0, "emissionRate": rate, "lifetime": life, "startSpeed": speed, "startSize": size,
        "endSize": size * 0.6, "startColor": colour, "endColor": colour[:7] + "00", "gravity": 1, "coneAngle": 15,
        "emitterRadius": 0.3, "randomness": 0.3}}])


def tipping_mount(z, children):
    """The tipping frame at the machine's back, turned so that its local z runs along the
    machine's x: a negative turn about local z lifts the front and pours out at the back (+x of
    the frame is the machine's back, -x its front)."""
    return node("TipMount", [0, 1.0, z], [0, 90, 0], children=children)


def truck_front(colour, stripe):
    """A toy truck's shown front and sides under its cab: mudguards over the wheels, a grille,
    headlights, tail lights and a stripe along the chassis."""
    out = [shape("Grille", "#toyBox", "dark", [0, 1.0, 2.11], [1.0, 0.3, 0.04], shadows=False),
           lamp("Headlight0", "lamp", [-0.62, 1.0, 2.11], 0.2, "+z"),
           lamp("Headlight1", "lamp", [0.62, 1.0, 2.11], 0.2, "+z"),
           lamp("BackLight0", "red", [-0.75, 0.8, -1.91], 0.16, "-z"),
           lamp("BackLight1", "red", [0.75, 0.8, -1.91], 0.16, "-z"),
           shape("SideStripeLeft", "box", stripe, [-0.91, 0.8, 0], [0.02, 0.1, 3.4], shadows=False),
           shape("SideStripeRight", "box", stripe, [0.91, 0.8, 0], [0.02, 0.1, 3.4], shadows=False),
           shape("CabBase", "#toyBody", colour, [0, 1.0, 1.6], [1.7, 0.35, 1.1])]
    for k, (x, z) in enumerate(((-0.95, 1.3), (0.95, 1.3), (-0.95, -1.1), (0.95, -1.1))):
        out.append(shape("Mudguard%d" % k, "box", colour if z > 0 else "dark", [x, 0.92, z], [0.34, 0.08, 0.95],
                         shadows=False))
    return out


def loader():
    """Faces +z: a tipper on four wheels; its bed tips up at the front about the back edge and its
    tailgate drops open twice as far."""
    door = node("Tailgate", [0.05, 0, 0], id="door", children=[
        shape("GatePlate", "#toyBox", "orange", [0, 0.35, 0], [0.1, 0.7, 1.8], tap="gate"),
        shape("GateStripe", "box", "yellow", [0.06, 0.5, 0], [0.02, 0.12, 1.5], shadows=False)])
    ribs = [shape("BedRib%d%d" % (i, k), "box", "yellow", [-0.4 - k * 0.75, 0.45, side * 0.97],
                  [0.1, 0.6, 0.06], shadows=False) for i, side in enumerate((-1, 1)) for k in range(3)]
    bed = node("Bed", id="body", children=[
        shape("BedFloor", "#toyBox", "orange", [-1.5, 0.05, 0], [3.0, 0.1, 1.9], tap="tipper"),
        shape("BedLeft", "#toyBox", "orange", [-1.5, 0.4, -0.9], [3.0, 0.7, 0.1], tap="tipper"),
        shape("BedRight", "#toyBox", "orange", [-1.5, 0.4, 0.9], [3.0, 0.7, 0.1], tap="tipper"),
        shape("BedFront", "#toyBox", "orange", [-2.95, 0.45, 0], [0.1, 0.8, 1.9], tap="tipper"),
        shape("SandLoad", "sphere", "sand", [-1.4, 0.2, 0], [2.4, 0.7, 1.6]),
        door,
        particles("SandPour", "sandPour", [0.3, 0.2, 0], [45, 90, 0], COLOURS["sand"], 0.18, 1.5, 500, 1.4, False),
        # Whatever drops onto the bed rides along; a marked load shows it is in.
        node("BedCarrier", [-1.5, 0.6, 0], components=[
            {"class": "BoxCollider", "fields": {"isTrigger": True, "size": [2.8, 0.8, 1.7]}},
            {"class": "MySimpleAttach"}]),
        node("BedLoadCheck", [-1.5, 0.6, 0], components=[
            {"class": "BoxCollider", "fields": {"isTrigger": True, "size": [2.8, 0.8, 1.7]}},
            {"class": "LoadingObjects", "fields": {"objectName": "SandSack"}}]),
        # A lip over the cab's roof, as real tippers have.
        shape("CabGuard", "box", "orange", [-3.15, 0.82, 0], [0.4, 0.08, 1.9], shadows=False)] + ribs)
    ids, wheels = four_wheels(0.95, 1.3, -1.1, toy="yellow")
    comp = {"class": "Loader", "fields": {"sandParticles": "#sandPour/ParticleSystem", "maxparticles": 1000,
                                          "minBody": -40, "maxBody": 0, "body": "#body", "door": "#door"}}
    body = [shape("Chassis", "#toyBox", "grey", [0, 0.8, 0], [1.8, 0.3, 3.8]),
            shape("Bumper", "#toyBox", "dark", [0, 0.7, 2.0], [1.9, 0.25, 0.2]),
            cab([0, 1.55, 1.6], [1.6, 1.2, 1.0], "yellow", toy=True)] + truck_front("yellow", "orange")
    return {"assets": toy_assets("orange", "yellow", "grey", "dark", "steel", "glass", "white", "red") + [
        {"id": "sand", "class": "Material", "fields": {"color": COLOURS["sand"], "shader": "Lit", "shading": "Toon"}}],
            "nodes": [node("Loader", id="root", tag="Loader", components=[comp] + vehicle(ids, ("wfl", "wfr"))
                           + tap_name("dump truck", horn=True),
                           children=body + wheels + [tipping_mount(-1.5, [bed]), view([-7, 5, -7], [25, 45, 0])])]}


def concrete_mixer():
    """Faces +z: a mixer truck; the striped drum spins about its own x (the truck's length), and
    the frame it lies in tips up at the front to pour at the back."""
    stripes = [shape("Stripe%d" % i, "#toyBox", "white", [0, 0, 0], [2.62, 0.2, 1.62], [a, 0, 0], shadows=False)
               for i, a in enumerate((0, 60, 120))]
    # Bands round the barrel, white and yellow (it spins: the child sees the stripes go round).
    bands = [shape("Band%d" % k, "#ringMesh", colour, [x, 0, 0], [r, 0.5, r], [0, 0, 90], shadows=False)
             for k, (x, r, colour) in enumerate(((-0.7, 1.66, "yellow"), (0, 1.66, "white"), (0.7, 1.66, "yellow")))]
    drum = node("Drum", [-1.4, 0.9, 0], [0, 0, 8], id="drum", children=[
        shape("DrumShell", "cylinder", "red", [0, 0, 0], [1.6, 2.6, 1.6], [0, 0, 90], tap="drum"),
        shape("DrumEnd", "#capMesh", "red", [-1.3, 0, 0], [1.5, 0.6, 1.5], [0, 0, 90], shadows=False)] + stripes + [
        shape("Mouth", "cylinder", "dark", [1.35, 0.1, 0], [0.9, 0.2, 0.9], [0, 0, 90], shadows=False)] + bands + [
        shape("MouthRim", "#ringMesh", "yellow", [1.42, 0.1, 0], [0.96, 0.5, 0.96], [0, 0, 90], shadows=False)])
    frame = node("DrumFrame", id="body", children=[
        shape("Cradle", "#toyBox", "grey", [-1.4, 0.1, 0], [2.8, 0.2, 1.2]), drum,
        particles("ConcretePour", "pour", [0.2, 0.8, 0], [45, 90, 0], COLOURS["concrete"], 0.22, 1.2, 60, 1.6, True),
        shape("Hopper", "#capMesh", "dark", [0.1, 1.3, 0], [0.6, 0.5, 0.6], [0, 0, 180], shadows=False)])
    comp = {"class": "Mixture", "fields": {"speed": 90, "body": "#body", "body2": "#drum",
                                           "particle": "#pour/ParticleSystem", "minBody": -20, "maxBody": 0}}
    ids, wheels = four_wheels(0.95, 1.3, -1.1, toy="red")
    body = [shape("Chassis", "#toyBox", "grey", [0, 0.8, 0], [1.8, 0.3, 3.8], tap="concrete mixer", horn=True),
            shape("Chute", "#toyBox", "dark", [0, 1.0, -2.1], [0.4, 0.1, 0.6], [20, 0, 0]),
            cab([0, 1.55, 1.6], [1.6, 1.2, 1.0], "blue", toy=True)] + truck_front("blue", "yellow")
    # Wheels only to look at: the mixer stands where it is.
    return {"assets": toy_assets("red", "blue", "grey", "dark", "steel", "glass", "white", "yellow"),
            "nodes": [node("ConcreteMixer", id="root", components=[comp],
                           children=body + wheels + [tipping_mount(-1.6, [frame]), view([7, 5, -7], [25, -45, 0])])]}


# ---------------------------------------------------------------- on-screen controls


def tap_button(name, picture, pos, colour, id=None, active=True, anchor=(1, 1)):
    """A big picture button whose taps run its onClick list (wired by the scene that uses it)."""
    n = node(name, id=id, components=[
        rect_layout(list(anchor), pos, [BUTTON, BUTTON]), {"class": "Image", "fields": {"sprite": "#" + colour}},
        {"class": "Button", "fields": {"onClick": []}}], children=[node("Picture", components=[
            rect_layout([0.5, 0.5], [0, 0], [BUTTON - 20, BUTTON - 20]),
            {"class": "Image", "fields": {"sprite": "#" + picture, "raycastTarget": False}}])])
    if not active:
        n["active"] = False
    return n


def fuel_gauge():
    """The dial with its needle at the top right, the clock under it."""
    needle = node("Needle", id="needle", components=[rect_layout([0.5, 0.5], [0, 0], [150, 150]), {
        "class": "Image", "fields": {"sprite": "#fuel_needle", "raycastTarget": False}}])
    dial = node("FuelGauge", components=[rect_layout([1, 0], [-100, 240], [160, 160]), {
        "class": "Image", "fields": {"sprite": "#fuel_dial", "raycastTarget": False}}], children=[needle])
    clock = node("Clock", id="clock", components=[
        rect_layout([1, 0], [-100, 350], [180, 50]), {"class": "Text", "fields": {
            "text": "00:00:00", "fontSize": 34, "bold": True, "alignment": "MiddleCenter", "color": "#343846"}}])
    return [dial, clock]


def controls(name, buttons, extra=()):
    """The controls prefab; `extra` names the sprites of this file's own pictures."""
    root = node(name, components=[
        {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                           "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}], children=buttons)
    return {"assets": sprites(*sorted(set(used_sprites(buttons)) | set(extra))), "nodes": [root]}


def loader_controls():
    tip = tap_button("TipButton", "joint_tip_up", [-85, -85 - BUTTON - 12], "ui_button_orange", id="tip")
    back = tap_button("ReturnButton", "joint_tip_down", [-85, -85], "ui_button_orange", id="back")
    return controls("LoaderControls", [tip, back] + drive_buttons() + fuel_gauge(), ("fuel_dial", "fuel_needle"))


def mixer_controls():
    return controls("ConcreteMixerControls", [
        tap_button("OnButton", "mixer_on", [-85, -85 - BUTTON - 12], "ui_button_green", id="on"),
        tap_button("OffButton", "mixer_off", [-85, -85 - BUTTON - 12], "ui_button_pink", id="off", active=False),
        tap_button("UnloadButton", "mixer_unload", [-85 - BUTTON - 12, -85], "ui_button_orange", id="unload",
                   active=False)], ("mixer_on", "mixer_off", "mixer_unload"))


# ---------------------------------------------------------------- the playground

OURS = {"Loader", "ConcreteMixer", "Machines2Canvas", "LoaderFuel", "SandSack", "LoaderCrate", "WallSite",
        "WallPiece", "BalloonGate_trg"}
SPOTS = {"loader": ([-7, 0, 1], None), "concrete_mixer": ([7, 0, 3], None)}


def act(target, call, *args):
    return {"target": target, "call": call, "args": list(args)}


def put(target, field, value):
    return {"target": target, "set": field, "value": value}


def additions(first_index):
    m, c = "#loader/Loader", "#concrete_mixer/Mixture"
    loader_set = {"TipButton/Button.onClick": [put(m, "StateBody", 1)],
                  "ReturnButton/Button.onClick": [put(m, "StateBody", 0)]}
    mixer_ui = "#concrete_mixerControls."
    mixer_set = {"OnButton/Button.onClick": [act(c, "On"), put(c, "on", True),
                                             act(mixer_ui + "unload", "SetActive", True)],
                 "OffButton/Button.onClick": [act(c, "off")],
                 "UnloadButton/Button.onClick": [act(c, "Unload")]}
    pos, rot = SPOTS["loader"]
    loader_node = node("Loader", pos, rot, id="loader", instance="prefabs/loader.json",
                       components=[room("loader"), PLAY_AREA])
    pos, rot = SPOTS["concrete_mixer"]
    mixer_node = node("ConcreteMixer", pos, rot, id="concrete_mixer", instance="prefabs/concrete_mixer.json",
                      components=[room("concrete_mixer")], set={
        "Mixture.onbtn": mixer_ui + "on/Button", "Mixture.offbtn": mixer_ui + "off/Button",
        "Mixture.unloadbtn": mixer_ui + "unload/Button"})
    ui = [node("LoaderControls", id="loaderControls", instance="prefabs/loader_controls.json", active=False,
               set=loader_set),
          node("ConcreteMixerControls", id="concrete_mixerControls", instance="prefabs/concrete_mixer_controls.json",
               active=False, set=mixer_set)]
    ui.append(shelf("PictureShelf", [138, 112], [259, 104]))
    for k, key in enumerate(("loader", "concrete_mixer")):
        ui.append(node("Pick" + ("Loader", "ConcreteMixer")[k], id="pick_" + key, components=[
            {"class": "RectLayout", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                               "anchoredPosition": [145 + k * 125, 116], "sizeDelta": [120, 96]}},
            {"class": "Image", "fields": {"sprite": "#machine_" + key}},
            {"class": "Button", "fields": {"onClick": [act("#picker/MachinePicker", "Select", first_index + k)]}}]))
    canvas = node("Machines2Canvas", id="machines2Canvas", components=[
        {"class": "Canvas", "fields": {"sortingOrder": 1}}], children=ui)
    fuel = node("LoaderFuel", id="loaderFuel", components=[{"class": "Petrol", "fields": {
        "FuelNeedle": "#loaderControls.needle", "time": "#loaderControls.clock/Text", "car": "#loader/Rigidbody",
        "vehicleLink": "#loader/WheeledVehicle", "factor": 0.02}}])
    star = shape("Star", "sphere", "yellow", [0, 0.9, 0], [0.35, 0.35, 0.35], shadows=False)
    sack = load("SandSack", [-4.5, 0.4, -2], "sand", size=(0.8, 0.8, 0.8), tag="PickAble", mass=1, id="sandSack")
    sack["children"] = [star] + sack["children"]
    crate = load("LoaderCrate", [-4.5, 0.4, 3], "orange", size=(0.8, 0.8, 0.8), mass=1, id="loaderCrate",
                 extra=[{"class": "PickObjects"}])
    # The mobile crane swings its crate through the outline; the wall block then flies into it, a
    # flag goes up and the mixer pours its concrete.
    outline = node("HookCrateOutline_trg", [2.4, 1.0, 15.1], id="outline", components=[
        {"class": "BoxCollider", "fields": {"isTrigger": True, "size": [1.2, 2.0, 1.4]}},
        {"class": "MoveAnimation", "fields": {"ObjectToMove": "#wallPiece", "CallBackOnComplete": [
            act("#wallDone", "SetActive", True), act("#concrete_mixer/Mixture", "Unload")]}}], children=[
        shape("Ghost", "box", "glass", [0, 0, 0], [1.0, 1.0, 1.0], shadows=False)])
    site = node("WallSite", [0, 0, 0], id="wallSite", children=[
        outline, node("WallDone", [2.4, 2.2, 15.1], id="wallDone", active=False, children=[
            shape("Flag", "box", "yellow", [0, 0.4, 0], [0.5, 0.3, 0.05], shadows=False),
            shape("Pole", "cylinder", "white", [-0.25, 0.2, 0], [0.05, 0.8, 0.05], shadows=False)])])
    piece = node("WallPiece", [4, 0.5, 18], id="wallPiece", active=False, children=[
        shape("Bricks", "box", "red", [0, 0, 0], [1.0, 1.0, 1.0]),
        shape("Mortar", "box", "white", [0, 0, 0], [1.02, 0.08, 1.02], shadows=False)])
    # Balloons go up where the loader (or the sand sack, pushed there) drives through. Trigger
    # volumes carry "trg" in their names, so that the loader's bed never takes them along.
    balloons = node("Balloons", [0, 2.2, 0], id="balloons", active=False, children=[
        shape("Balloon%d" % i, "sphere", colour, [x, 0.3 * (i % 2), 0], [0.5, 0.6, 0.5], shadows=False)
        for i, (x, colour) in enumerate(((-1.2, "red"), (0, "yellow"), (1.2, "orange")))])
    gate = node("BalloonGate_trg", [-7, 1, 7], id="balloonGate", components=[
        {"class": "BoxCollider", "fields": {"isTrigger": True, "size": [3, 2, 1.5]}},
        {"class": "DoActionOnTriggerObject", "fields": {
            "TriggerObjectTag": "Loader", "TriggerTargeObject": "#sandSack", "CurrentTrigger": "Enter",
            "DoAction": [act("#balloons", "SetActive", True)]}}], children=[
        balloons, shape("PostLeft", "cylinder", "white", [-1.6, 0, 0], [0.12, 2.4, 0.12]),
        shape("PostRight", "cylinder", "white", [1.6, 0, 0], [0.12, 2.4, 0.12])])
    entries = [{"machine": "#loader", "controls": "#loaderControls", "picture": "#pick_loader"},
               {"machine": "#concrete_mixer", "controls": "#concrete_mixerControls", "picture": "#pick_concrete_mixer"}]
    assets = (materials("yellow", "red", "orange", "glass", "white")
              + [{"id": "sand", "class": "Material", "fields": {"color": COLOURS["sand"], "shader": "Lit"}}]
              + sprites("machine_loader", "machine_concrete_mixer") + [SHELF_SPRITE])
    return [loader_node, mixer_node, sack, crate, site, piece, gate, fuel, canvas], entries, assets


def add_to_playground():
    path = os.path.join(OUT, "playground.json")
    with open(path) as f:
        doc = json.load(f)
    picker = next(n for n in doc["nodes"] if n.get("id") == "picker")
    entries = picker["components"][0]["fields"]["machines"]
    entries[:] = [e for e in entries if e["machine"] not in ("#loader", "#concrete_mixer")]
    nodes, more, assets = additions(len(entries))
    ids = {n["id"] for n in nodes}
    doc["nodes"] = [n for n in doc["nodes"] if n["name"] not in OURS and n.get("id") not in ids]
    entries += more
    # The chase camera follows them from their own views too.
    chase = next(c for n in doc["nodes"] if n.get("id") == "cam" for c in n["components"]
                 if c["class"] == "FollowCamera")
    chase["fields"]["offsets"][len(entries) - len(more):] = [chase_offset(loader()), chase_offset(concrete_mixer())]
    have = {a["id"] for a in doc["assets"]}
    doc["assets"] += [a for a in assets if a["id"] not in have]
    doc["nodes"] += nodes
    dump(path, doc)


def main():
    for key, make in (("loader", loader), ("concrete_mixer", concrete_mixer)):
        doc = with_tap_assets(make())
        dump(os.path.join(PREFABS, key + ".json"), doc)
    dump(os.path.join(PREFABS, "loader_controls.json"), loader_controls())
    dump(os.path.join(PREFABS, "concrete_mixer_controls.json"), mixer_controls())
    add_to_playground()


if __name__ == "__main__":
    main()
