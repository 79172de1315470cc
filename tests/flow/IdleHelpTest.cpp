#include "flow/IdleHelp.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/ui/Text.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/ThoughtBouble.hpp"
#include "story/JobCounter.hpp"
#include "support/SceneFixture.hpp"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A yard that waits for three jobs, a customer with a bubble, the notification panel, a hint to
// show, a control to pulse, a crate that may be pushed and the level-complete screen. `help` is
// the idle help's fields.
std::string yard(const std::string& help) {
    // The text is a fmt pattern, so each literal brace is doubled; the five-brace runs around the
    // argument leave `help` inside the braces of "fields". Keep the Help node tenth in the list:
    // the test of refused fields looks for "nodes[9]" in the error.
    return fmt::format(R"({{
  "nodes": [
    {{"id": "yard", "name": "Yard", "components": [{{"class": "JobCounter", "fields": {{"jobs": 3}}}}]}},
    {{"id": "customer", "name": "Customer", "children": [{{"id": "bubble", "name": "Bubble", "components": [
      {{"class": "ThoughtBouble", "fields": {{"RefernceOfOBJTEX": "#line/Text"}}}}],
      "children": [{{"id": "line", "name": "Line", "components": [{{"class": "Text"}}]}}]}}]}},
    {{"id": "baker", "name": "Baker", "children": [{{"id": "bubble2", "name": "Bubble", "components": [
      {{"class": "ThoughtBouble", "fields": {{"RefernceOfOBJTEX": "#line2/Text"}}}}],
      "children": [{{"id": "line2", "name": "Line", "components": [{{"class": "Text"}}]}}]}}]}},
    {{"name": "Panel", "components": [{{"class": "NotificationSystem"}}],
     "children": [{{"name": "Message", "components": [{{"class": "Text", "fields": {{"text": "Push the crates!"}}}}]}}]}},
    {{"id": "hint", "name": "Hint", "active": false}},
    {{"id": "shownHint", "name": "ShownHint"}},
    {{"id": "button", "name": "Button", "transform": {{"scale": [2, 2, 2]}}}},
    {{"id": "crate", "name": "Crate"}},
    {{"id": "complete", "name": "LevelComplete", "active": false}},
    {{"id": "help", "name": "Help", "components": [{{"class": "IdleHelp", "fields": {{{}}}}}]}}
  ]
}})",
                       help);
}

// No "seconds" is given here, so the wait comes from the setting. A test may append more fields to
// this text, which is why it ends without a comma.
const char* kFullHelp = R"(
  "watch": [{"component": "#yard/JobCounter", "field": "done"}],
  "watchNodes": ["#crate"], "unlessActive": ["#complete"],
  "show": ["#hint", "#shownHint"], "pulse": ["#button"],
  "bubbles": ["#bubble/ThoughtBouble", "#bubble2/ThoughtBouble"], "panel": true, "line": "Drive!")";

// Each line sounds for two seconds, as loud as its length, so the mix tells which one plays.
struct Yard {
    TestWorld w;
    Audio* audio = nullptr;
    IdleHelp* help = nullptr;
    std::vector<std::string> synthesised;

    // `before` runs ahead of the scene load, so that a setting it changes is already in place when
    // IdleHelp is created. The synthesizer captures `this`, so a Yard must stay where it was built
    // and not be copied or moved.
    explicit Yard(const std::string& fields = kFullHelp, std::function<void(TestWorld&)> before = {}) {
        audio = &w->service<Audio>();
        audio->record("");
        audio->setSynthesizer([this](const std::string& text, const SpeechVoice&, std::vector<float>& out) {
            synthesised.push_back(text);
            out.assign(Audio::kRate * 2, static_cast<float>(text.size()) / 100.0f);
            return true;
        });
        if (before) before(w);
        candy::test::loadSceneText(w, yard(fields));
        help = w->find("Help")->getComponent<IdleHelp>();
        w.frames(1);
    }
    Node* node(const char* name) { return w->find(name); }
    ThoughtBouble* bubble(const char* who) {
        return w->find(std::string(who) + "/Bubble")->getComponent<ThoughtBouble>();
    }
    // One mixed sample is enough, as a line has the same value from start to end. Two lines
    // sounding together would not give the level expected of either.
    float level() {
        float s = 0;
        audio->mix(&s, 1);
        return s;
    }
    // Pressed and released in separate frames, so the input is seen in both states and nothing
    // stays held afterwards. A call therefore uses up two frames of the wait.
    void press() {
        w->input().setPointer({100, 100}, true);
        w.frames(1);
        w->input().setPointer({100, 100}, false);
        w.frames(1);
    }
};

} // namespace

TEST(IdleHelp, ComesBackAfterTenIdleSecondsStopsWhenTheChildActsAndComesBackForEver) {
    Yard y;
    y.bubble("Customer")->Say("I want a donut.");
    y.w.seconds(9.8);
    EXPECT_FALSE(y.help->shown);
    EXPECT_FALSE(y.bubble("Customer")->speaking()); // the line was said long ago
    // 9.8 and 0.3 seconds make 10.1, just past the ten.
    y.w.seconds(0.3);
    ASSERT_TRUE(y.help->shown);
    EXPECT_EQ(y.help->times, 1);
    EXPECT_TRUE(y.node("Hint")->activeSelf());
    EXPECT_TRUE(y.bubble("Customer")->speaking());
    EXPECT_TRUE(y.help->speaking());
    EXPECT_NEAR(y.level(), 0.15f, 1e-6); // the request, once more
    EXPECT_EQ(y.node("Customer/Bubble/Line")->getComponent<Text>()->text, "I want a donut.");
    y.w.seconds(0.4); // half a pulse: the control is bigger than its own size
    EXPECT_GT(y.node("Button")->localScale().x, 2.2f);

    y.press();
    EXPECT_FALSE(y.help->shown);
    EXPECT_FALSE(y.node("Hint")->activeSelf());
    EXPECT_TRUE(y.node("ShownHint")->activeSelf()); // not the help's to hide
    // The pulse works on the button's own scale of 2, so stopping has to put back 2 and not 1.
    EXPECT_FLOAT_EQ(y.node("Button")->localScale().x, 2.0f);

    y.w.seconds(9.8);
    EXPECT_FALSE(y.help->shown);
    y.w.seconds(0.3);
    EXPECT_TRUE(y.help->shown);
    EXPECT_EQ(y.help->times, 2);
    // A child who does nothing at all hears it again every ten seconds; the hint stays up.
    for (int k = 3; k <= 6; ++k) {
        // Each round checks about a tenth of a second after the help is due again, well inside the
        // two seconds that the repeated line sounds.
        y.w.seconds(10);
        EXPECT_EQ(y.help->times, k);
        EXPECT_TRUE(y.node("Hint")->activeSelf());
        EXPECT_TRUE(y.bubble("Customer")->speaking());
    }
}

TEST(IdleHelp, ProgressOfEveryKindStartsTheTenSecondsAgainAndStopsTheHint) {
    const std::vector<std::pair<const char*, std::function<void(Yard&)>>> kinds = {
        {"a watched counter",
         [](Yard& y) {
             auto* jobs = y.node("Yard")->getComponent<JobCounter>();
             jobs->Report(jobs->done + 1);
         }},
        {"a watched node moved",
         [](Yard& y) {
             y.node("Crate")->setPosition(y.node("Crate")->position() + Vector3{0, 0, 0.5f});
         }},
        {"a call from an action list", [](Yard& y) { y.help->Progress(); }},
    };
    // Each kind of progress is made twice. At 8 seconds it restarts the wait, so the help is still
    // away at 17 seconds and there at 18.2; without the restart it would have come at 10. Made
    // again while the help is up, it must take the hint away within a frame.
    for (auto& [what, progress] : kinds) {
        SCOPED_TRACE(what);
        Yard y;
        y.w.seconds(8);
        progress(y);
        y.w.seconds(9);
        EXPECT_FALSE(y.help->shown);
        y.w.seconds(1.2);
        ASSERT_TRUE(y.help->shown);
        progress(y);
        y.w.frames(1);
        EXPECT_FALSE(y.help->shown);
        EXPECT_FALSE(y.node("Hint")->activeSelf());
    }
    // A node that only trembles is no progress.
    Yard y;
    // A move of 0.1 leaves the wait running where the 0.5 above restarted it, so the limit lies
    // between the two.
    y.node("Crate")->setPosition({0, 0, 0.1f});
    y.w.seconds(10.2);
    EXPECT_TRUE(y.help->shown);
}

TEST(IdleHelp, WaitsOnlyWhileTheLevelWaitsForTheChild) {
    // `when`: only while the yard has no job done; `whenActive`: only while the hint is up.
    Yard y(R"("when": [{"component": "#yard/JobCounter", "field": "done", "value": 0}],
              "whenActive": ["#shownHint"], "unlessActive": ["#complete"], "show": ["#hint"])");
    // With this node off, `whenActive` fails and 30 seconds bring nothing, although `when` holds.
    y.node("ShownHint")->setActive(false);
    y.w.seconds(30);
    EXPECT_FALSE(y.help->shown);
    y.node("ShownHint")->setActive(true);
    y.w.seconds(10.2);
    ASSERT_TRUE(y.help->shown);
    y.node("LevelComplete")->setActive(true); // the level is won: nothing more to help with
    y.w.frames(1);
    EXPECT_FALSE(y.help->shown);
    EXPECT_FALSE(y.node("Hint")->activeSelf());
    // The complete screen is hidden again first, so that only the reported jobs, which break the
    // `when` condition, can keep the help away.
    y.node("LevelComplete")->setActive(false);
    y.node("Yard")->getComponent<JobCounter>()->Report(2);
    y.w.seconds(30);
    EXPECT_FALSE(y.help->shown);

    // A condition that holds while a field differs from a value.
    Yard d(R"("when": [{"component": "#yard/JobCounter", "field": "done", "value": 0, "differs": true}])");
    // No job is done yet, so the field equals 0 and the condition fails; the first report makes it
    // hold.
    d.w.seconds(11);
    EXPECT_FALSE(d.help->shown);
    d.node("Yard")->getComponent<JobCounter>()->Report(1);
    d.w.seconds(10.2);
    EXPECT_TRUE(d.help->shown);
}

TEST(IdleHelp, AButtonHeldDownKeepsTheHelpAwayUntilLetGo) {
    Yard y;
    y.w.seconds(5);
    y.w->input().setAxis("ExcvatorArm", 1); // holding a control that moves nothing watched
    y.w.seconds(10);
    EXPECT_FALSE(y.help->shown);
    // Five idle seconds and ten with the control held are already past the wait, so the help comes
    // within two frames of letting go: releasing does not start the ten seconds again. The value
    // of -1 below shows that either direction of an axis counts as held.
    y.w->input().setAxis("ExcvatorArm", 0);
    y.w.frames(2);
    EXPECT_TRUE(y.help->shown);
    y.w->input().setAxis("ExcvatorArm", -1);
    y.w.frames(1);
    EXPECT_FALSE(y.help->shown);
}

TEST(IdleHelp, SaysTheLatestOpenRequestElseThePanelElseItsOwnLine) {
    Yard y;
    y.bubble("Customer")->Say("Hello");
    y.w.seconds(1);
    // The customer comes first in the `bubbles` list but spoke earlier, so this shows that the
    // time of the request decides and not its place in the list.
    y.bubble("Baker")->Say("Tap the oven!");
    y.w.seconds(10);
    ASSERT_TRUE(y.help->shown);
    EXPECT_TRUE(y.bubble("Baker")->speaking());
    EXPECT_FALSE(y.bubble("Customer")->speaking());
    EXPECT_NEAR(y.level(), 0.13f, 1e-6);

    y.bubble("Baker")->stopSaying(); // closed bubbles are not open requests
    // This switches off the customer itself, the bubble's parent. With the baker silenced too, no
    // request is left open and the next repeat falls through to the panel.
    y.bubble("Customer")->node().parent()->setActive(false);
    y.w.seconds(10);
    EXPECT_TRUE(y.help->speaking());
    EXPECT_NEAR(y.level(), 0.16f, 1e-6); // "Push the crates!", read by the panel

    // Neither bubbles nor a panel are given, which leaves only the line in the fields.
    Yard own(R"("line": "Drive to the arrow!")");
    own.w.seconds(10.2);
    ASSERT_TRUE(own.help->shown);
    EXPECT_TRUE(own.help->speaking());
    EXPECT_EQ(own.synthesised.back(), "Drive to the arrow!");
}

TEST(IdleHelp, TheWaitIsASettingUnlessTheLevelGivesOne) {
    Yard fromSetting(kFullHelp,
                     [](TestWorld& w) { w->service<Platform>().settings().set("help.idleSeconds", 4.0); });
    fromSetting.w.seconds(4.2);
    EXPECT_TRUE(fromSetting.help->shown);

    // The level's 3 seconds are appended to the same fields; the help comes between 2.8 and 3.2
    // seconds, long before the usual ten.
    Yard own(std::string(kFullHelp) + R"(, "seconds": 3)");
    own.w.seconds(2.8);
    EXPECT_FALSE(own.help->shown);
    own.w.seconds(0.4);
    EXPECT_TRUE(own.help->shown);
    // Paused, nothing is counted.
    own.press();
    // The press before this took the help away, so if paused time counted, 30 seconds would bring
    // it back.
    own.w->clock().timeScale = 0;
    own.w.seconds(30);
    EXPECT_FALSE(own.help->shown);
}

TEST(IdleHelp, WatchesThatCannotBeReadAreRefusedAtLoad) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("watch": [{"component": "#yard/JobCounter", "field": "dne"}])",
         R"(IdleHelp: watch[0].field: JobCounter has no field "dne")"},
        {R"("when": [{"component": null, "field": "done"}])", "IdleHelp: when[0].component: expected"},
        {R"("watch": [{"component": "#yard/JobCounter", "field": "onAllDone"}])",
         "JobCounter.onAllDone is not a number"},
        {R"("seconds": -1)", "IdleHelp: seconds: expected 0 (the setting) or more"},
    };
    // The messages are matched in part, but each must also name the node, so that a mistake in a
    // level file can be found.
    for (auto& [fields, error] : cases) {
        TestWorld w;
        const std::string e = candy::test::sceneError(w, yard(fields));
        EXPECT_NE(e.find(error), std::string::npos) << fields << "\n" << e;
        EXPECT_NE(e.find("nodes[9]"), std::string::npos) << e;
    }
}
