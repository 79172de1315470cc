// The fuel clock counts one second every quarter second of scaled time and keeps its hours
// within a day; the needle's rate follows the vehicle's whole-number speed.

#include "machines/Petrol.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "machines/MachineRig.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

TEST(Petrol, TheClockTextIsTwoDigitsAFieldWithHoursWithinADay) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{1, "00:00:01"},         {59, "00:00:59"},
                 {60, "00:01:00"},        {3599, "00:59:59"},
                 {3600, "01:00:00"},      {23 * 3600 + 3599, "23:59:59"},
                 {24 * 3600, "00:00:00"}, {25 * 3600 + 61, "01:01:01"}};
    for (auto& c : cases)
        EXPECT_EQ(Petrol::clockText(c.seconds), c.text) << c.seconds;
}

TEST(Petrol, TheNeedleRateComesFromTheTruncatedSpeed) {
    struct Case {
        float speed, rate;
    } cases[] = {{4.9f, 64}, {4, 64}, {0.99f, 0}, {5, 80}, {1, 16}, {12.5f, 192}};
    for (auto& c : cases)
        EXPECT_FLOAT_EQ(Petrol::needleRate(c.speed), c.rate) << c.speed;
}

TEST(Petrol, TheClockStartsAtOneAndCountsFourSecondsASecondOfPlay) {
    MachineRig r;
    Node* label = r.w.node("Clock");
    auto* text = label->addComponent<Text>();
    auto* p = r.root->addComponent<Petrol>();
    p->time = Ref<Text>(text);
    r.w.frames(1);
    EXPECT_EQ(text->text, "00:00:01");
    r.w.seconds(10);
    // Each call comes 0.25 s after the last ran, so frame timing can only lag.
    EXPECT_GE(p->counted(), 39);
    EXPECT_LE(p->counted(), 41);
    EXPECT_EQ(text->text, Petrol::clockText(p->counted()));
    // Stopped time stops the clock.
    int before = p->counted();
    r.w->clock().timeScale = 0;
    r.w.seconds(2);
    EXPECT_EQ(p->counted(), before);
}
