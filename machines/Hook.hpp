#pragma once
// A crane hook: a load tagged "PickAble" that touches it becomes part of the hook (a child
// keeping its world pose, its rigid body removed) and is never let go.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class Hook : public Behaviour {
  public:
    static void bind(ClassBuilder<Hook>& c);
    void onCollisionEnter(const Collision& collision) override;
};

} // namespace candy
