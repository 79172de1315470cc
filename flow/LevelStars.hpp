#pragma once
// The stars under a level button of the level selection: as many as the child earned when the
// level was last won at its best (its key "stars" + N, 1 to 3), in gold, the rest as pale slots.
// A level never won shows none.

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class Sprite;

class LevelStars : public Behaviour {
  public:
    int levelno = 1;
    Ref<Sprite> star;             // an earned star
    Ref<Sprite> slot;             // a star not earned
    std::vector<Ref<Node>> stars; // the three places, left to right
    int earned = 0;               // code-set: the stars kept for the level, 0 when never won

    static void bind(ClassBuilder<LevelStars>& c);
    void onStart() override;
};

} // namespace candy
