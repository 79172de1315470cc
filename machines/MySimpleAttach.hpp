#pragma once
// A carrier's volume: every body that enters becomes a child of the carrier, keeping its world
// pose, except trigger markers (objects whose name contains "trg", case-sensitive).

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class MySimpleAttach : public Behaviour {
  public:
    static void bind(ClassBuilder<MySimpleAttach>& c);
    void onTriggerEnter(Collider& other) override;
};

} // namespace candy
