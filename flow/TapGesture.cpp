/*
 * Arms on a press, disarms once the pointer strays, and reports a tap on release if still armed.
 * The owner must call press() first, since it records the position that strayed() measures from.
 */
#include "flow/TapGesture.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PointerPicking.hpp"
#include "flow/TapName.hpp"
#include "flow/TapSurprise.hpp"

namespace candy {

namespace {

bool answersTaps(const Node& n) {
    const TapName* name = n.getComponent<TapName>();
    const TapSurprise* surprise = n.getComponent<TapSurprise>();
    // A disabled component does not count, so the press falls to the owner.
    return (name && name->enabled()) || (surprise && surprise->enabled());
}

} // namespace

void TapGesture::press(const Behaviour& owner) {
    World& world = owner.world();
    armed_ = false;
    at_ = world.input().pointerPosition();
    const PointerPicking* picking = world.findService<PointerPicking>();
    const Collider* pressed = picking ? picking->pressed() : nullptr;
    if (!pressed) return;
    const Node& hit = pressed->node();
    armed_ = &hit == &owner.node() || !answersTaps(hit);
}

bool TapGesture::strayed(const Behaviour& owner) const {
    const Input& input = owner.world().input();
    // On a screen 1000 pixels high, more than 30 pixels is a drag.
    return (input.pointerPosition() - at_).length() > kSlop * input.screenSize().y;
}

void TapGesture::drag(const Behaviour& owner) {
    // Moving back to the start does not arm it again.
    if (armed_ && strayed(owner)) armed_ = false;
}

bool TapGesture::release(const Behaviour& owner) {
    const bool tap = armed_ && !strayed(owner);
    armed_ = false;
    return tap;
}

} // namespace candy
