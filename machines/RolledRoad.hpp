#pragma once
// The road the roller has rolled: smooth road pieces, hidden at first, lie along the way; each
// shows as soon as the machine carrying this component comes over it.

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class RolledRoad : public Behaviour {
  public:
    std::vector<Ref<Node>> pieces; // hidden until rolled
    float reach = 1.5f;            // metres, on the ground, from the machine to a piece's centre

    static void bind(ClassBuilder<RolledRoad>& c);
    void onFixedUpdate() override;
};

} // namespace candy
