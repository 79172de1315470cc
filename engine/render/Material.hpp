#pragma once
// A material: how a surface looks. A base colour, an optional main texture (tiled and shifted
// by scale and offset), named float and colour parameters that shaders read ("_Rotation" turns
// the sky), and which shader draws it.
//
// Renderers share the material asset that level data gives them; a renderer's material() makes a
// copy for that object alone on first use (see MeshRenderer). A material can keep a texture made
// in code alive (adoptMainTexture), so that a painted copy of a texture lives as long as it.

#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Texture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;

enum class ShaderKind {
    Lit,   // base colour and texture under the scene's light
    Unlit, // base colour and texture as they are
    Sky    // a sky: colour at the zenith, "_HorizonColor", "_GroundColor", "_Clouds" (0..1),
           // the main texture as a panorama, turned by "_Rotation" degrees about the vertical
};

// How a lit material takes the light: smoothly, or in a few soft bands with a rim of light round
// its edges (a picture book's look).
enum class Shading { Smooth, Toon };

// A dark line round the object's silhouette, `width` pixels of a 720-line picture wide (scaled
// with the picture; thinner for things more than 6 m away, down to half); 0 draws none. Drawn
// for opaque materials only.
struct MaterialOutline {
    float width = 0;
    Color color{0.24f, 0.13f, 0.2f, 1};
    static void bind(ClassBuilder<MaterialOutline>& c);
};

struct MaterialFloat {
    std::string name;
    float value = 0;
    static void bind(ClassBuilder<MaterialFloat>& c);
};

struct MaterialColor {
    std::string name;
    Color value;
    static void bind(ClassBuilder<MaterialColor>& c);
};

class Material : public Asset {
  public:
    Color color = Color::white();
    Ref<Texture> mainTexture;
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    ShaderKind shader = ShaderKind::Lit;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;
    Shading shading = Shading::Smooth;
    float rim = 0.35f; // toon: the share of light on the edges that face away from the camera
    MaterialOutline outline;

    static void bind(ClassBuilder<Material>& c);

    bool hasFloat(const std::string& name) const;
    float getFloat(const std::string& name, float fallback = 0) const;
    void setFloat(const std::string& name, float value);
    bool hasColor(const std::string& name) const;
    Color getColor(const std::string& name, Color fallback = Color::white()) const;
    void setColor(const std::string& name, Color value);

    Texture* texture() const { return mainTexture.get(); }
    void setMainTexture(Texture* texture) { mainTexture = texture; }
    // Makes `texture` the main texture and keeps it alive as long as this material.
    Texture* adoptMainTexture(std::unique_ptr<Texture> texture);

    // A copy with the same values (sharing the same textures), named "<name> (Instance)".
    std::unique_ptr<Material> clone() const;

  private:
    std::unique_ptr<Texture> ownTexture_;
};

} // namespace candy
