#pragma once
// Where the current picture goes. The zone's animation shows the place; a drop counts when it is
// the current picture ("Obj1") and that animation has played through, and then the picture queue
// moves on and so does the animation.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Animator;
class ImageManagment;

class DropZone : public Behaviour {
  public:
    Ref<ImageManagment> im; // the picture queue to advance
    Ref<Animator> anim;     // the zone's animation; its trigger "next" shows the next place

    static void bind(ClassBuilder<DropZone>& c);
    void onDrop(PointerEvent& ev) override;
};

} // namespace candy
