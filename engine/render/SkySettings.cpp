/*
 * Exposes the sky's material to scene data and picks the one in force: components that are
 * inactive, disabled or without a material are passed over.
 */
#include "engine/render/SkySettings.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void SkySettings::bind(ClassBuilder<SkySettings>& c) {
    c.field("material", &SkySettings::material);
}

Material* SkySettings::skyMaterial(World& world) {
    for (SkySettings* s : world.findComponents<SkySettings>())
        if (s->isActiveAndEnabled() && s->material) return s->material.get();
    return nullptr;
}

} // namespace candy
