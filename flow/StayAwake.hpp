#pragma once
// Keeps the screen from sleeping for the whole run. The first copy survives scene loads;
// copies that come with a reloaded scene remove themselves.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class StayAwake : public Behaviour {
  public:
    static void bind(ClassBuilder<StayAwake>& c);
    void onCreate() override;
    // Whether a surviving instance exists (class-wide; kept in the running world).
    bool created() const;
};

} // namespace candy
