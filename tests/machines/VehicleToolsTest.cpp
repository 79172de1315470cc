/*
 * Steps three machine controllers by hand, with scripted axes and button calls, and checks the
 * pose they leave on their nodes. Each test builds a MachineRig, adds the controller to its root,
 * points its Ref fields at other nodes and runs a counted number of steps, so the outcome can be
 * worked out beforehand. The driller also needs one ordinary frame before its first step, because
 * it keeps its angles from then on and writes them back over the nodes.
 */
#include "engine/core/World.hpp"
#include "machines/Driller.hpp"
#include "machines/MachineRig.hpp"
#include "machines/PalletJack.hpp"
#include "machines/RoadRoller.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

TEST(RoadRoller, TheIntermediateNodeTakesTheWheelsTurnAndTheDrumFollowsLate) {
    MachineRig r;
    Node* wheel = r.w.node("Wheel", r.root);
    Node* other = r.w.node("Other", r.root);
    Node* drum = r.w.node("Drum", r.root);
    auto* rr = r.root->addComponent<RoadRoller>();
    rr->wheel = Ref<Node>(wheel), rr->roller = Ref<Node>(drum), rr->other = Ref<Node>(other);
    wheel->setRotation(Quaternion{0.3f, 0.1f, 0, 0.95f}.normalized());
    Quaternion w = wheel->rotation();
    r.steps(rr, 1);
    // The wheel's y goes in beside a w of 1, not the wheel's own w: a y of about 0.0999 gives a
    // turn of about 11.4 degrees.
    Quaternion want = Quaternion{0, w.y, 0, 1}.normalized();
    Quaternion got = other->rotation();
    EXPECT_NEAR(got.x, 0, 1e-5);
    EXPECT_NEAR(got.y, want.y, 1e-5);
    EXPECT_NEAR(got.w, want.w, 1e-5);
    // The drum blended toward the identity that `other` had before the step: it has not moved yet.
    EXPECT_NEAR(angleBetween(drum->rotation(), Quaternion::identity()), 0, 1e-3);
    r.steps(rr, 1);
    float gap = angleBetween(drum->rotation(), other->rotation());
    // 2 % of 11.4 degrees is about 0.23, enough to pass 0.05, and leaves a gap of about 11.2.
    EXPECT_GT(angleBetween(drum->rotation(), Quaternion::identity()), 0.05f);
    EXPECT_GT(gap, 5); // about 2 % of the way a step
}

namespace {

struct DrillRig {
    MachineRig r;
    std::vector<Node*> j = r.chain({"Arm", "Drill"});
    Driller* d = r.root->addComponent<Driller>();
    DrillRig() {
        d->arm = Ref<Node>(j[0]), d->drill = Ref<Node>(j[1]);
        d->arm_min_limit = -10, d->arm_max_limit = 10, d->drill_min_limit = -6, d->drill_max_limit = 6;
        d->arm_ver = "DrillArm", d->drill_hor = "DrillTurn";
        r.w.frames(1); // onStart keeps the angles
    }
};

} // namespace

TEST(Driller, FallsOverToTheDrillsTiltAndIgnoresInputWithoutControl) {
    {
        DrillRig s;
        s.d->canControll = false;
        s.r.axes({{"DrillArm", 1}, {"DrillTurn", 1}});
        s.r.steps(s.d, 10);
        EXPECT_NEAR(signedX(s.j[0]), 0, 1e-4);
        EXPECT_NEAR(signedY(s.j[1]), 0, 1e-4);
    }
    DrillRig s;
    s.r.axes({{"DrillArm", 1}});
    s.r.steps(s.d, 5); // +1 lowers the arm, 2 a step, to its limit
    EXPECT_NEAR(s.d->keptArm().x, -10, 1e-4);
    s.r.steps(s.d, 10); // then the drill head tilts down to its own limit
    EXPECT_NEAR(s.d->keptArm().x, -10, 1e-4);
    EXPECT_NEAR(s.d->keptDrill().x, -6, 1e-4);
    EXPECT_NEAR(signedX(s.j[1]), -6, 1e-3);
    // The turn about Y is still allowed inside the same limits.
    s.r.axes({{"DrillArm", 0}, {"DrillTurn", 1}});
    s.r.steps(s.d, 10);
    EXPECT_NEAR(s.d->keptDrill().y, 6, 1e-4);
    // The kept angles win over a change made to the node by anything else.
    s.j[0]->setLocalEulerAngles({0, 0, 0});
    // The kept -10 plus one step of 2 gives -8; had the step started from the node's reset angle
    // of 0, the result would be 2.
    s.r.axes({{"DrillTurn", 0}, {"DrillArm", -1}});
    s.r.steps(s.d, 1);
    EXPECT_NEAR(signedX(s.j[0]), -8, 1e-3);
}

namespace {

struct JackRig {
    MachineRig r;
    Node* forks = r.w.node("Forks", r.root);
    PalletJack* p = r.root->addComponent<PalletJack>();
    JackRig(float y) {
        p->lifter = Ref<Node>(forks);
        p->minHand = 0, p->maxHand = 1;
        forks->setLocalPosition({0, y, 0});
    }
    float y() const { return forks->localPosition().y; }
};

} // namespace

TEST(PalletJack, ButtonsStopAtFixedHeightsThatEndTheWholeStep) {
    const float step = 2 * 0.02f; // moveSpeed x physics step
    struct Case {
        const char* what;
        float y;
        bool up, down;
        float axis;
        // One step is 0.04. The hand limits 0 and 1 bind the axis alone: the raise button goes
        // from 1 to 1.04 although maxHand is 1, and has its own stop at 2.2. The axis moves the
        // forks at full deflection, not at 0.99.
        float end;
    } cases[] = {
        {"raise button", 1, true, false, 0, 1 + step},
        {"raise at 2.2 ends the step, the axis too", 2.2f, true, false, -1, 2.2f},
        {"lower at -0.2 ends the step, the axis too", -0.2f, false, true, 1, -0.2f},
        {"both buttons: no net motion", 1, true, true, 0, 1},
        {"axis down", 0.5f, false, false, -1, 0.5f - step},
        {"axis at minHand", 0, false, false, -1, 0},
        {"axis at maxHand", 1, false, false, 1, 1},
        {"0.99 on the axis", 0.5f, false, false, 0.99f, 0.5f},
    };
    for (auto& c : cases) {
        JackRig j(c.y);
        if (c.up) j.p->UpPointerDown();
        if (c.down) j.p->DownPointerDown();
        j.r.axes({{"PalletHand", c.axis}});
        j.r.steps(j.p, 1);
        EXPECT_NEAR(j.y(), c.end, 1e-5) << c.what;
        // A held button writes the line even when its stop ends the step without any motion.
        EXPECT_EQ(j.r.loggedStarting("Lifter y: "), c.up || c.down) << c.what;
    }
    JackRig j(1);
    j.p->UpPointerDown();
    j.p->UpPointerUp();
    j.r.steps(j.p, 1);
    EXPECT_FLOAT_EQ(j.y(), 1);
}
