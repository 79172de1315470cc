#pragma once
// An on-screen button that runs one action list when pressed and another when let go (also
// when it is hidden or disabled while held), for machine buttons that act while held.
// It needs a raycast-target graphic on its node to receive the press.

#include "engine/core/Behaviour.hpp"
#include "engine/scene/ActionList.hpp"

namespace candy {

template <class T> class ClassBuilder;

class PointerActions : public Behaviour {
  public:
    ActionList down;
    ActionList up;

    static void bind(ClassBuilder<PointerActions>& c);
    bool isHeld() const { return held_; }

    void onPointerDown(PointerEvent&) override;
    void onPointerUp(PointerEvent&) override { release(); }
    void onDisable() override { release(); }

  private:
    void release();
    bool held_ = false;
};

} // namespace candy
