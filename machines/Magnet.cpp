/*
 * Pulls this node's rigid body toward the magnet node once per update while it is in range;
 * without a magnet or a body it does nothing.
 */
#include "machines/Magnet.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void Magnet::bind(ClassBuilder<Magnet>& c) {
    c.field("magnet", &Magnet::magnet);
    c.field("forceFactor", &Magnet::forceFactor);
    c.field("distance", &Magnet::distance);
    c.field("rb", &Magnet::rb);
}

// Replaces a bound rb with the body found on this same node.
void Magnet::onStart() {
    trans = Ref<Node>(&node());
    rb = Ref<Rigidbody>(getComponent<Rigidbody>());
}

void Magnet::onUpdate() {
    Node* m = magnet.get();
    Node* self = trans.get();
    Rigidbody* body = rb.get();
    if (!m || !self || !body) return;
    Vector3 offset = m->position() - self->position();
    // An offset of 4 with factor 10 and a frame time of 0.02 gives a force of 0.8; at exactly
    // distance there is no pull.
    if (offset.length() < distance)
        body->addForce(offset * forceFactor * world().clock().smoothDeltaTime, ForceMode::Force);
}

} // namespace candy
