#pragma once
// A volume on a loader's bed: an object named exactly `objectName` that enters has its first
// child hidden (the load it shows), and shown again when it leaves.

#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

class LoadingObjects : public Behaviour {
  public:
    std::string objectName;

    static void bind(ClassBuilder<LoadingObjects>& c);
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

  private:
    void showFirstChild(Collider& other, bool on) const;
};

} // namespace candy
