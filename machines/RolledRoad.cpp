/*
 * Shows hidden road pieces once the carrying node comes within reach, and never hides them again.
 */
#include "machines/RolledRoad.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void RolledRoad::bind(ClassBuilder<RolledRoad>& c) {
    c.field("pieces", &RolledRoad::pieces);
    c.field("reach", &RolledRoad::reach);
}

void RolledRoad::onFixedUpdate() {
    const Vector3 at = node().position();
    for (auto& piece : pieces) {
        Node* p = piece.get();
        if (!p || p->activeSelf()) continue;
        Vector3 d = p->position() - at;
        // Height is ignored, and squares are compared to spare a root: a reach of 1.5 gives a
        // limit of 2.25.
        if (d.x * d.x + d.z * d.z <= reach * reach) p->setActive(true);
    }
}

} // namespace candy
