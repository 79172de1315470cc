/*
 * Checks the queue of actions a character works through, one at a time, by appending actions,
 * running frames and reading the animator's parameters or the character's yaw. Most actions hold a
 * parameter for a time and then clear it, while Rotate turns the node itself. Expected frame
 * counts rest on a step of 1/60 s, so 1.5 s is 90 frames. The later tests cover what cuts across
 * the queue: a stopped clock, looping and a reset.
 */
#include "story/NPCActionsManger.hpp"
#include "engine/anim/Animator.hpp"
#include "support/SceneFixture.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// The controller has one state and no transitions, so its parameters change only when code sets
// them and can be read back as they were written.
const char* kCharacter = R"({
  "assets": [{"id": "ctl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "Speed_f", "type": "Float"}, {"name": "isWaving", "type": "Bool"},
                   {"name": "IsWipingMouth", "type": "Bool"}, {"name": "isSitting", "type": "Bool"},
                   {"name": "isDancing", "type": "Bool"}, {"name": "isSittingOnGround", "type": "Bool"},
                   {"name": "isCheckingTime", "type": "Bool"}, {"name": "isLeaningWall", "type": "Bool"},
                   {"name": "isSmokking", "type": "Bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]}}],
  "nodes": [{"name": "Kid", "components": [
    {"class": "Animator", "fields": {"controller": "#ctl"}},
    {"class": "NPCActionsManger"}]}]
})";

// A fresh world with one character. The constructor runs a frame before anything is queued, so the
// frame counts in the tests begin with a character already up and idle.
struct Character {
    TestWorld w;
    NPCActionsManger* npc = nullptr;
    Animator* anim = nullptr;
    Character() {
        candy::test::loadSceneText(w, kCharacter);
        Node* kid = w->find("Kid");
        npc = kid->getComponent<NPCActionsManger>();
        anim = kid->getComponent<Animator>();
        w.frames(1);
    }
    // Signed, so that a turn to the other side reads as -90 and not as 270.
    float yaw() const { return signedAngle(npc->node().localEulerAngles().y); }
};

} // namespace

TEST(NPCActionsManger, EmptyQueueStaysIdle) {
    Character c;
    c.w.frames(10);
    EXPECT_FALSE(c.npc->isActing);
}

TEST(NPCActionsManger, HeldActionsSetTheirParameterForTheirTimeThenClearIt) {
    struct Case {
        NPCAction act;
        const char* parameter;
        float speed; // ignored by all but Move
        float held;  // the float parameter's value while held; a bool parameter is true
    } cases[] = {
        {NPCAction::Custom, "isSitting", 3, 1},
        {NPCAction::Sit, "isSittingOnGround", 3, 1},
        {NPCAction::WipeMouth, "IsWipingMouth", 0, 1},
        {NPCAction::CheckTime, "isCheckingTime", 0, 1},
        {NPCAction::Wave, "isWaving", 0, 1},
        {NPCAction::LeaningWall, "isLeaningWall", 0, 1},
        {NPCAction::Smoke, "isSmokking", 0, 1},
        {NPCAction::Dance, "isDancing", 0, 1},
        {NPCAction::Move, "Speed_f", 0.5f, 0.5f},
        // Idle holds the walking speed at 0, whatever its speed says and whatever it was.
        {NPCAction::Idle, "Speed_f", 3, 0},
    };
    // Each action gets its own character, so neither a parameter nor lastACtiveAnim carries over
    // from the case before.
    for (auto& k : cases) {
        SCOPED_TRACE(k.parameter);
        Character c;
        const bool isFloat = std::string(k.parameter) == "Speed_f";
        // Without this start value Idle's 0 would prove nothing, since the parameter would read 0
        // anyway.
        if (isFloat) c.anim->setFloat("Speed_f", 0.8f); // a walk left over from earlier
        c.npc->append(k.act, 1.5f, k.speed);
        c.w.frames(1);
        // Reads either kind of parameter as a number, a bool as 1 or 0, to compare it with `held`.
        auto value = [&] {
            return isFloat ? c.anim->getFloat(k.parameter) : c.anim->getBool(k.parameter) ? 1 : 0;
        };
        EXPECT_FLOAT_EQ(value(), k.held);
        EXPECT_TRUE(c.npc->isActing);
        // Held for its time (1.5 s), then cleared and the character is free again.
        c.w.frames(88);
        // 1 + 88 = 89 frames have run, one short of 1.5 s. Three more take it past the end.
        EXPECT_FLOAT_EQ(value(), k.held);
        EXPECT_TRUE(c.npc->isActing);
        c.w.frames(3);
        EXPECT_FLOAT_EQ(value(), 0);
        EXPECT_FALSE(c.npc->isActing);
        // Only bool actions are remembered for a reset.
        EXPECT_EQ(c.npc->lastACtiveAnim, isFloat ? "" : k.parameter);
    }
}

// Even with no time to hold, the parameter is up for one frame. Clearing it takes the second
// frame, and the next action starts only in the third.
TEST(NPCActionsManger, ZeroTimeActionClearsNextFrameAndTheNextStartsAfter) {
    Character c;
    c.npc->append(NPCAction::Wave, 0, 0);
    c.npc->append(NPCAction::Move, 5, 0.5f);
    c.w.frames(1);
    EXPECT_TRUE(c.anim->getBool("isWaving"));
    c.w.frames(1);
    EXPECT_FALSE(c.anim->getBool("isWaving"));
    EXPECT_FLOAT_EQ(c.anim->getFloat("Speed_f"), 0);
    c.w.frames(1);
    EXPECT_FLOAT_EQ(c.anim->getFloat("Speed_f"), 0.5f);
}

TEST(NPCActionsManger, RotateTurnsByTheTotalInEitherDirection) {
    // For Rotate `time` is the angle in degrees and `speed` is degrees per second. Only the sign
    // of the speed gives the direction: -90 at 30 still turns to +90. 90 / 30 is 3 s or 180
    // frames, with three to spare; a zero angle is done within two.
    struct Case {
        float time, speed, expected;
        int frames;
    } cases[] = {{90, 30, 90, 183}, {90, -30, -90, 183}, {-90, 30, 90, 183}, {0, 30, 0, 2}};
    for (auto& k : cases) {
        Character c;
        c.npc->append(NPCAction::Rotate, k.time, k.speed);
        c.w.frames(k.frames);
        EXPECT_FALSE(c.npc->isActing) << k.time << " " << k.speed;
        // The last step is not clipped: over by less than one frame's turn.
        EXPECT_NEAR(c.yaw(), k.expected, 0.51f) << k.time << " " << k.speed;
        // Together with the check above this allows 90 to 90.51 degrees: never short, and over by
        // at most one frame's 0.5 degrees.
        EXPECT_GE(std::abs(c.yaw()), std::abs(k.expected) - 1e-3f);
    }
}

TEST(NPCActionsManger, RotateTakesTheTimeItsSpeedGives) {
    Character c;
    c.npc->append(NPCAction::Rotate, 90, 30);
    // 170 frames are about 2.8 s of the 3 s turn; 15 more go past its end.
    c.w.frames(170);
    EXPECT_TRUE(c.npc->isActing);
    c.w.frames(15);
    EXPECT_FALSE(c.npc->isActing);
}

TEST(NPCActionsManger, HeldActionsStandStillWhilePaused) {
    Character c;
    c.npc->append(NPCAction::Wave, 1, 0);
    c.npc->append(NPCAction::Rotate, 90, 30);
    c.w.frames(1);
    c.w->clock().timeScale = 0;
    // At a time scale of 0 frames still run but game time doesn't move. These 300 would be 5 s,
    // far more than the wave's 1 s.
    c.w.frames(300);
    EXPECT_TRUE(c.anim->getBool("isWaving"));
    c.w->clock().timeScale = 1;
    c.w.frames(62);
    EXPECT_FALSE(c.anim->getBool("isWaving"));
    float turnedBeforePause = c.yaw();
    c.w->clock().timeScale = 0;
    // With the clock running, 100 frames at 30 degrees per second would turn the character by 50
    // degrees.
    c.w.frames(100);
    EXPECT_FLOAT_EQ(c.yaw(), turnedBeforePause);
}

TEST(NPCActionsManger, LoopingQueueCyclesUntilReset) {
    Character c;
    c.npc->isLooping = true;
    c.npc->append(NPCAction::Wave, 0.5f, 0);
    c.npc->append(NPCAction::Dance, 0.5f, 0);
    std::vector<std::string> seen;
    // 200 frames are about 3.3 s, room for at least five actions of 0.5 s. A name is noted only
    // when it differs from the last one, so each entry stands for one action and the two must
    // alternate.
    for (int i = 0; i < 200; ++i) {
        c.w.frames(1);
        if (c.npc->isActing && (seen.empty() || seen.back() != c.npc->lastACtiveAnim))
            seen.push_back(c.npc->lastACtiveAnim);
    }
    ASSERT_GE(seen.size(), 5u);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], i % 2 ? "isDancing" : "isWaving");
    // Takes effect at once: the checks below run no frame in between.
    c.npc->ResetAllMovements();
    EXPECT_FALSE(c.anim->getBool("isWaving"));
    EXPECT_FALSE(c.anim->getBool("isDancing"));
    EXPECT_FALSE(c.npc->isLooping);
    EXPECT_TRUE(c.npc->ActingNode.empty());
    // A later append plays once.
    c.npc->append(NPCAction::Wave, 0.5f, 0);
    // Over three times the wave's 30 frames, so a queue still looping would be caught with the
    // action in it.
    c.w.frames(100);
    EXPECT_TRUE(c.npc->ActingNode.empty());
    EXPECT_FALSE(c.npc->isActing);
}

TEST(NPCActionsManger, ResetDuringAMoveLeavesTheWalkingSpeed) {
    Character c;
    c.npc->append(NPCAction::Move, 10, 0.5f);
    c.w.frames(5);
    c.npc->ResetAllMovements();
    // 700 frames are over 11 s, past the 10 s the move was given, so nothing left of it comes back
    // to clear the speed. Reset works from the remembered bool parameter, and a move leaves none.
    c.w.frames(700);
    EXPECT_FLOAT_EQ(c.anim->getFloat("Speed_f"), 0.5f);
    EXPECT_FALSE(c.npc->isActing);
}
