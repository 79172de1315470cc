/*
 * Turns a released tap into a spoken name and a label at the pointer. Say first stops the TapName
 * that Instances holds, then takes its place there, so names on different things cut each other
 * short. The label is shown before the mixer is looked up, so it appears with sound off too.
 * speech_ keeps the running speech's handle, and 0 counts as silent.
 */
#include "flow/TapName.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Instances.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/text/StringTable.hpp"
#include "flow/TapLabel.hpp"

namespace candy {

namespace {
// The narrator's voice, as the notifications speak, a little brighter for a name.
constexpr SpeechVoice kNameVoice{55, 140};
} // namespace

void TapName::bind(ClassBuilder<TapName>& c) {
    c.field("text", &TapName::text);
    c.field("key", &TapName::key);
    c.op("Say", &TapName::Say);
    c.property<bool>(
        "speaking", [](const TapName& t) { return t.speaking(); },
        [](TapName&, const bool&) { return std::string("is set by the game, not by level data"); });
    c.check([](const TapName& t) { return t.text.empty() ? "text: expected the name to say" : ""; });
}

void TapName::onMouseUp() {
    if (gesture_.release(*this)) Say();
}

const std::string& TapName::shown() {
    return key.empty() ? text : world().service<StringTable>().text(key);
}

void TapName::Say() {
    logLine("Tap name: " + text);
    auto& instances = world().service<Instances>();
    // One name at a time: the one still being said stops.
    if (TapName* last = instances.get<TapName>()) last->stopSpeech();
    // Set only after the last one was stopped: the other way round, get would find this name and
    // the other would talk on.
    instances.set(this);
    if (TapLabel* label = TapLabel::Instance(world()))
        label->Show(shown(), node(), world().input().pointerPosition());
    Audio* audio = world().findService<Audio>();
    if (audio && audio->active()) speech_ = audio->speak(shown(), kNameVoice);
}

bool TapName::speaking() const {
    const Audio* audio = world().findService<Audio>();
    return audio && speech_ != 0 && audio->playing(speech_);
}

void TapName::stopSpeech() {
    if (Audio* audio = world().findService<Audio>()) audio->stop(speech_);
    speech_ = 0;
}

void TapName::onDisable() {
    stopSpeech();
}

} // namespace candy
