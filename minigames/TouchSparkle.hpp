#pragma once
// An answer to every touch: wherever the finger comes down, a sparkle pops up under it (a
// user-interface picture on a screen-space canvas, whose animator plays its "pop" trigger).
// The picture lets the pointer through, so it never stands in the way of what was touched.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Animator;

class TouchSparkle : public Behaviour {
  public:
    Ref<Node> sparkle; // the picture that pops; its animator has the trigger "pop"

    static void bind(ClassBuilder<TouchSparkle>& c);
    void onStart() override;
    void onUpdate() override;

  private:
    Ref<Animator> anim_;
};

} // namespace candy
