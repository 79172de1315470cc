#pragma once
// A full-screen cover that fades in and out again on real time: once when the level starts,
// and whenever a director changes the scene behind it. The fader owns its routines, so a fade
// runs to its end even when the component that asked for it is gone.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Image;

class fadeOnCall : public Behaviour {
  public:
    float timetoFadeIN = 0;  // seconds to opaque
    float timetoFadeOut = 2; // seconds back to clear
    Ref<Node> fadeImage;     // the cover; its image's colour is the fade's colour
    Ref<Image> img;          // fetched by code from fadeImage

    static void bind(ClassBuilder<fadeOnCall>& c);
    void onStart() override;
    Routine Show();
    // Starts Show on this fader: the usual way for callers.
    void PlayAnim();
    Routine fade(float time, Color currentColor, Color to);
};

} // namespace candy
