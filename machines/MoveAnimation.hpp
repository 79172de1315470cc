#pragma once
// A target outline: when a piece whose name the outline's name contains reaches it, a prepared
// object rises, then turns, grows and glides into the outline's exact pose; the outline then
// goes and the completion actions run.

#include "engine/core/Behaviour.hpp"
#include "engine/scene/ActionList.hpp"

namespace candy {

template <class T> class ClassBuilder;

class MoveAnimation : public Behaviour {
  public:
    Ref<Node> ObjectToMove;
    ActionList CallBackOnComplete;

    static void bind(ClassBuilder<MoveAnimation>& c);
    void onStart() override;
    void onTriggerEnter(Collider& other) override;

  private:
    void startMove();
    void placeIntoOutline();
    void arrived();

    Ref<Node> finalShape;
};

} // namespace candy
