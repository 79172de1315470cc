#pragma once
// Puts a load back where the level started it, standing upright and at rest: the reset button
// on a controls rig calls PutBack when a piece fell over or was pushed out of reach. A load
// that hangs from a hook (or is hidden) stays where it is.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;

class PutBack : public Behaviour {
  public:
    static void bind(ClassBuilder<PutBack>& c);
    void onStart() override;
    void Reset();

  private:
    Node* startParent_ = nullptr;
    Vector3 startPosition_;
    Quaternion startRotation_;
};

} // namespace candy
