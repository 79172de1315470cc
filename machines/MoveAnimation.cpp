/*
 * Plays a piece into its outline when a matching object enters this node's trigger. The steps run
 * as a chain: onTriggerEnter starts the lift, its completion calls placeIntoOutline, and the end
 * of the move there calls arrived, which removes the outline and runs the bound callback.
 */
#include "machines/MoveAnimation.hpp"

#include "engine/anim/Tween.hpp"
#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void MoveAnimation::bind(ClassBuilder<MoveAnimation>& c) {
    c.field("ObjectToMove", &MoveAnimation::ObjectToMove);
    c.field("CallBackOnComplete", &MoveAnimation::CallBackOnComplete);
    c.check([](const MoveAnimation& m) { return m.ObjectToMove ? "" : "ObjectToMove is required"; });
}

void MoveAnimation::onStart() {
    finalShape = Ref<Node>(&node());
}

void MoveAnimation::onTriggerEnter(Collider& other) {
    Node& piece = other.node();
    logLine(node().name() + " *********  is Triggered by no more than a  : " + piece.name());
    // The outline's name must contain the piece's whole name: "Wheel_outline" accepts "Wheel", but
    // not the reverse.
    if (node().name().find(piece.name()) == std::string::npos) return;
    // With both boxes off, the same pair does not trigger a second move while the tweens run.
    if (auto* box = getComponent<BoxCollider>()) box->setEnabled(false);
    if (auto* box = piece.getComponent<BoxCollider>()) box->setEnabled(false);
    startMove();
}

void MoveAnimation::startMove() {
    Node* obj = ObjectToMove.get();
    if (!obj) return;
    obj->setActive(true);
    // Makes the object a sibling of the outline, so the outline's local pose can later serve
    // directly as the target.
    obj->setParent(node().parent(), true);
    Tween::localMoveAxis(*obj, Axis::Y, 5, 1).onComplete([this] { placeIntoOutline(); }).linkTo(*this);
}

void MoveAnimation::placeIntoOutline() {
    Node* obj = ObjectToMove.get();
    Node* outline = finalShape.get();
    if (!obj || !outline) return;
    // The three tweens run together for 2, 3 and 5 seconds; completion hangs on the longest, so
    // scale and rotation are finished by then.
    Tween::scaleTo(*obj, outline->localScale(), 2).linkTo(*this);
    Tween::localRotateTo(*obj, outline->localEulerAngles(), 3).linkTo(*this);
    Tween::localMoveTo(*obj, outline->localPosition(), 5).onComplete([this] { arrived(); }).linkTo(*this);
}

void MoveAnimation::arrived() {
    // The delay of half a second leaves this node alive while the callback runs.
    world().destroyAfter(&node(), 0.5f);
    CallBackOnComplete.run(world());
}

} // namespace candy
