#include "flow/VolumeSlider.hpp"

#include "engine/platform/PersistentStore.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/RectLayout.hpp"
#include "flow/SceneChain.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

namespace {
// The narrator, as the notifications speak.
constexpr SpeechVoice kNarrator{45, 140};
constexpr AudioBus kBuses[] = {AudioBus::Music, AudioBus::Sound, AudioBus::Voice};
} // namespace

void VolumeSlider::bind(ClassBuilder<VolumeSlider>& c) {
    c.field("bus", &VolumeSlider::bus);
    c.field("knob", &VolumeSlider::knob);
    c.field("fill", &VolumeSlider::fill);
    c.field("sample", &VolumeSlider::sample);
    c.field("sampleLine", &VolumeSlider::sampleLine);
    c.field("value", &VolumeSlider::value);
    c.op("setValue", &VolumeSlider::setValue, {"volume"});
}

std::string VolumeSlider::storeKey(AudioBus bus) {
    switch (bus) {
    case AudioBus::Music:
        return "audio.music";
    case AudioBus::Voice:
        return "audio.voice";
    case AudioBus::Sound:
        break;
    }
    return "audio.sound";
}

void VolumeSlider::applyStored(World& world) {
    Audio* audio = world.findService<Audio>();
    if (!audio) return;
    const PersistentStore& s = store(world);
    for (AudioBus bus : kBuses)
        if (s.hasKey(storeKey(bus)))
            audio->setBusVolume(bus,
                                static_cast<float>(std::clamp(s.getInt(storeKey(bus), 100), 0, 100)) / 100);
}

void VolumeSlider::onStart() {
    applyStored(world());
    // What the mixer will play at: the kept volume, else the settings' starting one (the mixer,
    // when it is off, holds neither).
    const PersistentStore& s = store(world());
    if (s.hasKey(storeKey(bus)))
        value = static_cast<float>(std::clamp(s.getInt(storeKey(bus), 100), 0, 100)) / 100;
    else
        value = std::clamp(world().service<Platform>().settings().getFloat(storeKey(bus), 1), 0.0f, 1.0f);
    show();
}

void VolumeSlider::onPointerDown(PointerEvent& ev) {
    lastSampled_ = -1; // every press is heard, even at the volume already set
    setValue(valueAt(ev.position));
}

void VolumeSlider::onDrag(PointerEvent& ev) {
    setValue(valueAt(ev.position));
}

float VolumeSlider::valueAt(Vector2 screen) const {
    const auto* track = getComponent<RectLayout>();
    const Rect r = track ? track->screenRect() : Rect{};
    if (r.width <= 0) return value;
    return std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
}

void VolumeSlider::setValue(float volume) {
    if (!std::isfinite(volume)) return;
    value = std::clamp(volume, 0.0f, 1.0f);
    const int percent = static_cast<int>(std::lround(value * 100));
    if (store(world()).getInt(storeKey(bus), -1) != percent) storeAndSave(world(), storeKey(bus), percent);
    if (Audio* audio = world().findService<Audio>()) audio->setBusVolume(bus, value);
    show();
    playSample();
}

void VolumeSlider::show() {
    if (RectLayout* k = knob.get()) {
        k->anchorMin.x = k->anchorMax.x = value;
        k->sync();
    }
    if (RectLayout* f = fill.get()) {
        f->anchorMax.x = value;
        f->sync();
    }
}

// A sample at a time, each one heard to its end, and a fresh one when the volume has moved on:
// a drag along the slider plays the level as it goes, not a pile-up of sounds.
void VolumeSlider::playSample() {
    Audio* audio = world().findService<Audio>();
    if (!audio || !audio->active()) return;
    const int percent = static_cast<int>(std::lround(value * 100));
    if (percent == lastSampled_ || (samplePlaying_ && audio->playing(samplePlaying_))) return;
    lastSampled_ = percent;
    if (!sampleLine.empty())
        samplePlaying_ = audio->speak(sampleLine, kNarrator);
    else if (!sample.empty())
        samplePlaying_ = audio->play(sample, bus);
}

} // namespace candy
