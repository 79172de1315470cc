/*
 * Parents each entering collider's node to this one, so that it moves with the carrier from then
 * on.
 */
#include "machines/MySimpleAttach.hpp"

#include "engine/core/Node.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void MySimpleAttach::bind(ClassBuilder<MySimpleAttach>&) {}

void MySimpleAttach::onTriggerEnter(Collider& other) {
    Node& o = other.node();
    logLine(node().name() + " is triggered by no more " + o.name());
    // The line above is logged even for the nodes skipped here.
    if (o.name().find("trg") != std::string::npos) return;
    o.setParent(&node(), true);
}

} // namespace candy
