#pragma once
// The scene's sky: a node with this component names the sky material (shader Sky) that the
// camera draws behind everything. Code that turns the sky sets the material's "_Rotation".

#include "engine/core/Behaviour.hpp"
#include "engine/render/Material.hpp"

namespace candy {

template <class T> class ClassBuilder;
class World;

class SkySettings : public Behaviour {
  public:
    Ref<Material> material;

    static void bind(ClassBuilder<SkySettings>& c);

    // The material of the first active, enabled sky of the scene, or null (no sky: the camera
    // clears to its background colour).
    static Material* skyMaterial(World& world);
};

} // namespace candy
