#pragma once
// The tutorial hint: hidden from the start, shown and hidden by the level's callers.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

class Tutorial : public Behaviour {
  public:
    static void bind(ClassBuilder<Tutorial>& c);
    static Tutorial* Instance(World& world);

    // Registers and hides itself when created, before any caller's first-frame handler can
    // show it (a Show that came first would otherwise be undone).
    void onCreate() override;
    void Show();
    void Hide();
};

} // namespace candy
