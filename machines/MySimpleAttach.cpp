#include "machines/MySimpleAttach.hpp"

#include "engine/core/Node.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void MySimpleAttach::bind(ClassBuilder<MySimpleAttach>&) {}

void MySimpleAttach::onTriggerEnter(Collider& other) {
    Node& o = other.node();
    logLine(node().name() + " is triggered by no more " + o.name());
    if (o.name().find("trg") != std::string::npos) return;
    // A carrier never takes one of its own parents, which would tear the hierarchy apart.
    for (Node* p = &node(); p; p = p->parent())
        if (p == &o) return;
    o.setParent(&node(), true);
}

} // namespace candy
