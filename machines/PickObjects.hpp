#pragma once
// A load that says, as a log line, whether what it touched was the loader ("Mission Done") or
// anything else ("Mission Failed").

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class PickObjects : public Behaviour {
  public:
    static void bind(ClassBuilder<PickObjects>& c);
    void onCollisionEnter(const Collision& collision) override;
};

} // namespace candy
