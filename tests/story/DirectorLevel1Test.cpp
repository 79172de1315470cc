#include "story/DirectorLevel1.hpp"

#include "TimelineScenes.hpp"
#include "engine/anim/Animator.hpp"
#include "story/NPCActionsManger.hpp"
#include "support/SceneFixture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

using namespace candy;
using candy::test::storyPathAsset;
using candy::test::TestWorld;

namespace {

// Level 1 without its shop: the prologue's character, five customers (copies of one template)
// with the animation parameters they use, the director and a hidden level-complete screen.
std::string levelText(int customers) {
    std::string list;
    std::string nodes;
    for (int k = 0; k < customers; ++k) {
        list += fmt::format(R"({}"#c{}/NPCActionsManger")", k ? ", " : "", k);
        nodes += fmt::format(R"(, {{"id": "c{0}", "name": "Customer{0}", "instance": "#customer"}})", k);
    }
    return fmt::format(R"({{
  "assets": [{{"id": "ctl", "class": "AnimatorController", "fields": {{
    "parameters": [{{"name": "Speed_f", "type": "Float"}}, {{"name": "isWaving", "type": "Bool"}},
                   {{"name": "IsWipingMouth", "type": "Bool"}}, {{"name": "isCheckingTime", "type": "Bool"}}],
    "layers": [{{"name": "Base", "states": [{{"name": "Idle"}}]}}]}}}}, {}],
  "templates": [{{"id": "customer", "name": "Customer", "components": [
    {{"class": "Animator", "fields": {{"controller": "#ctl"}}}}, {{"class": "NPCActionsManger"}}]}}],
  "nodes": [
    {{"id": "pro", "name": "Prologue", "instance": "#customer"}},
    {{"id": "complete", "name": "LevelComplete", "active": false}},
    {{"name": "Director", "components": [{{"class": "DirectorLevel1", "fields": {{
      "ProActors": ["#pro/NPCActionsManger"], "GameActors": [{}], "levelComplete": "#complete",
      "paths": "#walks"}}}}]}}{}
  ]
}})",
                       storyPathAsset("level_01_paths.json"), list, nodes);
}

constexpr CandyType kAsked[] = {CandyType::Donut, CandyType::PurplePop, CandyType::PurplePop,
                                CandyType::Donut, CandyType::PurplePop};

struct Level1 {
    TestWorld w;
    DirectorLevel1* director = nullptr;
    int frame = 0;

    Level1() {
        candy::test::loadSceneText(w, levelText(5));
        director = w->find("Director")->getComponent<DirectorLevel1>();
    }
    void frames(int n) {
        w.frames(n);
        frame += n;
    }
    // Steps until the director asks (at most `limit` frames); the frame it asked in.
    int untilAsked(int limit = 60 * 60) {
        for (int i = 0; i < limit && !director->paused; ++i)
            frames(1);
        return director->paused ? frame : -1;
    }
    // Asks, then is served with what it asked for.
    void serveNext() {
        ASSERT_NE(untilAsked(), -1);
        director->GiveCandy(director->expectedCandy);
        ASSERT_FALSE(director->paused);
    }
    Animator* animator(const std::string& name) { return w->find(name)->getComponent<Animator>(); }
    bool complete() { return w->find("LevelComplete")->activeSelf(); }
};

} // namespace

TEST(DirectorLevel1, TheServiceStartsThirtySevenSecondsInAndTheFirstCustomerAsksFiveLater) {
    Level1 l;
    // The prologue: its character checks the time from 3 s to 4 s (after 2 s of idling from 1 s).
    l.frames(3 * 60 + 5);
    EXPECT_TRUE(l.animator("Prologue")->getBool("isCheckingTime"));
    // The service begins with the first customer wiping its mouth, 37 s after the first frame.
    l.frames(37 * 60 - 3 - l.frame);
    EXPECT_FALSE(l.animator("Customer0")->getBool("IsWipingMouth"));
    l.frames(6);
    EXPECT_TRUE(l.animator("Customer0")->getBool("IsWipingMouth"));
    EXPECT_FALSE(l.director->paused);
    EXPECT_EQ(l.director->expectedCandy, CandyType::blockyNone);
    const int asked = l.untilAsked();
    EXPECT_NEAR(asked, 42 * 60, 3);
    EXPECT_EQ(l.director->expectedCandy, CandyType::Donut);
}

TEST(DirectorLevel1, PausedTheStoryStandsStillAndARequestKeepsWaiting) {
    Level1 l;
    l.frames(10 * 60);
    l.w->clock().timeScale = 0;
    l.frames(60 * 60);
    l.w->clock().timeScale = 1;
    // A minute of pause moves the first request back by a minute.
    EXPECT_NEAR(l.untilAsked(), (42 + 60) * 60, 3);
    l.w->clock().timeScale = 0;
    l.frames(10);
    l.director->GiveCandy(CandyType::Donut); // the one-frame waits still poll while paused
    l.frames(2);
    l.w->clock().timeScale = 1;
    EXPECT_FALSE(l.director->paused);
}

TEST(DirectorLevel1, FiveRequestsInTheirOrderThenTheLevelCompleteScreen) {
    Level1 l;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(l.untilAsked(), -1);
        EXPECT_EQ(l.director->expectedCandy, kAsked[k]);
        // A wrong kind changes nothing; the request waits as long as it takes.
        l.director->GiveCandy(kAsked[k] == CandyType::Donut ? CandyType::PurplePop : CandyType::Donut);
        l.frames(20 * 60);
        EXPECT_TRUE(l.director->paused);
        EXPECT_FALSE(l.complete());
        l.director->GiveCandy(kAsked[k]);
        EXPECT_FALSE(l.director->paused);
    }
    // The last customer leaves (4 s), then the level-complete screen shows.
    l.frames(4 * 60 - 3);
    EXPECT_FALSE(l.complete());
    l.frames(6);
    EXPECT_TRUE(l.complete());
}

// A candy of the asked kind handed over before the customer has asked counts for nothing: the
// request opens when the customer talks and waits for a new hand-over.
TEST(DirectorLevel1, HandOversBeforeTheRequestOpensCountForNothing) {
    struct Case {
        const char* when;
        int served;    // customers served before the early hand-over
        int afterward; // frames after the last serving (or the level's start) it comes
        CandyType kind;
    } cases[] = {
        {"during the prologue, the first customer's kind", 0, 20 * 60, CandyType::Donut},
        {"while the first customer wipes its mouth", 0, 39 * 60, CandyType::Donut},
        {"at once after the first serving, the next customer's kind", 1, 0, CandyType::PurplePop},
        {"while the second customer walks up", 1, 5 * 60, CandyType::PurplePop},
        // The second and third customers ask for the same kind: the second's candy does not
        // carry over to the third.
        {"again right after the same kind was served", 2, 1, CandyType::PurplePop},
        {"the frame before the fourth customer asks", 3, 7 * 60 - 2, CandyType::Donut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Level1 l;
        for (int k = 0; k < c.served; ++k)
            l.serveNext();
        l.frames(c.afterward);
        ASSERT_FALSE(l.director->paused) << "the request opened before the hand-over";
        l.director->GiveCandy(c.kind);
        l.director->GiveCandy(c.kind);
        ASSERT_NE(l.untilAsked(), -1);
        EXPECT_EQ(l.director->expectedCandy, c.kind);
        l.frames(30 * 60);
        EXPECT_TRUE(l.director->paused);
        EXPECT_EQ(l.director->expectedCandy, c.kind);
    }
}

TEST(DirectorLevel1, HandOversAfterTheLastCustomerChangeNothing) {
    Level1 l;
    for (int k = 0; k < 5; ++k)
        l.serveNext();
    // A second candy of the kind just served, while nobody else is waiting.
    l.director->GiveCandy(CandyType::PurplePop);
    l.director->GiveCandy(CandyType::Donut);
    EXPECT_FALSE(l.director->paused);
    l.frames(10 * 60);
    EXPECT_TRUE(l.complete());
    l.director->GiveCandy(CandyType::PurplePop);
    l.frames(60);
    EXPECT_FALSE(l.director->paused);
    EXPECT_EQ(l.director->expectedCandy, CandyType::PurplePop);
}

TEST(DirectorLevel1, LevelDataWithoutItsCharactersIsRefused) {
    struct Case {
        std::string scene;
        const char* error;
    } cases[] = {
        {levelText(4), "test.json: nodes[2].components[0]: DirectorLevel1: GameActors: expected at least 5 "
                       "customers, got 4"},
        {levelText(0), "test.json: nodes[2].components[0]: DirectorLevel1: GameActors: expected at least 5 "
                       "customers, got 0"},
        {[] {
             std::string s = levelText(5);
             s.replace(s.find(R"("ProActors": ["#pro/NPCActionsManger"])"),
                       std::string(R"("ProActors": ["#pro/NPCActionsManger"])").size(), R"("ProActors": [])");
             return s;
         }(),
         "test.json: nodes[2].components[0]: DirectorLevel1: ProActors: expected the prologue's character, "
         "got "
         "an empty list"},
        {[] {
             std::string s = levelText(5);
             s.replace(s.find(R"("paths": "#walks")"), std::string(R"("paths": "#walks")").size(),
                       R"("paths": null)");
             return s;
         }(),
         "test.json: nodes[2].components[0]: DirectorLevel1: paths: expected the level's walks (a "
         "StoryPath), got "
         "none"},
        {[] {
             std::string s = levelText(5);
             s.replace(s.find(R"("name":"customer5.toCounter")"),
                       std::string(R"("name":"customer5.toCounter")").size(),
                       R"("name":"customer6.toCounter")");
             return s;
         }(),
         "test.json: nodes[2].components[0]: DirectorLevel1: paths: expected the walks \"prologue.toShop\", "
         "\"prologue.intoShop\", \"customer2.toCounter\", \"customer3.toCounter\", \"customer4.toCounter\", "
         "\"customer5.toCounter\" and \"customer.walkOff\" in walks, missing \"customer5.toCounter\""},
    };
    for (const Case& c : cases) {
        TestWorld w;
        EXPECT_EQ(candy::test::sceneError(w, c.scene), c.error);
    }
    TestWorld w;
    EXPECT_EQ(candy::test::sceneError(w, levelText(6)), "");
}
