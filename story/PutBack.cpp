/*
 * Remembers a node's parent and pose once at start, and restores the pose on request only while
 * the node is active and still under that same parent.
 */
#include "story/PutBack.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void PutBack::bind(ClassBuilder<PutBack>& c) {
    c.op("Reset", &PutBack::Reset);
}

void PutBack::onStart() {
    startParent_ = node().parent();
    startPosition_ = node().position();
    startRotation_ = node().rotation();
}

void PutBack::Reset() {
    if (!node().activeInHierarchy() || node().parent() != startParent_) return;
    node().setPosition(startPosition_);
    node().setRotation(startRotation_);
    // Without this a falling body would carry its old motion on from the restored pose.
    if (auto* body = getComponent<Rigidbody>()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
    logLine("Put back: " + node().name());
}

} // namespace candy
