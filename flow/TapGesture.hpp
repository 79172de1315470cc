#pragma once
// Tells a tap on a 3D volume from a drag that starts there, for the components that answer taps
// (TapName, TapSurprise). A press counts only on the node that answers it: the pressed volume's
// own node when that has a tap component, else its body's node (a machine's chassis answers for
// the parts that have nothing of their own to say). A press that strays further than a small
// share of the screen's height before it is let go is a drag (a candy carried to a customer),
// and answers nothing.

#include "engine/core/Math.hpp"

namespace candy {

class Behaviour;

class TapGesture {
  public:
    static constexpr float kSlop = 0.03f; // of the screen's height

    // From the owner's onMouseDown, onMouseDrag and onMouseUp; release() is true for a tap.
    void press(const Behaviour& owner);
    void drag(const Behaviour& owner);
    bool release(const Behaviour& owner);
    // Where the pointer came down, in screen pixels.
    Vector2 pressedAt() const { return at_; }

  private:
    bool strayed(const Behaviour& owner) const;
    bool armed_ = false;
    Vector2 at_;
};

} // namespace candy
