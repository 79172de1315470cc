#include "machines/Hook.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void Hook::bind(ClassBuilder<Hook>&) {}

void Hook::onCollisionEnter(const Collision& collision) {
    Node* load = collision.other;
    if (!load) return;
    logLine("Collision with : " + load->name());
    if (!load->compareTag("PickAble")) return;
    logLine("Collisio with obj");
    load->setParent(&node(), true);
    if (auto* body = load->getComponent<Rigidbody>()) {
        // Out of the simulation at once, so that no later step of this frame moves it alone.
        body->setEnabled(false);
        world().destroy(body);
    }
}

} // namespace candy
