/*
 * On the frame a press begins, moves the sparkle to the pointer and fires its animator's trigger;
 * the animator is looked up only at start, so a sparkle first assigned later moves without
 * popping.
 */
#include "minigames/TouchSparkle.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void TouchSparkle::bind(ClassBuilder<TouchSparkle>& c) {
    c.field("sparkle", &TouchSparkle::sparkle);
}

void TouchSparkle::onStart() {
    if (sparkle) anim_ = sparkle->getComponent<Animator>();
}

void TouchSparkle::onUpdate() {
    const Input& input = world().input();
    if (!input.pointerPressedThisFrame() || !sparkle) return;
    const Vector2 p = input.pointerPosition();
    sparkle->setPosition({p.x, p.y, 0});
    if (anim_) anim_->setTrigger("pop");
}

} // namespace candy
