#pragma once
// What the renderer needs to draw the user interface: the graphics of the shown canvases in
// drawing order, each with its corners, its final colour and its triangles.

#include "engine/core/Math.hpp"
#include "engine/core/Rect.hpp"
#include "engine/ui/Canvas.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace candy {

class Graphic;
class Texture;
class World;

struct UiDrawItem {
    const Canvas* canvas = nullptr; // the root canvas
    const Graphic* graphic = nullptr;
    // The node's rect corners: top-left, top-right, bottom-right, bottom-left (as seen). Screen
    // pixels (z = 0) for screen-space canvases, world points for world-space ones.
    std::array<Vector3, 4> corners;
    // graphic.color times the button tint, its alpha times the canvas groups' alpha.
    Color color;
    // Canvas units to output units (screen pixels for screen space): text sizes scale by it.
    float scale = 1;
};

struct UiVertex {
    Vector3 position; // as the item's corners
    Vector2 uv;       // texture coordinates, v up (see Texture.hpp)
    Color color;
};

struct UiMesh {
    const Texture* texture = nullptr; // null: plain colour (a white texture)
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices; // triangles
    void clear() {
        texture = nullptr;
        vertices.clear();
        indices.clear();
    }
};

// Every active, enabled graphic of the shown canvases of `mode`, back to front: canvases by
// sorting order (ties by creation order), then hierarchy order within a canvas. Fully
// transparent items are left out.
void collectUiDrawList(World& world, CanvasRenderMode mode, std::vector<UiDrawItem>& out);

// Adds the part (fx0..fx1, fy0..fy1) of the item's rect, as fractions from its top-left corner,
// showing the texture-coordinate rect `uv` (v up): the building block of every graphic's mesh.
void addUiQuad(const UiDrawItem& item, float fx0, float fy0, float fx1, float fy1, Rect uv, UiMesh& out);
// A point of the item's rect at fractions (fx, fy) from its top-left corner.
Vector3 uiItemPoint(const UiDrawItem& item, float fx, float fy);

} // namespace candy
