/*
 * Keeps a per-world list of enabled lights: onEnable adds the light, onDisable takes it out, and
 * main returns the first one listed.
 */
#include "engine/render/Light.hpp"

#include "engine/core/LiveComponents.hpp"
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
    // A world without the list has no light to return; the predicate accepts every light, so the
    // first is taken.
    const auto* live = world.findService<LiveComponents<Light>>();
    return live ? live->first([](const Light&) { return true; }) : nullptr;
}

void Light::onEnable() {
    world().service<LiveComponents<Light>>().add(this);
}

void Light::onDisable() {
    world().service<LiveComponents<Light>>().remove(this);
}

Vector3 Light::direction() const {
    return node().forward().normalized();
}

} // namespace candy
