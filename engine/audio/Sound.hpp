#pragma once
// A sound in the level data: a WAV clip played on a bus at a volume, once or looping; on enable
// if asked (a scene's music track is a looping Sound on the music bus), and by buttons, action
// lists and play scripts through Play and Stop. It stops when its node goes away.

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class Sound : public Behaviour {
  public:
    std::string clip; // under the assets folder: "sounds/chime.wav"
    float volume = 1;
    bool loop = false;
    bool playOnEnable = false;
    AudioBus bus = AudioBus::Sound;

    static void bind(ClassBuilder<Sound>& c);
    void onEnable() override;
    void onDisable() override;
    void Play();
    void Stop();
    bool isPlaying() const;
    // While playing: `volume` times `gain`, at `rate` times the recorded speed.
    void follow(float gain, float rate);

  private:
    VoiceId voice_ = 0;
};

} // namespace candy
