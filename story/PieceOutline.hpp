#pragma once
// The outline where a carried piece belongs: the first time one of its pieces is inside the
// volume (loose, or hanging from the hook that carries it), it runs its action list once.

#include "engine/core/Behaviour.hpp"
#include "engine/scene/ActionList.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class PieceOutline : public Behaviour {
  public:
    std::vector<Ref<Node>> pieces; // the pieces that belong here
    ActionList onPlaced;           // run when the first of them arrives
    bool placed = false;

    static void bind(ClassBuilder<PieceOutline>& c);
    void onTriggerEnter(Collider& other) override { check(other); }
    void onTriggerStay(Collider& other) override { check(other); }

  private:
    void check(Collider& other);
};

} // namespace candy
