/*
 * Runs the goodbye screen: onStart clears ads, sets the clock and the text, then starts tell,
 * which repeats the line and bounces the button every sayAgain seconds. Done leaves through the
 * parental gate. speech_ holds the current speech, so that a repeat or onDisable can stop it.
 */
#include "flow/TimeForABreak.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/ads/ParentalGate.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/Tween.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/text/StringTable.hpp"
#include "engine/ui/Text.hpp"
#include "flow/PlayTime.hpp"
#include "flow/SceneChain.hpp"

namespace candy {

namespace {
// The narrator, as the notifications speak.
constexpr SpeechVoice kNarrator{45, 140};
} // namespace

void TimeForABreak::bind(ClassBuilder<TimeForABreak>& c) {
    c.field("waver", &TimeForABreak::waver);
    c.field("line", &TimeForABreak::line);
    c.field("lineKey", &TimeForABreak::lineKey);
    c.field("caption", &TimeForABreak::caption);
    c.field("sayAgain", &TimeForABreak::sayAgain);
    c.field("doneButton", &TimeForABreak::doneButton);
    c.field("said", &TimeForABreak::said);
    c.op("Done", &TimeForABreak::Done);
    c.check([](const TimeForABreak& b) -> std::string {
        // The loop in tell has no other pause, so at 0 it would keep cutting its own line off.
        if (b.sayAgain <= 0) return "sayAgain: expected a time above 0 seconds";
        return {};
    });
}

void TimeForABreak::onStart() {
    // A banner left from the level's complete screen would cover the goodbye.
    if (VorelSdk* sdk = adFacade(world())) {
        sdk->HideBanner();
        sdk->HideNative();
    }
    world().clock().timeScale = 1;
    logLine("time for a break");
    if (Animator* a = waver.get()) a->setBool("isWaving", true);
    // Before the caption is set and tell starts, since both read line.
    if (!lineKey.empty()) line = localText(world(), lineKey);
    if (caption) caption->text = line;
    startRoutine(tell());
}

void TimeForABreak::onDisable() {
    stopSpeech();
}

void TimeForABreak::stopSpeech() {
    if (Audio* audio = world().findService<Audio>()) audio->stop(speech_);
    speech_ = 0;
}

Routine TimeForABreak::tell() {
    while (true) {
        stopSpeech();
        if (Audio* audio = world().findService<Audio>(); audio && audio->active() && !line.empty())
            speech_ = audio->speak(line, kNarrator);
        // Counts rounds, also those with sound off or an empty line.
        ++said;
        if (Node* b = doneButton.get()) {
            // Set outright and eased back to exactly 1, so repeated bounces do not add up.
            b->setLocalScale({1.2f, 1.2f, 1});
            Tween::scaleTo(*b, {1, 1, 1}, 0.4f).ease(Ease::OutCubic).linkTo(*this);
        }
        co_await seconds(sayAgain);
    }
}

void TimeForABreak::Done() {
    World& w = world();
    // Captures the world and not this component, so the callback does not depend on the component
    // still being there when the gate is passed.
    w.service<ParentalGate>().runAfterGate("the end of the break", [&w] {
        w.service<PlayTime>().restart();
        loadScene(w, scenes::kMainMenu);
    });
}

} // namespace candy
