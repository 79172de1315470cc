#pragma once
// One registered field of a component that the level's idle help reads: as a condition (the
// help is wanted only while the field holds `value`, or differs from it) or as a sign of
// progress (any change of the field). Numbers, flags and enumeration members are read as numbers.

#include "engine/core/Behaviour.hpp"
#include "engine/scene/TypeInfo.hpp"

#include <string>

namespace candy {

template <class T> class ClassBuilder;
struct FieldInfo;

struct IdleWatch {
    Ref<Behaviour> component; // "#id/ClassName"
    std::string field;        // a registered field of that class
    float value = 0;          // conditions: the value wanted (an enumeration member by its number)
    bool differs = false;     // conditions: wanted while the field is anything but `value`

    static void bind(ClassBuilder<IdleWatch>& c);
    // What is wrong with the watch as level data set it, or "".
    std::string problem() const;
};

// An IdleWatch bound once, read every frame without looking anything up.
class IdleWatchReader {
  public:
    bool bind(const IdleWatch& watch);
    // The field's value (0 once the component is gone).
    float read() const;
    // Whether the condition holds.
    bool holds(const IdleWatch& watch) const;

  private:
    Ref<Behaviour> component_;
    const FieldInfo* field_ = nullptr;
    void* self_ = nullptr;   // the component as its registered class sees it
    void* direct_ = nullptr; // the field's storage, when it is not a property
    TypeInfo::Kind kind_ = TypeInfo::Kind::Float;
};

} // namespace candy
