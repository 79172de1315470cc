#pragma once
// The scene's sun: one directional light shining along its node's forward axis, with the
// ambient light that fills the shade. The renderer uses the first active, enabled light.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;
class World;

class Light : public Behaviour {
  public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    // Light that reaches every surface whatever its facing; bright, so that shaded sides keep
    // their colour.
    Color ambientColor{0.55f, 0.58f, 0.65f, 1.0f};
    bool shadows = true;

    static void bind(ClassBuilder<Light>& c);

    // The light that the renderer uses (the first live one in scene order), or null. Lights keep
    // themselves in a list while enabled, so this searches no scene.
    static Light* main(World& world);

    void onEnable() override;
    void onDisable() override;
    // Where the light travels, in world space (unit length).
    Vector3 direction() const;
};

} // namespace candy
