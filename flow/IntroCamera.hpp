#pragma once
// Frames a character at the start of a level: the camera follows it from a set offset, looking at
// it, for a set time of the story, then glides back to its own view and stays there. Time is the
// game's scaled time, so a paused story keeps its framing.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;

class IntroCamera : public Behaviour {
  public:
    Ref<Node> target;
    Vector3 offset{0, 2, -4}; // from the character's feet to the camera, in the world
    float lookHeight = 1.4f;  // metres above its feet that the camera looks at
    float seconds = 30;       // how long it follows
    float blend = 3;          // seconds of the glide back
    float smoothing = 3;      // how quickly the camera catches up with the character (per second)
    float elapsed = 0;        // code-set

    static void bind(ClassBuilder<IntroCamera>& c);
    void onStart() override;
    void onLateUpdate() override;

  private:
    Vector3 homePosition_, fromPosition_;
    Quaternion homeRotation_, fromRotation_;
    bool home_ = false;
};

} // namespace candy
