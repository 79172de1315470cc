"""Meshes made of several simple shapes, written out as one mesh asset with its arrays listed, so
that a prefab draws each of its materials once instead of once per part: a software rasteriser
pays for every draw (and again for its outline), far more than for a few triangles more.

Shapes are built here the engine's way (y up, left-handed; normals outwards; triangles wound so
that each faces where its vertices' normals point) and placed with a position, a turn about y
and a scale:

    merged("fenceWhite", [place(box(), [0, 0.5, 0], scale=[0.1, 1, 0.1]), place(cylinder(12), ...)])
"""
import math


def _norm(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return [c / n for c in v]


def _shape(verts, normals, tris):
    return {"v": verts, "n": normals, "t": tris}


def box():
    """A 1 m cube, each face with its own four corners."""
    verts, normals, tris = [], [], []
    for axis in range(3):
        for sign in (-1, 1):
            n = [0, 0, 0]
            n[axis] = sign
            u, w = [a for a in range(3) if a != axis]
            base = len(verts)
            for du, dw in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis] = 0.5 * sign
                p[u] = 0.5 * du
                p[w] = 0.5 * dw
                verts.append(p)
                normals.append(list(n))
            tris += [base, base + 1, base + 2, base, base + 2, base + 3]
    return _shape(verts, normals, tris)


def sphere(rings=7, sectors=12):
    """A ball 1 m across."""
    verts, normals, tris = [], [], []
    for i in range(rings + 1):
        lat = math.pi * i / rings - math.pi / 2
        for j in range(sectors + 1):
            lon = 2 * math.pi * j / sectors
            n = [math.cos(lat) * math.cos(lon), math.sin(lat), math.cos(lat) * math.sin(lon)]
            verts.append([c * 0.5 for c in n])
            normals.append(n)
    for i in range(rings):
        for j in range(sectors):
            a = i * (sectors + 1) + j
            b = a + sectors + 1
            if i > 0:
                tris += [a, b, a + 1]
            if i < rings - 1:
                tris += [a + 1, b, b + 1]
    return _shape(verts, normals, tris)


def lathe(profile, sectors=12):
    """A solid of revolution of (radius, height) points, from the foot up; each band between two
    points shaded smooth round the axis and flat along it (a cone, a dome in a few steps)."""
    verts, normals, tris = [], [], []
    for k in range(len(profile) - 1):
        (r0, y0), (r1, y1) = profile[k], profile[k + 1]
        if (r0, y0) == (r1, y1):
            continue
        # the band's outward normal in the profile's plane: along (dy, -dr)
        nr, ny = _norm([y1 - y0, -(r1 - r0)])
        base = len(verts)
        for j in range(sectors + 1):
            a = 2 * math.pi * j / sectors
            c, s = math.cos(a), math.sin(a)
            for r, y in ((r0, y0), (r1, y1)):
                verts.append([r * c, y, r * s])
                normals.append([nr * c, ny, nr * s])
        for j in range(sectors):
            a = base + 2 * j
            tris += [a, a + 1, a + 2, a + 1, a + 3, a + 2]
    return _shape(verts, normals, tris)


def dome(profile, sectors=12):
    """A lathe shaded smooth along its profile too (one ring of vertices per point, its normal
    between the bands either side): a hill, a mound."""
    bands = [_norm([y1 - y0, -(r1 - r0)]) for (r0, y0), (r1, y1) in zip(profile, profile[1:])]
    verts, normals, tris = [], [], []
    for k, (r, y) in enumerate(profile):
        nr, ny = _norm([sum(b[i] for b in bands[max(0, k - 1):k + 1]) for i in range(2)])
        for j in range(sectors + 1):
            a = 2 * math.pi * j / sectors
            verts.append([r * math.cos(a), y, r * math.sin(a)])
            normals.append([nr * math.cos(a), ny, nr * math.sin(a)])
    for k in range(len(profile) - 1):
        for j in range(sectors):
            a = k * (sectors + 1) + j
            b = a + sectors + 1
            tris += [a, b, a + 1, a + 1, b, b + 1]
    return _shape(verts, normals, tris)


def cylinder(sectors=12):
    """A round column 1 m across and 1 m tall, standing on its foot's middle at y = -0.5."""
    s = lathe([[0, -0.5], [0.5, -0.5]], sectors)
    side = lathe([[0.5, -0.5], [0.5, 0.5]], sectors)
    top = lathe([[0.5, 0.5], [0, 0.5]], sectors)
    return _join([s, side, top])


def place(shape, pos=(0, 0, 0), yaw=0.0, scale=(1, 1, 1)):
    """The shape scaled, turned by `yaw` degrees about y and moved to `pos`."""
    t = math.radians(yaw)
    c, s = math.cos(t), math.sin(t)

    def turn(x, y, z):
        return [x * c + z * s, y, -x * s + z * c]

    verts = [[a + b for a, b in zip(turn(*[p[i] * scale[i] for i in range(3)]), pos)] for p in shape["v"]]
    normals = [_norm(turn(*[n[i] / scale[i] for i in range(3)])) for n in shape["n"]]
    return _shape(verts, normals, list(shape["t"]))


def _join(shapes):
    verts, normals, tris = [], [], []
    for sh in shapes:
        base = len(verts)
        verts += sh["v"]
        normals += sh["n"]
        tris += [i + base for i in sh["t"]]
    return _shape(verts, normals, tris)


def _facing(shape):
    """Each triangle wound to face where its vertices' normals point (cross(b - a, c - a))."""
    v, n, t = shape["v"], shape["n"], list(shape["t"])
    for k in range(0, len(t), 3):
        a, b, c = t[k:k + 3]
        e1 = [v[b][i] - v[a][i] for i in range(3)]
        e2 = [v[c][i] - v[a][i] for i in range(3)]
        cross = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        mean = [n[a][i] + n[b][i] + n[c][i] for i in range(3)]
        if sum(x * y for x, y in zip(cross, mean)) < 0:
            t[k + 1], t[k + 2] = c, b
    return t


def merged(id, shapes):
    """One mesh asset holding all of `shapes`."""
    sh = _join(shapes)
    r = lambda x: round(x, 3) + 0.0  # noqa: E731  (no "-0.0" in the files)
    return {"id": id, "class": "Mesh", "fields": {
        "vertices": [[r(x) for x in p] for p in sh["v"]],
        "normals": [[r(x) for x in p] for p in sh["n"]],
        "triangles": _facing(sh)}}
