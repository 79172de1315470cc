#pragma once
// One of the grown-ups' corner's three big volume sliders (music, sounds, voice): pressing or
// dragging anywhere along it sets its bus's volume at once, moves the knob and fills the track to
// it, and plays the bus's own sample (a tune, a pop, a spoken "hello") so the grown-up hears the
// level while choosing it. The volume is kept in the store ("audio.music", "audio.sound",
// "audio.voice", in percent) so it outlasts the run; applyStored puts every kept volume on the
// mixer, over the settings' starting volumes.

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"

#include <cstdint>
#include <string>

namespace candy {

template <class T> class ClassBuilder;
class RectLayout;

class VolumeSlider : public Behaviour {
  public:
    AudioBus bus = AudioBus::Sound;
    Ref<RectLayout> knob;   // moved along the track, from its left end (0) to its right end (1)
    Ref<RectLayout> fill;   // the coloured part of the track, as wide as the volume
    std::string sample;     // a sound played on the bus as the slider moves
    std::string sampleLine; // or a line spoken on the voice bus, when given
    float value = 1;        // code-set from the mixer: the volume shown, 0 to 1

    static void bind(ClassBuilder<VolumeSlider>& c);
    void onStart() override;
    void onPointerDown(PointerEvent& ev) override;
    void onDrag(PointerEvent& ev) override;

    // As a press at that place along the slider would (0 the left end, 1 the right end).
    void setValue(float volume);

    static std::string storeKey(AudioBus bus);
    static void applyStored(World& world);

  private:
    void show();
    void playSample();
    float valueAt(Vector2 screen) const;
    std::uint32_t samplePlaying_ = 0;
    int lastSampled_ = -1; // the volume in percent the last sample played at
};

} // namespace candy
