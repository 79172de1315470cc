// Level 2's opening scene, frame by frame: the builder's walk and turns, every line and the gaps
// between them, the two who order ending their own routines as the talk begins, the 3 + 3 s fade
// and the hand-over to the player half-way into its fade-in.

#include "Timeline.hpp"
#include "TimelineScenes.hpp"

#include "engine/ui/Image.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using namespace candy::test;

namespace {

// Returns the scene as JSON text. Doubled braces are literal braces to fmt; the lone pairs take
// the shared assets, the walks, the panel and hint and the three characters, in that order. The
// Director stands at nodes[10], and the refusal test below spells that index out, so a node added
// before it changes the expected errors.
std::string level2() {
    // The two who order turn about on their own until the talk begins.
    auto looping = [](std::string character) {
        // One round takes 4 s, 2 s idle and then 90 degrees at 45 a second, so several rounds fit
        // in before the talk starts at 28 s.
        const std::string queue = R"("isLooping": true, "ActingNode": [{"act": "Idle", "time": 2, "speed": 0},
            {"act": "Rotate", "time": 90, "speed": 45}], )";
        // The queue goes in just ahead of the character's "tb" field and ends with a comma, which
        // keeps the object valid JSON. Without that key in the text, find would give npos and
        // insert would throw.
        character.insert(character.find(R"("tb")"), queue);
        return character;
    };
    return fmt::format(R"({{"assets": [{}, {}],
  "nodes": [{}, {}, {}, {},
    {{"name": "StoryCam", "tag": "MainCamera", "components": [{{"class": "Camera"}}]}},
    {{"id": "free", "name": "FreeCamera", "active": false, "components": [{{"class": "Camera"}}]}},
    {{"id": "instructions", "name": "Instructions", "active": false}},
    {{"id": "rig", "name": "ControlsRig", "active": false}},
    {{"id": "fade", "name": "Fade", "components": [
      {{"class": "fadeOnCall", "fields": {{"timetoFadeIN": 0, "timetoFadeOut": 0.5, "fadeImage": "#cover"}}}}],
      "children": [{{"id": "cover", "name": "Cover", "components": [{{"class": "RectLayout"}}, {{"class": "Image"}}]}}]}},
    {{"name": "Director", "components": [{{"class": "LevelDirector2", "fields": {{
      "proActors": ["#b/NPCActionsManger", "#p1/NPCActionsManger", "#p2/NPCActionsManger"],
      "fader": "#fade/fadeOnCall", "instructions": "#instructions", "controlsRig": "#rig",
      "freeCamera": "#free", "paths": "#walks"}}}}]}}]}})",
                       kTimelineAssets, storyPathAsset("level_02_paths.json"), kTimelinePanelAndHint,
                       timelineCharacter("b", "Builder"), looping(timelineCharacter("p1", "Person1")),
                       looping(timelineCharacter("p2", "Person2")));
}

} // namespace

TEST(Level2Timeline, EveryLineAndTheHandOverInTheirFrames) {
    TestWorld w;
    loadSceneText(w, level2());
    Timeline t(w);
    for (const char* name : {"Builder", "Person1", "Person2"})
        t.watchCharacter(w->find(name));
    t.watch("Panel", [a = w->find("Panel")->getComponent<Animator>()] { return a->currentStateName(); });
    for (const char* name : {"StoryCam", "FreeCamera", "Instructions", "ControlsRig", "Cover"})
        t.watchShown(name, w->find(name));
    // No fade gives an alpha of -1, so the last check also fails if the callback below never runs.
    float alphaAtHandOver = -1;
    t.after(at(48.5), [&] { alphaAtHandOver = w->find("Cover")->getComponent<Image>()->color.a; });
    // The last expected moment is at 53 s, about frame 3180 at 60 frames a second, so the run ends
    // shortly after it.
    t.runTo(3200);

    // The two who order: turning on their own until the talk begins, never after.
    for (const char* name : {"Person1", "Person2"}) {
        std::vector<Moment> turns = t.only(std::string(name) + " turns");
        // Stops the test before back() is called on an empty list. It also proves that the two
        // really were turning, without which the limit below would say nothing.
        ASSERT_FALSE(turns.empty()) << name;
        EXPECT_LT(turns.back().frame, at(28)) << name;
    }
    // The idle and turn rounds of Person1 and Person2 were checked above, so of their moments just
    // the lines and the bubbles are kept here. Everything the builder, the panel, the cameras and
    // the cover do stays in.
    std::vector<Moment> story;
    for (const Moment& m : t.moments)
        if (!m.what.starts_with("Person") || m.what.find(" says ") != std::string::npos ||
            m.what.find("'s bubble") != std::string::npos)
            story.push_back(m);
    // Turns last whole frames: 160 degrees at 45 a second is 213.3 frames and takes 214. The
    // builder's steps are chained, each starting one frame after the last ends, so a longer early
    // step moves the builder's later walking rows too. The 26 * 60 is the 22 s walk plus the 4 s
    // one.
    const std::vector<Moment> expected = {
        {at(0), "Builder says \"Lets see what they want to Build.\""},
        {at(0), "Builder's bubble Open"},
        {at(0), "Builder IsWipingMouth on"},
        {at(0.5) + 1, "Cover hidden"}, // the level's opening fade, 0.5 s here
        {at(1), "Builder IsWipingMouth off"},
        {at(3), "Builder's bubble Closed"},
        // 160 degrees at 45 a second (214 frames), 22 s of walking, 60 at 45 (80 frames), 4 s more.
        {at(3) + 1, "Builder turns"},
        {at(3) + 215, "Builder stops turning"},
        {at(3) + 216, "Builder walks at 0.5"},
        {at(28), "Person1 says \"There you go.\""},
        {at(28), "Person1's bubble Open"},
        {at(3) + 216 + 22 * 60, "Builder stands"},
        {at(3) + 217 + 22 * 60, "Builder turns"},
        {at(3) + 297 + 22 * 60, "Builder stops turning"},
        {at(3) + 298 + 22 * 60, "Builder walks at 0.5"},
        {at(31), "Person1's bubble Closed"},
        {at(31), "Person2 says \"Welcome Builder\""},
        {at(31), "Person2's bubble Open"},
        {at(3) + 298 + 26 * 60, "Builder stands"},
        {at(34), "Person2's bubble Closed"},
        {at(34), "Builder says \"Hi\""},
        {at(34), "Builder's bubble Open"},
        {at(37), "Builder's bubble Closed"},
        {at(37), "Person2 says \"We want to build a  candy shop here.\""},
        {at(37), "Person2's bubble Open"},
        {at(40), "Person2's bubble Closed"},
        {at(40), "Builder says \"OK. We will start the work imediately.\""},
        {at(40), "Builder's bubble Open"},
        {at(43), "Builder says \"We will move construction material.\""},
        // The 3 + 3 s fade, and the hand-over 1.5 s into it.
        {at(47), "Cover shown"},
        {at(48.5), "StoryCam hidden"},
        {at(48.5), "FreeCamera shown"},
        {at(48.5), "Instructions shown"},
        {at(48.5), "ControlsRig shown"},
        {at(48.5), "Panel Shown"},
        {at(48.5) + 30, "Panel Hidden"},
        {at(53), "Cover hidden"},
    };
    // Several moments share a frame, 48.5 s for example, so ties are broken by text. Both lists go
    // through the same sort, and neither the order of the watchers nor that of the rows matters
    // within a frame.
    auto sorted = [](std::vector<Moment> m) {
        std::stable_sort(m.begin(), m.end(), [](const Moment& a, const Moment& b) {
            return a.frame != b.frame ? a.frame < b.frame : a.what < b.what;
        });
        return m;
    };
    EXPECT_EQ(listed(sorted(story)), listed(sorted(expected)));
    // Half-way into the fade-in: the cover is half opaque, the view behind it already switched.
    EXPECT_NEAR(alphaAtHandOver, 91 / 180.0f, 1e-3);
}

TEST(Level2Timeline, ASceneWithoutTheBuildersWalkIsRefused) {
    // Replaces the first match, which must agree with the scene text down to the spaces: the walk
    // names have none after the colon, while "paths" has one. With no match, replace would throw.
    auto edited = [](std::string from, std::string to) {
        std::string s = level2();
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        std::string scene;
        const char* error;
    } cases[] = {
        {edited(R"("paths": "#walks")", R"("paths": null)"),
         "test.json: nodes[10].components[0]: LevelDirector2: "
         "paths: expected the level's walks (a StoryPath), got none"},
        {edited(R"("name":"builder.toOwners")", R"("name":"builder.toPlot")"),
         "test.json: nodes[10].components[0]: LevelDirector2: "
         "paths: expected the walks \"builder.toOwners\" in walks, missing \"builder.toOwners\""},
    };
    for (const Case& c : cases) {
        TestWorld w;
        EXPECT_EQ(sceneError(w, c.scene), c.error);
    }
    // The unedited scene has to load without an error, which shows that the refusals above come
    // from the edits alone.
    TestWorld w;
    EXPECT_EQ(sceneError(w, level2()), "");
}
