/*
 * Drives FKMYIK's hands through raising, lowering, register presses and a reset, and checks the
 * hand heights and which pickable objects are visible. Movements run over frames while hiding
 * takes effect within the call, so the tests step to just before and just after each expected end.
 */
#include "story/FKMYIK.hpp"
#include "support/SceneFixture.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Hands {
    TestWorld w;
    FKMYIK* ik = nullptr;
    Node *left = nullptr, *right = nullptr;
    Hands() {
        candy::test::loadSceneText(w, R"({"nodes": [{"name": "Keeper", "components": [
          {"class": "FKMYIK", "fields": {"ObjectInLeftHand": "#l", "initPosL": [0, 0, 0], "finalPosL": [0, 1, 0],
            "ObjectInRightHand": "#r", "initPosR": [1, 0, 0], "finalPosR": [1, 1, 0],
            "pickables": ["#p0", "#p1", "#p2"]}}],
          "children": [{"id": "l", "name": "L"}, {"id": "r", "name": "R", "transform": {"position": [1, 0, 0]}},
            {"id": "p0", "name": "P0", "active": false}, {"id": "p1", "name": "P1", "active": false},
            {"id": "p2", "name": "P2", "active": false}]}]})");
        ik = w->find("Keeper")->getComponent<FKMYIK>();
        left = w->find("L");
        right = w->find("R");
        w.frames(1);
    }
    bool shown(const char* n) { return w->find(n)->activeSelf(); }
};

} // namespace

// A raise lasts 120 frames: at 119 nothing shows, at 121 the hand is at its final height. The
// first pickable shows for every index, and index 1 or 2 adds its own object to it.
TEST(FKMYIK, RaisingShowsTheHeldObjectsOnlyWhenTheHandIsUp) {
    struct Case {
        int index;
        bool p1, p2;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (auto& c : cases) {
        Hands h;
        h.ik->RasieUpL(c.index);
        h.w.frames(119);
        EXPECT_FALSE(h.shown("P0")) << c.index;
        h.w.frames(2);
        EXPECT_NEAR(h.left->localPosition().y, 1, 1e-5f);
        EXPECT_TRUE(h.shown("P0")) << c.index;
        EXPECT_EQ(h.shown("P1"), c.p1) << c.index;
        EXPECT_EQ(h.shown("P2"), c.p2) << c.index;
        h.ik->DownHandL();
        EXPECT_FALSE(h.shown("P0"));
        EXPECT_FALSE(h.shown("P1") || h.shown("P2"));
        h.w.frames(121);
        EXPECT_NEAR(h.left->localPosition().y, 0, 1e-5f);
    }
}

TEST(FKMYIK, LoweringDuringARaiseHidesAtOnceAndTheRaiseStillShowsWhenItEnds) {
    Hands h;
    h.ik->RasieUpL(1);
    h.w.frames(30);
    h.ik->DownHandL();
    // The raise began 30 frames before the lowering, so this reaches frame 119 of the raise, one
    // short of its end. The lowering runs until frame 150, which the last 40 frames pass.
    h.w.frames(89);
    EXPECT_FALSE(h.shown("P1"));
    h.w.frames(2);
    EXPECT_TRUE(h.shown("P0"));
    EXPECT_TRUE(h.shown("P1"));
    // The later tween (down) wrote last, so the hand ends lowered.
    h.w.frames(40);
    EXPECT_NEAR(h.left->localPosition().y, 0, 1e-5f);
}

TEST(FKMYIK, RegisterUsePressesTwiceWithBothHandsAndResetLowersThem) {
    Hands h;
    h.ik->RegistarUse();
    auto both = [&](float y) {
        EXPECT_NEAR(h.left->localPosition().y, y, 1e-4f);
        EXPECT_NEAR(h.right->localPosition().y, y, 1e-4f);
    };
    // Four half-second phases: up, down, up, down, each starting when the one before ends.
    for (float y : {1.0f, 0.0f, 1.0f, 0.0f}) {
        // One frame short of the phase's end the hand must still be on its way, which pins each
        // phase to 30 frames.
        h.w.frames(29);
        EXPECT_GT(std::abs(h.left->localPosition().y - y), 1e-3f);
        h.w.frames(1);
        both(y);
    }
    h.w.frames(60);
    both(0);
    h.ik->RasieUpL(9); // a hand that has no such object shows the tray alone and says so
    h.w.frames(121);
    EXPECT_TRUE(h.shown("P0"));
    // RasieUpL moved only the left hand, so the right one is put up directly to give ResetMove two
    // hands to lower.
    h.right->setLocalPosition({1, 1, 0});
    h.ik->ResetMove();
    EXPECT_FALSE(h.shown("P0"));
    h.w.frames(121);
    both(0);
}
