#!/usr/bin/env python3
"""Writes the candy prefabs (prefabs/candy_*.json of the level build): how each kind of sweet looks, built from the
engine's procedural meshes with toon shading and outlines. They carry no game logic: a level puts
one under its candy node (the node with the Candy, its collider and its body) or anywhere as
decoration, and colours it with "set" on the materials of its parts.

- candy_donut.json: a torus of dough, a torus of pink icing on top, and sprinkles
  (set "Ring/MeshRenderer.material", "Icing/MeshRenderer.material").
- candy_lollipop.json: a round flat sweet on a stick, with a swirl on the side that faces -z
  (set "Head/MeshRenderer.material", "Swirl/MeshRenderer.material", "SwirlInner/MeshRenderer.material").
- candy_wrapped.json: a round sweet in a wrapper twisted at both ends, along x
  (set "Ball/MeshRenderer.material", "WrapL/MeshRenderer.material", "WrapR/MeshRenderer.material").
- candy_jar.json: a glass jar of sweets with a lid, 0.52 m tall, standing on its foot
  (set "Sweets/MeshRenderer.material", "Lid/MeshRenderer.material").

A stage of tools/build_levels.py.
"""
import json
import math
import os

from level_paths import PREFABS as OUT
OUTLINE = "#4a2a48"


def toon(id, color, outline=3.0, rim=0.35):
    f = {"color": color, "shader": "Lit", "shading": "Toon", "rim": rim}
    if outline:
        f["outline"] = {"width": outline, "color": OUTLINE}
    return {"id": id, "class": "Material", "fields": f}


def mesh(id, **fields):
    return {"id": id, "class": "Mesh", "fields": fields}


def part(name, material, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), primitive=None, mesh_id=None,
         shadows=True, children=None):
    """A node showing a primitive or a mesh asset (none without a material), with its children."""
    n = {"name": name, "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)}}
    if material:
        f = {"material": "#" + material}
        if primitive:
            f["primitive"] = primitive
        if mesh_id:
            f["mesh"] = "#" + mesh_id
        if not shadows:
            f["castShadows"] = False
        n["components"] = [{"class": "MeshRenderer", "fields": f}]
    if children:
        n["children"] = children
    return n


def r(v):
    return round(v, 4)


def sprinkles(spots):
    """One mesh of little sticks lying on the icing: each a box with its own flat sides, so that
    a handful of them costs one draw, not one each."""
    verts, norms, tris = [], [], []
    for (x, y, z, yaw) in spots:
        c, s_ = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        half = (0.026, 0.008, 0.008)  # along the stick, up, across
        axes = [(c, 0, -s_), (0, 1, 0), (s_, 0, c)]
        for ax in range(3):
            for sign in (-1, 1):
                n = [sign * v for v in axes[ax]]
                u_ax, v_ax = [a for a in range(3) if a != ax]
                corners = []
                for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [x, y, z]
                    for k in range(3):
                        p[k] += axes[ax][k] * sign * half[ax] + axes[u_ax][k] * du * half[u_ax] + \
                            axes[v_ax][k] * dv * half[v_ax]
                    corners.append([r(q) for q in p])
                base = len(verts)
                verts += corners
                norms += [[r(q) for q in n]] * 4
                for a, b, cc in ((0, 1, 2), (0, 2, 3)):
                    pa, pb, pc = corners[a], corners[b], corners[cc]
                    e1 = [pb[k] - pa[k] for k in range(3)]
                    e2 = [pc[k] - pa[k] for k in range(3)]
                    cr = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
                    if sum(cr[k] * n[k] for k in range(3)) < 0:
                        b, cc = cc, b
                    tris += [base + a, base + b, base + cc]
    return {"vertices": verts, "normals": norms, "triangles": tris}


def donut():
    assets = [toon("dough", "#e8a25a"), toon("icing", "#ff7eb9", 2.0)]
    sprinkle_cols = ["#ffe14d", "#4fd1ff", "#ffffff"]
    assets += [toon("sprinkle%d" % i, c, 0, 0) for i, c in enumerate(sprinkle_cols)]
    assets += [mesh("ringMesh", primitive="Torus", size=[0.44, 0.17, 0.44]),
               mesh("icingMesh", primitive="Torus", size=[0.41, 0.1, 0.41])]
    spots = [[] for _ in sprinkle_cols]
    for k in range(12):
        a = k * 2 * math.pi / 12 + 0.2
        d = 0.165 if k % 2 else 0.14
        spots[k % 3].append((r(d * math.sin(a)), 0.093, r(d * math.cos(a)), math.degrees(a) + 60 + 25 * (k % 4)))
    children = [part("Ring", "dough", mesh_id="ringMesh"), part("Icing", "icing", (0, 0.045, 0), mesh_id="icingMesh")]
    for i, group in enumerate(spots):
        assets.append(mesh("sprinkles%dMesh" % i, **sprinkles(group)))
        children.append(part("Sprinkles%d" % i, "sprinkle%d" % i, mesh_id="sprinkles%dMesh" % i, shadows=False))
    return {"assets": assets, "nodes": [{"name": "Donut", "children": children}]}


def lollipop():
    assets = [toon("head", "#8e3fd6"), toon("swirl", "#d9a8ff", 0), toon("swirlInner", "#ffffff", 0),
              toon("stick", "#fff6e8", 2.0),
              mesh("swirlMesh", primitive="Torus", size=[0.2, 0.028, 0.2]),
              mesh("swirlInnerMesh", primitive="Torus", size=[0.1, 0.026, 0.1])]
    children = [
        part("Stick", "stick", (0, -0.2, 0), scale=(0.035, 0.16, 0.035), primitive="cylinder"),
        part("Head", "head", (0, 0.08, 0), scale=(0.3, 0.3, 0.13), primitive="sphere"),
        part("Swirl", "swirl", (0, 0.08, -0.05), (90, 0, 0), mesh_id="swirlMesh", shadows=False),
        part("SwirlInner", "swirlInner", (0, 0.08, -0.06), (90, 0, 0), mesh_id="swirlInnerMesh", shadows=False),
    ]
    return {"assets": assets, "nodes": [{"name": "Lollipop", "children": children}]}


def wrapped():
    # A twist of wrapper: narrow where it leaves the sweet, flaring out to a flat end.
    twist = [[0.025, 0], [0.035, 0.03], [0.07, 0.08], [0.095, 0.11], [0.095, 0.11], [0, 0.11]]
    assets = [toon("ball", "#2f8fff"), toon("wrap", "#7fc8ff", 2.0), toon("shine", "#ffffff", 0, 0),
              mesh("twistMesh", primitive="Lathe", segments=12, profile=twist)]
    children = [
        part("Ball", "ball", scale=(0.26, 0.22, 0.22), primitive="sphere"),
        part("WrapL", "wrap", (-0.1, 0, 0), (0, 0, 90), mesh_id="twistMesh"),
        part("WrapR", "wrap", (0.1, 0, 0), (0, 0, -90), mesh_id="twistMesh"),
        part("Shine", "shine", (-0.065, 0.08, -0.035), (20, 0, -35), (0.06, 0.03, 0.035), primitive="sphere",
             shadows=False),
    ]
    return {"assets": assets, "nodes": [{"name": "Wrapped", "children": children}]}


def jar():
    glass = [[0, 0], [0.16, 0], [0.16, 0], [0.18, 0.04], [0.18, 0.36], [0.13, 0.42], [0.13, 0.45]]
    sweets = [[0, 0.01], [0.165, 0.01], [0.165, 0.01], [0.172, 0.04], [0.172, 0.26], [0.12, 0.3], [0, 0.32]]
    lid = [[0, 0.43], [0.15, 0.43], [0.15, 0.43], [0.15, 0.49], [0.13, 0.515], [0, 0.52]]
    assets = [{"id": "glass", "class": "Material", "fields": {"color": [0.8, 0.94, 1, 0.35], "shader": "Lit"}},
              toon("sweets", "#ff8fc8", 0), toon("lid", "#ff5fa8", 0),
              mesh("glassMesh", primitive="Lathe", segments=16, profile=glass),
              mesh("sweetsMesh", primitive="Lathe", segments=12, profile=sweets),
              mesh("lidMesh", primitive="Lathe", segments=16, profile=lid)]
    children = [part("Sweets", "sweets", mesh_id="sweetsMesh", shadows=False),
                part("Glass", "glass", mesh_id="glassMesh", shadows=False),
                part("Lid", "lid", mesh_id="lidMesh")]
    return {"assets": assets, "nodes": [{"name": "Jar", "children": children}]}


def main():
    for name, prefab in [("candy_donut", donut()), ("candy_lollipop", lollipop()), ("candy_wrapped", wrapped()),
                         ("candy_jar", jar())]:
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(json.dumps(prefab, indent=1) + "\n")


if __name__ == "__main__":
    main()
