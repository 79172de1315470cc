// Level 3 as the game ships it (levels/level_03.json), played to its end with the crane's own
// axes as the on-screen buttons feed them: the wall goes up, then the windows, and the camera
// rides round the finished shop. Every frame of the ride the camera stays clear of every solid
// thing in the scene (the crane, the shop, the flags, the ground), so it never passes through
// one, and nothing (the crane least of all) comes between it and the shop.

#include "engine/camera/Camera.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/LiveComponents.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

using namespace candy;
using candy::test::TestWorld;

namespace {

constexpr int kLevel3 = 5;

struct Level3 {
    TestWorld w;
    Node* hook = nullptr;

    std::string load() {
        std::string error;
        auto& loader = w->service<SceneLoader>();
        if (!loader.configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                              std::string(CANDY_SOURCE_DIR) + "/assets", error))
            return error;
        if (!loader.loadImmediately(kLevel3)) return "Level 3 did not load";
        w.frames(2);
        hook = w->find("MobileCrane/Superstructure/Boom/Section1/Section2/RopeHolder/HookBlock");
        return hook ? "" : "no hook block";
    }
    Node* find(const char* path) { return w->find(path); }
    // Holds one axis at a full deflection until `done` (or `seconds` run out); false on the latter.
    bool hold(const char* axis, float value, double seconds, const std::function<bool()>& done = nullptr) {
        w->input().setAxis(axis, value);
        bool met = false;
        for (int f = 0; f < static_cast<int>(seconds * 60) && !(met = done && done()); ++f)
            w.frames();
        w->input().setAxis(axis, 0);
        return met || !done;
    }
    bool onHook(const char* piece) { return hook->isAncestorOf(find(piece)); }
};

// The box round a mesh, in its own space.
struct Bounds {
    Vector3 lo, hi;
};

// Whether `p` lies within `margin` of the box round the mesh that `r` draws, in the renderer's
// own space (a conservative test: the box holds the whole mesh).
bool near(const MeshRenderer& r, Vector3 p, float margin, std::map<const Mesh*, Bounds>& boxes) {
    const Mesh* mesh = r.sourceMesh();
    if (!mesh || mesh->vertices.empty()) return false;
    auto [it, added] = boxes.try_emplace(mesh, Bounds{mesh->vertices[0], mesh->vertices[0]});
    Bounds& b = it->second;
    if (added)
        for (Vector3 v : mesh->vertices) {
            b.lo = {std::min(b.lo.x, v.x), std::min(b.lo.y, v.y), std::min(b.lo.z, v.z)};
            b.hi = {std::max(b.hi.x, v.x), std::max(b.hi.y, v.y), std::max(b.hi.z, v.z)};
        }
    const Node& n = r.node();
    const Vector3 s = n.lossyScale();
    const Vector3 q = n.inverseTransformPoint(p);
    auto within = [&](float c, float a, float z, float scale) {
        const float m = scale != 0 ? margin / std::abs(scale) : 0;
        return c >= a - m && c <= z + m;
    };
    return within(q.x, b.lo.x, b.hi.x, s.x) && within(q.y, b.lo.y, b.hi.y, s.y) &&
           within(q.z, b.lo.z, b.hi.z, s.z);
}

} // namespace

TEST(Level3Finish, TheClosingRidePassesThroughNothingAndKeepsTheShopInSight) {
    Level3 l;
    ASSERT_EQ(l.load(), "");
    // The wall: the boom out, the hook down onto the piece, up, and round to the foundation.
    l.hold("CraneTelescope", -1, 3);
    ASSERT_TRUE(l.hold("Rope", 1, 10, [&] { return l.onHook("WallPiece"); }));
    l.hold("Rope", -1, 1);
    ASSERT_TRUE(l.hold("CraneSwing", 1, 10, [&] { return l.find("Shop/Walls")->activeSelf(); }));
    // The windows: back round, down onto them, up, and round to the shop again.
    ASSERT_TRUE(l.hold("CraneSwing", 0, 10, [&] { return l.find("WindowPiece1")->activeSelf(); }));
    ASSERT_TRUE(l.hold("CraneSwing", -1, 10, [&] { return l.hook->position().x < 0.05f; }));
    ASSERT_TRUE(l.hold("Rope", 1, 10, [&] { return l.onHook("WindowPiece1"); }));
    l.hold("Rope", -1, 1.5);
    ASSERT_TRUE(l.hold("CraneSwing", 1, 10, [&] { return l.find("Shop/Windows")->activeSelf(); }));
    ASSERT_TRUE(l.hold("CraneSwing", 0, 10, [&] { return l.find("ClosingRide")->activeSelf(); }));

    const Node* shop = l.find("Shop");
    ASSERT_NE(shop, nullptr);
    const Vector3 middle = shop->position() + Vector3{0, 1, 0};
    Node* camera = l.find("ClosingRide/RideCamera");
    ASSERT_NE(camera, nullptr);
    const float margin = camera->getComponent<Camera>()->nearClipPlane + 0.1f;
    std::map<const Mesh*, Bounds> boxes;
    int frames = 0;
    for (; !l.find("LevelComplete")->activeInHierarchy() && frames < 60 * 40; ++frames) {
        l.w.frames();
        const Vector3 p = camera->position();
        // the line of sight up to the shop's walls (1.6 m short of its middle)
        const float sight = distance(p, middle) - 1.6f;
        const Vector3 towards = (middle - p).normalized();
        for (const MeshRenderer* r : l.w->service<LiveComponents<MeshRenderer>>().items()) {
            ASSERT_FALSE(near(*r, p, margin, boxes))
                << "frame " << frames << " of the ride: the camera at " << p.x << " " << p.y << " " << p.z
                << " is in " << r->node().path();
            if (shop->isAncestorOf(&r->node())) continue;
            for (float d = margin; d < sight; d += 0.15f)
                ASSERT_FALSE(near(*r, p + towards * d, 0, boxes))
                    << "frame " << frames << " of the ride: " << r->node().path() << " hides the shop";
        }
    }
    EXPECT_GE(frames, 60 * 29); // the whole ride was looked at
    EXPECT_TRUE(l.find("LevelComplete")->activeInHierarchy());
}
