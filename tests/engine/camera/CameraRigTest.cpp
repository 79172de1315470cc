/*
 * Checks how the camera rig picks one of several virtual cameras and moves the real camera to it.
 * Each test builds a world with one main camera, adds views with a priority and a blend time, then
 * steps frames and reads the camera's pose. The rig compares priorities as frames run, so a
 * changed priority shows after the next frame. The frame that picks a new view only starts the
 * blend, and its time counts from the following frame.
 */
#include "engine/camera/CameraRig.hpp"
#include "engine/camera/Camera.hpp"
#include "engine/camera/VirtualCamera.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Rig {
    TestWorld w;
    Camera* cam = nullptr;
    Rig() {
        Node* n = w.node("Main Camera");
        n->setTag("MainCamera");
        cam = n->addComponent<Camera>();
    }
    // Every view is pitched 10 degrees, so a test can tell that the camera took over the rotation
    // too. The fields are set after the component is added but before a frame runs, so the rig's
    // first choice sees them.
    VirtualCamera* view(const char* name, Vector3 at, int priority, float blend = 1, float fov = 0) {
        Node* n = w.node(name);
        n->setPosition(at);
        n->setLocalEulerAngles({10, 0, 0});
        auto* v = n->addComponent<VirtualCamera>();
        v->priority = priority;
        v->blendTime = blend;
        v->fieldOfView = fov;
        return v;
    }
    Vector3 at() const { return cam->node().position(); }
    CameraRig& rig() { return w->service<CameraRig>(); }
};

} // namespace

TEST(CameraRig, CutsToTheFirstLiveViewThenBlendsToAHigherOneOverItsBlendTime) {
    Rig r;
    auto* a = r.view("A", {0, 2, 0}, 10, 1, 40);
    auto* b = r.view("B", {10, 2, 0}, 5, 2, 80);
    r.w.frames(1);
    EXPECT_EQ(r.rig().live(), a);
    EXPECT_TRUE(a->isLive());
    // The first view is taken at once although A has a blend time of 1, since there is no earlier
    // view to blend from.
    EXPECT_NEAR(r.at().x, 0, 1e-5f);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 40);
    b->priority = 20;
    r.w.frames(1);
    EXPECT_EQ(r.rig().live(), b);
    EXPECT_TRUE(r.rig().blending());
    r.w.frames(60); // half of B's two seconds: eased, so exactly half way at the middle
    EXPECT_NEAR(r.at().x, 5, 1e-3f);
    // The field of view blends along with the position: half way from 40 to 80 is 60.
    EXPECT_NEAR(r.cam->fieldOfView, 60, 1e-3f);
    r.w.frames(30);
    EXPECT_GT(r.at().x, 5);
    EXPECT_LT(r.at().x, 10);
    // Makes 121 frames after the one that started the blend, one more than B's two seconds need.
    r.w.frames(31);
    EXPECT_FALSE(r.rig().blending());
    EXPECT_NEAR(r.at().x, 10, 1e-5f);
    // The live view moving is followed at once.
    b->node().setPosition({12, 3, 0});
    r.w.frames(1);
    EXPECT_NEAR(r.at().x, 12, 1e-5f);
    EXPECT_NEAR(r.cam->node().eulerAngles().x, 10, 1e-3f);
}

TEST(CameraRig, ABlendInterruptedStartsFromWhereTheCameraIsAndPausedBlendsStandStill) {
    Rig r;
    auto* a = r.view("A", {0, 0, 0}, 10);
    auto* b = r.view("B", {10, 0, 0}, 5, 1);
    r.w.frames(1);
    b->priority = 20;
    // One frame starts the blend and thirty more bring it to the middle of B's one second.
    r.w.frames(31);
    const float mid = r.at().x;
    EXPECT_NEAR(mid, 5, 1e-3f);
    r.w->clock().timeScale = 0;
    // Half a second at time scale 0 would have finished the blend if it ran on real time.
    r.w.frames(30);
    EXPECT_NEAR(r.at().x, mid, 1e-5f);
    r.w->clock().timeScale = 1;
    // Back to A before B was reached: from the middle, not from B.
    a->priority = 30;
    r.w.frames(1);
    // The frame that turns back to A has no blend progress yet, so the camera must still be at
    // about 5. Starting from B's pose would show as a jump to 10.
    EXPECT_NEAR(r.at().x, mid, 1e-5f);
    // The way back takes A's own blend time of one second, however far the broken-off blend had
    // come.
    r.w.frames(60);
    EXPECT_NEAR(r.at().x, 0, 1e-5f);
}

TEST(CameraRig, TiesGoToTheViewEnabledLastAndDisabledViewsDropOut) {
    Rig r;
    auto* a = r.view("A", {1, 0, 0}, 10, 0);
    auto* b = r.view("B", {2, 0, 0}, 10, 0);
    r.w.frames(1);
    // Both have priority 10, and B was added after A, so B wins the tie.
    EXPECT_EQ(r.rig().live(), b);
    b->node().setActive(false);
    r.w.frames(1);
    EXPECT_EQ(r.rig().live(), a);
    EXPECT_NEAR(r.at().x, 1, 1e-5f); // blend time 0 cuts
    a->setEnabled(false);
    r.w.frames(1);
    EXPECT_EQ(r.rig().live(), nullptr);
    EXPECT_NEAR(r.at().x, 1, 1e-5f); // no live view: the camera stays
    b->node().setActive(true);
    r.w.frames(1);
    EXPECT_EQ(r.rig().live(), b);
}
