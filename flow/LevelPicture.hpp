#pragma once
// The picture on a level button of the level selection: what the level holds, in colour when the
// level is unlocked (its key "level" + N holds 1; level 1 always is), greyed with a lock over it
// when it is not. It sits on its own node inside the button, so the button's own locked look and
// its size stay as they are.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Sprite;

class LevelPicture : public Behaviour {
  public:
    int levelno = 1;
    Ref<Sprite> picture;     // the level in colour
    Ref<Sprite> greyPicture; // the same, greyed, for a locked level
    Ref<Node> lockIcon;      // shown over the greyed picture
    bool greyed = false;     // code-set: the level is locked

    static void bind(ClassBuilder<LevelPicture>& c);
    void onStart() override;
};

} // namespace candy
