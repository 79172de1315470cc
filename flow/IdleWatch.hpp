#pragma once
// One registered field of a component that the level's idle help reads: as a condition (the
// help is wanted only while the field holds `value`, or differs from it) or as a sign of
// progress (any change of the field). Numbers, flags and enumerations are read as numbers.

#include "engine/anim/PropertyBinding.hpp"
#include "engine/core/Behaviour.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;

struct IdleWatch {
    Ref<Behaviour> component; // "#id/ClassName"
    std::string field;        // a registered field of that class
    float value = 0;          // conditions: the value wanted
    bool differs = false;     // conditions: wanted while the field is anything but `value`

    static void bind(ClassBuilder<IdleWatch>& c);
    // What is wrong with the watch as level data set it, or "".
    std::string problem() const;
};

// An IdleWatch bound for reading every frame without looking anything up.
class IdleWatchReader {
  public:
    bool bind(const IdleWatch& watch);
    // The field's value (0 once the component is gone).
    float read() const;
    // Whether the condition holds.
    bool holds(const IdleWatch& watch) const;

  private:
    PropertyBinding binding_;
};

} // namespace candy
