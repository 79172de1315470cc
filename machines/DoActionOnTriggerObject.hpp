#pragma once
// Runs an action list when a chosen body enters, stays in or leaves this volume. A tagged body
// counts by its tag alone; the one target object counts when it is untagged or no tag is given.

#include "engine/core/Behaviour.hpp"
#include "engine/scene/ActionList.hpp"
#include "machines/TriggerType.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class DoActionOnTriggerObject : public Behaviour {
  public:
    std::string TriggerObjectTag;
    Ref<Node> TriggerTargeObject;
    TriggerType CurrentTrigger = TriggerType::Enter;
    ActionList DoAction;

    static void bind(ClassBuilder<DoActionOnTriggerObject>& c);
    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

  private:
    void react(TriggerType moment, Collider& other);
};

} // namespace candy
