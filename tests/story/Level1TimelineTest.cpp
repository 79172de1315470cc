// Level 1's whole story, frame by frame: every line, every gesture, walk and turn of the prologue
// and of the five customers, the panel, the hint and the level-complete screen, each in the frame
// the level's timeline puts it. Each customer is served one second after it asks.

#include "Timeline.hpp"
#include "TimelineScenes.hpp"

#include "story/DirectorLevel1.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

std::string level1() {
    std::string customers, list;
    for (int k = 0; k < 5; ++k) {
        customers += ", " + timelineCharacter(fmt::format("c{}", k), fmt::format("Customer{}", k));
        list += fmt::format(R"({}"#c{}/NPCActionsManger")", k ? ", " : "", k);
    }
    return fmt::format(R"({{"assets": [{}, {}],
  "nodes": [{}, {},
    {{"id": "complete", "name": "LevelComplete", "active": false}},
    {{"name": "Director", "components": [{{"class": "DirectorLevel1", "fields": {{
      "ProActors": ["#pro/NPCActionsManger"], "GameActors": [{}], "levelComplete": "#complete",
      "paths": "#walks"}}}}]}}{}]}})",
                       kTimelineAssets, storyPathAsset("level_01_paths.json"), kTimelinePanelAndHint,
                       timelineCharacter("pro", "Prologue"), list, customers);
}

} // namespace

TEST(Level1Timeline, EveryLineGestureWalkAndTurnInItsFrame) {
    TestWorld w;
    loadSceneText(w, level1());
    auto* director = w->find("Director")->getComponent<DirectorLevel1>();
    Timeline t(w);
    t.watchCharacter(w->find("Prologue"));
    for (int k = 0; k < 5; ++k)
        t.watchCharacter(w->find(fmt::format("Customer{}", k)));
    t.watch("Panel", [a = w->find("Panel")->getComponent<Animator>()] { return a->currentStateName(); });
    t.watchShown("Hand", w->find("Hand"));
    t.watchShown("LevelComplete", w->find("LevelComplete"));
    // Served one second (60 frames) after each request, from the frame the line shows in.
    const int asks[] = {at(42), 3002, 3483, 3964, 4445};
    const CandyType kinds[] = {CandyType::Donut, CandyType::PurplePop, CandyType::PurplePop, CandyType::Donut,
                               CandyType::PurplePop};
    for (int k = 0; k < 5; ++k)
        t.after(asks[k] + 60, [director, kind = kinds[k]] { director->GiveCandy(kind); });
    t.runTo(4760);

    const std::vector<Moment> expected = {
        // The prologue: idle 2 s, check the time 1 s, idle 2 s, then the three turns and walks.
        {at(1), "Prologue says \"I want to eat this candy.\""},
        {at(1), "Prologue's bubble Open"},
        {183, "Prologue isCheckingTime on"},
        {at(4), "Prologue says \"Let's go to shop.\""},
        {243, "Prologue isCheckingTime off"},
        {365, "Prologue turns"}, // 140 degrees at 60 a second: 140 frames
        {505, "Prologue stops turning"},
        {506, "Prologue walks at 1"},
        {at(9), "Prologue's bubble Closed"},
        {1226, "Prologue stands"},
        {1227, "Prologue turns"}, // 90 at 30: 180 frames
        {1407, "Prologue stops turning"},
        {1408, "Prologue walks at 0.5"},
        // The service, 37 s in: the panel, the first customer wiping its mouth, its request 5 s on.
        {at(37), "Panel Shown"},
        {at(37) + 1, "Customer0 IsWipingMouth on"},
        {at(37) + 30, "Panel Hidden"},
        {at(38) + 1, "Customer0 IsWipingMouth off"},
        {at(42), "Customer0 says \"I need a donut for my 2 years old.\""},
        {at(42), "Customer0's bubble Open"},
        {at(42), "Hand shown"},
        {2548, "Prologue stands"},
        {2549, "Prologue turns"}, // 125 at 30: 250 frames
        // Served: the hint goes, the customer thanks, turns away for 3 s and walks off.
        {2582, "Customer0 says \"Thanks\""},
        {2582, "Hand hidden"},
        {2583, "Customer0 turns"},
        {2763, "Customer0 stops turning"},
        {2764, "Customer0 walks at 0.5"},
        {2799, "Prologue stops turning"},
        {2800, "Prologue walks at 0.5"},
        // 4 s after the thanks: the fourth in line waves, the second walks up 1 s and asks 3 s on.
        {2823, "Customer1 walks at 0.5"},
        {2823, "Customer3 isWaving on"},
        {2883, "Customer1 stands"},
        {2883, "Customer3 isWaving off"},
        {2980, "Prologue stands"},
        {3002, "Customer1 says \"I want the purple candy.\""},
        {3002, "Customer1's bubble Open"},
        {3063, "Customer1 says \"Wow Thats Tasty \n :)\""},
        {3064, "Customer1 turns"},
        {3244, "Customer1 stops turning"},
        {3245, "Customer1 walks at 0.5"},
        {3304, "Customer2 walks at 0.5"},
        {3424, "Customer2 stands"},
        {3483, "Customer2 says \"I need the best selling purple pop.\""},
        {3483, "Customer2's bubble Open"},
        {3544, "Customer2 says \"Well that tasted Horible.\""},
        {3545, "Customer2 turns"},
        {3725, "Customer2 stops turning"},
        {3726, "Customer2 walks at 0.5"},
        // The last in line waves while the fourth walks up 3 s.
        {3785, "Customer3 walks at 0.5"},
        {3785, "Customer4 isWaving on"},
        {3845, "Customer4 isWaving off"},
        {3964, "Customer3 says \"My teeth are dead. Donut will work.\""},
        {3964, "Customer3's bubble Open"},
        {3965, "Customer3 stands"},
        {4025, "Customer3 says \"Awesome\""},
        {4026, "Customer3 turns"},
        {4206, "Customer3 stops turning"},
        {4207, "Customer3 walks at 0.5"},
        // The last walks up 5 s but asks after 3, and turns away only when its walk is over.
        {4266, "Customer4 walks at 0.5"},
        {4445, "Customer4 says \"I want this candy.\""},
        {4445, "Customer4's bubble Open"},
        {4506, "Customer4 says \"I was in line from about an hour.\""},
        {4566, "Customer4 stands"},
        {4567, "Customer4 turns"},
        {4746, "LevelComplete shown"},
        {4747, "Customer4 stops turning"},
        {4748, "Customer4 walks at 0.5"},
    };
    auto sorted = [](std::vector<Moment> m) {
        std::stable_sort(m.begin(), m.end(), [](const Moment& a, const Moment& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.what < b.what;
        });
        return m;
    };
    EXPECT_EQ(listed(sorted(t.moments)), listed(sorted(expected)));
}
