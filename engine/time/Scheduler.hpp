#pragma once
// Resumes waiting step routines once per frame, in the order they began waiting.

#include "engine/time/Routine.hpp"

#include <memory>
#include <vector>

namespace candy {

struct Clock;

class Scheduler {
  public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();

    // Runs the routine at once up to its first wait.
    RoutineHandle start(std::shared_ptr<RoutineState> state, Behaviour* owner);
    // Ends the routine without running its remaining steps.
    void stop(const std::shared_ptr<RoutineState>& state);
    // Resumes every routine whose wait is over; waits begun while this runs count from the next frame.
    void resumeReady();
    // After each physics step: resumes the routines waiting for one, in the order they began.
    void resumeAfterFixedStep();

    void beginWait(const std::shared_ptr<RoutineState>& state, WaitKind kind, double seconds);
    void beginWaitFor(const std::shared_ptr<RoutineState>& state, std::shared_ptr<RoutineState> target);
    void beginWaitUntil(const std::shared_ptr<RoutineState>& state, std::function<bool()> condition);
    void beginWaitForFixedStep(const std::shared_ptr<RoutineState>& state);
    size_t waitingCount() const { return waiting_.size(); }

  private:
    void resume(const std::shared_ptr<RoutineState>& state);
    void finish(const std::shared_ptr<RoutineState>& state);
    // The routines waiting for `state` go on: what they waited for is over.
    void resumeWaiters(const std::shared_ptr<RoutineState>& state);
    bool ready(const RoutineState& s) const;

    const Clock& clock_;
    std::vector<std::shared_ptr<RoutineState>> waiting_;
    std::vector<std::shared_ptr<RoutineState>> sweep_;
    std::vector<std::shared_ptr<RoutineState>> ready_;
    std::vector<std::shared_ptr<RoutineState>> pending_;
    std::vector<std::shared_ptr<RoutineState>> fixedWaiting_;
    std::vector<std::shared_ptr<RoutineState>> fixedDue_;
};

} // namespace candy
