/*
 * Replaces the main texture of the renderer's material with a private copy at the start.
 */
#include "minigames/dublicateMaterial.hpp"

#include "engine/render/MeshRenderer.hpp"

#include <memory>

namespace candy {

void dublicateMaterial::onStart() {
    auto* renderer = getComponent<MeshRenderer>();
    if (!renderer) return;
    Material* own = renderer->material();
    Texture* shared = own->texture();
    if (!shared) return;
    auto copy = std::make_unique<Texture>();
    copy->copyFrom(*shared);
    // Ownership of the copy passes to the material, so the texture outlives this method.
    own->adoptMainTexture(std::move(copy));
}

} // namespace candy
