/*
 * Loads a small scene with one joint and two looping sounds, and follows the level that
 * MachineSounds derives from the joint's motion. The test turns the arm one degree before each
 * frame, then leaves it still, and at the end deactivates the machine.
 */
#include "machines/MachineSounds.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/Sound.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// References go by node id: "#arm" is a node, "#hum/Sound" the Sound component on the node with id
// "hum".
const char* kMachine = R"({
  "nodes": [{"id": "m", "name": "Machine", "components": [
      {"class": "MachineSounds", "fields": {"joints": ["#arm"], "hum": "#hum/Sound", "whirr": "#whirr/Sound"}}],
    "children": [
      {"id": "arm", "name": "Arm"},
      {"id": "hum", "name": "Hum", "components": [{"class": "Sound", "fields": {"clip": "sounds/engine_hum.wav", "loop": true}}]},
      {"id": "whirr", "name": "Whirr", "components": [{"class": "Sound", "fields": {"clip": "sounds/joint_whirr.wav", "loop": true}}]}]}]
})";

} // namespace

TEST(MachineSounds, TheWhirrRisesWhileAJointTurnsAndDiesAwayWhenItStops) {
    TestWorld w;
    Audio& audio = w->service<Audio>();
    audio.setAssetRoot(std::string(CANDY_SOURCE_DIR) + "/assets");
    audio.record("");
    candy::test::loadSceneText(w, kMachine);
    w.frames(1);
    auto* sounds = w->find("Machine")->getComponent<MachineSounds>();
    EXPECT_TRUE(w->find("Hum")->getComponent<Sound>()->isPlaying());
    EXPECT_TRUE(w->find("Whirr")->getComponent<Sound>()->isPlaying());
    EXPECT_EQ(sounds->level(), 0.0f);
    Node* arm = w->find("Arm");
    for (int i = 1; i <= 6; ++i) {
        arm->setLocalEulerAngles({static_cast<float>(i), 0, 0});
        w.frames(1);
    }
    // Six turning frames at 60 a second are 0.1 s, half of the 0.2 s rise.
    EXPECT_NEAR(sounds->level(), 0.5f, 1e-3); // a fifth of a second to full
    for (int i = 7; i < 30; ++i) {
        arm->setLocalEulerAngles({static_cast<float>(i), 0, 0});
        w.frames(1);
    }
    // Another 23 turning frames, where six would do, show that the level stops at exactly 1.
    EXPECT_EQ(sounds->level(), 1.0f);
    w.frames(30);
    EXPECT_EQ(sounds->level(), 0.0f);
    w->find("Machine")->setActive(false); // the machine goes away: its sounds stop
    EXPECT_FALSE(w->find("Whirr")->getComponent<Sound>()->isPlaying());
}
