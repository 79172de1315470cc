/*
 * Checks the geometry of generated and loaded meshes by walking their vertices, normals and
 * triangles, with no display open. Two helpers cover solid shapes: one compares winding, normals
 * and the direction away from the origin, the other measures the extent. Shapes with a hole or an
 * inner wall get checks of their own, because there a right normal may point towards the middle.
 * The last test goes through SceneBuilder and looks at the limit on steps in level data.
 */
#include "engine/render/MeshShapes.hpp"
#include "engine/platform/ScratchDir.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "support/TestWorld.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>

namespace candy::test {

namespace {

// Every triangle's winding agrees with its normals, and the normals point away from the centre.
void expectOutwardFacing(const Mesh& m, const char* what) {
    // A failed ASSERT leaves this helper only; the test that called it runs on.
    ASSERT_TRUE(m.valid()) << what;
    ASSERT_GT(m.triangleCount(), 0u) << what;
    int wrongWinding = 0, inward = 0;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        // The cross product points to the side from which the corners run in the expected order,
        // and its length is twice the triangle's area.
        const Vector3 face = cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // A triangle without area has no direction to compare. The limit is on the squared length,
        // so it stands for a length of 1e-6.
        if (face.sqrLength() < 1e-12f) continue; // the poles' slivers
        const Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (dot(face, n) <= 0) ++wrongWinding;
        // The triangle's middle serves as the outward direction from the origin. That holds for
        // convex shapes centred there, so this helper does not suit a torus or an open cup.
        const Vector3 centre = (m.vertices[a] + m.vertices[b] + m.vertices[c]) / 3.0f;
        if (dot(n, centre) <= 0) ++inward;
    }
    EXPECT_EQ(wrongWinding, 0) << what;
    EXPECT_EQ(inward, 0) << what;
}

// Compares the full width, height and depth with the size asked for, and checks centring along y
// alone. The mesh needs at least one vertex, since the first one seeds both corners.
void expectExtent(const Mesh& m, Vector3 size, const char* what) {
    Vector3 lo = m.vertices.front(), hi = lo;
    for (Vector3 p : m.vertices) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_NEAR(hi.x - lo.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(hi.y - lo.y, size.y, 1e-3f) << what;
    EXPECT_NEAR(hi.z - lo.z, size.z, 1e-3f) << what;
    // The sum of top and bottom is twice the middle's height, so zero means centred: 1 and -1 for
    // a height of 2.
    EXPECT_NEAR(hi.y + lo.y, 0, 1e-3f) << what << " is centred";
}

} // namespace

TEST(MeshShapes, RoundPrimitivesFaceOutwardAndHaveTheirSize) {
    struct Case {
        const char* what;
        std::unique_ptr<Mesh> mesh;
        Vector3 size;
    };
    // Sizes are full extents, not radii. The short capsule is lower than it is wide: two half
    // balls of radius 0.5 would need a height of 1, yet it must still come out 0.6 high.
    Case cases[] = {
        {"sphere", Mesh::sphere({1, 1, 1}), {1, 1, 1}},
        {"stretched sphere", Mesh::sphere({2, 1, 3}), {2, 1, 3}},
        {"cylinder", Mesh::cylinder({1, 2, 1}), {1, 2, 1}},
        {"capsule", Mesh::capsule({1, 2, 1}), {1, 2, 1}},
        {"short capsule", Mesh::capsule({1, 0.6f, 1}), {1, 0.6f, 1}},
        {"box", Mesh::box({1, 2, 3}), {1, 2, 3}},
    };
    // By reference, because a Case owns its mesh through a unique_ptr and cannot be copied.
    for (auto& c : cases) {
        expectOutwardFacing(*c.mesh, c.what);
        expectExtent(*c.mesh, c.size, c.what);
        EXPECT_EQ(c.mesh->uv.size(), c.mesh->vertices.size()) << c.what;
    }
}

TEST(MeshShapes, TorusHasItsSizeAHoleAndNormalsAwayFromTheTube) {
    for (Vector3 size : {Vector3{1, 0.4f, 1}, Vector3{2, 0.5f, 1.5f}}) {
        auto m = Mesh::torus(size);
        ASSERT_TRUE(m->valid());
        expectExtent(*m, size, "torus");
        EXPECT_EQ(m->primitive, MeshPrimitive::Torus);
        // The height is the tube's thickness, and the ring's centre line lies one tube radius
        // inside the outer edge. For size 2, 0.5, 1.5 this gives tube 0.25, rx 0.75 and rz 0.5.
        const float tube = size.y / 2, rx = size.x / 2 - tube, rz = size.z / 2 - tube;
        int wrongWinding = 0;
        for (size_t t = 0; t < m->triangles.size(); t += 3) {
            const int a = m->triangles[t], b = m->triangles[t + 1], c = m->triangles[t + 2];
            const Vector3 face = cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
            if (face.sqrLength() > 1e-12f && dot(face, m->normals[a] + m->normals[b] + m->normals[c]) <= 0)
                ++wrongWinding;
        }
        EXPECT_EQ(wrongWinding, 0);
        for (size_t i = 0; i < m->vertices.size(); ++i) {
            const Vector3 p = m->vertices[i];
            // The nearest point of the tube's centre line, on the ellipse through the ring.
            const float a = std::atan2(p.x / std::max(rx, 1e-6f), p.z / std::max(rz, 1e-6f));
            // Dividing by the two radii first turns the ellipse into a circle, so the angle found
            // there gives back a point on the centre line when each axis is scaled again. Sine
            // goes with x and cosine with z, matching the order of the atan2 arguments.
            const Vector3 centre{std::sin(a) * rx, 0, std::cos(a) * rz};
            EXPECT_GT(dot(m->normals[i], p - centre), 0) << "vertex " << i;
            // Nothing in the hole.
            EXPECT_GT(std::hypot(p.x, p.z), std::min(rx, rz) - tube - 1e-3f);
        }
    }
}

TEST(MeshShapes, ObjFilesAreReadIntoOurHandednessWithFansAndNormals) {
    const auto dir = candy::test::scratchDir();
    const std::string path = (dir / "quad_and_triangle.obj").string();
    {
        // The inner block closes the stream, so the whole text is on disk before loadObj opens the
        // file.
        std::ofstream f(path);
        // A square facing +z in the file's right-handed space (counter-clockwise seen from +z),
        // as one four-cornered face with texture coordinates, and a triangle without any.
        f << "# test\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
             "f 1/1 2/2 3/3 4/4\nv 0 0 1\nv 1 0 1\nv 0 1 1\nf -3 -2 -1\n";
    }
    Mesh m;
    std::string error;
    ASSERT_TRUE(loadObj(path, m, error)) << error;
    // The square is cut into a fan of two triangles and the second face adds one. Its negative
    // indices count back from the newest vertex, so -3 -2 -1 mean the fifth, sixth and seventh.
    EXPECT_EQ(m.triangleCount(), 3u);
    ASSERT_TRUE(m.valid());
    // x is mirrored, and the windings follow so that the fronts still face the file's +z.
    for (const Vector3& v : m.vertices)
        EXPECT_LE(v.x, 0.0f);
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                      c = m.vertices[m.triangles[t + 2]];
        // Mirroring one axis alone would turn every triangle over. A positive z here shows that
        // the corner order was swapped as well.
        EXPECT_GT(cross(b - a, c - a).z, 0) << "triangle " << t / 3;
    }
    // The file holds no normals, so these come from the faces, which all lie flat across z.
    for (const Vector3& n : m.normals)
        EXPECT_NEAR(n.z, 1.0f, 1e-4f);
    EXPECT_EQ(m.uv[0], Vector2(0, 0));

    struct Bad {
        const char* text;
        const char* why;
    };
    // The first text uses vertices 2 and 3 when only one exists, the second gives a vertex two
    // numbers, and the third has a vertex but no face.
    for (const Bad& b : {Bad{"v 0 0 0\nf 1 2 3\n", "out of range"}, Bad{"v 0 0\n", "three numbers"},
                         Bad{"v 0 0 0\n", "no faces"}}) {
        // The unnamed stream empties the old file, writes, and closes at the end of this
        // statement, before the load below.
        std::ofstream(path) << b.text;
        Mesh bad;
        EXPECT_FALSE(loadObj(path, bad, error));
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
    // A file that cannot be opened is reported through the return value too.
    EXPECT_FALSE(loadObj((dir / "missing.obj").string(), m, error));
}

TEST(MeshShapes, RoundedBoxesHaveTheirSizeAndLieOnTheirRounding) {
    struct Case {
        Vector3 size;
        float radius, usedRadius;
        int segments;
    };
    // The radius column is what is asked for, usedRadius what the mesh should have. In the last
    // case 0.5 is cut to 0.2 / 2 = 0.1.
    const Case cases[] = {
        {{1, 1, 1}, 0.1f, 0.1f, 3}, {{2, 0.5f, 1}, 0.2f, 0.2f, 2}, {{1, 1, 1}, 0.5f, 0.5f, 4},
        {{1, 2, 3}, 0, 0, 3},       {{1, 0.2f, 1}, 0.5f, 0.1f, 3}, // rounding kept to half the thinnest side
    };
    for (const Case& c : cases) {
        auto m = Mesh::roundedBox(c.size, c.radius, c.segments);
        const std::string what = fmt::format("{}x{}x{} r{}", c.size.x, c.size.y, c.size.z, c.radius);
        EXPECT_EQ(m->primitive, MeshPrimitive::RoundedBox);
        expectOutwardFacing(*m, what.c_str());
        expectExtent(*m, c.size, what.c_str());
        ASSERT_EQ(m->uv.size(), m->vertices.size());
        // Half the size of the inner box that is left when the rounding is taken off. Size 2, 0.5,
        // 1 with radius 0.2 leaves 0.8, 0.05 and 0.3. With a radius of half a side that axis
        // shrinks to zero. It must not go below zero, because std::clamp needs its low bound no
        // higher than its high one.
        const Vector3 flat = c.size * 0.5f - Vector3{c.usedRadius, c.usedRadius, c.usedRadius};
        for (size_t i = 0; i < m->vertices.size(); ++i) {
            const Vector3 p = m->vertices[i], n = m->normals[i];
            EXPECT_NEAR(n.length(), 1, 1e-4f) << what;
            // Every point is the rounding's radius away from the flat core, along its normal.
            const Vector3 core{std::clamp(p.x, -flat.x, flat.x), std::clamp(p.y, -flat.y, flat.y),
                               std::clamp(p.z, -flat.z, flat.z)};
            EXPECT_NEAR((p - core).length(), c.usedRadius, 1e-4f) << what << " vertex " << i;
            // Without rounding each vertex is its own core point, so the distance says nothing
            // about the normal; the sharp box below covers that.
            if (c.usedRadius > 0) {
                EXPECT_NEAR(distance(core + n * c.usedRadius, p), 0, 1e-4f) << what;
            }
            EXPECT_GE(m->uv[i].x, -1e-4f);
            EXPECT_LE(m->uv[i].x, 1 + 1e-4f);
        }
    }
    // Sharp, it is a box with a flat normal per side.
    auto sharp = Mesh::roundedBox({1, 2, 3}, 0, 3);
    // For a unit vector this sum is 1 only along an axis; a normal leaning halfway between two
    // sides would give about 1.41.
    for (const Vector3& n : sharp->normals)
        EXPECT_NEAR(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1, 1e-5f);
}

TEST(MeshShapes, LatheSpinsItsProfileWithCreasesAndInsides) {
    // A closed drum: bottom disc, creased onto the wall, creased onto the lid.
    auto drum =
        Mesh::lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 6);
    EXPECT_EQ(drum->primitive, MeshPrimitive::Lathe);
    // One edge of each disc lies on the axis, so half of the disc's triangles have no area. The
    // helper skips them, but they still count in the total below.
    expectOutwardFacing(*drum, "drum");
    expectExtent(*drum, {1, 1, 1}, "drum");
    // Six sectors become eight; three runs of one band each.
    EXPECT_EQ(drum->triangleCount(), 3u * 8u * 2u);
    // A repeated profile point starts a new run with normals of its own. If the runs shared them,
    // the rim's normals would be a mix of wall and disc.
    for (const Vector3& n : drum->normals) {
        const bool side = std::abs(n.y) < 1e-5f, cap = std::abs(std::abs(n.y) - 1) < 1e-5f;
        EXPECT_TRUE(side || cap) << "creased, so no normal leans: " << n.x << " " << n.y << " " << n.z;
    }

    // A ball from a half circle, bottom to top: smooth normals point straight out.
    std::vector<Vector2> arc;
    // Nine points from -90 to 90 degrees: the first and last are on the axis, and i = 4 is the
    // widest at radius 0.5, height 0.
    for (int i = 0; i <= 8; ++i) {
        const float a = (static_cast<float>(i) / 8.0f - 0.5f) * kPi;
        arc.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    auto ball = Mesh::lathe(arc, 16);
    expectOutwardFacing(*ball, "ball");
    expectExtent(*ball, {1, 1, 1}, "ball");
    for (size_t i = 0; i < ball->vertices.size(); ++i) {
        EXPECT_NEAR(ball->vertices[i].length(), 0.5f, 1e-4f);
        EXPECT_GT(dot(ball->normals[i], ball->vertices[i].normalized()), 0.999f) << "vertex " << i;
        // Sixteen sectors need 17 vertices a ring, as the seam is stored twice. The whole-number
        // division gives the ring: vertex 40 is in ring 2, so v is 2 / 8 = 0.25. This relies on
        // the rings being stored one after another, from the profile's start.
        EXPECT_NEAR(ball->uv[i].y, static_cast<float>(i / 17) / 8.0f, 1e-4f) << "v runs along the profile";
    }

    // A cup wall: up the outside, over the lip, down the inside, which faces the axis.
    auto cup = Mesh::lathe({{0.5f, 0}, {0.5f, 1}, {0.5f, 1}, {0.4f, 1}, {0.4f, 1}, {0.4f, 0}});
    // The outward check used for the drum and ball does not fit here, since the inner wall must
    // face the axis.
    ASSERT_TRUE(cup->valid());
    int inside = 0;
    for (size_t i = 0; i < cup->vertices.size(); ++i) {
        const Vector3 p = cup->vertices[i], n = cup->normals[i];
        // Both walls stand clear of the axis, so this vector has a length to normalise by.
        const Vector3 radial = Vector3{p.x, 0, p.z}.normalized();
        if (std::abs(n.y) > 0.5f) continue; // the lip
        const float r = std::hypot(p.x, p.z);
        // Halfway between the inner wall at 0.4 and the outer one at 0.5.
        if (r < 0.45f) {
            ++inside;
            EXPECT_LT(dot(n, radial), -0.999f);
        } else {
            EXPECT_GT(dot(n, radial), 0.999f);
        }
    }
    // Without this the test would pass on a cup that had lost its inner wall.
    EXPECT_GT(inside, 0);
    // No profile point touches the axis, so there are no slivers to skip and each triangle must
    // agree with its normals.
    for (size_t t = 0; t < cup->triangles.size(); t += 3) {
        const int a = cup->triangles[t], b = cup->triangles[t + 1], c = cup->triangles[t + 2];
        const Vector3 face = cross(cup->vertices[b] - cup->vertices[a], cup->vertices[c] - cup->vertices[a]);
        EXPECT_GT(dot(face, cup->normals[a] + cup->normals[b] + cup->normals[c]), 0) << "triangle " << t / 3;
    }

    // Nothing to spin: no triangles, and a renderer draws nothing.
    for (auto bad :
         {std::vector<Vector2>{}, std::vector<Vector2>{{0.5f, 0}}, std::vector<Vector2>{{1, 1}, {1, 1}}}) {
        // No points, one point, and two equal points: none has a stretch of profile to spin. The
        // result is a valid empty mesh, not null.
        auto m = Mesh::lathe(bad);
        EXPECT_TRUE(m->valid());
        EXPECT_EQ(m->triangleCount(), 0u);
    }
}

// Level data asking for more steps than a mesh can sensibly have is refused at load, naming the
// asset, instead of building (or running out of memory building) millions of triangles.
TEST(MeshShapes, LevelDataGivesAtMostTheLargestNumberOfSteps) {
    // The limit itself is still accepted and one more is refused. The last case is the largest
    // 32-bit int, which must be turned down before anything is sized by it.
    struct Case {
        const char* primitive;
        long long segments;
        bool accepted;
    } cases[] = {
        {"RoundedBox", 3, true},
        {"Plane", Mesh::kMaxSegments, true},
        {"Lathe", Mesh::kMaxSegments + 1, false},
        {"RoundedBox", 2147483647, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.primitive, c.segments));
        // A fresh world and builder for each case, so that a refused scene leaves no error behind
        // for the next.
        TestWorld w;
        SceneBuilder builder(w.world(), "test.json", "");
        // Doubled braces come out as single ones in the JSON. The profile is in each scene, so the
        // lathe is refused for its steps and not for lacking a shape.
        const std::string scene = fmt::format(
            R"({{"assets": [{{"id": "m", "class": "Mesh", "fields": {{"primitive": "{}", "segments": {},
                "profile": [[0, 0], [0.5, 0.5], [0, 1]]}}}}]}})",
            c.primitive, c.segments);
        const bool built = builder.prepare(Json::parse(scene)) && builder.buildAll() && !builder.failed();
        EXPECT_EQ(built, c.accepted) << builder.error();
        if (!c.accepted) {
            // The whole message is compared, so a change to its wording or to the path in front of
            // it shows up here.
            EXPECT_EQ(builder.error(),
                      fmt::format("test.json: assets[0].fields: Mesh: segments: expected at most "
                                  "{} steps, got {}",
                                  Mesh::kMaxSegments, c.segments));
        }
    }
}

} // namespace candy::test
