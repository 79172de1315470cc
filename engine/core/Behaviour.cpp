/*
 * Handles the parts of a component that need its node or world: enabling, step routines, delayed
 * calls and logging. Routine states are shared with the scheduler, so stopping one goes through
 * the scheduler it points to.
 */
#include "engine/core/Behaviour.hpp"

#include "engine/core/World.hpp"

namespace candy {

Behaviour::~Behaviour() {
    for (auto& r : routines_)
        if (r->scheduler) r->scheduler->stop(r);
}

World& Behaviour::world() const {
    return node_->world();
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already set when the world hears of it; without a node only the flag changes.
    if (node_) world().componentEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    // Dropping ended routines here keeps the list from growing with each start.
    std::erase_if(routines_, [](auto& r) { return r->done || r->cancelled; });
    auto state = routine.release();
    if (!state) return {};
    // Routines of an inactive node never start, as they would be stopped at once.
    if (!node_ || !node_->activeInHierarchy()) {
        // This state never reaches the scheduler, so its coroutine is destroyed here and the
        // returned handle refers to a cancelled routine.
        if (state->handle) state->handle.destroy();
        state->handle = {};
        state->cancelled = true;
        return RoutineHandle(state);
    }
    routines_.push_back(state);
    return world().scheduler().start(std::move(state), this);
}

void Behaviour::stopAllRoutines() {
    // Moved out first, so that a change to routines_ during a stop cannot upset the loop.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& r : routines)
        if (r->scheduler) r->scheduler->stop(r);
}

void Behaviour::invoke(std::function<void()> call, float seconds) {
    world().addDelayedCall(this, seconds, std::move(call));
}

void Behaviour::cancelInvoke() {
    world().cancelDelayedCalls(this);
}

void Behaviour::logLine(std::string_view text) const {
    node_->world().log().line(text);
}
void Behaviour::logError(std::string_view text) const {
    node_->world().log().error(text);
}

} // namespace candy
