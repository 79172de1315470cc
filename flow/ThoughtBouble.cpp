#include "flow/ThoughtBouble.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <functional>

namespace candy {

void ThoughtBouble::bind(ClassBuilder<ThoughtBouble>& c) {
    c.field("RefernceOfOBJTEX", &ThoughtBouble::RefernceOfOBJTEX);
    c.field("RefernceOfIMAGE", &ThoughtBouble::RefernceOfIMAGE);
    c.field("anim", &ThoughtBouble::anim);
    c.field("picture", &ThoughtBouble::picture);
    c.field("voicePitch", &ThoughtBouble::voicePitch);
    c.field("voiceSpeed", &ThoughtBouble::voiceSpeed);
    c.op("Say", &ThoughtBouble::Say, {"toSay"});
    c.op("ShowPicture", &ThoughtBouble::ShowPicture, {"sprite"});
    c.op("stopSaying", &ThoughtBouble::stopSaying);
    c.op("SayAgain", &ThoughtBouble::SayAgain);
    c.property<bool>(
        "speaking", [](const ThoughtBouble& b) { return b.speaking(); },
        [](ThoughtBouble&, const bool&) { return std::string("is set by the game, not by level data"); });
}

void ThoughtBouble::onStart() {
    anim = getComponent<Animator>();
    if (!anim) {
        Node* character = node().parent();
        logError("Hmm this --> " + (character ? character->name() : std::string()) + " the problem");
    }
}

Animator* ThoughtBouble::animator() {
    // A director may speak through the bubble in the same frame, before the bubble's own start.
    if (!anim) anim = getComponent<Animator>();
    return anim.get();
}

void ThoughtBouble::Say(const std::string& toSay) {
    if (Animator* a = animator()) a->setTrigger("show");
    if (RefernceOfOBJTEX) RefernceOfOBJTEX->text = toSay;
    if (picture) picture->node().setActive(false);
    open_ = true;
    saidAt_ = world().clock().time;
    speak(toSay);
}

void ThoughtBouble::SayAgain() {
    if (!open_ || !RefernceOfOBJTEX || RefernceOfOBJTEX->text.empty()) return;
    speak(RefernceOfOBJTEX->text);
}

bool ThoughtBouble::speaking() const {
    const Audio* audio = world().findService<Audio>();
    return audio && speech_ != 0 && audio->playing(speech_);
}

void ThoughtBouble::speak(const std::string& toSay) {
    stopSpeech();
    Audio* audio = world().findService<Audio>();
    if (!audio || !audio->active()) return;
    // The character is the bubble's parent; its name chooses a voice the level data leaves open.
    Node* character = node().parent();
    const size_t h = std::hash<std::string>{}(character ? character->name() : node().name());
    SpeechVoice voice;
    voice.pitch = voicePitch > 0 ? voicePitch : static_cast<float>(35 + h % 40);
    voice.speed = voiceSpeed > 0 ? voiceSpeed : static_cast<float>(135 + (h / 40) % 30);
    speech_ = audio->speak(toSay, voice);
}

void ThoughtBouble::stopSpeech() {
    if (Audio* audio = world().findService<Audio>()) audio->stop(speech_);
    speech_ = 0;
}

void ThoughtBouble::onDisable() {
    open_ = false;
    stopSpeech();
}

void ThoughtBouble::ShowPicture(Ref<Sprite> sprite) {
    if (!picture || !sprite) return;
    picture->sprite = sprite;
    picture->node().setActive(true);
}

void ThoughtBouble::stopSaying() {
    if (Animator* a = animator()) a->setTrigger("hide");
    open_ = false;
    stopSpeech();
}

} // namespace candy
