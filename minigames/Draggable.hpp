#pragma once
// A picture the player drags with a finger on a screen-space canvas (whose world coordinates are
// screen pixels). While dragged it lets the pointer through, so that the element under it hears
// the drop; when let go it flies back home.

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;

class Draggable : public Behaviour {
  public:
    float speed = 0;  // per second: how fast the picture catches up with the finger
    Ref<Node> Sprite; // the picture that moves: this node, set before the first frame
    std::vector<Ref<Node>> temp_sprites;
    Vector3 pos1;            // home: the local position at the first frame
    Vector3 lastpos;         // the finger's last place during a drag (z = 0)
    bool event_true = false; // a drag is moving the picture
    bool dragend = false;    // the last drag has ended
    bool rightplace = false; // found its place: a drag that ends leaves it there

    static void bind(ClassBuilder<Draggable>& c);
    void onStart() override;
    void onUpdate() override;
    void onBeginDrag(PointerEvent& ev) override;
    void onDrag(PointerEvent& ev) override;
    void onEndDrag(PointerEvent& ev) override;

    // For buttons and animation events of the level data.
    void returntoposition(Ref<Node> obj);
    void destroy(Ref<Node> gb);
    void RemovingExtraSprites(std::vector<Ref<Node>> gb);
    void scaledown(std::vector<Ref<Node>> gb);
    void Bake();

  private:
    void setPointerTarget(bool on);
};

} // namespace candy
