#include "story/giveCandytoCustomers.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "engine/ui/Image.hpp"
#include "flow/fadeOnCall.hpp"
#include "story/ld10.hpp"
#include "story/ld6.hpp"
#include "support/TestWorld.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

constexpr int kDuration = 3;

// The candy bus's round: a director, a fader, the bus, and `stops` stops 10 m apart along x,
// each with a marker and a hidden hand-over scene; a ball (not the bus) to carry into a stop.
struct Round {
    TestWorld w;
    ld10* game = w.node("Director")->addComponent<ld10>();
    Node* complete = w.node("LevelComplete");
    fadeOnCall* fader = w.node("Fader")->addComponent<fadeOnCall>();
    Node* cover = w.node("Cover");
    Node* bus = w.node("Bus");
    WheeledVehicle* vehicle = nullptr;
    Node* ball = w.node("Ball");
    int stops;

    explicit Round(int stops_ = 3, int total = 3) : stops(stops_) {
        game->totalObjectives = total;
        game->LevelComplete = complete;
        complete->setActive(false);
        cover->addComponent<Image>();
        fader->fadeImage = cover;
        bus->setPosition({0, 0, -50});
        bus->addComponent<Rigidbody>()->isKinematic = true;
        vehicle = bus->addComponent<WheeledVehicle>();
        ball->setPosition({-5, 0, 0});
        ball->addComponent<SphereCollider>()->radius = 0.3f;
        ball->addComponent<Rigidbody>()->isKinematic = true;
        for (int k = 0; k < stops; ++k) {
            Node* stop = w.node(fmt::format("Stop{}", k));
            stop->setPosition({10.0f * k, 0, 0});
            stop->addComponent<BoxCollider>()->isTrigger = true;
            auto* give = stop->addComponent<giveCandytoCustomers>();
            give->rc = vehicle;
            give->fdr = fader;
            give->controllAbleBus = bus;
            give->game = game;
            give->duration = kDuration;
            give->marker = w.node("Marker", stop);
            Node* scene = w.node(fmt::format("HandOver{}", k));
            scene->setActive(false);
            give->level = scene;
        }
        w.seconds(3); // the level's opening fade is over
    }
    // Carries the ball into stop k (or just out of it again, beside it).
    void enter(int k) { carry({10.0f * k, 0, 0}); }
    void leave(int k) { carry({10.0f * k - 3, 0, 0}); }
    void carry(Vector3 to) {
        ball->setPosition(to);
        w.frames(2);
    }
    Node* stop(int k) { return w->find(fmt::format("Stop{}", k)); }
    bool covered() { return cover->activeSelf() && cover->getComponent<Image>()->color.a > 0.9f; }
    bool clear() { return !cover->activeSelf(); }
};

} // namespace

TEST(giveCandytoCustomers, AnyBodyStartsTheHandOverWhichCoversSwapsCountsAndDestroysTheStop) {
    Round r;
    EXPECT_EQ(r.game->current, 0);
    r.enter(0);
    // At once: the marker goes, the player cannot drive, the screen begins to cover.
    EXPECT_FALSE(r.stop(0)->findChild("Marker")->activeSelf());
    EXPECT_FALSE(r.vehicle->canControl);
    EXPECT_TRUE(r.cover->activeSelf());
    EXPECT_TRUE(r.bus->activeSelf());
    r.w.seconds(2.05);
    // Covered: the bus gives way to the hand-over scene behind the cover.
    EXPECT_TRUE(r.covered());
    EXPECT_FALSE(r.bus->activeSelf());
    EXPECT_TRUE(r.w->find("HandOver0")->activeSelf());
    r.w.seconds(kDuration + 1.9);
    EXPECT_NE(r.stop(0), nullptr);
    EXPECT_EQ(r.game->current, 0);
    // duration + 4 s after the body came: bus back, under control, stop counted and gone.
    r.w.seconds(0.2);
    EXPECT_TRUE(r.covered());
    EXPECT_TRUE(r.bus->activeSelf());
    EXPECT_FALSE(r.w->find("HandOver0")->activeSelf());
    EXPECT_TRUE(r.vehicle->canControl);
    EXPECT_EQ(r.game->current, 1);
    EXPECT_EQ(r.stop(0), nullptr);
    // The fade the stop started outlives it and clears the screen.
    r.w.seconds(2.1);
    EXPECT_TRUE(r.clear());
    EXPECT_FALSE(r.complete->activeSelf());
}

TEST(giveCandytoCustomers, AStopEnteredAgainDuringItsHandOverIsServedOnce) {
    Round r;
    r.enter(1);
    r.leave(1);
    r.w.seconds(1);
    r.enter(1); // a second hand-over on top of the first
    r.leave(1);
    r.w.seconds(kDuration + 3);
    EXPECT_EQ(r.stop(1), nullptr);
    EXPECT_EQ(r.game->current, 1);
    r.w.seconds(kDuration + 5);
    EXPECT_EQ(r.game->current, 1);
    EXPECT_TRUE(r.bus->activeSelf());
    EXPECT_TRUE(r.vehicle->canControl);
    EXPECT_TRUE(r.clear());
}

TEST(ld10, CompletesOnlyWhenTheServedStopsReachTotalObjectivesExactly) {
    struct Case {
        int stops, total;
        bool completes;
    };
    for (Case c : {Case{3, 3, true}, Case{1, 1, true}, Case{3, 4, false}, Case{2, 0, false}}) {
        SCOPED_TRACE(fmt::format("{} stops, {} to serve", c.stops, c.total));
        Round r(c.stops, c.total);
        for (int k = 0; k < c.stops; ++k) {
            EXPECT_FALSE(r.complete->activeSelf());
            r.enter(k);
            r.leave(k);
            r.w.seconds(kDuration + 6.1); // to the end of the fade back
        }
        EXPECT_EQ(r.game->current, c.stops);
        EXPECT_EQ(r.complete->activeSelf(), c.completes);
        EXPECT_TRUE(r.clear());
    }
}

TEST(ld6, TheFirstBodyOfAnyKindInTheGoalCompletesTheLevel) {
    TestWorld w;
    Node* complete = w.node("LevelComplete");
    complete->setActive(false);
    Node* goal = w.node("Goal");
    goal->addComponent<BoxCollider>()->isTrigger = true;
    goal->addComponent<ld6>()->levelComplete = complete;
    Node* rock = w.node("Rock");
    rock->setPosition({0, 3, 0});
    rock->addComponent<SphereCollider>()->radius = 0.3f;
    rock->addComponent<Rigidbody>(); // falls in by itself
    w.seconds(0.3);
    EXPECT_FALSE(complete->activeSelf());
    w.seconds(1);
    EXPECT_TRUE(complete->activeSelf());
}
