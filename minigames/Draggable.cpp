/*
 * Moves a picture with the pointer and sends it home when the drag ends. onStart fixes the node
 * and its home. A drag then runs through begin, move and end, with event_true telling onUpdate to
 * keep easing towards lastpos between pointer events. The picture is no raycast target during the
 * drag, and rightplace decides whether the end starts the flight home.
 */
#include "minigames/Draggable.hpp"

#include "engine/anim/Tween.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Image.hpp"

namespace candy {

void Draggable::bind(ClassBuilder<Draggable>& c) {
    c.field("speed", &Draggable::speed);
    c.field("Sprite", &Draggable::Sprite);
    c.field("temp_sprites", &Draggable::temp_sprites);
    c.field("pos1", &Draggable::pos1);
    c.field("lastpos", &Draggable::lastpos);
    c.field("event_true", &Draggable::event_true);
    c.field("dragend", &Draggable::dragend);
    c.field("rightplace", &Draggable::rightplace);
    c.op("returntoposition", &Draggable::returntoposition, {"obj"});
    c.op("destroy", &Draggable::destroy, {"gb"});
    c.op("RemovingExtraSprites", &Draggable::RemovingExtraSprites, {"gb"});
    c.op("scaledown", &Draggable::scaledown, {"gb"});
    c.op("Bake", &Draggable::Bake);
}

void Draggable::onStart() {
    // Values bound for Sprite, rightplace and pos1 are overwritten here.
    Sprite = &node();
    rightplace = false;
    pos1 = node().localPosition();
}

void Draggable::onUpdate() {
    if (!event_true || !Sprite) return;
    Vector3 p = Sprite->position();
    // Clamped so that a long frame lands on the target instead of overshooting: a speed of 10
    // covers a fifth of the gap in 0.02 s, and all of it in 0.2 s.
    float t = clamp01(world().clock().deltaTime * speed);
    Sprite->setPosition({p.x + (lastpos.x - p.x) * t, p.y + (lastpos.y - p.y) * t, 0});
}

void Draggable::setPointerTarget(bool on) {
    if (!Sprite) return;
    if (auto* image = Sprite->getComponent<Image>()) image->raycastTarget = on;
}

void Draggable::onBeginDrag(PointerEvent& ev) {
    dragend = false;
    if (Sprite) {
        // Caught on its way home: the finger has it now, not the flight.
        world().service<Tweens>().killTweensOf(*Sprite);
        Sprite->setPosition({ev.position.x, ev.position.y, 0});
    }
    setPointerTarget(false);
}

void Draggable::onDrag(PointerEvent& ev) {
    // Set here rather than in onBeginDrag, so that onUpdate does not chase a lastpos left from an
    // earlier drag.
    event_true = true;
    dragend = false;
    lastpos = {ev.position.x, ev.position.y, 0};
    if (Sprite) Sprite->setPosition(lastpos);
}

void Draggable::onEndDrag(PointerEvent&) {
    event_true = false;
    dragend = true;
    setPointerTarget(true);
    if (!rightplace && Sprite) Tween::anchorMoveTo(*Sprite, {pos1.x, pos1.y}, 0.5f).ease(Ease::Linear);
}

void Draggable::returntoposition(Ref<Node> obj) {
    // The target is this picture's own home, whichever node is passed in, and the duration is 0
    // rather than half a second.
    if (obj) Tween::anchorMoveTo(*obj, {pos1.x, pos1.y}, 0).ease(Ease::Linear);
}

void Draggable::destroy(Ref<Node> gb) {
    if (gb) world().destroy(gb.get());
}

void Draggable::RemovingExtraSprites(std::vector<Ref<Node>>) {}

void Draggable::scaledown(std::vector<Ref<Node>>) {}

void Draggable::Bake() {}

} // namespace candy
