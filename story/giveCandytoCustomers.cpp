/*
 * Runs the hand-over as one coroutine started by the trigger: two fades around two swaps of the
 * visible nodes, then the report to the director.
 */
#include "story/giveCandytoCustomers.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "flow/fadeOnCall.hpp"
#include "story/ld10.hpp"

namespace candy {

void giveCandytoCustomers::bind(ClassBuilder<giveCandytoCustomers>& c) {
    c.field("rc", &giveCandytoCustomers::rc);
    c.field("fdr", &giveCandytoCustomers::fdr);
    c.field("controllAbleBus", &giveCandytoCustomers::controllAbleBus);
    c.field("level", &giveCandytoCustomers::level);
    c.field("duration", &giveCandytoCustomers::duration);
    c.field("game", &giveCandytoCustomers::game);
    c.field("marker", &giveCandytoCustomers::marker);
}

void giveCandytoCustomers::onTriggerEnter(Collider&) {
    if (marker) marker->setActive(false);
    if (rc) rc->setCanControl(false);
    startRoutine(switchToAnim());
}

// Writes both fade times on every call, so the fader's timing agrees with the kFade waits in
// switchToAnim.
void giveCandytoCustomers::fade() {
    if (fadeOnCall* f = fdr.get()) {
        f->timetoFadeIN = kFade;
        f->timetoFadeOut = kFade;
        f->PlayAnim();
    }
}

Routine giveCandytoCustomers::switchToAnim() {
    fade();
    co_await seconds(kFade);
    // Swapped only after the first fade's wait. With a duration of 3 the scene shows at 2 seconds,
    // the second fade starts at 5 and the bus returns at 7.
    if (controllAbleBus) controllAbleBus->setActive(false);
    if (level) level->setActive(true);
    co_await seconds(static_cast<float>(duration));
    fade();
    co_await seconds(kFade);
    if (level) level->setActive(false);
    if (controllAbleBus) controllAbleBus->setActive(true);
    if (rc) rc->setCanControl(true);
    if (game) game->objComplete();
    // Comes last because the routine belongs to the node destroyed here.
    world().destroy(&node());
}

} // namespace candy
