#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "machines/CraneHandleUpandDown.hpp"
#include "machines/Hook.hpp"
#include "machines/MachineRig.hpp"
#include "machines/Magnet.hpp"
#include "machines/MobileCran.hpp"
#include "machines/MobileCrane.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

TEST(MobileCrane, TelescopeSectionsTakeTurnsAndTheSwingKeepsTheExcavatorsSign) {
    MachineRig r;
    auto j = r.chain({"Super", "Boom", "Section1", "Section2"});
    auto* c = r.root->addComponent<MobileCrane>();
    c->body = Ref<Node>(j[0]), c->lBow = Ref<Node>(j[1]), c->arm2 = Ref<Node>(j[2]),
    c->arm3 = Ref<Node>(j[3]);
    c->minBody = -90, c->maxBody = 90, c->minLBow = -40, c->maxLBow = 10;
    c->minArmEx = 0.1f, c->maxArmEx = 0; // slide out to 0.1 on -1, back in to 0 on +1
    c->bodycontroll = "Swing", c->LBowRotation = "Luff", c->ArmEx = "Tele";
    r.axes({{"Swing", 1}, {"Luff", -1}, {"Tele", -1}});
    r.steps(c, 5);
    EXPECT_NEAR(signedY(j[0]), 2, 1e-3);  // 0.4 a step, +1 raises the angle
    EXPECT_NEAR(signedX(j[1]), -2, 1e-3); // -1 lowers the boom
    EXPECT_NEAR(j[3]->localPosition().z, 0.05f, 1e-4);
    EXPECT_NEAR(j[2]->localPosition().z, 0, 1e-6);
    // The second section out (up to one increment past), then the first follows.
    r.steps(c, 20);
    EXPECT_GE(j[3]->localPosition().z, 0.1f - 1e-4);
    EXPECT_LE(j[3]->localPosition().z, 0.11f + 1e-4);
    EXPECT_GT(j[2]->localPosition().z, 0.03f);
    // +1: the first section comes in first, the second waits.
    float second = j[3]->localPosition().z;
    r.axes({{"Tele", 1}});
    r.steps(c, 3);
    EXPECT_NEAR(j[3]->localPosition().z, second, 1e-6);
    EXPECT_LT(j[2]->localPosition().z, 0.1f);
}

TEST(MobileCran, SwingIsInvertedAndTheRodScalesBetweenItsLimits) {
    MachineRig r;
    auto j = r.chain({"Super", "Rod", "RopePoint"});
    Node* rope = r.w.node("Rope");
    j[2]->setLocalPosition({0, 1, 3});
    auto* c = r.root->addComponent<MobileCran>();
    c->body = Ref<Node>(j[0]), c->cranRod = Ref<Node>(j[1]), c->rope = Ref<Node>(rope);
    c->position = Ref<Node>(j[2]);
    c->minBody = -45, c->maxBody = 45, c->minrod = 1, c->maxrod = 1.2f;
    c->bodycontroll = "Swing", c->RopeTrollycontroll = "Rod";
    r.axes({{"Swing", 1}, {"Rod", 1}});
    r.steps(c, 5);
    EXPECT_NEAR(signedY(j[0]), -2, 1e-3); // +1 lowers the swing angle
    EXPECT_NEAR(j[1]->localScale().y, 1.2f, 1e-4);
    EXPECT_NEAR(c->currentsize, 1.16f, 1e-4); // read before the last step's change
    // The rope goes to the point on the rod first, before the swing and the rod move.
    Vector3 point = j[2]->position();
    r.steps(c, 1);
    EXPECT_NEAR(rope->position().y, point.y, 1e-5);
    EXPECT_NEAR(rope->position().x, point.x, 1e-5);
    // At maxrod exactly +1 does nothing; -1 shortens.
    j[1]->setLocalScale({1, 1.2f, 1});
    r.steps(c, 1);
    EXPECT_FLOAT_EQ(j[1]->localScale().y, 1.2f);
    r.axes({{"Rod", -1}, {"Swing", -1}});
    r.steps(c, 1);
    EXPECT_NEAR(j[1]->localScale().y, 1.16f, 1e-5);
}

TEST(CraneRope, ThresholdProportionalSpeedLimitsAndTheHookBlock) {
    struct Case {
        float rope;
        float startScale;
        float scaleChange; // per second of frames, as a share of `speed`
    } cases[] = {
        {0.5f, 1, 0},  {-0.5f, 1, 0}, {0.51f, 1, 0.51f},
        {1, 1, 1},     {-1, 1, -1},   {-1, 0.19f, 0}, // below highPoint: no further shortening
        {1, 0.19f, 1},                                // lengthening still works
        {1, 2.21f, 0},                                // beyond lowPoint: no further lengthening
    };
    for (auto& c : cases) {
        MachineRig r;
        Node* rope = r.w.node("Rope", r.root);
        rope->setLocalScale({1, c.startScale, 1});
        rope->setLocalPosition({0, 5, 0.5f});
        Node* block = r.w.node("HookBlock", r.root);
        block->setLocalPosition({0, 2, 9});
        auto* h = rope->addComponent<CraneHandleUpandDown>();
        h->craneHandle = Ref<Node>(block);
        h->speed = 0.6f; // a step of one frame stays inside the limits
        r.w.frames(1);   // onStart
        EXPECT_TRUE(r.loggedStarting("initials : "));
        r.axes({{"Rope", c.rope}});
        r.w.frames(1);
        float change = c.scaleChange * h->speed / 60.0f;
        EXPECT_NEAR(rope->localScale().y, c.startScale + change, 1e-5) << c.rope << " " << c.startScale;
        if (change != 0) {
            // The block drops 15 units per unit of rope, and takes the rope's own local Z.
            EXPECT_NEAR(block->localPosition().y, 2 - 15 * change, 1e-4);
            EXPECT_FLOAT_EQ(block->localPosition().z, 0.5f);
        } else {
            EXPECT_FLOAT_EQ(block->localPosition().z, 9);
        }
    }
}

TEST(Hook, TakesOnlyPickAbleLoadsKeepingTheirPoseAndDroppingTheirBody) {
    for (const char* tag : {"PickAble", "Untagged"}) {
        MachineRig r;
        Node* hook = r.w.node("Hook");
        hook->setPosition({0, 3, 0});
        hook->setEulerAngles({0, 30, 0});
        auto* h = hook->addComponent<Hook>();
        Node* load = r.w.node("Crate");
        load->setTag(tag);
        load->setPosition({1, 2, 3});
        load->addComponent<BoxCollider>();
        load->addComponent<Rigidbody>();
        r.w.frames(1);
        Collision hit;
        hit.other = load;
        h->onCollisionEnter(hit);
        r.w.frames(1);
        EXPECT_TRUE(r.w.log().contains("Collision with : Crate"));
        bool taken = std::string(tag) == "PickAble";
        EXPECT_EQ(r.w.log().contains("Collisio with obj"), taken) << tag;
        EXPECT_EQ(load->parent() == hook, taken) << tag;
        EXPECT_EQ(load->getComponent<Rigidbody>() == nullptr, taken) << tag;
        EXPECT_NEAR(load->position().x, 1, 1e-4);
        EXPECT_NEAR(load->position().z, 3, 1e-4);
        // Taken, it moves with the hook.
        hook->setPosition({0, 5, 0});
        if (taken) {
            EXPECT_NEAR(load->position().y, 4, 1e-4);
        }
    }
}

TEST(Magnet, PullsInsideItsRangeInProportionToTheDistance) {
    // The speed a load gains in the first physics step, at a distance from the magnet.
    auto pull = [](float distance) {
        MachineRig r;
        Node* magnet = r.w.node("Magnet");
        magnet->setPosition({0, 10, 0});
        Node* load = r.w.node("Load");
        load->setPosition({0, 10 - distance, 0});
        load->addComponent<SphereCollider>();
        auto* body = load->addComponent<Rigidbody>();
        body->useGravity = false;
        auto* m = load->addComponent<Magnet>();
        m->magnet = Ref<Node>(magnet);
        m->distance = 4;
        r.w.frames(2);
        EXPECT_EQ(m->rb.get(), body);
        return body->velocity().y;
    };
    EXPECT_FLOAT_EQ(pull(4), 0); // exactly at the range: no force
    EXPECT_FLOAT_EQ(pull(4.5f), 0);
    float edge = pull(3.99f), half = pull(1.995f);
    EXPECT_GT(edge, 0);
    EXPECT_NEAR(half / edge, 0.5f, 1e-3);
}
