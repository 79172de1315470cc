#include "machines/JointStep.hpp"
#include "engine/core/Input.hpp"
#include "machines/ExcavatorControl.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// An excavator in code: body -> boom -> arm -> bucket, every joint at local 0.
struct Excavator {
    TestWorld w;
    ExcavatorControl* control = nullptr;
    Node *body, *boom, *arm, *bucket;

    Excavator() {
        Node* root = w.node("Excavator");
        body = w.node("Body", root);
        boom = w.node("Boom", body);
        arm = w.node("Arm", boom);
        bucket = w.node("Bucket", arm);
        control = root->addComponent<ExcavatorControl>();
        control->body = Ref<Node>(body);
        control->lBow = Ref<Node>(boom);
        control->arm = Ref<Node>(arm);
        control->hand = Ref<Node>(bucket);
        control->minBody = -90, control->maxBody = 90;
        control->minLBow = -30, control->maxLBow = 30;
        control->minArm = -30, control->maxArm = 30;
        control->minHand = -40, control->maxHand = 40;
        control->value = {0, 0, 1};
        control->bodyvalue = {0, 1, 0};
    }
    void axes(float body_, float boom_, float arm_, float hand_) {
        Input& in = w->input();
        in.setAxis("ExcvatorBody", body_);
        in.setAxis("ExcvatorArm", boom_);
        in.setAxis("ExcvatorForeArm", arm_);
        in.setAxis("ExcvatorHand", hand_);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            control->onFixedUpdate();
    }
};

float signedZ(Node* n) {
    return signedAngle(n->localEulerAngles().z);
}

} // namespace

TEST(JointStep, SignedAngleAndCommandByTruncation) {
    struct Case {
        float in, out;
    } angles[] = {{0, 0}, {10, 10}, {180, 180}, {180.5f, -179.5f}, {350, -10}, {359.5f, -0.5f}};
    for (auto& c : angles)
        EXPECT_FLOAT_EQ(signedAngle(c.in), c.out) << c.in;
    struct Command {
        float axis;
        int command;
    } commands[] = {{0, 0}, {0.99f, 0}, {-0.99f, 0}, {1, 1}, {-1, -1}, {0.5f, 0}};
    for (auto& c : commands)
        EXPECT_EQ(axisCommand(c.axis), c.command) << c.axis;
}

TEST(JointStep, OneJointAgainstItsLimits) {
    struct Case {
        const char* what;
        float start; // local Z of the arm, degrees in [0, 360)
        float axis;  // "ExcvatorForeArm"
        float zStep; // increment
        int steps;
        float end; // signed Z afterwards
    } cases[] = {
        {"0.99 moves nothing", 0, 0.99f, 1, 5, 0},
        {"1.0 moves one increment a step", 0, 1, 1, 5, 5},
        {"at the upper limit +1 does nothing", 30, 1, 1, 5, 30},
        {"at the upper limit -1 moves back", 30, -1, 1, 5, 25},
        {"one increment past the limit, then stops", 29, 1, 2, 5, 31},
        {"local 350 is -10 and can still be lowered", 350, -1, 2, 5, -20},
        {"local 350 goes down to about 330", 350, -1, 2, 50, -30},
    };
    for (auto& c : cases) {
        Excavator e;
        e.control->value = {0, 0, c.zStep};
        e.arm->setLocalEulerAngles({0, 0, c.start});
        e.axes(0, 0, c.axis, 0);
        e.steps(c.steps);
        EXPECT_NEAR(signedZ(e.arm), c.end, 1e-3) << c.what;
        EXPECT_NEAR(signedZ(e.boom), 0, 1e-4) << c.what;
    }
}

TEST(JointStep, BoomFallsOverToTheArmAndTheBucketTurnsTwiceAsFast) {
    {
        // Boom at its lower limit: -1 on the boom lowers the arm until the arm's limit.
        Excavator e;
        e.boom->setLocalEulerAngles({0, 0, 330});
        e.axes(0, -1, 0, 0);
        e.steps(10);
        EXPECT_NEAR(signedZ(e.boom), -30, 1e-3);
        EXPECT_NEAR(signedZ(e.arm), -10, 1e-3);
        e.steps(100);
        EXPECT_NEAR(signedZ(e.arm), -30, 1e-3);
        EXPECT_NEAR(signedZ(e.boom), -30, 1e-3);
    }
    {
        // Fall-over and an arm command of the same sign move the arm twice in one step.
        Excavator e;
        e.boom->setLocalEulerAngles({0, 0, 30});
        e.axes(0, 1, 1, 0);
        e.steps(3);
        EXPECT_NEAR(signedZ(e.arm), 6, 1e-3);
    }
    {
        // Same increment: the bucket goes twice as far as the arm; the swing uses its own.
        Excavator e;
        e.axes(1, 0, 1, 1);
        e.steps(4);
        EXPECT_NEAR(signedZ(e.arm), 4, 1e-3);
        EXPECT_NEAR(signedZ(e.bucket), 8, 1e-3);
        EXPECT_NEAR(signedAngle(e.body->localEulerAngles().y), 4, 1e-3);
        EXPECT_EQ(e.control->StateHand, 1);
    }
}

TEST(JointStep, MarkerFollowsItsPointOnlyWhenBothAreSet) {
    Excavator e;
    Node* marker = e.w.node("Marker");
    marker->setPosition({5, 5, 5});
    Node* tip = e.w.node("Tip", e.bucket);
    tip->setLocalPosition({0, -1, 2});
    e.control->projector = Ref<Node>(marker);
    e.control->pos = Ref<Node>(tip);
    e.axes(0, 0, 1, 0);
    // The marker goes where the point is at the start of the step, before the joints move.
    Vector3 want = tip->position();
    e.steps(1);
    Vector3 at = marker->position();
    EXPECT_NEAR(at.x, want.x, 1e-5);
    EXPECT_NEAR(at.y, want.y, 1e-5);
    EXPECT_NEAR(at.z, want.z, 1e-5);

    // With the point missing the marker stays and the joints still move.
    e.control->pos = Ref<Node>();
    e.steps(2);
    EXPECT_NEAR(marker->position().x, want.x, 1e-5);
    EXPECT_NEAR(marker->position().y, want.y, 1e-5);
    EXPECT_NEAR(signedZ(e.arm), 3, 1e-3);
}
