#pragma once
// Holds a level's missions as designer data; it does nothing itself.

#include "engine/core/Behaviour.hpp"
#include "flow/Mission.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class MissionAI : public Behaviour {
  public:
    std::vector<Mission> mission;

    static void bind(ClassBuilder<MissionAI>& c);
};

} // namespace candy
