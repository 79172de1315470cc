// GL copies of meshes: round primitives get a coarse copy for when they are small on the screen,
// but only while they still hold what was built; a mesh the game has changed is drawn as it is. A
// mesh with its own arrays may name its coarse copy (lowDetail). Meshes of one built shape share
// their buffers.

#include "engine/gl/MeshCache.hpp"
#include "engine/render/Mesh.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"

#include <memory>

namespace candy::test {

TEST(MeshCache, RoundPrimitivesHaveACoarseCopyUntilTheGameChangesThem) {
    Display display;
    CANDY_OPEN_OFFSCREEN_DISPLAY(display, 64, 64);
    gl::MeshCache cache;

    for (MeshPrimitive round :
         {MeshPrimitive::Sphere, MeshPrimitive::Capsule, MeshPrimitive::Cylinder, MeshPrimitive::Torus}) {
        Mesh m;
        m.build(round, {1, 2, 1});
        const gl::GpuMesh* g = cache.get(&m);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->coarse, nullptr);
        EXPECT_LT(g->coarse->indexCount, g->indexCount);
        EXPECT_GT(g->coarse->indexCount, 0);

        m.vertices[0].y += 0.5f;
        m.markChanged();
        g = cache.get(&m);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->coarse, nullptr) << "a changed mesh is drawn as it now is";
    }

    Mesh box;
    box.build(MeshPrimitive::Box, {1, 1, 1});
    ASSERT_NE(cache.get(&box), nullptr);
    EXPECT_EQ(cache.get(&box)->coarse, nullptr) << "nothing to spare on a box";
}

TEST(MeshCache, AMeshWithItsOwnArraysIsDrawnSmallWithTheLowDetailMeshItNames) {
    Display display;
    CANDY_OPEN_OFFSCREEN_DISPLAY(display, 64, 64);
    gl::MeshCache cache;

    Mesh full, low;
    full.build(MeshPrimitive::Sphere, {1, 1, 1});
    low.build(MeshPrimitive::Box, {1, 1, 1});
    full.primitive = MeshPrimitive::None; // its arrays as level data lists them
    full.markChanged();
    ASSERT_EQ(cache.get(&full)->coarse, nullptr) << "no primitive, no low-detail mesh: nothing coarser";

    full.lowDetail = &low;
    full.markChanged();
    const gl::GpuMesh* g = cache.get(&full);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->coarse, nullptr);
    EXPECT_EQ(g->coarse->indexCount, static_cast<GLsizei>(low.triangles.size()));

    full.lowDetail = &full; // names itself
    full.markChanged();
    EXPECT_EQ(cache.get(&full)->coarse, nullptr);

    Mesh empty;
    full.lowDetail = &empty; // nothing to draw in it: the full mesh is drawn at every size
    full.markChanged();
    EXPECT_EQ(cache.get(&full)->coarse, nullptr);
}

TEST(MeshCache, MeshesOfOneShapeShareTheirBuffersUntilTheLastGoes) {
    Display display;
    CANDY_OPEN_OFFSCREEN_DISPLAY(display, 64, 64);
    gl::MeshCache cache;

    auto a = std::make_unique<Mesh>(), b = std::make_unique<Mesh>(), other = std::make_unique<Mesh>();
    for (Mesh* m : {a.get(), b.get()}) {
        m->profile = {{0, -0.5f}, {0.5f, 0}, {0, 0.5f}};
        m->segments = 12;
        m->build(MeshPrimitive::Lathe, {1, 1, 1});
    }
    other->build(MeshPrimitive::Sphere, {1, 2, 1});
    const gl::GpuMesh* ga = cache.get(a.get());
    ASSERT_NE(ga, nullptr);
    EXPECT_EQ(cache.get(b.get()), ga) << "the same shape: the same buffers";
    EXPECT_NE(cache.get(other.get()), ga);
    EXPECT_EQ(cache.sharedShapes(), 2u);

    // One of them changed by the game gets buffers of its own; the other keeps the shape's.
    b->vertices[0].y += 0.5f;
    b->markChanged();
    const gl::GpuMesh* gb = cache.get(b.get());
    ASSERT_NE(gb, nullptr);
    EXPECT_NE(gb, ga);
    EXPECT_EQ(cache.get(a.get()), ga);

    // The shape's buffers go with the last mesh drawn with them, not before.
    other.reset();
    cache.sweep();
    EXPECT_EQ(cache.sharedShapes(), 1u);
    EXPECT_EQ(cache.get(a.get()), ga);
    EXPECT_NE(ga->vao, 0u);
    a.reset();
    cache.sweep();
    EXPECT_EQ(cache.sharedShapes(), 0u);
    EXPECT_EQ(cache.get(b.get()), gb) << "a mesh of its own is not touched by the shapes going";
}

} // namespace candy::test
