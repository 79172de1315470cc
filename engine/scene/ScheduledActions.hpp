#pragma once
// Designer tools for wiring scenes without code:
//  - ScheduledActions runs action lists after delays of game time, from its first frame on
//    (waits stand still while the game is paused);
//  - LifecycleLog writes a line when its node is created, shown, started and hidden;
//  - TimeControl sets the global time scale from a button or an action list.

#include "engine/core/Behaviour.hpp"
#include "engine/scene/ActionList.hpp"

namespace candy {

template <class T> class ClassBuilder;

struct ScheduledStep {
    float delay = 0; // seconds after the previous step
    ActionList actions;
    static void bind(ClassBuilder<ScheduledStep>& c);
};

class ScheduledActions : public Behaviour {
  public:
    std::vector<ScheduledStep> steps;
    bool loop = false;

    static void bind(ClassBuilder<ScheduledActions>& c);
    void onStart() override;
    // Starts the steps again from the first (stopping a run in progress).
    void Restart();

  private:
    Routine play();
};

class LifecycleLog : public Behaviour {
  public:
    std::string text; // written before "created", "enabled", "started", "disabled"

    static void bind(ClassBuilder<LifecycleLog>& c);
    void onCreate() override { logLine(text + " created"); }
    void onEnable() override { logLine(text + " enabled"); }
    void onStart() override { logLine(text + " started"); }
    void onDisable() override { logLine(text + " disabled"); }
};

class TimeControl : public Behaviour {
  public:
    // A frame runs time scale x frame time of fixed steps: a scale past this would run so many
    // in one frame that the game stands still.
    static constexpr float kMaxTimeScale = 100;
    static void bind(ClassBuilder<TimeControl>& c);
    void SetTimeScale(float scale);
};

} // namespace candy
