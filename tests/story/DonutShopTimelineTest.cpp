// The donut shop with two customers, frame by frame: the first customer's arrival and the first
// service in full (every message, picture, view, walk and turn of the shopkeeper, the blender and
// the oven, what the shopkeeper holds), the five seconds between the services, and the second
// service's messages, views and machines up to the level-complete screen. Each station is pressed
// one second after the service asks for it.

#include "Timeline.hpp"
#include "TimelineScenes.hpp"

#include "engine/camera/VirtualCamera.hpp"
#include "story/LD8.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

// Builds the scene as JSON text: four string lists are filled in one loop and pasted into the
// large template at the end. The node lists (views, pictures) put the comma in front of an entry,
// because they follow the last fixed node directly. The reference lists sit alone between
// brackets, so they put a comma between entries and none before the first.
std::string shop() {
    std::string views, viewRefs, pictures, pictureRefs;
    for (int v = 0; v < 5; ++v) {
        // These literals go through fmt, so a JSON brace is written twice and a single brace is a
        // placeholder. View 0 gets priority 50 and the other four get 10, which makes view 0 the
        // live one when the scene starts.
        views += fmt::format(R"(, {{"id": "v{0}", "name": "View{0}", "components": [
            {{"class": "VirtualCamera", "fields": {{"priority": {1}}}}}]}})",
                             v, v == 0 ? 50 : 10);
        viewRefs += fmt::format(R"({}"#v{}/VirtualCamera")", v ? ", " : "", v);
        // The pictures start inactive, so that the first "Picture0 shown" in the timeline comes
        // from the service and not from the loading of the scene.
        pictures += fmt::format(R"(, {{"id": "i{0}", "name": "Picture{0}", "active": false}})", v);
        pictureRefs += fmt::format(R"({}"#i{}")", v ? ", " : "", v);
    }
    // The shopkeeper's hand shows what it holds at once: no arm to raise.
    const std::string keeper = timelineCharacter(
        "keeper", "ShopKeeper",
        R"(, {"class": "FKMYIK", "fields": {"pickables": ["#tray", "#dough", "#donut"]}})",
        R"(, {"id": "tray", "name": "Tray", "active": false}, {"id": "dough", "name": "Dough", "active": false},
           {"id": "donut", "name": "Donut", "active": false})");
    // The placeholders have no names here, so the arguments must stay in the order of the
    // template: assets, walks, panel, keeper, both customers, views, pictures, then the two
    // reference lists. The machines' Work state lasts one second and falls back to Idle by exit
    // time, which gives pairs such as Blender Work at 2704 and Blender Idle at 2764, 60 frames
    // later. No transition uses work2, since this shop makes donuts.
    return fmt::format(R"({{"assets": [{},
    {{"id": "machineCtl", "class": "AnimatorController", "fields": {{
      "parameters": [{{"name": "work", "type": "Trigger"}}, {{"name": "work2", "type": "Trigger"}}],
      "layers": [{{"name": "Base", "states": [{{"name": "Idle"}}, {{"name": "Work", "clip": {{"length": 1, "tracks": []}}}}],
        "transitions": [{{"from": "Idle", "to": "Work", "conditions": [{{"parameter": "work", "mode": "If"}}]}},
                        {{"from": "Work", "to": "Idle", "hasExitTime": true, "exitTime": 1}}]}}]}}}}, {}],
  "nodes": [{}, {}, {}, {},
    {{"id": "oven", "name": "Oven", "components": [{{"class": "Animator", "fields": {{"controller": "#machineCtl"}}}}]}},
    {{"id": "blender", "name": "Blender", "components": [{{"class": "Animator", "fields": {{"controller": "#machineCtl"}}}}]}},
    {{"id": "complete", "name": "LevelComplete", "active": false}}{}{},
    {{"id": "cams", "name": "Cameras", "components": [{{"class": "CameraManager", "fields": {{"Cameras": [{}]}}}}]}},
    {{"id": "director", "name": "Director", "components": [{{"class": "LD8", "fields": {{
      "notificationText": "#panelText/Text", "Customers": ["#c0/NPCActionsManger", "#c1/NPCActionsManger"],
      "shopKeeper": "#keeper/NPCActionsManger", "IKhands": "#keeper/FKMYIK", "Oven": "#oven/Animator",
      "Blender": "#blender/Animator", "camManager": "#cams/CameraManager", "levelComplete": "#complete",
      "instructions": [{}], "paths": "#walks"}}}}]}}]}})",
                       kTimelineAssets, storyPathAsset("level_08_paths.json"), kTimelinePanelAndHint, keeper,
                       timelineCharacter("c0", "Customer0"), timelineCharacter("c1", "Customer1"), views,
                       pictures, viewRefs, pictureRefs);
}

// Tells the shop's own moments from those of the characters by the start of the text: "Message
// says ..." passes, "Customer0 turns" does not. Picture and Panel are among the labels on purpose.
// The list for the second service has no such moments, so a picture or panel showing up there
// makes the comparison fail instead of being filtered away.
bool fromTheDirector(const std::string& what) {
    for (const char* label : {"Message", "View", "Picture", "Panel", "Tray", "Dough", "Donut", "Blender",
                              "Oven", "LevelComplete"})
        if (what.starts_with(label)) return true;
    return false;
}

// Puts moments in order of frame, then of text, on a copy. The expected lists are written in the
// order of the story, where 1363 stands before 1322, and the order within one frame is not part of
// what is tested. Nothing is dropped, so a moment that was recorded twice still makes the lists
// differ.
std::vector<Moment> sorted(std::vector<Moment> m) {
    std::stable_sort(m.begin(), m.end(), [](const Moment& a, const Moment& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.what < b.what;
    });
    return m;
}

} // namespace

TEST(DonutShopTimeline, TwoServicesFiveSecondsApartEveryStepInItsFrame) {
    TestWorld w;
    loadSceneText(w, shop());
    auto* director = w->find("Director")->getComponent<LD8>();
    Timeline t(w);
    for (const char* name : {"ShopKeeper", "Customer0", "Customer1"})
        t.watchCharacter(w->find(name));
    // The watches must be in place before the run, as the lists begin with moments of frame at(0).
    // The quotes added here are part of the recorded text and appear escaped in the lists.
    t.watch("Message says",
            [text = w->find("Panel/Text")->getComponent<Text>()] { return "\"" + text->text + "\""; });
    t.watch("Panel", [a = w->find("Panel")->getComponent<Animator>()] { return a->currentStateName(); });
    // Reports the number of the first live view, or "none". Neither list holds a "View none", so a
    // cut has to pass from one view to the next without a watched frame in which no camera is
    // live.
    t.watch("View", [&w] {
        for (int v = 0; v < 5; ++v)
            if (w->find(fmt::format("View{}", v))->getComponent<VirtualCamera>()->isLive())
                return std::to_string(v);
        return std::string("none");
    });
    for (const char* machine : {"Blender", "Oven"})
        t.watch(machine, [a = w->find(machine)->getComponent<Animator>()] { return a->currentStateName(); });
    for (const char* name : {"Tray", "Dough", "Donut", "LevelComplete", "Picture0", "Picture1", "Picture2",
                             "Picture3", "Picture4"})
        t.watchShown(name, w->find(name));
    // The frames in which the service begins to wait for a step. They hang on one another, because
    // a press moves all that follows. The press for 1261 comes at 1321, acts in 1322, and 300
    // frames of walking later the shelf is asked for at 1622. The gaps are 361, 541, 721 and 1021
    // frames in both services, so a changed duration in one step shifts the later rows too.
    const struct {
        int asked;
        DonutProcess step;
    } presses[] = {{1261, DonutProcess::TakeOder},  {1622, DonutProcess::PickDough},
                   {2163, DonutProcess::Blender},   {2884, DonutProcess::Oven},
                   {3905, DonutProcess::Serving},   {4566, DonutProcess::TakeOder},
                   {4927, DonutProcess::PickDough}, {5468, DonutProcess::Blender},
                   {6189, DonutProcess::Oven},      {7210, DonutProcess::Serving}};
    // All ten presses are queued before the world runs. The step is copied into the callback, and
    // the press goes straight to the director without a click on a station. A press after frame
    // 1321 shows its first effect, View 1, in frame 1322.
    for (auto& p : presses)
        t.after(p.asked + 60, [director, step = p.step] { director->CheckInput(step); });
    // Ends nine frames after the level-complete screen, which is due at 7871, so that a late or
    // surplus moment close behind it is still recorded.
    t.runTo(7880);

    // The first customer's arrival and the first service, everything that shows.
    const std::vector<Moment> first = {
        {at(0), "Message says \"Wait for Customers to come in Shop.\""},
        {at(0), "Panel Shown"},
        {at(0), "View 0"},
        {at(0), "Customer0 walks at 0.5"},
        {at(0.5), "Panel Hidden"},
        {361, "Customer0 stands"},
        {362, "Customer0 turns"}, // 90 at 45: 120 frames
        {482, "Customer0 stops turning"},
        {483, "Customer0 walks at 0.5"},
        {1182, "Customer0 stands"}, // 11.65 s
        {1183, "Customer0 turns"},  // 90 at 30: 180 frames
        // 21 s after the start the customer is at the register, still turning.
        {at(21), "Message says \"Take Order from customer by selecting at cash register.\""},
        {at(21), "Picture0 shown"},
        {at(21), "Panel Shown"},
        {at(21) + 30, "Panel Hidden"},
        {1363, "Customer0 stops turning"},
        // The order taken: the shopkeeper turns 90 at 60, walks 2 s and turns back; view 1 for 5 s.
        {1322, "View 1"},
        {1323, "ShopKeeper turns"},
        {1413, "ShopKeeper stops turning"},
        {1414, "ShopKeeper walks at 0.5"},
        {1534, "ShopKeeper stands"},
        {1535, "ShopKeeper turns"},
        {1622, "View 4"},
        {1622, "Message says \"Take the Donut Dough from shelf.\""},
        {1622, "Picture1 shown"},
        {1622, "Panel Shown"},
        {1625, "ShopKeeper stops turning"},
        {1622, "Picture0 hidden"},
        {1652, "Panel Hidden"},
        // Released in the same frame, the customer walks to a seat and the next one sets off.
        {1623, "Customer0 turns"},
        {1623, "Customer1 walks at 0.5"},
        {1683, "Picture1 hidden"},
        {1684, "ShopKeeper turns"},
        {1803, "Customer0 stops turning"},
        {1804, "Customer0 walks at 0.5"},
        {1864, "ShopKeeper stops turning"},
        {1865, "ShopKeeper walks at 0.5"},
        {1983, "Customer1 stands"},
        {1984, "Customer1 turns"},
        {2014, "Customer0 stands"},
        {2015, "Customer0 turns"},
        {2045, "ShopKeeper stands"},
        {2046, "ShopKeeper turns"},
        {2104, "Customer1 stops turning"},
        {2105, "Customer1 walks at 0.5"},
        // The dough in hand, the blender's turn.
        {2163, "Tray shown"},
        {2163, "Dough shown"},
        {2163, "Message says \"Its time to use Blender.\""},
        {2163, "Picture2 shown"},
        {2163, "Panel Shown"},
        {2166, "ShopKeeper stops turning"},
        {2193, "Panel Hidden"},
        {2195, "Customer0 stops turning"},
        {2196, "Customer0 isSitting on"},
        {2224, "Picture2 hidden"},
        {2225, "ShopKeeper turns"},
        {2405, "ShopKeeper stops turning"},
        {2406, "ShopKeeper walks at 0.5"},
        {2466, "ShopKeeper stands"},
        {2467, "ShopKeeper turns"},
        {2524, "View 2"},
        {2587, "ShopKeeper stops turning"},
        {2704, "Tray hidden"},
        {2704, "Dough hidden"},
        {2704, "Blender Work"},
        {2764, "Blender Idle"},
        {2764, "View 4"},
        {2764, "Tray shown"},
        {2764, "Dough shown"},
        {2804, "Customer1 stands"},
        {2805, "Customer1 turns"},
        // The second customer announces itself at the register, and the oven's message follows.
        {2882, "Message says \"Take Order from customer by selecting at cash register.\""},
        {2884, "Message says \"Its time to Bake the Donut\""},
        {2884, "Picture3 shown"},
        {2884, "Panel Shown"},
        {2914, "Panel Hidden"},
        {2945, "Picture3 hidden"},
        {2946, "ShopKeeper turns"},
        {2985, "Customer1 stops turning"},
        {3066, "ShopKeeper stops turning"},
        {3067, "ShopKeeper walks at 0.5"},
        {3127, "ShopKeeper stands"},
        {3128, "ShopKeeper turns"},
        {3245, "View 3"},
        {3248, "ShopKeeper stops turning"},
        {3249, "ShopKeeper walks at 0.5"},
        {3309, "ShopKeeper stands"},
        {3310, "ShopKeeper turns"},
        {3425, "Tray hidden"},
        {3425, "Dough hidden"},
        {3425, "Oven Work"},
        {3430, "ShopKeeper stops turning"},
        {3485, "Oven Idle"},
        {3725, "Tray shown"},
        {3725, "Donut shown"},
        {3905, "Message says \"Serve the Donut to the Customer.\""},
        {3905, "Picture4 shown"},
        {3905, "Panel Shown"},
        {3935, "Panel Hidden"},
        {3966, "Picture4 hidden"},
        {3967, "ShopKeeper turns"},
        {4087, "ShopKeeper stops turning"},
        {4088, "ShopKeeper walks at 0.5"},
        {4208, "ShopKeeper stands"},
        // Served: the customer gets up at once and turns to go; 5 s on, the next service.
        {4266, "Tray hidden"},
        {4266, "Donut hidden"},
        {4266, "Customer0 isSitting off"},
        {4267, "Customer0 turns"}, // 180 at 30: 360 frames
        {4566, "View 0"},
        {4627, "View 1"},
        {4628, "ShopKeeper turns"},
        {4627, "Customer0 stops turning"},
        {4628, "Customer0 walks at 0.5"},
        {4718, "ShopKeeper stops turning"},
        {4719, "ShopKeeper walks at 0.5"},
    };
    // Up to frame 4720 everything watched is compared, the characters' moves included, so an
    // unexpected turn or walk fails as surely as a missing one. The cut lies one frame after the
    // last listed moment, the shopkeeper's walk at 4719, and already takes in the opening of the
    // second service.
    std::vector<Moment> early;
    for (const Moment& m : t.moments)
        if (m.frame <= 4720) early.push_back(m);
    EXPECT_EQ(listed(sorted(early)), listed(sorted(first)));

    // The second service: its messages, views and machines, without pictures or the panel.
    const std::vector<Moment> second = {
        {4927, "View 4"},
        {4927, "Message says \"Take the Donut Dough from shelf.\""},
        {5468, "Tray shown"},
        {5468, "Dough shown"},
        {5468, "Message says \"Its time to use Blender.\""},
        {5829, "View 2"},
        {6009, "Tray hidden"},
        {6009, "Dough hidden"},
        {6009, "Blender Work"},
        {6069, "Blender Idle"},
        {6069, "View 4"},
        {6069, "Tray shown"},
        {6069, "Dough shown"},
        {6189, "Message says \"Its time to Bake the Donut\""},
        {6550, "View 3"},
        {6730, "Tray hidden"},
        {6730, "Dough hidden"},
        {6730, "Oven Work"},
        {6790, "Oven Idle"},
        {7030, "Tray shown"},
        {7030, "Donut shown"},
        {7210, "Message says \"Serve the Donut to the Customer.\""},
        {7571, "Tray hidden"},
        {7571, "Donut hidden"},
        {7871, "LevelComplete shown"},
    };
    // Starts at 4721, where the first comparison stopped, so no director moment falls between the
    // two lists or into both. The characters go on moving in this part, but their moments are left
    // out.
    std::vector<Moment> later;
    for (const Moment& m : t.moments)
        if (m.frame > 4720 && fromTheDirector(m.what)) later.push_back(m);
    EXPECT_EQ(listed(sorted(later)), listed(sorted(second)));
    // The timeline records watched values and not log lines, so the completion message is looked
    // up separately.
    EXPECT_TRUE(w.log().contains("Here 2 Comp"));
}
