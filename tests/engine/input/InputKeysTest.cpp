#include "engine/core/Input.hpp"

#include <gtest/gtest.h>

namespace candy::test {

// A layer over the game takes a key's press: nobody after it sees the press, and the key reads as
// not held until it is released; then it works as before.
TEST(InputKeys, AConsumedPressIsGoneForTheFrameAndTheKeyStaysTakenUntilReleased) {
    Input in;
    in.pressKey("Escape");
    in.pressKey("Left");
    in.beginFrame();
    EXPECT_FALSE(in.consumeKeyPress("Space")) << "a key not pressed this frame cannot be taken";
    EXPECT_TRUE(in.consumeKeyPress("Escape"));
    EXPECT_FALSE(in.consumeKeyPress("Escape")) << "only the first asker gets it";
    EXPECT_FALSE(in.keyPressedThisFrame("Escape"));
    EXPECT_FALSE(in.keyHeld("Escape"));
    EXPECT_TRUE(in.keyPressedThisFrame("Left")) << "other keys are left alone";
    EXPECT_TRUE(in.keyHeld("Left"));

    in.beginFrame(); // still held
    EXPECT_FALSE(in.keyHeld("Escape"));
    EXPECT_FALSE(in.keyPressedThisFrame("Escape"));
    EXPECT_FALSE(in.consumeKeyPress("Escape")) << "a held key has no new press";

    in.releaseKey("Escape");
    in.beginFrame();
    in.pressKey("Escape");
    in.beginFrame();
    EXPECT_TRUE(in.keyPressedThisFrame("Escape")) << "pressed again, the key is the game's";
    EXPECT_TRUE(in.keyHeld("Escape"));
}

TEST(InputKeys, ATappedKeyCanBeTakenAndTheNextTapIsNew) {
    Input in;
    in.tapKey("Escape");
    in.beginFrame();
    EXPECT_TRUE(in.consumeKeyPress("Escape"));
    EXPECT_FALSE(in.keyPressedThisFrame("Escape"));
    in.tapKey("Escape");
    in.beginFrame();
    EXPECT_TRUE(in.keyPressedThisFrame("Escape"));
    in.beginFrame();
    EXPECT_FALSE(in.keyPressedThisFrame("Escape"));
}

} // namespace candy::test
