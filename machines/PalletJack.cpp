/*
 * Moves the forks once per physics step from two kinds of input: held flags that the button
 * operations set and clear, and an axis value read afresh. Buttons are handled before the axis.
 * Each source checks its own height limit before it calls lift.
 */
#include "machines/PalletJack.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/JointStep.hpp"

#include <fmt/format.h>

namespace candy {

void PalletJack::bind(ClassBuilder<PalletJack>& c) {
    c.field("lifter", &PalletJack::lifter);
    c.field("moveSpeed", &PalletJack::moveSpeed);
    c.field("StateHand", &PalletJack::StateHand);
    c.field("minHand", &PalletJack::minHand);
    c.field("maxHand", &PalletJack::maxHand);
    c.op("UpPointerDown", &PalletJack::UpPointerDown);
    c.op("UpPointerUp", &PalletJack::UpPointerUp);
    c.op("DownPointerDown", &PalletJack::DownPointerDown);
    c.op("DownPointerUp", &PalletJack::DownPointerUp);
    c.check([](const PalletJack& p) { return missingJoints({{"lifter", bool(p.lifter)}}); });
}

// Moves the forks up (+1) or down (-1) along their own axes by one physics step's travel.
void PalletJack::lift(Node& forks, float direction) {
    // At the default moveSpeed of 2 and a step of 0.02 s, the travel is 0.04 units.
    Vector3 step = Vector3{0, direction, 0} * (world().clock().fixedDeltaTime * moveSpeed);
    // The step is turned by the local rotation, so tilted forks travel along their own axis, while
    // the limits compare only the local y.
    forks.setLocalPosition(forks.localPosition() + forks.localRotation() * step);
}

void PalletJack::onFixedUpdate() {
    Node* forks = lifter.get();
    if (!forks) return;
    StateHand = axisCommand(world(), "PalletHand");
    if (moveUp) {
        logLine(fmt::format("Lifter y: {}", forks->position().y));
        // The limit is tested before the move, so the last step may pass it by less than one
        // step's travel.
        if (forks->localPosition().y >= kButtonTop) return;
        lift(*forks, 1);
    }
    if (moveDown) {
        logLine(fmt::format("Lifter y: {}", forks->position().y));
        if (forks->localPosition().y <= kButtonBottom) return;
        lift(*forks, -1);
    }
    if (StateHand == -1) {
        if (forks->localPosition().y <= minHand) return;
        lift(*forks, -1);
    } else if (StateHand == 1) {
        if (forks->localPosition().y >= maxHand) return;
        lift(*forks, 1);
    }
}

} // namespace candy
