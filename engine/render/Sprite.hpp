#pragma once
// A sprite: a rectangle of a texture that user-interface images show. Either it points at a
// texture asset ({"texture": "#atlas", "rect": {...}}) or it reads a picture file of its own
// ({"file": "sprites/play.png"}); with both, the texture wins.

#include "engine/core/Asset.hpp"
#include "engine/core/Rect.hpp"
#include "engine/render/Texture.hpp"

#include <memory>
#include <string>

namespace candy {

class Sprite : public Asset {
  public:
    Ref<Texture> texture;
    std::string file;
    // In texture pixels, y up from the bottom row (as the texture stores them); an empty rect
    // means the whole texture.
    Rect rect;
    Vector2 pivot{0.5f, 0.5f}; // normalised, within the rect

    static void bind(ClassBuilder<Sprite>& c);
    void loaded(const std::string& assetRoot) override;
    // A picture file that cannot be read refuses the scene that declares the sprite.
    bool validate(DecodeContext& ctx) override;

    // The texture shown: the referenced one, else the sprite's own picture (null if neither).
    Texture* resolvedTexture() const;
    // The rect resolved against the texture.
    Rect pixelRect() const;
    // The rect as texture coordinates (0..1, v up).
    Rect uvRect() const;
    // Size in pixels at which the sprite looks as drawn.
    Vector2 nativeSize() const { return pixelRect().size(); }

    // A sprite made in code that shows a whole texture.
    static std::unique_ptr<Sprite> of(Texture* texture);

  private:
    std::unique_ptr<Texture> own_;
    std::string fileProblem_;
};

} // namespace candy
