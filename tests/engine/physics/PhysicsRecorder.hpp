#pragma once
// Test behaviour that writes every physics and pointer event it hears to the world's log as
// "<node>: <event> <other>", so tests read one ordered record (which outlives the nodes).

#include "engine/core/Behaviour.hpp"
#include "engine/core/Node.hpp"
#include "engine/physics/Collider.hpp"
#include "support/TestWorld.hpp"

#include <string>
#include <vector>

namespace candy::test {

struct PhysicsRecorder : Behaviour {
    Collision last;
    void say(const std::string& what) { logLine(node().name() + ": " + what); }
    void onTriggerEnter(Collider& o) override { say("enter " + o.node().name()); }
    void onTriggerStay(Collider& o) override { say("stay " + o.node().name()); }
    void onTriggerExit(Collider& o) override { say("exit " + o.node().name()); }
    void onCollisionEnter(const Collision& c) override {
        last = c;
        say("hit " + c.other->name() + "/" + c.other->tag());
    }
    void onMouseDown() override { say("down"); }
    void onMouseDrag() override { say("drag"); }
    void onMouseUp() override { say("up"); }
};

// Runs frames until one physics step has run (frames of 1/60 s hold zero or one 0.02 s step).
inline void untilStep(TestWorld& w) {
    const double before = w->clock().fixedTime;
    while (w->clock().fixedTime == before)
        w.frames(1);
}

// The log lines written since the last call, then forgets them.
inline std::vector<std::string> takeLines(TestWorld& w) {
    std::vector<std::string> out;
    for (auto& e : w.log().entries())
        out.push_back(e.text);
    w.log().clear();
    return out;
}

} // namespace candy::test
