#pragma once
// A level button that shows itself locked unless its level has been unlocked.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Sprite;

class checkifUnlocked : public Behaviour {
  public:
    int levelno = 1;    // the level this button opens
    Ref<Sprite> locked; // the picture of a locked level

    static void bind(ClassBuilder<checkifUnlocked>& c);
    void onStart() override;
};

} // namespace candy
