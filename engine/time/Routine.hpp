#pragma once
// Step routines: C++20 coroutines owned by a behaviour, resumed by the world's scheduler.
//
//   Routine walk() {
//       co_await seconds(2);        // scaled time
//       co_await realSeconds(1);    // real time, runs while paused
//       co_await nextFrame();
//       co_await startRoutine(other());  // until that routine ends
//       co_await until([this] { return door->activeSelf(); });  // until a condition holds
//       co_await nextFixedStep();   // right after the next physics step
//       co_await untilDone(load);   // an operation with an isDone flag (a scene load, a fetch)
//   }
//
// A routine runs at once up to its first wait. A stopped routine never runs its remaining steps.
// Waits on time, frames, routines and conditions end with the routines of the frame (after the
// updates) and never in the frame they began in; a condition is asked there once a frame, so one
// that already holds ends the wait in the next frame. A physics-step wait ends right after the
// next physics step (with the fixed updates' clock), which may be later in the same frame.

#include "engine/time/Coroutine.hpp"
#include "engine/time/RoutineMemory.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace candy {

class Behaviour;
class Scheduler;

enum class WaitKind : std::uint8_t { None, Scaled, Real, Frame, Routine, Until, FixedStep };

struct RoutineState {
    std::coroutine_handle<> handle;
    Scheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::int64_t frameBegan = 0;                      // a wait never ends in the frame it began in
    std::unique_ptr<std::function<bool()>> condition; // until-waits only, kept out of the way
    bool running = false;
    bool done = false;
    bool cancelled = false;
    std::shared_ptr<RoutineState> awaited;              // the routine this one waits for
    std::vector<std::shared_ptr<RoutineState>> waiters; // routines waiting for this one
};

class Routine {
  public:
    struct promise_type {
        std::shared_ptr<RoutineState> state =
            std::allocate_shared<RoutineState>(routineMemory::Allocator<RoutineState>());
        // Frames come from the routine free lists (RoutineMemory.hpp).
        static void* operator new(std::size_t size) { return routineMemory::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            routineMemory::release(frame, size);
        }
        Routine get_return_object() {
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            return Routine(state);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&&) noexcept = default;
    Routine& operator=(Routine&&) noexcept = default;
    ~Routine();

    std::shared_ptr<RoutineState> release() { return std::move(state_); }

  private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_; // set until handed to the scheduler
};

// A started routine; awaiting it suspends until it ends (or is stopped).
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool finished() const { return !state_ || state_->done || state_->cancelled; }

    bool await_ready() const noexcept { return finished(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<RoutineState> state_;
};

struct TimeWait {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Until a condition holds (asked once a frame, from the next frame on).
struct UntilWait {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

struct FixedStepWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

inline UntilWait until(std::function<bool()> condition) {
    return {std::move(condition)};
}
inline FixedStepWait nextFixedStep() {
    return {};
}
// Until an operation that shows its end in an isDone flag (or isDone()) is done.
template <class Op> UntilWait untilDone(std::shared_ptr<Op> op) {
    return until([op = std::move(op)] {
        if constexpr (requires { op->isDone(); })
            return !op || op->isDone();
        else
            return !op || op->isDone;
    });
}

inline TimeWait seconds(double t) {
    return {WaitKind::Scaled, t};
}
inline TimeWait realSeconds(double t) {
    return {WaitKind::Real, t};
}
inline TimeWait nextFrame() {
    return {WaitKind::Frame, 0};
}

} // namespace candy
