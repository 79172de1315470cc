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

Light* Light::main(World& world) {
    for (Light* l : world.findComponents<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

Vector3 Light::direction() const {
    return node().forward().normalized();
}

} // namespace candy
