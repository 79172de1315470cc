"""Meshes worked out by the recipes themselves, for parts that are drawn as one: lathes turned as the
engine turns them (engine/render/MeshShapes.cpp, addLathe), placed, turned and scaled as a child
node would place them, and several of them joined into one mesh asset with its arrays listed.

A shape is a dict of lists: "vertices" and "normals" ([x, y, z] each), "uv" ([u, v]) and
"triangles" (index triples, clockwise as seen from the front, the engine's convention).
"""
import math


def _lat_long(shape, rows, sectors, place):
    base = len(shape["vertices"])
    for r in range(rows + 1):
        v = r / rows
        for s in range(sectors + 1):
            u = s / sectors
            p, n = place(v, u * 2 * math.pi)
            shape["vertices"].append(p)
            shape["normals"].append(n)
            shape["uv"].append([u, v])
    row = sectors + 1
    for r in range(rows):
        for s in range(sectors):
            a = base + r * row + s
            b, c = a + 1, a + row
            shape["triangles"] += [a, c, c + 1, a, c + 1, b]


def _sub(a, b):
    return [a[i] - b[i] for i in range(len(a))]


def _cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def _dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def _unit(v):
    length = math.sqrt(_dot(v, v))
    return [x / length for x in v] if length > 1e-9 else [0.0, 1.0, 0.0]


def _orient(shape):
    """Each triangle's front on the side its vertices' normals face."""
    t, v, n = shape["triangles"], shape["vertices"], shape["normals"]
    for i in range(0, len(t) - 2, 3):
        a, b, c = t[i], t[i + 1], t[i + 2]
        face = _cross(_sub(v[b], v[a]), _sub(v[c], v[a]))
        if _dot(face, [n[a][k] + n[b][k] + n[c][k] for k in range(3)]) < 0:
            t[i + 1], t[i + 2] = c, b


def lathe(profile, sectors):
    """The profile's (radius, height) points turned about the y axis in `sectors` steps (rounded
    up to a multiple of four); an end on the axis closes the shape."""
    sectors = max(4, (sectors + 3) // 4 * 4)
    shape = {"vertices": [], "normals": [], "uv": [], "triangles": []}
    pts = [[max(p[0], 0.0), p[1]] for p in profile]
    last = len(pts) - 1

    def step_normal(a, b):
        d = _sub(b, a)
        length = math.hypot(d[0], d[1])
        return [d[1] / length, -d[0] / length]

    def place(v, a):
        i = round(v * last)
        normal = [0.0, 0.0]
        if i > 0:
            normal = [x + y for x, y in zip(normal, step_normal(pts[i - 1], pts[i]))]
        if i < last:
            normal = [x + y for x, y in zip(normal, step_normal(pts[i], pts[i + 1]))]
        if (i == 0 or i == last) and pts[i][0] < 1e-6:
            normal = [0.0, -1.0 if normal[1] < 0 else 1.0]
        normal = _unit(normal)
        p = [pts[i][0] * math.sin(a), pts[i][1], pts[i][0] * math.cos(a)]
        return p, _unit([normal[0] * math.sin(a), normal[1], normal[0] * math.cos(a)])

    _lat_long(shape, last, sectors, place)
    _orient(shape)
    return shape


def _turn(v, degrees):
    """v turned by Euler angles in degrees as a node turns: about z, then x, then y."""
    x, y, z = v
    rz, rx, ry = (math.radians(degrees[i]) for i in (2, 0, 1))
    x, y = x * math.cos(rz) - y * math.sin(rz), x * math.sin(rz) + y * math.cos(rz)
    y, z = y * math.cos(rx) - z * math.sin(rx), y * math.sin(rx) + z * math.cos(rx)
    x, z = x * math.cos(ry) + z * math.sin(ry), -x * math.sin(ry) + z * math.cos(ry)
    return [x, y, z]


def placed(shape, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0)):
    """The shape as a child node at pos, turned by rot and scaled by scale shows it in its parent."""
    out = {"vertices": [], "normals": [], "uv": [list(t) for t in shape["uv"]], "triangles": list(shape["triangles"])}
    for p in shape["vertices"]:
        q = _turn([p[i] * scale[i] for i in range(3)], rot)
        out["vertices"].append([q[i] + pos[i] for i in range(3)])
    for n in shape["normals"]:
        out["normals"].append(_unit(_turn([n[i] / scale[i] for i in range(3)], rot)))
    return out


def joined(*shapes):
    out = {"vertices": [], "normals": [], "uv": [], "triangles": []}
    for s in shapes:
        base = len(out["vertices"])
        for key in ("vertices", "normals", "uv"):
            out[key] += s[key]
        out["triangles"] += [base + i for i in s["triangles"]]
    return out


def mesh_asset(asset_id, shape):
    """A mesh asset listing the shape's arrays (rounded: a tenth of a millimetre at a metre)."""
    def r(rows):
        return [[round(x, 4) + 0.0 for x in row] for row in rows]
    return {"id": asset_id, "class": "Mesh", "fields": {
        "vertices": r(shape["vertices"]), "normals": r(shape["normals"]), "uv": r(shape["uv"]),
        "triangles": list(shape["triangles"])}}
