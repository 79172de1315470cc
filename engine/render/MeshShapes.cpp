/*
 * Turns sizes and profiles into triangle arrays, and reads such arrays from OBJ files. The round
 * shapes hand a placing function to one shared grid builder, while the rounded box lays a grid for
 * each side; both append after what the mesh already holds. These builders do not mind which way
 * their triangles wind: they finish with orientTrianglesToNormals, so the normals decide the front
 * and must be in place before that call. loadObj instead gathers everything in a mesh of its own
 * and hands the arrays over only once the whole file has been read.
 */
#include "engine/render/MeshShapes.hpp"

#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace candy {

namespace {

// A latitude-longitude grid; `place` gives position and normal for (ring fraction 0..1 bottom to
// top, sector angle).
template <class F> void addLatLong(Mesh& m, int rings, int sectors, F&& place) {
    // Indices count from here, so one mesh can take several grids and discs in turn, as the
    // cylinder does.
    const int base = static_cast<int>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the positions of the first with u = 1 instead of 0, since one
        // vertex cannot hold both. The default sphere (12 rings, 20 sectors) so gets 13 x 21 = 273
        // vertices.
        for (int s = 0; s <= sectors; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(sectors);
            Vector3 p, n;
            place(v, u * 2.0f * kPi, p, n);
            m.vertices.push_back(p);
            m.normals.push_back(n);
            m.uv.push_back({u, v});
        }
    }
    const int row = sectors + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < sectors; ++s) {
            // a and b are neighbours on the lower ring, c and d lie above them. Where a ring
            // shrinks to a point, as at a pole, one triangle of each pair has no area.
            const int a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, c, d, a, d, b});
        }
    }
}

// A flat cap, built as a fan around a centre vertex. It shares no vertices with the side, so the
// edge between them stays sharp. `facing` (1 or -1) changes only the normals; both caps are
// written with the same winding, and the caller's orientTrianglesToNormals turns the one that
// disagrees. Only x and z of `radius` are read.
void addDisc(Mesh& m, float y, Vector3 radius, float facing, int sectors) {
    const int centre = static_cast<int>(m.vertices.size());
    const Vector3 n{0, facing, 0};
    m.vertices.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uv.push_back({0.5f, 0.5f});
    for (int s = 0; s <= sectors; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(sectors) * 2.0f * kPi;
        m.vertices.push_back({std::sin(a) * radius.x, y, std::cos(a) * radius.z});
        m.normals.push_back(n);
        // The rim follows the circle inscribed in the texture square, so the corners of the
        // texture do not show.
        m.uv.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < sectors; ++s)
        m.triangles.insert(m.triangles.end(), {centre, centre + 1 + s, centre + 2 + s});
}

} // namespace

// Positions are a unit sphere scaled per axis, but normals cannot be scaled the same way. With
// radii (1, 0.5, 1), the unit direction (0.71, 0.71) at latitude 45 degrees gives a normal of
// about (0.45, 0.89), leaning towards the flattened axis. The 1e-6 floor avoids a division by zero
// when a size is 0.
void addSphere(Mesh& m, Vector3 size, int rings, int sectors) {
    const Vector3 r = size * 0.5f;
    addLatLong(m, rings, sectors, [&](float v, float a, Vector3& p, Vector3& n) {
        const float lat = (v - 0.5f) * kPi;
        const Vector3 unit{std::cos(lat) * std::sin(a), std::sin(lat), std::cos(lat) * std::cos(a)};
        p = scale(unit, r);
        // The normal of an ellipsoid: the unit direction divided by the radii.
        n = Vector3{unit.x / std::max(r.x, 1e-6f), unit.y / std::max(r.y, 1e-6f),
                    unit.z / std::max(r.z, 1e-6f)}
                .normalized();
    });
    orientTrianglesToNormals(m);
}

void addTorus(Mesh& m, Vector3 size, int rings, int sectors) {
    const float tube = size.y * 0.5f;
    // Radii of the line along the middle of the tube. Size (1, 0.4, 1) gives a tube of 0.2 around
    // a ring of 0.3, together the outer radius 0.5. A tube too thick for the ring stops at 0
    // instead of a negative radius.
    const float rx = std::max(size.x * 0.5f - tube, 0.0f), rz = std::max(size.z * 0.5f - tube, 0.0f);
    // addLatLong's rings run around the tube (v) and its sectors around the ring (a).
    addLatLong(m, rings, sectors, [&](float v, float a, Vector3& p, Vector3& n) {
        const float b = v * 2.0f * kPi;
        const Vector3 out{std::sin(a), 0, std::cos(a)};
        const Vector3 centre{out.x * rx, 0, out.z * rz};
        // v starts at the inner side of the ring and passes the bottom (0.25), the outer side
        // (0.5) and the top (0.75), so the texture seam lies in the hole. The same unit vector
        // serves as normal and as offset from the tube's middle.
        n = Vector3{out.x * -std::cos(b), -std::sin(b), out.z * -std::cos(b)}.normalized();
        p = centre + n * tube;
    });
    orientTrianglesToNormals(m);
}

void addCylinder(Mesh& m, Vector3 size, int sectors) {
    const Vector3 r{size.x * 0.5f, 0, size.z * 0.5f};
    const float h = size.y * 0.5f;
    // One band is enough for a straight side: v is only 0 or 1, which gives y = -h or +h.
    addLatLong(m, 1, sectors, [&](float v, float a, Vector3& p, Vector3& n) {
        p = {std::sin(a) * r.x, -h + v * size.y, std::cos(a) * r.z};
        n = Vector3{std::sin(a), 0, std::cos(a)}.normalized();
    });
    addDisc(m, h, r, 1, sectors);
    addDisc(m, -h, r, -1, sectors);
    orientTrianglesToNormals(m);
}

void addCapsule(Mesh& m, Vector3 size, int rings, int sectors) {
    const Vector3 r{size.x * 0.5f, 0, size.z * 0.5f};
    // The caps are as high as the larger radius, but at most half the height, so `straight` cannot
    // turn negative. Size (1, 2, 1) gives radiusY 0.5 and straight 0.5; size (1, 0.6, 1) gives 0.3
    // and 0.
    const float radiusY = std::min(std::max(r.x, r.z), size.y * 0.5f);
    const float straight = size.y * 0.5f - radiusY; // half the length of the straight part
    // Rings over the bottom cap, the straight part (one band) and the top cap.
    const int total = rings * 2 + 1;
    addLatLong(m, total, sectors, [&](float v, float a, Vector3& p, Vector3& n) {
        // Gets the ring number back from its fraction; rounding, not truncating, because v * total
        // may land just below the whole number.
        const int ring = static_cast<int>(std::lround(v * static_cast<float>(total)));
        const bool top = ring > rings;
        // The equator is laid twice, once per cap. With 5 rings, rings 5 and 6 (of 0..11) both get
        // capRing 5 and latitude 0, one at -straight and one at +straight, and the band between
        // them is the straight side.
        const int capRing = top ? ring - 1 : ring; // 0..2*rings over both caps
        const float lat = (static_cast<float>(capRing) / static_cast<float>(rings * 2) - 0.5f) * kPi;
        const Vector3 unit{std::cos(lat) * std::sin(a), std::sin(lat), std::cos(lat) * std::cos(a)};
        p = {unit.x * r.x, unit.y * radiusY + (top ? straight : -straight), unit.z * r.z};
        n = unit;
    });
    orientTrianglesToNormals(m);
}

namespace {

// Grid lines along one side of a rounded box, from -half to +half: `segments` steps over each
// rounded end, spaced so that the directions from the rounding's centre turn in equal angles
// (the side's plane meets the rounding at 45 degrees, where the neighbouring side takes over).
std::vector<float> roundedBoxLines(float half, float radius, int segments) {
    // For half 0.5, radius 0.1 and 3 segments the lines are about -0.5, -0.458, -0.427, -0.4 and
    // the same mirrored: tangents of 45, 30, 15 and 0 degrees times the radius, beyond the flat
    // part.
    std::vector<float> lines;
    if (radius <= 0) return {-half, half};
    const float flat = half - radius;
    for (int k = segments; k >= 0; --k)
        lines.push_back(
            -flat - radius * std::tan(0.25f * kPi * static_cast<float>(k) / static_cast<float>(segments)));
    // Without a flat part the first loop has already laid the middle line; starting at 1 avoids a
    // band of no width.
    for (int k = flat > 1e-6f ? 0 : 1; k <= segments; ++k)
        lines.push_back(
            flat + radius * std::tan(0.25f * kPi * static_cast<float>(k) / static_cast<float>(segments)));
    return lines;
}

float axisOf(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vector3 unitAxis(int axis) {
    return axis == 0 ? Vector3{1, 0, 0} : axis == 1 ? Vector3{0, 1, 0} : Vector3{0, 0, 1};
}

} // namespace

void addRoundedBox(Mesh& m, Vector3 size, float radius, int segments) {
    const Vector3 h = size * 0.5f;
    // A larger radius would make the flat core below negative, and the clamps to it need low <=
    // high.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // roundedBoxLines divides by this.
    segments = std::max(1, segments);
    const Vector3 flat{h.x - r, h.y - r, h.z - r};
    // Each side as seen from outside: its outward axis and sign, the axes to its right and up
    // (signed, as the plain box lays its texture squares).
    struct Side {
        int normalAxis;
        float sign;
        int rightAxis;
        float rightSign;
        int upAxis;
        float upSign;
    };
    // The signs of the right and up axes affect only the texture, as the grid lines run from - to
    // + on every side. On the +z side rightSign is -1, so u is 1 at the lowest x and 0 at the
    // highest.
    const Side sides[] = {{2, -1, 0, 1, 1, 1}, {2, 1, 0, -1, 1, 1}, {0, -1, 2, -1, 1, 1},
                          {0, 1, 2, 1, 1, 1},  {1, 1, 0, 1, 2, 1},  {1, -1, 0, 1, 2, -1}};
    for (const Side& side : sides) {
        const auto across = roundedBoxLines(axisOf(h, side.rightAxis), r, segments);
        const auto along = roundedBoxLines(axisOf(h, side.upAxis), r, segments);
        const int base = static_cast<int>(m.vertices.size());
        const Vector3 outward = unitAxis(side.normalAxis) * side.sign;
        for (float b : along) {
            for (float a : across) {
                // The point on the sharp box's side, pulled onto the rounding around the flat core.
                const Vector3 onBox = outward * axisOf(h, side.normalAxis) + unitAxis(side.rightAxis) * a +
                                      unitAxis(side.upAxis) * b;
                // On a unit cube with radius 0.1, the edge point (0.5, 0.5, 0) has the core point
                // (0.4, 0.4, 0), so its normal is at 45 degrees and it moves to about (0.471,
                // 0.471, 0). The neighbouring side works out the same point and normal, so the
                // shading runs on across the edge. Over the flat part the normal is `outward` and
                // the point stays where it was.
                const Vector3 core{std::clamp(onBox.x, -flat.x, flat.x), std::clamp(onBox.y, -flat.y, flat.y),
                                   std::clamp(onBox.z, -flat.z, flat.z)};
                const Vector3 away = onBox - core;
                const Vector3 n = r > 0 && away.sqrLength() > 0 ? away.normalized() : outward;
                m.vertices.push_back(r > 0 ? core + n * r : onBox);
                m.normals.push_back(n);
                m.uv.push_back({0.5f + side.rightSign * a / std::max(axisOf(size, side.rightAxis), 1e-6f),
                                0.5f + side.upSign * b / std::max(axisOf(size, side.upAxis), 1e-6f)});
            }
        }
        const int row = static_cast<int>(across.size());
        for (int j = 0; j + 1 < static_cast<int>(along.size()); ++j) {
            for (int i = 0; i + 1 < row; ++i) {
                const int p00 = base + j * row + i, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
                m.triangles.insert(m.triangles.end(), {p00, p01, p11, p00, p11, p10});
            }
        }
    }
    orientTrianglesToNormals(m);
}

void addLathe(Mesh& m, const std::vector<Vector2>& profile, int sectors) {
    // Rounds up to a multiple of four, at least 4: 20 stays 20, 21 becomes 24.
    sectors = std::max(4, (sectors + 3) / 4 * 4);
    // Runs of the profile without repeated points: a repeated point ends one run and starts the
    // next, so that each side of it keeps its own normals (a crease).
    std::vector<std::vector<Vector2>> runs(1);
    float total = 0;
    for (Vector2 p : profile) {
        p.x = std::max(p.x, 0.0f);
        auto& run = runs.back();
        if (!run.empty() && (p - run.back()).length() < 1e-6f) {
            // This may move the runs in memory, so `run` must not be used after it.
            runs.push_back({p});
            continue;
        }
        if (!run.empty()) total += (p - run.back()).length();
        run.push_back(p);
    }
    // Fewer than two distinct points make no surface; returning here also keeps the division by
    // `total` below from being by zero.
    if (total <= 0) return;
    // The outward normal of the step from a to b, in (radius, height): the step turned clockwise.
    auto stepNormal = [](Vector2 a, Vector2 b) {
        const Vector2 d = b - a;
        // The length is not zero, because points closer than 1e-6 were split into separate runs. A
        // step straight up from (1, 0) to (1, 2) gives (1, 0), away from the axis.
        return Vector2{d.y, -d.x} / d.length();
    };
    float travelled = 0;
    for (const auto& run : runs) {
        const int last = static_cast<int>(run.size()) - 1;
        // A run of a single point, such as the middle one of a point given three times, has no
        // step to draw.
        if (last < 1) continue;
        const size_t first = m.vertices.size();
        addLatLong(m, last, sectors, [&](float v, float a, Vector3& p, Vector3& n) {
            const int i = static_cast<int>(std::lround(v * static_cast<float>(last)));
            // Smooth: the mean of the steps on either side of the point.
            Vector2 normal{0, 0};
            if (i > 0) normal = normal + stepNormal(run[i - 1], run[i]);
            if (i < last) normal = normal + stepNormal(run[i], run[i + 1]);
            // Steps that double straight back cancel each other out; one of them then decides
            // alone, or the division below would be by zero.
            if (normal.length() < 1e-6f)
                normal = i > 0 ? stepNormal(run[i - 1], run[i]) : stepNormal(run[0], run[1]);
            // An end on the axis closes the shape: there the surface faces along the axis.
            if ((i == 0 || i == last) && run[i].x < 1e-6f) normal = {0, normal.y < 0 ? -1.0f : 1.0f};
            normal = normal / normal.length();
            p = {run[i].x * std::sin(a), run[i].y, run[i].x * std::cos(a)};
            n = Vector3{normal.x * std::sin(a), normal.y, normal.x * std::cos(a)}.normalized();
        });
        // v along the whole profile rather than along this run.
        const size_t row = static_cast<size_t>(sectors) + 1;
        // Relies on addLatLong storing whole rows from the bottom up. For (0, 0), (1, 0), (1, 0),
        // (1, 2) the total is 3: the first run gets v 0 and 1/3, the second 1/3 and 1, so the
        // texture continues over the crease.
        for (int i = 0; i <= last; ++i) {
            if (i > 0) travelled += (run[i] - run[i - 1]).length();
            for (size_t s = 0; s < row; ++s)
                m.uv[first + static_cast<size_t>(i) * row + s].y = travelled / total;
        }
    }
    orientTrianglesToNormals(m);
}

// Covers the whole mesh, including triangles that were there before the last shape was added.
// Indices are not checked and must name existing vertices. Triangles without area give a dot
// product of 0 and stay as they are.
void orientTrianglesToNormals(Mesh& m) {
    if (m.normals.size() != m.vertices.size()) return;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        const Vector3 face = cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (dot(face, n) < 0) std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    }
}

// Replaces any normals the mesh had. The cross product is as long as twice the triangle's area and
// is added unnormalised, so large triangles weigh more. A vertex that no triangle with area uses
// gets up.
void computeNormals(Mesh& m) {
    m.normals.assign(m.vertices.size(), Vector3{});
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        const Vector3 face = cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        for (int i : {a, b, c})
            m.normals[static_cast<size_t>(i)] += face;
    }
    for (Vector3& n : m.normals)
        n = n.sqrLength() > 0 ? n.normalized() : Vector3::up();
}

// On failure `m` is left untouched, since everything is collected in `out` first. On success only
// the four arrays are replaced and the version is raised; the other fields of `m` keep their
// values.
bool loadObj(const std::string& path, Mesh& m, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = fmt::format("cannot open {}", path);
        return false;
    }
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    // OBJ numbers positions, texture coordinates and normals separately, while a mesh vertex has
    // one of each. Corners with the same triple share a vertex; a position used with two texture
    // coordinates becomes two.
    std::map<std::tuple<int, int, int>, int> corners; // (v, vt, vn) -> vertex
    Mesh out;
    bool anyNormals = true;
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = fmt::format("{}:{}: {}", path, lineNo, why);
        return false;
    };
    // OBJ indices count from 1; negative ones count back from the latest element.
    auto resolve = [](int i, size_t count) { return i < 0 ? static_cast<int>(count) + i : i - 1; };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        // Blank lines and comments end here; tags without a branch below are passed over without
        // an error.
        if (!(ls >> tag) || tag[0] == '#') continue;
        if (tag == "v" || tag == "vn") {
            Vector3 p;
            if (!(ls >> p.x >> p.y >> p.z)) return fail("expected three numbers");
            p.x = -p.x; // right-handed file, left-handed engine
            (tag == "v" ? positions : normals).push_back(p);
        } else if (tag == "vt") {
            Vector2 t;
            if (!(ls >> t.x >> t.y)) return fail("expected two numbers");
            uvs.push_back(t);
        } else if (tag == "f") {
            std::vector<int> face;
            std::string corner;
            while (ls >> corner) {
                int v = 0, t = 0, n = 0;
                // The order of the patterns matters: "3/4/5" would also match the shorter ones. A
                // part that is left out stays 0, which can mean "none" because OBJ counts from 1.
                if (std::sscanf(corner.c_str(), "%d/%d/%d", &v, &t, &n) == 3) {
                } else if (std::sscanf(corner.c_str(), "%d//%d", &v, &n) == 2) {
                    t = 0;
                } else if (std::sscanf(corner.c_str(), "%d/%d", &v, &t) == 2) {
                    n = 0;
                } else if (std::sscanf(corner.c_str(), "%d", &v) != 1) {
                    return fail("bad face corner \"" + corner + "\"");
                }
                // Counted against what has been read so far: with 8 positions, 1 gives 0 and -1
                // gives 7. A face can therefore only name elements above it in the file.
                const int vi = resolve(v, positions.size());
                const int ti = t ? resolve(t, uvs.size()) : -1;
                const int ni = n ? resolve(n, normals.size()) : -1;
                // -1 in ti and ni also means "none given", so a negative result is an error only
                // if t or n was given.
                if (vi < 0 || vi >= static_cast<int>(positions.size()) ||
                    ti >= static_cast<int>(uvs.size()) || ni >= static_cast<int>(normals.size()) ||
                    (t && ti < 0) || (n && ni < 0))
                    return fail("face index out of range");
                // A single corner without a normal is enough to have all normals computed at the
                // end.
                if (ni < 0) anyNormals = false;
                auto key = std::make_tuple(vi, ti, ni);
                auto it = corners.find(key);
                if (it == corners.end()) {
                    it = corners.emplace(key, static_cast<int>(out.vertices.size())).first;
                    out.vertices.push_back(positions[static_cast<size_t>(vi)]);
                    out.uv.push_back(ti >= 0 ? uvs[static_cast<size_t>(ti)] : Vector2{});
                    out.normals.push_back(ni >= 0 ? normals[static_cast<size_t>(ni)].normalized()
                                                  : Vector3{});
                }
                face.push_back(it->second);
            }
            // The corners 0 1 2 3 become the triangles (0, 2, 1) and (0, 3, 2).
            if (face.size() < 3) return fail("a face needs three corners");
            // A fan, with the winding reversed for the mirrored x.
            for (size_t i = 1; i + 1 < face.size(); ++i)
                out.triangles.insert(out.triangles.end(), {face[0], face[i + 1], face[i]});
        }
    }
    if (out.triangles.empty()) {
        error = fmt::format("{}: no faces", path);
        return false;
    }
    // Smooths only over shared vertices, so corners split by different texture coordinates get
    // separate normals.
    if (!anyNormals) computeNormals(out);
    m.vertices = std::move(out.vertices);
    m.normals = std::move(out.normals);
    m.uv = std::move(out.uv);
    m.triangles = std::move(out.triangles);
    // Tells users that cache data derived from the mesh, by its version, to rebuild.
    m.markChanged();
    return true;
}

} // namespace candy
