#pragma once
// What the loading screen shows while it waits: the picture of the level that is coming (the
// level selection's pictures, by level number) and a machine driving across the screen along a
// road that fills behind it, reaching the far end as the wait ends, with a hop in its step.
// Another scene than a level (the main menu after a damaged store) shows no picture.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class Image;
class RectLayout;
class Sprite;

class LoadingShow : public Behaviour {
  public:
    Ref<Image> picture;                // shows the coming level's picture
    std::vector<Ref<Sprite>> pictures; // level 1's first
    Ref<RectLayout> mover;             // the machine that drives across
    Vector2 from{-520, 0};             // its anchored position at the start and at the end
    Vector2 to{520, 0};
    float travelTime = 6; // seconds to cross: the loading screen's wait
    float hop = 10;       // how high it bounces as it drives (user-interface units)
    Ref<Image> road;      // a filled image: the stretch driven so far
    int level = 0;        // code-set: the coming level's number, 0 when it is no level

    static void bind(ClassBuilder<LoadingShow>& c);
    void onStart() override;
    void onUpdate() override;

  private:
    void place();
    float driven_ = 0; // seconds
};

} // namespace candy
