#include "machines/RopeGroundStop.hpp"
#include "engine/core/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "machines/CraneHandleUpandDown.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A rope holder 5 m over a floor, its rope and hook block as the mobile crane has them, and the
// stop on the rope.
struct Rope {
    TestWorld w;
    Node* holder = w.node("RopeHolder");
    Node* rope = w.node("Rope", holder);
    Node* hook = w.node("HookBlock", holder);
    CraneHandleUpandDown* handle = nullptr;

    explicit Rope(float tilt) {
        Node* ground = w.node("Ground");
        ground->setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {40, 1, 40};
        holder->setPosition({0, 5, 0});
        holder->setEulerAngles({tilt, 0, 0});
        rope->setLocalScale({1, 0.12f, 1});
        hook->setLocalPosition({0, -1.8f, 0});
        auto* box = hook->addComponent<BoxCollider>();
        box->size = {0.6f, 0.7f, 0.6f};
        box->center = {0, -0.2f, 0};
        handle = rope->addComponent<CraneHandleUpandDown>();
        handle->craneHandle = Ref<Node>(hook);
        rope->addComponent<RopeGroundStop>();
    }
    void payOut(double seconds, float r = 1) {
        w->input().setAxis("Rope", r);
        w.seconds(seconds);
        w->input().setAxis("Rope", 0);
    }
};

} // namespace

TEST(RopeGroundStop, TheHookAndItsLoadComeDownOntoTheGroundAndNoFurther) {
    struct Case {
        const char* what;
        float tilt;
        bool load;  // a wall piece hanging under the hook
        bool crate; // a load to take standing below
    };
    for (Case c :
         {Case{"the hook alone", 0, false, false}, Case{"a rope hanging aslant", 10, false, false},
          Case{"with a wall piece on it", 0, true, false}, Case{"onto a load to take", 0, false, true}}) {
        SCOPED_TRACE(c.what);
        Rope r(c.tilt);
        if (c.load) {
            Node* piece = r.w.node("WallPiece", r.hook);
            piece->setLocalPosition({0, -1, 0});
            piece->addComponent<BoxCollider>()->size = {1.4f, 0.7f, 0.3f};
        }
        if (c.crate) {
            Node* crate = r.w.node("Crate");
            crate->setTag("PickAble");
            crate->setPosition({0, 0.35f, 0});
            crate->addComponent<BoxCollider>()->size = {1, 0.7f, 1};
        }
        r.w.frames(2);
        r.payOut(60); // far past where the ground is
        const float low = RopeGroundStop::lowestPoint(*r.hook);
        EXPECT_GT(low, -0.1f); // not into the ground
        EXPECT_LT(low, 0.25f); // but down to it, through a load it is to take
        EXPECT_LT(r.handle->lowPoint, 2.2f);
        // and hauled in again
        const float down = r.hook->position().y;
        r.payOut(1, -1);
        EXPECT_GT(r.hook->position().y, down + 0.5f);
    }
}

TEST(RopeGroundStop, NeverLetsTheRopeOutPastItsOwnLowPoint) {
    Rope r(0);
    r.handle->lowPoint = 0.2f; // the hook stops 1.2 m down, far over the floor
    r.w.frames(2);
    r.payOut(30);
    EXPECT_LE(r.handle->lowPoint, 0.2f);
    EXPECT_LT(r.rope->localScale().y, 0.21f);
    EXPECT_GT(RopeGroundStop::lowestPoint(*r.hook), 1.3f);
}
