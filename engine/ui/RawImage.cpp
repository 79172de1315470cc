/*
 * Draws a texture as one quad stretched over the node's whole rect, uvRect choosing the part
 * shown; without a texture the quad is plain colour.
 */
#include "engine/ui/RawImage.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/UiDraw.hpp"

namespace candy {

void RawImage::bind(ClassBuilder<RawImage>& c) {
    c.field("texture", &RawImage::texture);
    c.field("color", &RawImage::color);
    c.field("uvRect", &RawImage::uvRect);
    c.field("raycastTarget", &RawImage::raycastTarget);
}

void RawImage::buildMesh(const UiDrawItem& item, UiMesh& out) const {
    out.texture = texture.get();
    addUiQuad(item, 0, 0, 1, 1, uvRect, out);
}

} // namespace candy
