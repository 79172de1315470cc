#include "engine/ui/UiDraw.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "engine/ui/UiLayout.hpp"

namespace candy {

Vector3 uiItemPoint(const UiDrawItem& item, float fx, float fy) {
    const Vector3& tl = item.corners[0];
    return tl + (item.corners[1] - tl) * fx + (item.corners[3] - tl) * fy;
}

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
    if (!events) return;
    for (Canvas* canvas : events->canvasesInOrder()) {
        if (canvas->renderMode != mode || !canvas->isShown()) continue;
        const float scale = canvas->scaleFactor();
        uiWalk(*canvas, [&](const UiVisit& v) {
            const Button* button = v.node->getComponent<Button>();
            const Color tint = button ? button->tint() : Color::white();
            for (auto& comp : v.node->components()) {
                auto* g = componentCast<const Graphic>(comp.get());
                if (!g || !g->isActiveAndEnabled()) continue;
                UiDrawItem item;
                item.canvas = canvas;
                item.graphic = g;
                item.scale = scale;
                item.color = {g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b,
                              g->color.a * tint.a * v.alpha};
                if (item.color.a <= 0) continue;
                const Rect& r = v.rect;
                const Vector2 pts[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
                for (int i = 0; i < 4; ++i)
                    item.corners[i] = uiOutputToWorld(*canvas, v.toOutput.apply(pts[i]));
                out.push_back(item);
            }
        });
    }
}

} // namespace candy
