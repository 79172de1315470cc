/*
 * Exercises the parts that present a level to the player: the hint, the turning sky, the speech
 * bubble with its picture, and the screen fade. Each test builds its own world, in code or from
 * scene text, then steps frames of 1/60 s and reads node activity, colours, text and animator
 * states. Many checks depend on whether an effect happens within the call, on activation or in a
 * later frame, so moving a frames() call changes what is tested.
 */
#include "engine/anim/Animator.hpp"
#include "engine/render/Sky.hpp"
#include "engine/scene/AssetStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/Text.hpp"
#include "flow/NotificationSystem.hpp"
#include "flow/ThoughtBouble.hpp"
#include "flow/Tutorial.hpp"
#include "flow/fadeOnCall.hpp"
#include "support/SceneFixture.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::TestWorld;

namespace {

// A caller that shows the hint from its own before-first-frame handler.
struct HintCaller : Behaviour {
    // Runs in the first frame, after the nodes have been activated. The hint must have registered
    // by then, or the lookup finds nothing and Show is skipped.
    void onStart() override {
        if (auto* t = Tutorial::Instance(world())) t->Show();
    }
};

// Both bubbles sit under Customer. Bubble has an animator with the show and hide triggers and a
// text line, while Mute has neither, so one scene covers the working and the incomplete setup.
const char* kBubble = R"({
  "assets": [{"id": "ctl", "class": "AnimatorController", "fields": {
    "parameters": [{"name": "show", "type": "Trigger"}, {"name": "hide", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Closed"}, {"name": "Open"}],
      "transitions": [{"from": "Closed", "to": "Open", "conditions": [{"parameter": "show", "mode": "If"}]},
                      {"from": "Open", "to": "Closed", "conditions": [{"parameter": "hide", "mode": "If"}]}]}]}}],
  "nodes": [{"name": "Customer", "children": [
    {"id": "bubble", "name": "Bubble", "components": [
      {"class": "Animator", "fields": {"controller": "#ctl"}},
      {"class": "ThoughtBouble", "fields": {"RefernceOfOBJTEX": "#line/Text"}}],
     "children": [{"id": "line", "name": "Line", "components": [{"class": "Text", "fields": {"text": "old"}}]}]},
    {"name": "Mute", "components": [{"class": "ThoughtBouble"}]}]}]
})";

} // namespace

TEST(Presentation, HintRegistersAndHidesBeforeCallersStart) {
    TestWorld w;
    Node* root = w.node("Level");
    // The root stays inactive while the tree is built, so that switching it on activates both
    // components together and in scene order, as a loaded scene would.
    root->setActive(false);
    // The caller comes first in the scene; the hint still registers in time.
    w.node("Director", root)->addComponent<HintCaller>();
    Node* hint = w.node("Hand", root);
    auto* tutorial = hint->addComponent<Tutorial>();
    root->setActive(true);
    // No frame has run yet: registering and hiding both happen on activation. If the hint hid
    // itself in the first frame instead, it could undo the caller's Show.
    EXPECT_EQ(Tutorial::Instance(w.world()), tutorial);
    EXPECT_FALSE(hint->activeSelf());
    w.frames(1);
    EXPECT_TRUE(hint->activeSelf());
    tutorial->Show();
    EXPECT_TRUE(hint->activeSelf());
    tutorial->Hide();
    // A second Hide on a hidden hint has to be harmless, just as the repeated Show above is.
    tutorial->Hide();
    EXPECT_FALSE(hint->activeSelf());
}

TEST(Presentation, SkyTurnsWithGameTimeAndStopsWhilePaused) {
    TestWorld w;
    w->service<Sky>().configure("CandySky");
    w.node("Panel")->addComponent<NotificationSystem>();
    w.frames(60);
    // Sixty frames are one second, and the sky turns by 1 each second. The fallback of -1 makes a
    // rotation that was never set fail the check.
    float a = w->service<Sky>().getFloat("_Rotation", -1);
    EXPECT_NEAR(a, 1.0f, 1e-3);
    w->clock().timeScale = 0;
    w.frames(60);
    EXPECT_FLOAT_EQ(w->service<Sky>().getFloat("_Rotation", -1), a);
    w->clock().timeScale = 1;
    w.frames(60);
    // The paused second adds nothing: 1 from before the pause and 1 from after it give 2.
    EXPECT_NEAR(w->service<Sky>().getFloat("_Rotation", -1), 2.0f, 1e-3);
}

TEST(Presentation, BubbleOpensWithTheLineAndWithoutAnimatorLogsOnce) {
    TestWorld w;
    candy::test::loadSceneText(w, kBubble);
    w.frames(1);
    auto* bubble = w->find("Bubble")->getComponent<ThoughtBouble>();
    auto* anim = w->find("Bubble")->getComponent<Animator>();
    // An empty line still opens the bubble and replaces the text "old" from the scene. The
    // animator changes state in the next frame, whereas the text changes within the call.
    bubble->Say("");
    w.frames(1);
    EXPECT_EQ(anim->currentStateName(), "Open");
    EXPECT_EQ(w->find("Line")->getComponent<Text>()->text, "");
    bubble->Say("Wow Thats Tasty \n :)");
    EXPECT_EQ(w->find("Line")->getComponent<Text>()->text, "Wow Thats Tasty \n :)");
    // Closing moves the animator back but leaves the last line in place.
    bubble->stopSaying();
    w.frames(1);
    EXPECT_EQ(anim->currentStateName(), "Closed");
    EXPECT_EQ(w->find("Line")->getComponent<Text>()->text, "Wow Thats Tasty \n :)");
    auto entries = w.log().entries();
    // Bubble has its animator, so the single entry comes from Mute. It names the parent node,
    // Customer, and not the bubble itself.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "Hmm this --> Customer the problem");
    // The bubble without an animator or text says nothing visible, touches no other bubble's
    // line and does not complain again: its one line was written at its start.
    auto* mute = w->find("Mute")->getComponent<ThoughtBouble>();
    mute->Say("hello");
    mute->stopSaying();
    w.frames(2);
    EXPECT_EQ(w->find("Line")->getComponent<Text>()->text, "Wow Thats Tasty \n :)");
    EXPECT_EQ(w.log().size(), 1u);
}

TEST(Presentation, FadeRunsOnRealTimeEvenWhilePaused) {
    TestWorld w;
    Node* cover = w.node("Cover");
    cover->addComponent<RectLayout>();
    auto* image = cover->addComponent<Image>();
    image->color = {1, 0.5f, 0, 1};
    Node* fader = w.node("Fader");
    auto* fade = fader->addComponent<fadeOnCall>();
    // The cover has to be assigned before the first frame, because the opening fade is already
    // running when that frame ends.
    fade->fadeImage = cover;
    // The level's opening fade: the cover shows at once in its colour, then fades out over 2 s.
    w.frames(1);
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_NEAR(image->color.a, 1, 1e-3);
    // With the first frame this makes 122 frames, about 2.03 s, just past the 2 s fade.
    w.frames(121);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_NEAR(image->color.a, 0, 1e-3);
    EXPECT_NEAR(image->color.r, 1, 1e-3);
    // A 2 + 2 s fade started while paused still completes in about four seconds.
    w->clock().timeScale = 0;
    fade->timetoFadeIN = 2;
    fade->timetoFadeOut = 2;
    fade->PlayAnim();
    // 120 frames are the 2 s of fading in. Alpha moves by about 0.008 a frame, so a tolerance of
    // 0.02 allows for roughly two frames of rounding at the turning point.
    w.frames(120);
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_NEAR(image->color.a, 1, 0.02);
    // 242 frames in all, about 4.03 s, end just after the 2 + 2 s are over.
    w.frames(122);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_NEAR(image->color.a, 0, 1e-3);
}

TEST(Presentation, BubblePictureShowsBesideItsLineUntilTheNextLine) {
    TestWorld w;
    candy::test::loadSceneText(w, R"({
      "assets": [{"id": "candy", "class": "Sprite"}, {"id": "other", "class": "Sprite"}],
      "nodes": [
        {"name": "Bubble", "components": [{"class": "ThoughtBouble",
           "fields": {"RefernceOfOBJTEX": "#line/Text", "picture": "#pic/Image"}}],
         "children": [{"id": "line", "name": "Line", "components": [{"class": "Text"}]},
                      {"id": "pic", "name": "Picture", "active": false, "components": [{"class": "Image"}]}]},
        {"name": "Plain", "components": [{"class": "ThoughtBouble"}]}]
    })");
    w.frames(1);
    auto* bubble = w->find("Bubble")->getComponent<ThoughtBouble>();
    Node* pic = w->find("Bubble/Picture");
    auto* image = pic->getComponent<Image>();
    Ref<Sprite> candy = image->sprite; // none yet
    bubble->Say("I want blue candy.");
    bubble->ShowPicture(candy);
    EXPECT_FALSE(pic->activeSelf()) << "no sprite, no picture";
    // Finds a sprite by its asset id and returns the first match, or an empty reference if there
    // is none. The cast is unchecked, so it must be used with ids of Sprite assets, as both ids
    // here are.
    auto named = [&](const char* id) {
        for (auto& [key, asset] : w->service<AssetStore>().findNamed(id))
            return Ref<Sprite>(static_cast<Sprite*>(asset));
        return Ref<Sprite>();
    };
    bubble->ShowPicture(named("candy"));
    EXPECT_TRUE(pic->activeSelf());
    EXPECT_EQ(image->sprite.get(), named("candy").get());
    EXPECT_EQ(w->find("Bubble/Line")->getComponent<Text>()->text, "I want blue candy.");
    // A second picture replaces the first without a new line in between.
    bubble->ShowPicture(named("other"));
    EXPECT_EQ(image->sprite.get(), named("other").get());
    // The answer takes the picture away; closing the bubble leaves the slot as it is.
    bubble->Say("Tasty.");
    EXPECT_FALSE(pic->activeSelf());
    // The picture is shown again first, because Say has just hidden it and stopSaying would
    // otherwise have nothing to leave in place.
    bubble->ShowPicture(named("candy"));
    bubble->stopSaying();
    EXPECT_TRUE(pic->activeSelf());
    // A bubble without a picture slot only talks.
    auto* plain = w->find("Plain")->getComponent<ThoughtBouble>();
    // Nothing is compared afterwards: the test passes if both calls cope with the empty picture
    // and text slots.
    plain->ShowPicture(named("candy"));
    plain->Say("Thanks");
}
