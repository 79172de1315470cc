/*
 * Plays a list of timed action steps as a coroutine and sets the clock's time scale, both driven
 * from scene data. Start and restart each launch a fresh run of the steps, and a restart first
 * stops the behaviour's routines so that two runs never overlap.
 */
#include "engine/scene/ScheduledActions.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <fmt/format.h>

namespace candy {

void ScheduledStep::bind(ClassBuilder<ScheduledStep>& c) {
    c.field("delay", &ScheduledStep::delay);
    c.field("actions", &ScheduledStep::actions);
}

void ScheduledActions::bind(ClassBuilder<ScheduledActions>& c) {
    c.field("steps", &ScheduledActions::steps);
    c.field("loop", &ScheduledActions::loop);
    c.op("Restart", &ScheduledActions::Restart);
}

void ScheduledActions::onStart() {
    startRoutine(play());
}

void ScheduledActions::Restart() {
    stopAllRoutines();
    startRoutine(play());
}

Routine ScheduledActions::play() {
    do {
        for (size_t i = 0; i < steps.size(); ++i) {
            co_await seconds(steps[i].delay);
            // The list may have been edited by an action of the previous step.
            if (i < steps.size()) steps[i].actions.run(world());
        }
        // With no steps the loop body never waits, so a looping run would spin here without giving
        // the frame back.
        if (steps.empty()) co_return;
    } while (loop);
}

void LifecycleLog::bind(ClassBuilder<LifecycleLog>& c) {
    c.field("text", &LifecycleLog::text);
}

void TimeControl::bind(ClassBuilder<TimeControl>& c) {
    c.op("SetTimeScale", &TimeControl::SetTimeScale, {"scale"});
}

void TimeControl::SetTimeScale(float scale) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(scale >= 0 && scale <= kMaxTimeScale)) {
        logError(
            fmt::format("TimeControl: time scale {} refused; it must be from 0 to {}", scale, kMaxTimeScale));
        return;
    }
    world().clock().timeScale = scale;
}

} // namespace candy
