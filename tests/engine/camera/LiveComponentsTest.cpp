// Cameras and lights keep themselves in their world's lists while live: Camera::main and
// Light::main answer from those lists, first in scene order, as searching the scene would.

#include "engine/core/LiveComponents.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/render/Light.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

Camera* camera(TestWorld& w, const char* name, Node* parent = nullptr, const char* tag = "MainCamera") {
    Node* n = w.node(name, parent);
    n->setTag(tag);
    return n->addComponent<Camera>();
}

} // namespace

TEST(LiveComponents, MainCameraIsTheFirstLiveTaggedOneInSceneOrder) {
    TestWorld w;
    EXPECT_EQ(Camera::main(w.world()), nullptr);
    Node* rig = w.node("Rig");
    Camera* other = camera(w, "Other", nullptr, "Untagged");
    Camera* late = camera(w, "Late");
    Camera* inRig = camera(w, "InRig", rig); // made after Late, but earlier in the scene
    EXPECT_EQ(Camera::main(w.world()), inRig);

    rig->setActive(false);
    EXPECT_EQ(Camera::main(w.world()), late);
    late->setEnabled(false);
    EXPECT_EQ(Camera::main(w.world()), nullptr);
    other->node().setTag("MainCamera"); // the tag is read when asked
    EXPECT_EQ(Camera::main(w.world()), other);
    rig->setActive(true);
    late->setEnabled(true);
    EXPECT_EQ(Camera::main(w.world()), inRig);

    // Survivors of scene loads come after the scene's own.
    w->keepAcrossLoads(rig);
    EXPECT_EQ(Camera::main(w.world()), other);
    w->destroy(&late->node());
    w->destroy(&other->node());
    w.frames(1);
    EXPECT_EQ(Camera::main(w.world()), inRig);
    EXPECT_EQ(w->findService<LiveComponents<Camera>>()->items().size(), 1u);
}

TEST(LiveComponents, MainLightIsTheFirstLiveOneInSceneOrder) {
    TestWorld w;
    Node* a = w.node("A");
    Node* b = w.node("B");
    Light* second = b->addComponent<Light>();
    Light* first = a->addComponent<Light>();
    Light* alsoOnA = a->addComponent<Light>();
    EXPECT_EQ(Light::main(w.world()), first);
    first->setEnabled(false);
    EXPECT_EQ(Light::main(w.world()), alsoOnA); // by component order on one node
    a->setActive(false);
    EXPECT_EQ(Light::main(w.world()), second);
    b->setSiblingIndex(0);
    a->setActive(true);
    EXPECT_EQ(Light::main(w.world()), second);
}
