/*
 * Runs a panel that plays an animation and reads its own text aloud on request. Creation makes the
 * ad calls, registers the panel for Instance() and fetches the animator that Show() triggers.
 * Show() keeps the handle of the running speech in speech_, which speaking() and onDisable() then
 * use; 0 means no speech.
 */
#include "flow/NotificationSystem.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Instances.hpp"
#include "engine/render/Sky.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "flow/SceneChain.hpp"

namespace candy {

void NotificationSystem::bind(ClassBuilder<NotificationSystem>& c) {
    c.field("anim", &NotificationSystem::anim);
    c.op("Show", &NotificationSystem::Show);
    c.property<bool>(
        "speaking", [](const NotificationSystem& n) { return n.speaking(); },
        [](NotificationSystem&, const bool&) {
            return std::string("is set by the game, not by level data");
        });
}

NotificationSystem* NotificationSystem::Instance(World& world) {
    return world.service<Instances>().get<NotificationSystem>();
}

void NotificationSystem::onCreate() {
    if (VorelSdk* sdk = adFacade(world())) {
        sdk->HideBanner();
        sdk->HideNative();
        sdk->ShowSequence(0);
    }
    world().service<Instances>().set(this);
    // This replaces whatever level data put in anim.
    anim = getComponent<Animator>();
}

void NotificationSystem::onUpdate() {
    // Game time, so the sky stands still while the game is paused.
    world().service<Sky>().setFloat("_Rotation", static_cast<float>(world().clock().time));
}

void NotificationSystem::Show() {
    if (anim) anim->setTrigger("show");
    Audio* audio = world().findService<Audio>();
    if (!audio || !audio->active()) return;
    // A repeated Show() cuts off the earlier reading, so two never overlap.
    audio->stop(speech_);
    // Cleared first, so a panel without a Text does not keep the stopped speech's handle.
    speech_ = 0;
    // The narrator: a calm voice, a little slower than the characters'.
    if (const Text* t = node().getComponentInChildren<Text>(true)) speech_ = audio->speak(t->text, {45, 140});
}

bool NotificationSystem::speaking() const {
    const Audio* audio = world().findService<Audio>();
    return audio && speech_ != 0 && audio->playing(speech_);
}

void NotificationSystem::onDisable() {
    if (Audio* audio = world().findService<Audio>()) audio->stop(speech_);
    speech_ = 0;
}

} // namespace candy
