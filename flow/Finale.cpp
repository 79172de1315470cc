/*
 * Runs the closing party as three routines side by side: one tells the lines, one fires the bursts
 * and swaps the cheerers' moves, one bounces the button. onStart first readies what they read, the
 * star total and the translated lines included. The telling routine ends by calling GoOn, which
 * the button can reach earlier, so leaving_ lets only the first call load a scene. speech_ holds
 * the line being spoken, so that the next line, leaving or disabling can stop it.
 */
#include "flow/Finale.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/Tween.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PersistentStore.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/text/StringTable.hpp"
#include "engine/ui/Text.hpp"
#include "flow/PlayTime.hpp"
#include "flow/SceneChain.hpp"

#include <algorithm>

namespace candy {

namespace {
// The narrator, as the notifications speak.
constexpr SpeechVoice kNarrator{45, 140};
} // namespace

void Finale::bind(ClassBuilder<Finale>& c) {
    c.field("lines", &Finale::lines);
    c.field("lineKeys", &Finale::lineKeys);
    c.field("caption", &Finale::caption);
    c.field("lineTime", &Finale::lineTime);
    c.field("cheerers", &Finale::cheerers);
    c.field("fireworks", &Finale::fireworks);
    c.field("burstGap", &Finale::burstGap);
    c.field("cheer", &Finale::cheer);
    c.field("burstSound", &Finale::burstSound);
    c.field("goOnButton", &Finale::goOnButton);
    c.field("duration", &Finale::duration);
    c.field("totalStars", &Finale::totalStars);
    c.field("lineShown", &Finale::lineShown);
    c.field("bursts", &Finale::bursts);
    c.op("GoOn", &Finale::GoOn);
    // All three times feed waits in tell() or celebrate(), so zero and negative values are
    // reported here.
    c.check([](const Finale& f) -> std::string {
        if (f.lineTime <= 0 || f.burstGap <= 0 || f.duration <= 0)
            return "lineTime, burstGap, duration: expected times above 0 seconds";
        return {};
    });
}

void Finale::onStart() {
    // A banner left from the last level's complete screen would hide the party.
    if (VorelSdk* sdk = adFacade(world())) {
        sdk->HideBanner();
        sdk->HideNative();
    }
    world().clock().timeScale = 1;
    totalStars = 0;
    const SceneLoader& loader = world().service<SceneLoader>();
    // A level without a stored value counts 0, and the clamp keeps odd values from skewing the
    // sum: 3, 7 and -1 add up to 3 + 3 + 0 = 6.
    for (int b = loader.firstLevel(); b <= loader.lastLevel(); ++b) // level N is at build index N + 2
        totalStars += std::clamp(store(world()).getInt(prefs::starsKey(b - 2), 0), 0, 3);
    // Has to come before tell() starts, as that routine reads lines. Without keys, the lines from
    // the level data stay.
    if (!lineKeys.empty()) {
        StringTable& texts = world().service<StringTable>();
        lines.clear();
        for (const std::string& key : lineKeys)
            lines.push_back(texts.text(key));
    }
    if (caption) caption->text.clear();
    for (const Ref<Node>& f : fireworks)
        if (f) f->setActive(false);
    if (Audio* audio = world().findService<Audio>()) audio->play(cheer, AudioBus::Sound);
    startRoutine(tell());
    startRoutine(celebrate());
    startRoutine(bounce());
}

void Finale::onDisable() {
    stopSpeech();
}

// Clearing speech_ keeps a later call from stopping by a handle that is already spent.
void Finale::stopSpeech() {
    if (Audio* audio = world().findService<Audio>()) audio->stop(speech_);
    speech_ = 0;
}

Routine Finale::tell() {
    for (size_t i = 0; i < lines.size(); ++i) {
        lineShown = static_cast<int>(i);
        if (caption) {
            caption->text = lines[i];
            caption->node().setLocalScale({0.6f, 0.6f, 1});
            Tween::scaleTo(caption->node(), {1, 1, 1}, 0.35f).ease(Ease::OutCubic).linkTo(*this);
        }
        // A line spoken for longer than lineTime is cut here, so two never overlap. With no active
        // audio speech_ stays 0 and the captions go on alone.
        stopSpeech();
        if (Audio* audio = world().findService<Audio>(); audio && audio->active())
            speech_ = audio->speak(lines[i], kNarrator);
        co_await seconds(lineTime);
    }
    // Everything said: the rest of the party, then on by itself.
    const float said = lineTime * static_cast<float>(lines.size());
    // Four lines of 3.5 seconds take 14, leaving 4 of the default 18. Six lines take 21, more than
    // the duration, so the 0.5 second floor applies.
    co_await seconds(std::max(0.5f, duration - said));
    GoOn();
}

// Goes round the fireworks without end, one each burstGap; with an empty list it only sets the
// first moves and finishes. An empty entry still takes its turn in time but is not counted in
// bursts.
Routine Finale::celebrate() {
    for (size_t i = 0; i < cheerers.size(); ++i)
        if (Animator* a = cheerers[i].get()) a->setBool(i % 2 ? "isWaving" : "isDancing", true);
    Audio* audio = world().findService<Audio>();
    for (size_t k = 0; !fireworks.empty(); ++k) {
        // Hidden and shown again, a burst plays from its start.
        if (Node* burst = fireworks[k % fireworks.size()].get()) {
            burst->setActive(false);
            burst->setActive(true);
            ++bursts;
            // The last argument climbs through 1, 1.12, 1.24 and 1.36 over four bursts, then
            // starts over.
            if ((audio = world().findService<Audio>()))
                audio->setVoice(audio->play(burstSound, AudioBus::Sound, 0.6f), 0.6f,
                                1 + 0.12f * static_cast<float>(k % 4));
        }
        // Every little while the dancers and the wavers change over.
        if (k % 4 == 3)
            for (size_t i = 0; i < cheerers.size(); ++i)
                if (Animator* a = cheerers[i].get()) {
                    // At k = 3, k / 4 is 0 and the even cheerers dance, as at the start; at k = 7
                    // it is 1 and the odd ones take over.
                    const bool dance = (i + k / 4) % 2 == 0;
                    a->setBool("isDancing", dance);
                    a->setBool("isWaving", !dance);
                }
        co_await seconds(burstGap);
    }
}

// The 0.4 second shrink ends well before the next 2.5 second wait does, so each bounce starts from
// normal size.
Routine Finale::bounce() {
    while (true) {
        co_await seconds(2.5f);
        if (Node* b = goOnButton.get()) {
            b->setLocalScale({1.2f, 1.2f, 1});
            Tween::scaleTo(*b, {1, 1, 1}, 0.4f).ease(Ease::OutCubic).linkTo(*this);
        }
    }
}

// A due break takes the place of the level selection, whichever way this was called.
void Finale::GoOn() {
    if (leaving_) return;
    leaving_ = true;
    stopSpeech();
    // A break the grown-ups set that came due during the last level waits until here.
    if (world().service<PlayTime>().breakDue()) {
        logLine("the break reminder is reached");
        loadScene(world(), scenes::kTimeForABreak);
        return;
    }
    loadScene(world(), scenes::kLevelSelection);
}

} // namespace candy
