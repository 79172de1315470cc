#pragma once
// A candy the player drags with a finger: it follows the finger in the plane parallel to the
// screen at its starting depth, and jumps back to its place when released.

#include "engine/core/Behaviour.hpp"
#include "story/CandyType.hpp"

namespace candy {

template <class T> class ClassBuilder;

class Candy : public Behaviour {
  public:
    CandyType type = CandyType::White;
    Vector3 screenPoint; // where the candy was on the screen at the press; z fixes the drag plane
    Vector3 offset;      // from the point under the finger to the candy, taken at the press
    Vector3 orig;        // local position before the first frame

    static void bind(ClassBuilder<Candy>& c);
    void onStart() override;
    void onMouseDown() override;
    void onMouseDrag() override;
    void onMouseUp() override;
};

} // namespace candy
