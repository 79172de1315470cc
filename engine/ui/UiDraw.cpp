/*
 * Flattens the laid-out canvases into a list of items to draw, and gives graphics the helper that
 * turns an item into triangles. The list follows the order of the event system's layouts, nodes
 * and graphics without sorting, so that order decides what covers what. Items hold plain pointers
 * to canvas and graphic, so a list must not outlive them.
 */
#include "engine/ui/UiDraw.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "engine/ui/UiLayoutCache.hpp"

namespace candy {

// Walks along the top and left edges from the top-left corner, which also works for a rotated rect
// or one in the world.
Vector3 uiItemPoint(const UiDrawItem& item, float fx, float fy) {
    const Vector3& tl = item.corners[0];
    return tl + (item.corners[1] - tl) * fx + (item.corners[3] - tl) * fy;
}

// Rows run down but v runs up, so the top corners take uv.yMax(). Indices start at the vertices
// already present: a second quad adds 4, 5, 6 and 4, 6, 7.
void addUiQuad(const UiDrawItem& item, float fx0, float fy0, float fx1, float fy1, Rect uv, UiMesh& out) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back({uiItemPoint(item, fx0, fy0), {uv.x, uv.yMax()}, item.color});
    out.vertices.push_back({uiItemPoint(item, fx1, fy0), {uv.xMax(), uv.yMax()}, item.color});
    out.vertices.push_back({uiItemPoint(item, fx1, fy1), {uv.xMax(), uv.y}, item.color});
    out.vertices.push_back({uiItemPoint(item, fx0, fy1), {uv.x, uv.y}, item.color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        out.indices.push_back(base + i);
}

void collectUiDrawList(World& world, CanvasRenderMode mode, std::vector<UiDrawItem>& out) {
    const UiEventSystem* events = world.findService<UiEventSystem>();
    // Without the event system there are no layouts, and `out` stays as it was; items are only
    // ever appended to it.
    if (!events) return;
    for (const UiCanvasLayout* layout : events->layouts()) {
        const Canvas* canvas = layout->canvas;
        // A root canvas is shown when it is active and enabled.
        if (canvas->renderMode != mode || !canvas->isActiveAndEnabled()) continue;
        for (const UiLaidOut& v : layout->nodes) {
            if (!v.shown) continue;
            // The tint reaches the graphics on the button's own node, not those of its children.
            const Color tint = v.button ? v.button->tint() : Color::white();
            for (std::uint32_t i = 0; i < v.graphicCount; ++i) {
                const Graphic* g = layout->graphics[v.firstGraphic + i];
                if (!g->isActiveAndEnabled()) continue;
                UiDrawItem item;
                item.canvas = canvas;
                item.graphic = g;
                item.scale = layout->scale;
                item.color = {g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b,
                              g->color.a * tint.a * v.alpha};
                // Alphas multiply, so 0.5 under a group alpha of 0.5 draws at 0.25, and a single
                // zero drops the item.
                if (item.color.a <= 0) continue;
                const Rect& r = v.rect;
                const Vector2 pts[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
                for (int k = 0; k < 4; ++k)
                    item.corners[k] = uiOutputToWorld(*canvas, v.toOutput.apply(pts[k]));
                out.push_back(item);
            }
        }
    }
}

} // namespace candy
