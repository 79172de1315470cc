#include "engine/render/Light.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void Light::bind(ClassBuilder<Light>& c) {
    c.field("color", &Light::color);
    c.field("intensity", &Light::intensity);
    c.field("ambientColor", &Light::ambientColor);
    c.field("shadows", &Light::shadows);
}

namespace {
// The first active, enabled light in the subtrees of `root`'s children, in hierarchy order (as
// World::findComponents lists them), found without making the list.
Light* firstLight(const Node& root) {
    for (auto& child : root.children()) {
        if (!child->activeInHierarchy()) continue;
        for (auto& c : child->components())
            if (auto* l = dynamic_cast<Light*>(c.get()); l && l->isActiveAndEnabled()) return l;
        if (Light* l = firstLight(*child)) return l;
    }
    return nullptr;
}
} // namespace

Light* Light::main(World& world) {
    if (Light* l = firstLight(*world.sceneRoot())) return l;
    return firstLight(*world.persistentRoot());
}

Vector3 Light::direction() const {
    return node().forward().normalized();
}

} // namespace candy
