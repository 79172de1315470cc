#pragma once
// The road to the shop: on the goal volume; the first body of any kind that enters it completes
// the level.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class ld6 : public Behaviour {
  public:
    Ref<Node> levelComplete;

    static void bind(ClassBuilder<ld6>& c);
    void onStart() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace candy
