/*
 * A confirmed tap leads to Play(), which drives the animator at once and the sound either at once
 * or after the delay. The state, the trigger and the clip are independent: each is skipped when
 * its string is empty. onStart() settles which animator is used and reports a state that cannot be
 * found, but the other effects still work then.
 */
#include "flow/TapSurprise.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <algorithm>

namespace candy {

void TapSurprise::bind(ClassBuilder<TapSurprise>& c) {
    c.field("animator", &TapSurprise::animator);
    c.field("state", &TapSurprise::state);
    c.field("layer", &TapSurprise::layer);
    c.field("trigger", &TapSurprise::trigger);
    c.field("clip", &TapSurprise::clip);
    c.field("volume", &TapSurprise::volume);
    c.field("delay", &TapSurprise::delay);
    c.op("Play", &TapSurprise::Play);
    c.property<bool>(
        "playing", [](const TapSurprise& t) { return t.playing(); },
        [](TapSurprise&, const bool&) { return std::string("is set by the game, not by level data"); });
    c.check([](const TapSurprise& t) -> std::string {
        // An animator on the same node will do, since onStart() picks it up when the field is
        // empty.
        if ((!t.state.empty() || !t.trigger.empty()) && !t.animator && !t.node().getComponent<Animator>())
            return "animator: expected the Animator that plays the state or takes the trigger (or one on its "
                   "node)";
        if (t.state.empty() && t.trigger.empty() && t.clip.empty())
            return "expected a state, a trigger or a clip to play";
        if (t.layer < 0) return "layer: expected 0 or more";
        // The negated test refuses NaN as well as negative delays.
        if (!(t.delay >= 0)) return "delay: expected 0 seconds or more";
        return "";
    });
}

void TapSurprise::onStart() {
    if (!animator) animator = getComponent<Animator>();
    // A state the animator does not have would be a surprise that never comes: say so once.
    Animator* a = animator.get();
    // Just the state is looked up here; a trigger's name is not checked.
    if (!a || state.empty()) return;
    AnimatorController* controller = a->controller.get();
    // The order matters: the controller and the layer's range are tested before the layer is
    // indexed. A layer of 1 needs at least two layers.
    const bool found = controller && layer < static_cast<int>(controller->layers.size()) &&
                       std::any_of(controller->layers[static_cast<size_t>(layer)].states.begin(),
                                   controller->layers[static_cast<size_t>(layer)].states.end(),
                                   [&](const AnimState& s) { return s.name == state; });
    if (!found)
        logError("TapSurprise on " + node().name() + ": the animator has no state \"" + state +
                 "\" on layer " + std::to_string(layer));
}

void TapSurprise::onMouseUp() {
    if (gesture_.release(*this)) Play();
}

void TapSurprise::Play() {
    logLine("Tap surprise: " + node().name());
    if (Animator* a = animator.get()) {
        if (!state.empty()) a->play(state, layer);
        if (!trigger.empty()) a->setTrigger(trigger);
    }
    // Reached without an animator too, so a thing can have a sound alone.
    if (clip.empty()) return;
    if (delay > 0)
        invoke([this] { playSound(); }, delay);
    else
        playSound();
}

void TapSurprise::playSound() {
    Audio* audio = world().findService<Audio>();
    // Sound is asked about when the delay is over, not at the tap, so switching it off in between
    // keeps the clip silent.
    if (audio && audio->active()) voice_ = audio->play(clip, AudioBus::Sound, volume);
}

bool TapSurprise::playing() const {
    const Audio* audio = world().findService<Audio>();
    // While the delay runs, the coming sound does not count as playing yet.
    return audio && voice_ != 0 && audio->playing(voice_);
}

} // namespace candy
