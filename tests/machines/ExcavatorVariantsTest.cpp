/*
 * Steps three machine controls by hand and compares each joint's signed angle with a value worked
 * out in advance. Each test builds a node chain, gives the control its nodes, limits and
 * increments, holds some axes and calls the fixed update a set number of times. Axis values stay
 * as set between calls, so a later axes call changes just the axes it names.
 */
#include "machines/BullDozerControls.hpp"
#include "machines/CompactExcavatorControl.hpp"
#include "machines/ExcavatorCutterControl.hpp"
#include "machines/MachineRig.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

TEST(CompactExcavator, NoSwingAndTheBoomFallsOverToTheArmOnX) {
    MachineRig r;
    auto j = r.chain({"Boom", "Arm", "Bucket"});
    auto* c = r.root->addComponent<CompactExcavatorControl>();
    c->lBow = Ref<Node>(j[0]), c->arm = Ref<Node>(j[1]), c->hand = Ref<Node>(j[2]);
    c->minLBow = -20, c->maxLBow = 20, c->minArm = -30, c->maxArm = 30, c->minHand = -40, c->maxHand = 40;
    c->value = {1, 0, 1};
    // The boom starts on its lower limit, so the -1 command passes to the arm: ten steps of 1
    // bring it to -10, and forty more would give -50 but for its limit of -30.
    j[0]->setLocalEulerAngles({-20, 0, 0});
    r.axes({{"ExcvatorBody", 1}, {"ExcvatorArm", -1}});
    r.steps(c, 10);
    EXPECT_EQ(c->StateBody, 1); // read, and nothing swings
    EXPECT_NEAR(signedX(j[0]), -20, 1e-3);
    EXPECT_NEAR(signedX(j[1]), -10, 1e-3);
    r.steps(c, 40);
    EXPECT_NEAR(signedX(j[1]), -30, 1e-3);
    // The bucket turns on Z, twice the increment.
    r.axes({{"ExcvatorArm", 0}, {"ExcvatorHand", 1}});
    r.steps(c, 3);
    EXPECT_NEAR(signedZ(j[2]), 6, 1e-3);
}

TEST(ExcavatorCutter, TheBoomStopsAtItsLimitAndThereIsNoBucket) {
    MachineRig r;
    auto j = r.chain({"Body", "Boom", "Arm", "Cutter"});
    auto* c = r.root->addComponent<ExcavatorCutterControl>();
    c->body = Ref<Node>(j[0]), c->lBow = Ref<Node>(j[1]), c->arm = Ref<Node>(j[2]);
    c->minBody = -90, c->maxBody = 90, c->minLBow = -20, c->maxLBow = 20, c->minArm = -30, c->maxArm = 30;
    c->value = {0, 0, 1};
    c->bodyvalue = {0, 1, 0};
    // The boom starts on its upper limit with +1 held. The arm must stay at 0, since this control
    // has no fall-over.
    j[1]->setLocalEulerAngles({0, 0, 20});
    r.axes({{"ExcvatorArm", 1}, {"ExcvatorHand", 1}});
    r.steps(c, 10);
    EXPECT_NEAR(signedZ(j[1]), 20, 1e-3);
    EXPECT_NEAR(signedZ(j[2]), 0, 1e-3);
    EXPECT_NEAR(signedZ(j[3]), 0, 1e-3);
    // ExcvatorArm is still held at 1, so a fall-over would show here as 10 on the arm instead of
    // 5.
    r.axes({{"ExcvatorForeArm", 1}, {"ExcvatorBody", -1}});
    r.steps(c, 5);
    EXPECT_NEAR(signedZ(j[2]), 5, 1e-3);
    EXPECT_NEAR(signedY(j[0]), -5, 1e-3);
}

TEST(BullDozer, ArmSignIsInvertedAndTheBladeIsNot) {
    MachineRig r;
    auto arm = r.chain({"PushArm", "Blade"});
    auto* b = r.root->addComponent<BullDozerControls>();
    b->arm = Ref<Node>(arm[0]), b->hand = Ref<Node>(arm[1]);
    b->minArm = -10, b->maxArm = 10, b->minHand = -15, b->maxHand = 15;
    b->value = {1, 0, 0};
    r.axes({{"BulldozerArm", 1}, {"BulldozerHand", 1}});
    r.steps(b, 4);
    EXPECT_NEAR(signedX(arm[0]), -4, 1e-3);
    EXPECT_NEAR(signedX(arm[1]), 4, 1e-3);
    r.steps(b, 40);
    EXPECT_NEAR(signedX(arm[0]), -10, 1e-3);
    EXPECT_NEAR(signedX(arm[1]), 15, 1e-3);
    // A joint resting on its limit must still obey the opposite command: -10 + 2 = -8 for the arm,
    // 15 - 2 = 13 for the blade.
    r.axes({{"BulldozerArm", -1}, {"BulldozerHand", -1}});
    r.steps(b, 2);
    EXPECT_NEAR(signedX(arm[0]), -8, 1e-3);
    EXPECT_NEAR(signedX(arm[1]), 13, 1e-3);
}
