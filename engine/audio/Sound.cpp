/*
 * Plays a clip through the world's Audio service and keeps the id of the voice it started, which
 * stopping, following and asking all use. Without that service these calls do nothing, or answer
 * false.
 */
#include "engine/audio/Sound.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void Sound::bind(ClassBuilder<Sound>& c) {
    c.field("clip", &Sound::clip);
    c.field("volume", &Sound::volume);
    c.field("loop", &Sound::loop);
    c.field("playOnEnable", &Sound::playOnEnable);
    c.field("bus", &Sound::bus);
    c.op("Play", &Sound::Play);
    c.op("Stop", &Sound::Stop);
}

void Sound::onEnable() {
    if (playOnEnable) Play();
}

void Sound::onDisable() {
    Stop();
}

void Sound::Play() {
    Audio* audio = world().findService<Audio>();
    if (!audio || !audio->active()) return;
    // A looping sound plays once at a time; a one-shot may overlap itself (taps in a row).
    if (loop && audio->playing(voice_)) return;
    // Only the newest id is kept, so after overlapping one-shots Stop and follow act on the last
    // one started.
    voice_ = audio->play(clip, bus, volume, loop);
}

void Sound::Stop() {
    if (Audio* audio = world().findService<Audio>()) audio->stop(voice_);
    voice_ = 0;
}

void Sound::follow(float gain, float rate) {
    if (Audio* audio = world().findService<Audio>()) audio->setVoice(voice_, volume * gain, rate);
}

bool Sound::isPlaying() const {
    Audio* audio = world().findService<Audio>();
    return audio && audio->playing(voice_);
}

} // namespace candy
