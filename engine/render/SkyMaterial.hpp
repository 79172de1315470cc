#pragma once
// What the renderer draws as the scene's sky (see Sky.hpp for how a scene names it):
//
// - The Sky's material name picks a Material asset of that id, preferring one declared by the
//   scene now running; its shader should be Sky (colour at the zenith, "_HorizonColor",
//   "_GroundColor", "_Clouds", an optional panorama texture).
// - A name that no asset carries gets the game's own sky: bright blue over a pale horizon, with
//   clouds.
// - The Sky's float parameters ("_Rotation", ...) are laid over the material's own.
//
// No sky material: the camera clears to its background colour.

#include "engine/render/Material.hpp"

#include <cstdint>
#include <string>

namespace candy {

class World;

// The material a lookup found, kept while the scene, its assets and the sky's name stay, so that
// a renderer drawing the sky every frame searches (and allocates) nothing.
struct SkyLookup {
    const Material* material = nullptr;
    std::uint64_t assetsVersion = ~std::uint64_t(0);
    int scene = -2;
    std::string name;
};

// Fills `out` with the sky to draw and returns true, or returns false when the scene has none.
bool resolveSkyMaterial(World& world, Material& out, SkyLookup* lookup = nullptr);
// The look a sky material asset gives, before a scene lays its parameters over it (a renderer
// prepares the sky of a scene being loaded from it).
void skyLookOf(const Material& asset, Material& out);

} // namespace candy
