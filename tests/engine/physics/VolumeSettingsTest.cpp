#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "support/TestWorld.hpp"

#include <functional>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A ray straight down at x = 1.5, clear of a unit volume at the origin.
bool rayHits(TestWorld& w) {
    RaycastHit hit;
    return Physics::raycast(w.world(), {{1.5f, 5, 0}, {0, -1, 0}}, hit);
}

struct SettingCase {
    const char* name;
    std::function<Collider*(Node*)> make;  // a volume clear of the ray
    std::function<void(Collider*)> change; // into the ray's way
};

} // namespace

// A volume that stood still for many frames (the simulation leaves such volumes alone) still
// takes a change of any of its settings on the next look, static or on a body.
TEST(VolumeSettings, AChangeAfterStandingStillIsTaken) {
    const SettingCase cases[] = {
        {"box size", [](Node* n) { return n->addComponent<BoxCollider>(); },
         [](Collider* c) {
             static_cast<BoxCollider*>(c)->size = {4, 1, 1};
         }},
        {"box center", [](Node* n) { return n->addComponent<BoxCollider>(); },
         [](Collider* c) {
             static_cast<BoxCollider*>(c)->center = {1.5f, 0, 0};
         }},
        {"sphere radius", [](Node* n) { return n->addComponent<SphereCollider>(); },
         [](Collider* c) { static_cast<SphereCollider*>(c)->radius = 2; }},
        {"sphere center", [](Node* n) { return n->addComponent<SphereCollider>(); },
         [](Collider* c) {
             static_cast<SphereCollider*>(c)->center = {1.5f, 0, 0};
         }},
        {"capsule direction",
         [](Node* n) {
             auto* cap = n->addComponent<CapsuleCollider>();
             cap->height = 4;
             return cap;
         },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->direction = CapsuleDirection::X; }},
        {"capsule height",
         [](Node* n) {
             auto* cap = n->addComponent<CapsuleCollider>();
             cap->direction = CapsuleDirection::X;
             return cap;
         },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->height = 4; }},
        {"capsule radius", [](Node* n) { return n->addComponent<CapsuleCollider>(); },
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->radius = 2; }},
    };
    for (const auto& tc : cases) {
        for (bool onBody : {false, true}) {
            SCOPED_TRACE(std::string(tc.name) + (onBody ? " on a body" : " static"));
            TestWorld w;
            Node* n = w.node("Volume");
            if (onBody) n->addComponent<Rigidbody>()->isKinematic = true;
            Collider* c = tc.make(n);
            w.frames(30);
            EXPECT_FALSE(rayHits(w));
            tc.change(c);
            w.frames(1);
            EXPECT_TRUE(rayHits(w));
        }
    }
}
