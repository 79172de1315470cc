#include "story/LevelDirector2.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "story/Level2Complete.hpp"
#include "story/NPCActionsManger.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// Level 2 without its plot: the builder and the two who order (the two with looping routines
// of their own), the director, the hidden hand-over pieces and the goal volume at the origin.
struct Level2 {
    TestWorld w;
    NPCActionsManger* people[3] = {};
    LevelDirector2* director = nullptr;
    Node* rig = w.node("ControlsRig");
    Node* complete = w.node("LevelComplete");
    Node* goal = w.node("Goal");

    Level2() {
        director = w.node("Director")->addComponent<LevelDirector2>();
        for (int k = 0; k < 3; ++k) {
            people[k] = w.node("Person" + std::to_string(k))->addComponent<NPCActionsManger>();
            director->proActors.emplace_back(people[k]);
        }
        for (int k = 1; k < 3; ++k) {
            people[k]->isLooping = true;
            people[k]->append(NPCAction::Idle, 2, 0);
            people[k]->append(NPCAction::Rotate, 90, 45);
        }
        rig->setActive(false);
        complete->setActive(false);
        director->controlsRig = rig;
        goal->setPosition({0, 0, 0});
        goal->addComponent<BoxCollider>()->isTrigger = true;
        goal->addComponent<Level2Complete>()->lc = complete;
    }
};

} // namespace

TEST(LevelDirector2, LoopsEndWhenTheConversationStartsAndControlsAppearAtTheHandOver) {
    Level2 l;
    l.w.seconds(27.9);
    EXPECT_TRUE(l.people[1]->isLooping);
    EXPECT_FALSE(l.people[2]->ActingNode.empty());
    l.w.seconds(0.2);
    for (int k = 1; k < 3; ++k) {
        EXPECT_FALSE(l.people[k]->isLooping) << k;
        EXPECT_TRUE(l.people[k]->ActingNode.empty()) << k;
    }
    l.w.seconds(48.4 - 28.1);
    EXPECT_FALSE(l.rig->activeSelf());
    l.w.seconds(0.2);
    EXPECT_TRUE(l.rig->activeSelf());
    // The director does nothing more; only the goal volume ends the level.
    l.w.seconds(60);
    EXPECT_FALSE(l.complete->activeSelf());
}

TEST(Level2Complete, AnyBodyCompletesTheLevelEvenDuringThePrologue) {
    Level2 l;
    l.w.seconds(2);
    // A plain falling box: no cargo, no machine, nothing the goal could ask about.
    Node* box = l.w.node("Box");
    box->setPosition({0, 3, 0});
    box->addComponent<BoxCollider>();
    box->addComponent<Rigidbody>();
    l.w.seconds(0.2);
    EXPECT_FALSE(l.complete->activeSelf());
    l.w.seconds(2);
    EXPECT_TRUE(l.complete->activeSelf());
    EXPECT_FALSE(l.rig->activeSelf());
}
