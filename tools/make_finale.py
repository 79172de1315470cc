#!/usr/bin/env python3
"""Writes the finale (levels/finale.json), the scene after the last level: the finished candy shop
with everyone the child met in front of it, dancing and waving, confetti bursting over the roof,
every level's picture with the stars its best win earned along the bottom, and a big button to
the level selection. The narrator says what the child did (Finale.lines), each line also shown.

A stage of tools/build_levels.py (it passes --out)."""
from level_parts import box, common_assets, image, look, mat, person, rect, spr, sun, write

LINES = ["You built the candy shop!", "Everyone came to say thank you!", "Look at all your stars!"]


def toon(id, color, **extra):
    f = {"color": color, "shading": "Toon", "outline": {"width": 3, "color": "#4a2440"}}
    f.update(extra)
    return {"id": id, "class": "Material", "fields": f}


ASSETS = common_assets({"star": "ui_star.png", "slot": "ui_star_slot.png", "go_button": "ui_button_green.png",
                        "go_icon": "ui_icon_grid.png", "card": "ui_level.png"}) + [
    spr("picture%d" % n, "level_picture_%d.png" % n) for n in range(1, 11)] + [
    toon("shopWall", "#ffb3d9"), toon("shopRoof", "#ff5fa8"), toon("shopTrim", "#ffffff"),
    toon("window", "#6cc8ff", rim=0.3), toon("door", "#b86b3c"), toon("knob", "#ffd84a"),
    toon("stick", "#ffffff"), toon("pop0", "#ff6fb5"), toon("pop1", "#7ee06b"), toon("pop2", "#5ab8ff"),
    toon("pop3", "#ffd84a"), toon("path", "#f6d7b0"),
    {"id": "signTex", "class": "Texture", "fields": {"file": "textures/shop_sign.png"}},
    {"id": "awningTex", "class": "Texture", "fields": {"file": "textures/shop_awning.png"}},
    {"id": "signPicture", "class": "Material", "fields": {"color": "#ffffff", "shader": "Unlit", "mainTexture": "#signTex"}},
    {"id": "awning", "class": "Material", "fields": {"color": "#ffffff", "shading": "Toon", "mainTexture": "#awningTex",
                                                    "mainTextureScale": [3, 1], "rim": 0.2}},
]


def mesh_node(name, pos, scale, material, prim, rot=(0, 0, 0), children=None):
    n = {"name": name, "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)},
         "components": [{"class": "MeshRenderer", "fields": {"primitive": prim, "material": "#" + material}}]}
    if children:
        n["children"] = children
    return n


def lollipop(name, x, z, colour, height):
    return {"name": name, "transform": {"position": [x, 0, z]},
            "components": [{"class": "Rotate", "fields": {"angle": [0, 0.6, 0]}}],
            "children": [mesh_node("Stick", (0, height / 2, 0), (0.12, height / 2, 0.12), "stick", "cylinder"),
                         mesh_node("Sweet", (0, height + 0.45, 0), (1.0, 1.0, 0.35), colour, "sphere"),
                         mesh_node("Swirl", (0, height + 0.45, -0.1), (0.7, 0.7, 0.3), "shopTrim", "torus",
                                   rot=(90, 0, 0))]}


def shop():
    """The candy shop of Level 1 from outside: pink walls, a roof with sweets along its edge, two
    windows, a door under a striped awning and the shop's sign."""
    z = 4.0
    parts = [
        mesh_node("Walls", (0, 2.4, z), (9, 4.8, 4), "shopWall", "roundedBox"),
        mesh_node("Roof", (0, 5.05, z - 0.1), (9.8, 0.5, 4.6), "shopRoof", "roundedBox"),
        mesh_node("RoofTop", (0, 5.6, z + 0.3), (7.6, 0.6, 3.2), "shopRoof", "roundedBox"),
        mesh_node("Door", (0, 1.25, z - 2.03), (1.6, 2.5, 0.12), "door", "roundedBox"),
        mesh_node("Knob", (0.55, 1.25, z - 2.12), (0.16, 0.16, 0.16), "knob", "sphere"),
        mesh_node("WindowL", (-2.9, 2.2, z - 2.03), (2.0, 1.6, 0.1), "window", "roundedBox"),
        mesh_node("WindowFrameL", (-2.9, 2.2, z - 2.0), (2.3, 1.9, 0.08), "shopTrim", "roundedBox"),
        mesh_node("WindowR", (2.9, 2.2, z - 2.03), (2.0, 1.6, 0.1), "window", "roundedBox"),
        mesh_node("WindowFrameR", (2.9, 2.2, z - 2.0), (2.3, 1.9, 0.08), "shopTrim", "roundedBox"),
        mesh_node("Awning", (0, 3.05, z - 2.45), (3.4, 0.12, 1.1), "awning", "box", rot=(-18, 0, 0)),
        mesh_node("SignBoard", (0, 4.05, z - 2.1), (4.6, 1.2, 0.16), "shopTrim", "roundedBox", children=[
            mesh_node("Picture", (0, 0, -0.6), (0.95, 0.9, 1), "signPicture", "quad")]),
        mesh_node("Path", (0, 0.01, z - 4.6), (0.24, 1, 0.5), "path", "plane"),
    ]
    for k, x in enumerate([-4.2, -2.8, -1.4, 0, 1.4, 2.8, 4.2]):
        parts.append(mesh_node("Sweet%d" % k, (x, 5.4, z - 2.35), (0.45, 0.45, 0.45), "pop%d" % (k % 4), "sphere"))
    return {"name": "CandyShop", "children": parts}


# Everyone the child met: the shop's owner, Level 1's customers, the builder, the school children
# and the bus's passengers, each in their own colours.
PEOPLE = [
    ("Owner", look("#f2c6a0", "#3b2a1e", "#ff5fa8", "#5a3a8a", hair_style="bun")),
    ("Customer1", look("#f5d0b0", "#e8b050", "#4fc3f7", "#35507a")),
    ("Builder", look("#d9a27a", "#2a1a10", "#ffb74d", "#3d5a80", hat="#ffd84a")),
    ("Kid1", look("#8d5a3b", "#1e1414", "#7ee06b", "#4a5aa8", hair_style="pigtails")),
    ("Kid2", look("#f2c6a0", "#d35a2a", "#b37bff", "#35507a")),
    ("Customer2", look("#c68a60", "#1e1414", "#ffd84a", "#6a4a3a", hair_style="pigtails")),
    ("Kid3", look("#f5d0b0", "#f0d070", "#ff6f6f", "#3d5a80")),
    ("Passenger", look("#a56c48", "#2a1a10", "#5ab8ff", "#5a3a8a", hair_style="bun")),
]


def people():
    out = []
    n = len(PEOPLE)
    for i, (name, colours) in enumerate(PEOPLE):
        x = -5.6 + 11.2 * i / (n - 1)
        z = 0.3 + 0.6 * abs(i - (n - 1) / 2) / ((n - 1) / 2)
        out.append(person(name, "p%d" % i, [round(x, 2), 0, round(z, 2)], 180 - round(x * 3), colours,
                          {"TapName.text": "friend"}))
    return out


def fireworks():
    spots = [(-3.5, 6.2, 5), (3.5, 6.6, 5), (0, 7.4, 6), (-1.8, 5.6, 2), (1.8, 5.8, 2)]
    return [{"name": "Burst%d" % k, "id": "burst%d" % k, "active": False, "transform": {"position": list(p)},
             "instance": "prefabs/confetti.json"} for k, p in enumerate(spots)]


def stars_row():
    """Every level's picture on a little card, its stars beneath."""
    cards = []
    width, gap = 112, 10
    left = -(10 * width + 9 * gap) / 2 + width / 2
    for n in range(1, 11):
        stars = []
        for k in range(3):
            stars.append({"name": "Star%d" % k, "id": "star%d_%d" % (n, k), "active": False, "components": [
                rect([0.5, 0], [0.5, 0], [0.5, 0.5], [(k - 1) * 34, 12 if k == 1 else 6], [36, 36]),
                {"class": "Image", "fields": {"sprite": "#star", "raycastTarget": False}}]})
        cards.append({"name": "Level%d" % n, "components": [
            rect([0.5, 1], [0.5, 1], [0.5, 1], [left + (n - 1) * (width + gap), -46], [width, 84]),
            {"class": "Image", "fields": {"sprite": "#card", "raycastTarget": False}}], "children": [
            image("Picture", "picture%d" % n, [0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 6], [100, 66]),
            {"name": "Stars", "components": [
                rect([0, 1], [1, 1], [0.5, 0], [0, 0], [0, 30]),
                {"class": "LevelStars", "fields": {"levelno": n, "star": "#star", "slot": "#slot",
                                                   "stars": ["#star%d_%d" % (n, k) for k in range(3)]}}],
             "children": stars}]})
    return {"name": "Stars", "components": [rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 150])], "children": cards}


def canvas():
    caption = {"name": "Caption", "id": "caption", "components": [
        rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 22], [1180, 80]),
        {"class": "Text", "fields": {"text": "", "fontSize": 50, "color": "#c2185b", "alignment": "MiddleCenter",
                                     "bold": True, "outlineColor": "#ffffff", "outlineWidth": 4}}]}
    go = {"name": "GoOnButton", "id": "goOn", "components": [
        rect([1, 1], [1, 1], [0.5, 0.5], [-96, -236], [150, 150]),
        {"class": "Image", "fields": {"sprite": "#go_button"}},
        {"class": "Button", "fields": {"onClick": [{"target": "#finale/Finale", "call": "GoOn", "args": []}]}}],
        "children": [image("Icon", "go_icon", [0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [90, 90])]}
    return {"name": "FinaleCanvas", "components": [{"class": "Canvas", "fields": {"sortingOrder": 0}}],
            "children": [caption, stars_row(), go]}


def main():
    nodes = [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 3.1, -11], "rotation": [6, 0, 0]},
         "components": [{"class": "Camera", "fields": {"fieldOfView": 52, "backgroundColor": "#9fdcff"}}]},
        sun(),
        box("Grass", [0, -0.5, 4], [60, 1, 40], "grass"),
        shop(),
        lollipop("LollipopL", -6.8, 3.5, "pop0", 3.2),
        lollipop("LollipopR", 6.8, 3.5, "pop2", 2.6),
    ] + people() + fireworks() + [
        canvas(),
        {"name": "Music", "components": [{"class": "Sound", "fields": {
            "clip": "sounds/music_box.wav", "volume": 0.6, "loop": True, "playOnEnable": True, "bus": "Music"}}]},
        {"name": "Finale", "id": "finale", "components": [{"class": "Finale", "fields": {
            "lines": LINES, "caption": "#caption/Text", "cheerers": ["#p%d/Animator" % i for i in range(len(PEOPLE))],
            "fireworks": ["#burst%d" % k for k in range(5)], "goOnButton": "#goOn", "duration": 18}}]},
    ]
    write("finale.json", {"assets": ASSETS, "nodes": nodes})


if __name__ == "__main__":
    main()
