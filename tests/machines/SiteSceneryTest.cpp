// The building sites' scenery, as the game ships it: in every machine level and the playground
// everything under the Scenery node is looks only (mesh renderers, no collider, body, trigger or
// behaviour), so no machine or load ever meets it; and what of it stands above the ground stays
// outside the area each driven machine is kept in, with room for the machine's own size, so that
// no machine drives through a hut or a tree.

#include "engine/core/Node.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "machines/PlayAreaLimits.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Site {
    int scene; // build index in levels/scenes.json
    const char* name;
};

// How far past its play area's edge a machine reaches (its centre is kept inside).
constexpr float kReach = 2.5f;

void checkNode(const Node& n, const char* site) {
    for (const auto& c : n.components())
        EXPECT_NE(dynamic_cast<const MeshRenderer*>(c.get()), nullptr)
            << site << ": " << n.path() << " has a component that is not a mesh renderer";
    for (const auto& ch : n.children())
        checkNode(*ch, site);
}

} // namespace

TEST(SiteScenery, IsLooksOnlyAndStandsOutOfTheMachinesWay) {
    const Site sites[] = {
        {4, "Level 2"}, {5, "Level 3"}, {8, "Level 6"}, {11, "Level 9"}, {13, "playground"}};
    for (const Site& site : sites) {
        TestWorld w;
        std::string error;
        auto& loader = w->service<SceneLoader>();
        ASSERT_TRUE(loader.configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                                     std::string(CANDY_SOURCE_DIR) + "/assets", error))
            << error;
        ASSERT_TRUE(loader.loadImmediately(site.scene)) << site.name;
        w.frames(1);
        const Node* scenery = w->find("Scenery");
        ASSERT_NE(scenery, nullptr) << site.name;
        checkNode(*scenery, site.name);

        std::vector<PlayAreaLimits*> areas;
        w->sceneRoot()->getComponentsInChildren<PlayAreaLimits>(areas, true);
        std::vector<MeshRenderer*> looks;
        scenery->getComponentsInChildren<MeshRenderer>(looks, true);
        EXPECT_GT(looks.size(), 20u) << site.name;
        for (const MeshRenderer* r : looks) {
            const Mesh* mesh = r->sourceMesh();
            ASSERT_NE(mesh, nullptr) << site.name << ": " << r->node().path();
            for (const Vector3 v : mesh->vertices) {
                const Vector3 p = r->node().transformPoint(v);
                if (p.y < 0.05f) continue; // flat on the ground (a road) or under it
                for (const PlayAreaLimits* a : areas) {
                    const bool inside = p.x > a->min.x - kReach && p.x < a->max.x + kReach &&
                                        p.z > a->min.z - kReach && p.z < a->max.z + kReach;
                    ASSERT_FALSE(inside)
                        << site.name << ": " << r->node().path() << " stands at " << p.x << " " << p.y << " "
                        << p.z << ", where " << a->node().name() << " drives";
                }
            }
        }
    }
}
