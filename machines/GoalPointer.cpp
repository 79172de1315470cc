/*
 * Each late update finds the driven machine, picks its first open goal, and then places and turns
 * the arrow, or hides it when there is none. Between frames it keeps the smoothed yaw and the last
 * beckon request, so that turning is gradual and the picker is called only on a change.
 */
#include "machines/GoalPointer.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/MachinePicker.hpp"

#include <cmath>

namespace candy {

void GoalStep::bind(ClassBuilder<GoalStep>& c) {
    c.field("goal", &GoalStep::goal);
    c.field("machine", &GoalStep::machine);
}

void GoalPointer::bind(ClassBuilder<GoalPointer>& c) {
    c.field("picker", &GoalPointer::picker);
    c.field("machine", &GoalPointer::machine);
    c.field("goals", &GoalPointer::goals);
    c.field("pointer", &GoalPointer::pointer);
    c.field("height", &GoalPointer::height);
    c.field("hideWithin", &GoalPointer::hideWithin);
    c.field("turnSpeed", &GoalPointer::turnSpeed);
    c.field("beckonNext", &GoalPointer::beckonNext);
    c.field("current", &GoalPointer::current);
}

Node* GoalPointer::carrier(int& picked) const {
    picked = -1;
    if (const MachinePicker* p = picker.get()) {
        // A picker with no valid selection gives no carrier; the fallback `machine` is used only
        // when there is no picker at all.
        if (p->selected < 0 || p->selected >= static_cast<int>(p->machines.size())) return nullptr;
        picked = p->selected;
        return p->machines[static_cast<size_t>(picked)].machine.get();
    }
    return machine.get();
}

int GoalPointer::firstOpenGoal(int forMachine) const {
    for (size_t i = 0; i < goals.size(); ++i) {
        const GoalStep& g = goals[i];
        const Node* n = g.goal.get();
        if (!n || !n->activeInHierarchy()) continue;
        // -2 accepts a goal of any machine. Without a picker forMachine is -1, which leaves only
        // goals not tied to a machine.
        if (forMachine == -2 || g.machine < 0 || g.machine == forMachine) return static_cast<int>(i);
    }
    return -1;
}

void GoalPointer::beckon(int index) {
    MachinePicker* p = picker.get();
    // Acts only when the request changes, so the picker is not asked again every frame.
    if (!p || index == beckoned_) return;
    if (index >= 0)
        p->Beckon(index);
    else if (p->beckoned == beckoned_)
        p->Beckon(-1); // only undo what this arrow asked for
    beckoned_ = index;
}

void GoalPointer::onLateUpdate() {
    int picked = -1;
    Node* on = carrier(picked);
    current = on && on->activeInHierarchy() ? firstOpenGoal(picked) : -1;
    if (beckonNext && picked >= 0) {
        // Looks across all machines only once the driven one has no open goal. If the goal found
        // belongs to the picked machine or to none in particular, nobody is beckoned.
        const int next = current < 0 ? firstOpenGoal(-2) : -1;
        const int who = next >= 0 ? goals[static_cast<size_t>(next)].machine : -1;
        beckon(who == picked ? -1 : who);
    }
    Node* shape = pointer.get();
    if (current < 0) {
        if (shape) shape->setActive(false);
        // Makes the next goal set the yaw at once, instead of turning from a stale direction.
        placed_ = false;
        return;
    }
    const Vector3 at = on->position();
    const Vector3 to = goals[static_cast<size_t>(current)].goal->position() - at;
    const float ground = std::sqrt(to.x * to.x + to.z * to.z);
    // Only the shape is switched; the arrow's own node keeps following the machine, ready to show
    // again. Height differences do not count.
    if (shape) shape->setActive(ground > hideWithin);
    node().setPosition(at + Vector3::up() * height);
    // Right above or below the goal there is no direction to point in, so the last rotation stays.
    if (ground < 1e-3f) return;
    const float want = std::atan2(to.x, to.z) * kRadToDeg;
    if (!placed_ || turnSpeed <= 0) {
        yaw_ = want;
        placed_ = true;
    } else {
        // Takes the shorter way round: from 170 to -170 the difference of -340 becomes +20, so the
        // arrow crosses 180 instead of swinging back.
        const float turn = std::remainder(want - yaw_, 360.0f);
        yaw_ = std::remainder(yaw_ + turn * (1 - std::exp(-turnSpeed * world().clock().deltaTime)), 360.0f);
    }
    node().setRotation(Quaternion::euler({0, yaw_, 0}));
}

} // namespace candy
