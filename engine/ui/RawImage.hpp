#pragma once
// An image showing a texture directly (downloaded pictures, ads), with a rect of texture
// coordinates (0..1, v up) to show.

#include "engine/core/Rect.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Graphic.hpp"

namespace candy {

template <class T> class ClassBuilder;

class RawImage : public Graphic {
  public:
    Ref<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    static void bind(ClassBuilder<RawImage>& c);
    void buildMesh(const UiDrawItem& item, UiMesh& out) const override;
};

} // namespace candy
