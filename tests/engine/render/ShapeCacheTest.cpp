// Built primitive meshes are kept across scene loads within their budget; what comes out of the
// cache is, bit for bit, what building the shape gives, and every mesh owns its copy.

#include "engine/render/ShapeCache.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "support/TestWorld.hpp"

#include <cstring>
#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

// Compares bytes, not values: 0.0f and -0.0f are equal to == but differ here. The empty check
// keeps memcmp away from the data() of an empty vector, which may be null.
template <class T> bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool sameGeometry(const Mesh& a, const Mesh& b) {
    return sameBits(a.vertices, b.vertices) && sameBits(a.normals, b.normals) && sameBits(a.uv, b.uv) &&
           sameBits(a.triangles, b.triangles);
}

// Everything that one build depends on. Primitive, size and segments are passed to Mesh::build,
// while radius and profile are fields of the mesh that have to be set beforehand.
struct ShapeCase {
    MeshPrimitive primitive;
    Vector3 size;
    int segments;
    float radius;
    std::vector<Vector2> profile;
};

ShapeCase shape(MeshPrimitive primitive, Vector3 size, int segments = 0, float radius = 0.1f,
                std::vector<Vector2> profile = {}) {
    return {primitive, size, segments, radius, std::move(profile)};
}

// Must come before build, also for a mesh used again, which would otherwise keep the radius and
// profile of its previous shape.
void setUp(Mesh& m, const ShapeCase& c) {
    m.radius = c.radius;
    m.profile = c.profile;
}

// Installs the default settings with only the cache's budget changed. Both tests call it before
// they build or load anything; with 0 the cache is expected to hold no bytes.
void useBudget(TestWorld& w, int megabytes) {
    Settings settings = Settings::defaults();
    settings.set("render.shapeCacheMB", megabytes);
    w->service<Platform>().install(settings, "");
}

// Builds each case once without the cache as the reference and three times through it, then
// compares the geometry bit for bit. Neighbouring cases differ in a single input, so a cache that
// overlooked that input would hand out the previous shape and fail the comparison.
TEST(ShapeCache, EveryShapeComesOutAsBuiltAndEachMeshOwnsItsCopy) {
    const std::vector<Vector2> vase = {{0, 0}, {0.4f, 0}, {0.5f, 0.6f}, {0.3f, 1}};
    // Each case differs from the one before it in one thing that a build reads.
    const std::vector<ShapeCase> cases = {
        shape(MeshPrimitive::Quad, {1, 2, 0}),
        shape(MeshPrimitive::Plane, {4, 0, 4}, 3),
        shape(MeshPrimitive::Plane, {4, 0, 4}, 4),
        shape(MeshPrimitive::Box, {1, 1, 1}),
        shape(MeshPrimitive::Box, {1, 1, 1.5f}),
        shape(MeshPrimitive::Sphere, {1, 1, 1}),
        shape(MeshPrimitive::Cylinder, {1, 2, 1}),
        shape(MeshPrimitive::Capsule, {1, 2, 1}),
        shape(MeshPrimitive::Torus, {1, 0.4f, 1}),
        shape(MeshPrimitive::RoundedBox, {1, 1, 1}, 0, 0.1f),
        shape(MeshPrimitive::RoundedBox, {1, 1, 1}, 0, 0.2f),
        shape(MeshPrimitive::RoundedBox, {1, 1, 1}, 2, 0.2f),
        shape(MeshPrimitive::Lathe, {1, 1, 1}, 0, 0.1f, vase),
        shape(MeshPrimitive::Lathe, {1, 1, 1}, 0, 0.1f, {{0, 0}, {0.4f, 0}, {0.5f, 0.6f}, {0.3f, 1.1f}}),
        shape(MeshPrimitive::Lathe, {1, 1, 1}, 8, 0.1f, vase),
        shape(MeshPrimitive::Box, {0, 1, 1}),
        shape(MeshPrimitive::Box, {-0.0f, 1, 1}), // a signed zero is a size of its own
    };
    TestWorld w;
    useBudget(w, 8);
    auto& cache = w->service<ShapeCache>();
    Mesh reused; // one mesh built again and again, each time from another shape
    // The first pass fills the cache and the second must be served from it alone. With 17 cases,
    // the two passes ask the cache 102 times, yet builds() has to stay at 17 after each.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < cases.size(); ++i) {
            const ShapeCase& c = cases[i];
            SCOPED_TRACE(testing::Message() << "pass " << pass << ", case " << i);
            Mesh plain, first, second;
            for (Mesh* m : {&plain, &first, &second, &reused})
                setUp(*m, c);
            // No cache is passed, so this is the true geometry, and it does not add to the cache's
            // builds().
            plain.build(c.primitive, c.size, c.segments);
            first.build(c.primitive, c.size, c.segments, &cache);
            // The game may change a mesh afterwards: the next one of the shape is still as built.
            first.vertices[0].y += 1;
            // Changes the length as well as a vertex, so if storage were shared with the cache,
            // second and reused would differ from plain.
            first.triangles.push_back(0);
            first.markChanged();
            second.build(c.primitive, c.size, c.segments, &cache);
            reused.build(c.primitive, c.size, c.segments, &cache);
            EXPECT_TRUE(sameGeometry(second, plain));
            EXPECT_TRUE(sameGeometry(reused, plain));
            EXPECT_TRUE(second.holdsBuiltPrimitive() && reused.holdsBuiltPrimitive());
            EXPECT_GT(second.version(), 1u) << "a build marks the change, from the cache too";
        }
        EXPECT_EQ(cache.builds(), cases.size()) << "each shape is built once";
    }
    EXPECT_GT(cache.bytes(), 0u);
}

// Loads scene 3, then scene 1, then scene 3 again, and counts the shapes built. With 8 MB the
// second visit must add none; with 0 it must build them all once more.
TEST(ShapeCache, ASceneLoadedAgainBuildsNoShapeWithinItsBudget) {
    for (int budgetMB : {8, 0}) {
        SCOPED_TRACE(budgetMB);
        TestWorld w;
        useBudget(w, budgetMB);
        std::string error;
        ASSERT_TRUE(w->service<SceneLoader>().configure(CANDY_SOURCE_DIR "/levels",
                                                        CANDY_SOURCE_DIR "/assets", error))
            << error;
        auto& cache = w->service<ShapeCache>();
        ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(3));
        const std::uint64_t first = cache.builds();
        EXPECT_GT(first, 0u);
        // Both counts below leave no room for this scene: a shape built for it alone would break
        // the equality.
        ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(1));
        ASSERT_TRUE(w->service<SceneLoader>().loadImmediately(3));
        if (budgetMB > 0) {
            EXPECT_EQ(cache.builds(), first);
            // Shifting by 20 turns megabytes into bytes: 8 becomes 8388608.
            EXPECT_LE(cache.bytes(), static_cast<std::size_t>(budgetMB) << 20);
        } else {
            EXPECT_EQ(cache.builds(), 2 * first);
            EXPECT_EQ(cache.bytes(), 0u);
        }
        // Whichever way they came, the scene's meshes hold what building their shapes gives.
        size_t meshes = 0;
        w->service<AssetStore>().forEach([&](const std::string& key, Asset& asset) {
            auto* mesh = dynamic_cast<Mesh*>(&asset);
            // Only meshes made from a primitive can be built again for comparison; other assets
            // and meshes that name a file are passed over.
            if (!mesh || mesh->primitive == MeshPrimitive::None || !mesh->file.empty()) return;
            Mesh plain;
            plain.radius = mesh->radius;
            plain.profile = mesh->profile;
            plain.build(mesh->primitive, mesh->size, mesh->segments);
            EXPECT_TRUE(sameGeometry(*mesh, plain)) << key;
            ++meshes;
        });
        // Without this, a store holding no primitive meshes would pass with nothing compared.
        EXPECT_GT(meshes, 0u);
    }
}

} // namespace
