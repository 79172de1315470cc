// Level 5's whole story, frame by frame: the prologue's lines and walks, the four children set
// walking 3 s apart, the 4 + 4 s fade with the change of view 2 s into it, and every request with
// its colour, the machine's work and the child's goodbye, each in the frame the level's timeline
// puts it. Each child is served one second after it asks.

#include "Timeline.hpp"
#include "TimelineScenes.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "story/Level5Director.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

const char* kNames[] = {"Visitor", "Owner", "Child2", "Child3", "Child4", "Child5"};

std::string level5() {
    std::string people, list;
    for (int k = 0; k < 6; ++k) {
        people += ", " + timelineCharacter(fmt::format("p{}", k), kNames[k]);
        list += fmt::format(R"({}"#p{}/NPCActionsManger")", k ? ", " : "", k);
    }
    return fmt::format(R"({{"assets": [{},
    {{"id": "machineCtl", "class": "AnimatorController", "fields": {{
      "parameters": [{{"name": "work", "type": "Trigger"}}],
      "layers": [{{"name": "Base", "states": [{{"name": "Idle"}}, {{"name": "Work", "clip": {{"length": 1, "tracks": []}}}}],
        "transitions": [{{"from": "Idle", "to": "Work", "conditions": [{{"parameter": "work", "mode": "If"}}]}},
                        {{"from": "Work", "to": "Idle", "hasExitTime": true, "exitTime": 1}}]}}]}}}},
    {{"id": "white", "class": "Material"}}, {{"id": "pink", "class": "Material"}},
    {{"id": "green", "class": "Material"}}, {{"id": "blue", "class": "Material"}}, {{"id": "grey", "class": "Material"}},
    {}],
  "nodes": [{},
    {{"name": "StoryCam", "tag": "MainCamera", "components": [{{"class": "Camera"}}]}},
    {{"id": "gameCam", "name": "GameCam", "active": false, "components": [{{"class": "Camera"}}]}},
    {{"id": "fade", "name": "Fade", "components": [
      {{"class": "fadeOnCall", "fields": {{"timetoFadeIN": 0, "timetoFadeOut": 0.5, "fadeImage": "#cover"}}}}],
      "children": [{{"id": "cover", "name": "Cover", "components": [{{"class": "RectLayout"}}, {{"class": "Image"}}]}}]}},
    {{"id": "machine", "name": "Machine", "components": [{{"class": "Animator", "fields": {{"controller": "#machineCtl"}}}}]}},
    {{"id": "r0", "name": "Treat", "components": [{{"class": "MeshRenderer", "fields": {{"material": "#grey"}}}}]}},
    {{"id": "complete", "name": "LevelComplete", "active": false}},
    {{"name": "Director", "components": [{{"class": "Level5Director", "fields": {{
      "ProActors": [{}], "GameplayCamera": "#gameCam", "fdr": "#fade/fadeOnCall",
      "candyMachine": "#machine/Animator", "levelComplete": "#complete",
      "mr": ["#r0/MeshRenderer"], "mats": ["#white", "#pink", "#green", "#blue"], "paths": "#walks"}}}}]}}{}]}})",
                       kTimelineAssets, storyPathAsset("level_05_paths.json"), kTimelinePanelAndHint, list,
                       people);
}

} // namespace

TEST(Level5Timeline, EveryLineReleaseAndRequestInItsFrame) {
    TestWorld w;
    loadSceneText(w, level5());
    auto* director = w->find("Director")->getComponent<Level5Director>();
    Timeline t(w);
    for (const char* name : kNames)
        t.watchCharacter(w->find(name));
    t.watch("Panel", [a = w->find("Panel")->getComponent<Animator>()] { return a->currentStateName(); });
    t.watch("Machine", [a = w->find("Machine")->getComponent<Animator>()] { return a->currentStateName(); });
    t.watch("Treat", [director, r = w->find("Treat")->getComponent<MeshRenderer>()] {
        const char* colours[] = {"white", "pink", "green", "blue"};
        for (size_t i = 0; i < 4; ++i)
            if (r->sharedMaterial() == director->mats[i].get()) return std::string("turns ") + colours[i];
        return std::string("grey");
    });
    for (const char* name : {"StoryCam", "GameCam", "Cover", "Hand", "LevelComplete", "Visitor", "Owner"})
        t.watchShown(name, w->find(name));
    const int asks[] = {at(74), 5102, 5763, 6424};
    const CandyType kinds[] = {CandyType::White, CandyType::Purple, CandyType::Blue, CandyType::Green};
    for (int k = 0; k < 4; ++k)
        t.after(asks[k] + 60, [director, kind = kinds[k]] { director->GiveCandy(kind); });
    t.runTo(6920);

    // A child released at frame r: 5 s at speed 1, 70 degrees at -45 (94 frames), 7 s at 0.5,
    // 80 at -45 (107 frames).
    auto released = [](const char* child, int r) {
        const std::string c = child;
        return std::vector<Moment>{{r + 1, c + " walks at 1"},     {r + 301, c + " stands"},
                                   {r + 302, c + " turns"},        {r + 396, c + " stops turning"},
                                   {r + 397, c + " walks at 0.5"}, {r + 817, c + " stands"},
                                   {r + 818, c + " turns"},        {r + 925, c + " stops turning"}};
    };
    // A served child's goodbye said at frame g: it turns away 90 at 30 (180 frames) and walks off.
    auto goodbye = [](const char* child, int g, const char* line) {
        const std::string c = child;
        return std::vector<Moment>{{g, c + " says \"" + line + "\""},
                                   {g + 1, c + " turns"},
                                   {g + 181, c + " stops turning"},
                                   {g + 182, c + " walks at 0.5"}};
    };
    std::vector<Moment> expected = {
        {at(0.5) + 1, "Cover hidden"}, // the level's opening fade, 0.5 s here
        // The prologue.
        {at(1) + 1, "Visitor walks at 0.5"},
        {at(13) + 1, "Visitor stands"},
        {at(13) + 2, "Visitor turns"}, // 60 at 30: 120 frames, then 2 s idle
        {at(15), "Owner says \"Hi,\""},
        {at(15), "Owner's bubble Open"},
        {at(15) + 1, "Owner isWaving on"},
        {at(15) + 2, "Visitor stops turning"},
        {at(17) + 1, "Owner isWaving off"},
        {at(17) + 4, "Visitor walks at 0.5"}, // after the 2 s idle
        {at(17) + 4 + 270, "Visitor stands"},
        {at(20), "Visitor says \"Hi,What happened to your shop?\""},
        {at(20), "Visitor's bubble Open"},
        {at(23), "Owner says \"I got short on Cash. I need more money for Interior items.\""},
        {at(23), "Visitor's bubble Closed"},
        {at(28), "Owner says \"Its alomost time for school ring.\""},
        {at(31), "Owner says \"Can you help me to sell candy!\""},
        {at(34), "Visitor says \"Sure why not?\""},
        {at(34), "Visitor's bubble Open"},
        // 12 s after the last release the fade; 2 s into it the view changes.
        {at(67), "Cover shown"},
        {at(69), "StoryCam hidden"},
        {at(69), "GameCam shown"},
        {at(69), "Visitor hidden"},
        {at(69), "Owner hidden"},
        {at(69), "Hand shown"},
        {at(69), "Treat turns white"},
        {at(69), "Panel Shown"},
        {at(69) + 1, "Child2 IsWipingMouth on"},
        {at(69) + 30, "Panel Hidden"},
        {at(70) + 1, "Child2 IsWipingMouth off"},
        {at(74), "Child2 says \"Need a White one.\""},
        {at(74), "Child2's bubble Open"},
        {at(75), "Cover hidden"},
        // Served: the hint goes and the machine works 3 s, then the goodbye.
        {at(75) + 1, "Hand hidden"},
        {at(75) + 1, "Machine Work"},
        {at(76) + 1, "Machine Idle"},
        // 4 s after it the next in line but one waves, the next walks up 1 s and asks 3 s on.
        {4923, "Child3 walks at 0.5"},
        {4923, "Child4 isWaving on"},
        {4983, "Child3 stands"},
        {4983, "Child4 isWaving off"},
        {5102, "Child3 says \"I want the pink cotton candy.\""},
        {5102, "Child3's bubble Open"},
        {5102, "Treat turns pink"},
        {5163, "Machine Work"},
        {5223, "Machine Idle"},
        {5584, "Child4 walks at 0.5"},
        {5704, "Child4 stands"},
        {5763, "Child4 says \"I want blue candy.\""},
        {5763, "Child4's bubble Open"},
        {5763, "Treat turns blue"},
        {5824, "Machine Work"},
        {5884, "Machine Idle"},
        // The last child waves, then walks up 3 s; its colour comes with its candy.
        {6245, "Child5 isWaving on"},
        {6305, "Child5 isWaving off"},
        {6306, "Child5 walks at 0.5"},
        {6424, "Child5 says \"Uncle I want green one.\""},
        {6424, "Child5's bubble Open"},
        {6485, "Treat turns green"},
        {6485, "Machine Work"},
        {6486, "Child5 stands"},
        {6545, "Machine Idle"},
        {6905, "LevelComplete shown"},
    };
    for (auto more : {released("Child2", at(43)), released("Child3", at(46)), released("Child4", at(49)),
                      released("Child5", at(52)), goodbye("Child2", at(75) + 181, "Thanks"),
                      goodbye("Child3", 5343, "Wow Thats Tasty \n :)"), goodbye("Child4", 6004, "Tasty."),
                      goodbye("Child5", 6665, "Awesome")})
        expected.insert(expected.end(), more.begin(), more.end());
    auto sorted = [](std::vector<Moment> m) {
        std::stable_sort(m.begin(), m.end(), [](const Moment& a, const Moment& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.what < b.what;
        });
        return m;
    };
    EXPECT_EQ(listed(sorted(t.moments)), listed(sorted(expected)));
}
