#include "engine/time/Scheduler.hpp"

#include "engine/time/Clock.hpp"

namespace candy {

namespace {
// Headless frames are exact fractions of a second; a tiny tolerance keeps float sums of them
// from pushing a wait one frame late.
constexpr double kTimeEpsilon = 1e-7;
} // namespace

Routine::~Routine() {
    // A routine that was made but never started is simply dropped.
    if (state_ && state_->handle) state_->handle.destroy();
}

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& self = h.promise().state;
    self->scheduler->beginWaitFor(self, state_);
}

void TimeWait::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& self = h.promise().state;
    self->scheduler->beginWait(self, kind, seconds);
}

void UntilWait::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& self = h.promise().state;
    self->scheduler->beginWaitUntil(self, std::move(condition));
}

void FixedStepWait::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& self = h.promise().state;
    self->scheduler->beginWaitForFixedStep(self);
}

Scheduler::~Scheduler() {
    for (auto* list : {&waiting_, &fixedWaiting_}) {
        for (auto& s : *list) {
            if (s->handle) {
                s->handle.destroy();
                s->handle = {};
            }
        }
    }
}

RoutineHandle Scheduler::start(std::shared_ptr<RoutineState> state, Behaviour* owner) {
    if (!state) return {};
    state->scheduler = this;
    state->owner = owner;
    resume(state);
    return RoutineHandle(state);
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& state) {
    if (state->done || state->cancelled || !state->handle) return;
    auto keep = state; // the routine may drop the last other reference while it runs
    keep->wait = WaitKind::None;
    if (keep->condition) keep->condition.reset();
    keep->running = true;
    keep->handle.resume();
    keep->running = false;
    if (keep->handle.done()) {
        finish(keep);
    } else if (keep->cancelled) {
        keep->handle.destroy();
        keep->handle = {};
    }
}

void Scheduler::finish(const std::shared_ptr<RoutineState>& state) {
    if (state->handle) {
        state->handle.destroy();
        state->handle = {};
    }
    state->done = true;
    resumeWaiters(state);
}

void Scheduler::stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done || state->cancelled) return;
    state->cancelled = true;
    state->awaited.reset();
    if (!state->running && state->handle) {
        state->handle.destroy();
        state->handle = {};
    }
    resumeWaiters(state);
}

void Scheduler::resumeWaiters(const std::shared_ptr<RoutineState>& state) {
    auto waiters = std::move(state->waiters);
    state->waiters.clear();
    for (auto& w : waiters) {
        if (w->awaited == state) {
            w->awaited.reset();
            resume(w);
        }
    }
}

void Scheduler::beginWait(const std::shared_ptr<RoutineState>& state, WaitKind kind, double seconds) {
    if (state->cancelled) return;
    state->wait = kind;
    state->frameBegan = clock_.frameCount;
    if (kind == WaitKind::Scaled) state->until = clock_.time + seconds;
    if (kind == WaitKind::Real) state->until = clock_.realtimeSinceStartup + seconds;
    waiting_.push_back(state);
}

void Scheduler::beginWaitFor(const std::shared_ptr<RoutineState>& state,
                             std::shared_ptr<RoutineState> target) {
    if (state->cancelled) return;
    state->wait = WaitKind::Routine;
    target->waiters.push_back(state);
    state->awaited = std::move(target);
}

void Scheduler::beginWaitUntil(const std::shared_ptr<RoutineState>& state, std::function<bool()> condition) {
    if (state->cancelled) return;
    state->condition = std::make_unique<std::function<bool()>>(std::move(condition));
    beginWait(state, WaitKind::Until, 0);
}

void Scheduler::beginWaitForFixedStep(const std::shared_ptr<RoutineState>& state) {
    if (state->cancelled) return;
    state->wait = WaitKind::FixedStep;
    fixedWaiting_.push_back(state);
}

void Scheduler::resumeAfterFixedStep() {
    if (fixedWaiting_.empty()) return;
    // Waits begun while these run are for the step after this one.
    fixedDue_.swap(fixedWaiting_);
    for (auto& s : fixedDue_)
        if (!s->cancelled && !s->done) resume(s);
    fixedDue_.clear();
}

bool Scheduler::ready(const RoutineState& s) const {
    if (clock_.frameCount <= s.frameBegan) return false;
    switch (s.wait) {
    case WaitKind::Scaled:
        return clock_.time + kTimeEpsilon >= s.until;
    case WaitKind::Real:
        return clock_.realtimeSinceStartup + kTimeEpsilon >= s.until;
    case WaitKind::Frame:
        return true;
    case WaitKind::Until:
        return !s.condition || !*s.condition || (*s.condition)();
    default:
        return false;
    }
}

void Scheduler::resumeReady() {
    // Split the current waits into ready and not ready, keeping the order in which they began.
    // Waits begun while the ready ones run go to the (now empty) `waiting_` and count from the
    // next frame on; they are appended behind the routines still waiting from before.
    sweep_.swap(waiting_);
    for (auto& s : sweep_) {
        if (s->cancelled || s->done) continue;
        (ready(*s) ? ready_ : pending_).push_back(std::move(s));
    }
    sweep_.clear();
    for (auto& s : ready_)
        resume(s);
    ready_.clear();
    pending_.insert(pending_.end(), std::make_move_iterator(waiting_.begin()),
                    std::make_move_iterator(waiting_.end()));
    waiting_.clear();
    waiting_.swap(pending_);
}

} // namespace candy
