/*
 * Feeds key presses through Input and checks the axis values that come out. Each test asks its
 * world for the KeyboardAxes service, presses keys, runs a frame and only then reads the axis. The
 * bindings are the built-in ones until applySettings adds, changes or removes some.
 */
#include "engine/input/KeyboardAxes.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Settings.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

namespace candy::test {

TEST(KeyboardAxes, HeldKeysDriveTheirAxesAndOppositeKeysCancel) {
    TestWorld w;
    w->service<KeyboardAxes>();
    Input& in = w->input();
    struct Case {
        std::vector<const char*> held;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},           {{"Left"}, -1, 0}, {{"D"}, 1, 0},          {{"Left", "Right"}, 0, 0},
        {{"Up", "A"}, -1, 1}, {{"S"}, 0, -1},    {{"Left", "A"}, -1, 0}, // two keys for one direction stay
                                                                         // within -1..1
    };
    for (const Case& c : cases) {
        for (const char* k : c.held)
            in.pressKey(k);
        w.frames(1);
        EXPECT_EQ(in.axis("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(in.axis("Vertical"), c.vertical) << c.held.size();
        for (const char* k : c.held)
            in.releaseKey(k);
    }
    // The last case held both Left and A, so a reading of 0 here needs both releases to have been
    // seen.
    w.frames(1);
    EXPECT_EQ(in.axis("Horizontal"), 0);
}

TEST(KeyboardAxes, KeyboardAddsToOtherSourcesOfTheSameAxis) {
    TestWorld w;
    w->service<KeyboardAxes>();
    // Sources of one axis are summed: 0.5 from the script and -1 from Left make -0.5.
    w->input().setAxis("Horizontal", 0.5f, Input::kScript);
    w->input().pressKey("Left");
    w.frames(1);
    EXPECT_FLOAT_EQ(w->input().axis("Horizontal"), -0.5f);
}

TEST(KeyboardAxes, SettingsAddChangeAndRemoveBindings) {
    TestWorld w;
    auto& axes = w->service<KeyboardAxes>();
    Settings s;
    std::string error;
    // The name holds the axis and then the key; the value is what the key gives while held, and 0
    // removes the binding.
    ASSERT_TRUE(s.applyOverride("input.keys.Boom.I=1", error)) << error;
    ASSERT_TRUE(s.applyOverride("input.keys.Boom.K=-0.5", error)) << error;
    ASSERT_TRUE(s.applyOverride("input.keys.Horizontal.A=0", error)) << error;
    ASSERT_TRUE(axes.applySettings(s, error)) << error;
    Input& in = w->input();
    in.pressKey("K");
    in.pressKey("A");
    w.frames(1);
    EXPECT_FLOAT_EQ(in.axis("Boom"), -0.5f);
    EXPECT_EQ(in.axis("Horizontal"), 0) << "A was unbound";

    // applyOverride accepts a name without a key; applySettings is what refuses it.
    Settings bad;
    ASSERT_TRUE(bad.applyOverride("input.keys.Boom=1", error));
    EXPECT_FALSE(axes.applySettings(bad, error));
    EXPECT_NE(error.find("input.keys.Boom"), std::string::npos) << error;
}

} // namespace candy::test
