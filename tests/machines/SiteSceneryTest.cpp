// The building sites' scenery, as the game ships it: in every machine level and the playground
// everything under the Scenery node is looks and tap answers only (mesh renderers, and for the
// trees, bushes and cones volumes for the pointer alone with their names and surprises; no
// physics collider, body or trigger), so no machine or load ever meets it; and what of it stands
// above the ground stays outside the area each driven machine is kept in, with room for the
// machine's own size, so that no machine drives through a hut or a tree. A tap on a tree or a
// cone finds its volume, and its surprise moves the mesh it is drawn in and leaves it at rest.

#include "engine/anim/Animator.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/core/Node.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "flow/TapName.hpp"
#include "flow/TapSurprise.hpp"
#include "machines/PlayAreaLimits.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Site {
    int scene; // build index in levels/scenes.json
    const char* name;
};

// Every machine level and the playground.
constexpr Site kSites[] = {
    {4, "Level 2"}, {5, "Level 3"}, {8, "Level 6"}, {11, "Level 9"}, {13, "playground"}};

// The site's scene as the game ships it, one frame stepped: its Scenery node, or null (the failure
// already reported) when the scene does not load or has none.
const Node* loadScenery(TestWorld& w, const Site& site) {
    std::string error;
    auto& loader = w->service<SceneLoader>();
    if (!loader.configure(std::string(CANDY_SOURCE_DIR) + "/levels",
                          std::string(CANDY_SOURCE_DIR) + "/assets", error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    if (!loader.loadImmediately(site.scene)) {
        ADD_FAILURE() << site.name << " did not load";
        return nullptr;
    }
    w.frames(1);
    return w->find("Scenery");
}

// How far past its play area's edge a machine reaches (its centre is kept inside).
constexpr float kReach = 2.5f;

void checkNode(const Node& n, const char* site) {
    for (const auto& c : n.components()) {
        const auto* volume = dynamic_cast<const Collider*>(c.get());
        const bool allowed = dynamic_cast<const MeshRenderer*>(c.get()) || (volume && volume->pointerOnly) ||
                             dynamic_cast<const TapName*>(c.get()) ||
                             dynamic_cast<const TapSurprise*>(c.get()) ||
                             dynamic_cast<const Animator*>(c.get());
        EXPECT_TRUE(allowed) << site << ": " << n.path()
                             << " has a component that is neither a look nor a tap answer";
    }
    for (const auto& ch : n.children())
        checkNode(*ch, site);
}

} // namespace

TEST(SiteScenery, IsLooksOnlyAndStandsOutOfTheMachinesWay) {
    for (const Site& site : kSites) {
        TestWorld w;
        const Node* scenery = loadScenery(w, site);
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

TEST(SiteScenery, ATapOnATreeOrAConeFindsItAndItsSurpriseMovesItsMeshAndComesToRest) {
    for (const Site& site : kSites) {
        TestWorld w;
        const Node* scenery = loadScenery(w, site);
        ASSERT_NE(scenery, nullptr) << site.name;
        std::vector<TapSurprise*> answers;
        scenery->getComponentsInChildren<TapSurprise>(answers, true);
        std::vector<std::string> said;
        for (TapSurprise* answer : answers) {
            const Node& thing = answer->node();
            const auto* volume = thing.getComponent<BoxCollider>();
            ASSERT_TRUE(volume && volume->pointerOnly) << site.name << ": " << thing.path();
            const TapName* name = thing.getComponent<TapName>();
            ASSERT_NE(name, nullptr) << site.name << ": " << thing.path();
            said.push_back(name->text);
            // A finger from above finds this thing and nothing else first.
            const Vector3 middle = thing.transformPoint(volume->center);
            RaycastHit hit;
            ASSERT_TRUE(Physics::raycast(w.world(), Ray{middle + Vector3{0, 30, 0}, {0, -1, 0}}, hit))
                << site.name << ": " << thing.path();
            EXPECT_EQ(hit.node, &thing) << site.name << ": " << thing.path() << " is under "
                                        << (hit.node ? hit.node->path() : std::string("nothing"));
            // Its surprise moves a mesh under the scenery that draws it.
            const Animator* animator = answer->animator.get();
            ASSERT_NE(animator, nullptr) << site.name << ": " << thing.path();
            ASSERT_TRUE(scenery->isAncestorOf(&animator->node())) << site.name << ": " << thing.path();
            std::vector<MeshRenderer*> drawn;
            animator->node().getComponentsInChildren<MeshRenderer>(drawn, true);
            bool drawsIt = false;
            for (const MeshRenderer* r : drawn)
                for (const Vector3 v : r->sourceMesh()->vertices)
                    drawsIt = drawsIt || distance(r->node().transformPoint(v), middle) < 1.5f;
            EXPECT_TRUE(drawsIt) << site.name << ": " << thing.path()
                                 << " is not drawn by what its tap moves";
        }
        EXPECT_NE(std::find(said.begin(), said.end(), "tree"), said.end()) << site.name;
        EXPECT_NE(std::find(said.begin(), said.end(), "cone"), said.end()) << site.name;

        // Every group played at once moves, and comes back exactly to where it stood.
        for (TapSurprise* answer : answers)
            answer->Play();
        w.seconds(0.15);
        for (TapSurprise* answer : answers) {
            const Node& group = answer->animator.get()->node();
            EXPECT_TRUE(group.localScale().y != 1 || group.localPosition().y != 0)
                << site.name << ": " << group.path() << " did not move";
        }
        w.seconds(1.5);
        for (TapSurprise* answer : answers) {
            const Node& group = answer->animator.get()->node();
            EXPECT_EQ(group.localScale(), (Vector3{1, 1, 1})) << site.name << ": " << group.path();
            EXPECT_EQ(group.localPosition(), (Vector3{0, 0, 0})) << site.name << ": " << group.path();
        }
    }
}
