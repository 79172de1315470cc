#pragma once
// An arrow that rides above the machine being driven and turns toward that machine's goal, so a
// child always sees which way to go. The goals are the level's jobs in order, each the marker of
// a job (shown while the job is open) and the machine that does it. The arrow points to the first
// open goal of the machine being driven and hides near it, where the goal's own marker takes
// over. When the machine being driven has nothing left to do, the picture of the machine whose
// job comes next is beckoned (see MachinePicker), and the arrow waits for it.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class MachinePicker;

struct GoalStep {
    Ref<Node> goal;   // the job's marker; the job is open while it is shown
    int machine = -1; // the picker's machine that does it; -1: whichever is driven
    static void bind(ClassBuilder<GoalStep>& c);
};

class GoalPointer : public Behaviour {
  public:
    Ref<MachinePicker> picker; // the arrow rides on the machine picked here...
    Ref<Node> machine;         // ...or on this one, where the level has no picker
    std::vector<GoalStep> goals;
    Ref<Node> pointer;      // the arrow's shape, pointing along its +z
    float height = 3.5f;    // metres above the machine's origin
    float hideWithin = 3;   // metres on the ground from the goal at which the arrow hides
    float turnSpeed = 6;    // per second; 0 turns at once
    bool beckonNext = true; // beckon the next machine when the driven one has no open goal
    int current = -1;       // code-set: the goal pointed at, -1 none

    static void bind(ClassBuilder<GoalPointer>& c);
    void onLateUpdate() override;

  private:
    Node* carrier(int& picked) const;
    int firstOpenGoal(int forMachine) const;
    void beckon(int index);

    float yaw_ = 0;
    bool placed_ = false;
    int beckoned_ = -1; // what this arrow asked the picker to beckon
};

} // namespace candy
