// Turns in the frames they take: a turn of no angle ends in the frame it starts, without turning,
// and the next action starts at the next update; a turn of A degrees at R a second takes
// ceil(A / (R / 60)) frames, its sign only choosing the way.

#include "Timeline.hpp"
#include "TimelineScenes.hpp"

#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

TEST(TurnTiming, EachTurnTakesItsFramesAndAZeroTurnNone) {
    struct Case {
        float degrees, rate;
        int frames; // turning; the walk after it starts the frame after the turn ends
    } cases[] = {{0, 30, 0},     {-0.0f, 45, 0}, {0.5f, 30, 1},  {0.6f, 30, 2}, {90, 30, 180},
                 {90, -30, 180}, {-90, 30, 180}, {140, 60, 140}, {70, -45, 94}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} at {}", c.degrees, c.rate));
        TestWorld w;
        loadSceneText(w, fmt::format(R"({{"assets": [{}], "nodes": [{}]}})", kTimelineAssets,
                                     timelineCharacter("p", "Person")));
        Node* person = w->find("Person");
        auto* actor = person->getComponent<NPCActionsManger>();
        actor->append(NPCAction::Rotate, c.degrees, c.rate);
        actor->append(NPCAction::Move, 1, 0.5f);
        Timeline t(w);
        t.watchCharacter(person);
        t.runTo(c.frames + 70);
        std::vector<Moment> expected;
        if (c.frames > 0) expected = {{1, "Person turns"}, {c.frames + 1, "Person stops turning"}};
        // The turn's routine ends in the frame after its last step; a turn of nothing, in its first.
        const int walk = c.frames > 0 ? c.frames + 2 : 2;
        expected.push_back({walk, "Person walks at 0.5"});
        expected.push_back({walk + 60, "Person stands"});
        EXPECT_EQ(listed(t.moments), listed(expected));
        const float turned = signedAngle(person->localEulerAngles().y);
        EXPECT_GE(std::abs(turned), std::abs(c.degrees) - 1e-3f);
        EXPECT_LT(std::abs(turned), std::abs(c.degrees) + std::abs(c.rate) / 60 + 1e-3f);
        if (c.frames > 0) {
            EXPECT_EQ(turned > 0, c.rate > 0) << turned; // the rate's sign gives the way
        }
    }
}
