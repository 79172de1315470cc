#pragma once
// Runs an action list when a body enters, stays in or leaves this volume: every body, or only
// those tagged `otherTag`; on entering, a tagged body may be hidden first, or let through quietly.

#include "engine/core/Behaviour.hpp"
#include "engine/scene/ActionList.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class OnTriggerAndCollision : public Behaviour {
  public:
    enum class CaseTrigger { EnterCase = 0, StayCase = 1, ExitCase = 2 };

    bool useTag = false;
    bool usefade = false;
    bool hide_otherobect = false;
    std::string otherTag = "Player";
    CaseTrigger onTrigger = CaseTrigger::EnterCase;
    ActionList On_Trigger;

    static void bind(ClassBuilder<OnTriggerAndCollision>& c);
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

  private:
    void stayOrLeave(CaseTrigger moment, Collider& other);
};

} // namespace candy
