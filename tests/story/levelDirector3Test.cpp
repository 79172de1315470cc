/*
 * Drives a level director by direct calls, as placed walls and windows would, and watches the
 * scene it changes. The scene is built from JSON text, and its animator states record which
 * triggers arrived: the building moves one state per "next", the closing camera leaves "Still" on
 * "walls". The tests then step simulated time to just before and just after the end screen is due.
 */
#include "story/levelDirector3.hpp"

#include "engine/anim/Animator.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// The building counts its stages: each "next" moves it one state on. The closing camera has
// its ride behind the trigger "walls".
constexpr const char* kLevel = R"({
  "assets": [
    {"id": "building", "class": "AnimatorController", "fields": {
      "parameters": [{"name": "next", "type": "Trigger"}],
      "layers": [{"name": "Base", "entry": "S0", "states": [{"name": "S0"}, {"name": "S1"}, {"name": "S2"}, {"name": "S3"}],
        "transitions": [
          {"from": "S0", "to": "S1", "conditions": [{"parameter": "next", "mode": "If"}]},
          {"from": "S1", "to": "S2", "conditions": [{"parameter": "next", "mode": "If"}]},
          {"from": "S2", "to": "S3", "conditions": [{"parameter": "next", "mode": "If"}]}]}]}},
    {"id": "ride", "class": "AnimatorController", "fields": {
      "parameters": [{"name": "walls", "type": "Trigger"}],
      "layers": [{"name": "Base", "entry": "Still", "states": [{"name": "Still"}, {"name": "Ride"}],
        "transitions": [{"from": "Still", "to": "Ride", "conditions": [{"parameter": "walls", "mode": "If"}]}]}]}}
  ],
  "nodes": [
    {"id": "w1", "name": "Window", "active": false},
    {"id": "w2", "name": "Window2", "active": false},
    {"id": "lc", "name": "LevelComplete", "active": false},
    {"id": "cam1", "name": "Cam1", "active": false, "components": [{"class": "Animator", "fields": {"controller": "#ride"}}]},
    {"id": "cam2", "name": "Cam2"},
    {"id": "shop", "name": "Shop", "components": [{"class": "Animator", "fields": {"controller": "#building"}}]},
    {"name": "Director", "components": [{"class": "levelDirector3", "fields": {
      "window": "#w1", "window2": "#w2", "LevelComplete": "#lc", "cam1": "#cam1", "cam2": "#cam2",
      "buildAnim": "#shop/Animator"}}]}
  ]
})";

struct Level3 {
    TestWorld w;
    levelDirector3* director = nullptr;
    // The lookup must follow the load, which is what puts the Director node into the world. The
    // one frame then lets the scene run before a test makes its first call.
    Level3() {
        candy::test::loadSceneText(w, kLevel);
        director = w->find("Director")->getComponent<levelDirector3>();
        w.frames(1);
    }
    bool active(const char* name) { return w->find(name)->activeSelf(); }
    // True only for an exact state name, so a building that skipped or missed a stage fails the
    // check.
    bool stage(const char* state) {
        return w->find("Shop")->getComponent<Animator>()->currentStateName() == state;
    }
};

} // namespace

TEST(levelDirector3, EachWallAndWindowAdvancesTheBuildingAndTheWindowEndsTheLevelThirtySecondsOn) {
    Level3 l;
    l.director->placedwall();
    // The director sets a trigger, and the animator needs frames to act on it before its state is
    // read.
    l.w.frames(2);
    EXPECT_TRUE(l.active("Window"));
    EXPECT_TRUE(l.active("Window2"));
    EXPECT_TRUE(l.stage("S1"));
    l.director->placedwall();
    l.w.frames(2);
    // S2 can only be reached through S1 with a second trigger, so each call must have set "next"
    // once.
    EXPECT_TRUE(l.stage("S2"));
    EXPECT_TRUE(l.active("Cam2"));
    l.director->placedWindow();
    l.w.frames(2);
    EXPECT_TRUE(l.stage("S3"));
    EXPECT_FALSE(l.active("Cam2"));
    EXPECT_TRUE(l.active("Cam1"));
    // Ride is entered only through "walls", so the trigger reached a camera that began the scene
    // inactive.
    EXPECT_TRUE(l.w->find("Cam1")->getComponent<Animator>()->currentStateName() == "Ride");
    // With the two frames above this makes 1796 frames of 1/60 s, just short of the 1800 in thirty
    // seconds; the next 0.2 s reaches 1808.
    l.w.seconds(29.9);
    EXPECT_FALSE(l.active("LevelComplete"));
    l.w.seconds(0.2);
    EXPECT_TRUE(l.active("LevelComplete"));
}

TEST(levelDirector3, ASecondWindowStartsASecondRideAndTheFirstToFinishShowsTheScreen) {
    Level3 l;
    l.director->placedWindow();
    l.w.seconds(10);
    l.director->placedWindow();
    // The first ride is now 30.1 s old and the second 20.1 s, so only the first can have shown the
    // screen.
    l.w.seconds(20.1);
    EXPECT_TRUE(l.active("LevelComplete"));
    // The second ride runs on to its own end and shows the screen again, no change.
    l.w->find("LevelComplete")->setActive(false);
    // Brings the second ride to 29.9 s; the last 0.2 s takes it past thirty.
    l.w.seconds(9.8);
    EXPECT_FALSE(l.active("LevelComplete"));
    l.w.seconds(0.2);
    EXPECT_TRUE(l.active("LevelComplete"));
}
