#pragma once
// Small machines built in code for the machine tests: a chain of joint nodes under one root,
// the axes fed as a play script would, and physics steps run one at a time.

#include "engine/core/Input.hpp"
#include "engine/core/Math.hpp"
#include "support/TestWorld.hpp"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace candy::test {

struct MachineRig {
    TestWorld w;
    Node* root = w.node("Machine");

    // A chain root -> names[0] -> names[1] -> ...
    std::vector<Node*> chain(std::initializer_list<const char*> names) {
        std::vector<Node*> out;
        Node* parent = root;
        for (const char* n : names)
            out.push_back(parent = w.node(n, parent));
        return out;
    }
    void axes(std::initializer_list<std::pair<const char*, float>> values) {
        for (auto& [name, v] : values)
            w->input().setAxis(name, v);
    }
    // Whether a log line starts with `prefix`.
    bool loggedStarting(std::string_view prefix) {
        for (auto& e : w.log().entries())
            if (e.text.starts_with(prefix)) return true;
        return false;
    }
    template <class T> void steps(T* machine, int n) {
        for (int i = 0; i < n; ++i)
            machine->onFixedUpdate();
    }
};

inline float signedX(const Node* n) {
    return signedAngle(n->localEulerAngles().x);
}
inline float signedY(const Node* n) {
    return signedAngle(n->localEulerAngles().y);
}
inline float signedZ(const Node* n) {
    return signedAngle(n->localEulerAngles().z);
}

} // namespace candy::test
