/*
 * Gives graphics without a mesh of their own one full-rect quad.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/ui/UiDraw.hpp"

namespace candy {

void Graphic::buildMesh(const UiDrawItem& item, UiMesh& out) const {
    addUiQuad(item, 0, 0, 1, 1, {0, 0, 1, 1}, out);
}

} // namespace candy
