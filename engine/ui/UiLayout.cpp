#include "engine/ui/UiLayout.hpp"

#include "engine/core/Node.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectLayout.hpp"

#include <cmath>
#include <vector>

namespace candy {

Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

bool Affine2::inverse(Affine2& out) const {
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

Canvas* uiRootCanvas(const Node& node) {
    Canvas* found = nullptr;
    for (const Node* n = &node; n; n = n->parent())
        if (Canvas* c = n->getComponent<Canvas>()) found = c;
    return found;
}

namespace {

Canvas* rootCanvasOn(const Node& node) {
    Canvas* c = node.getComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

Rect canvasRect(const Canvas& c, const RectLayout* r) {
    const Vector2 size = c.size();
    const Vector2 pivot = c.isScreenSpace() ? Vector2{0, 0} : (r ? r->pivot : Vector2{0.5f, 0.5f});
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The node's rect when its parent's rect is known.
Rect rectIn(const Node& node, const Rect& parentRect) {
    const RectLayout* r = node.getComponent<RectLayout>();
    if (const Canvas* c = rootCanvasOn(node)) return canvasRect(*c, r);
    if (!r) return {};
    const Vector2 size = r->sizeIn(parentRect);
    return {-r->pivot.x * size.x, -r->pivot.y * size.y, size.x, size.y};
}

Affine2 placementIn(const Node& node, const Rect& parentRect) {
    Vector2 p{node.localPosition().x, node.localPosition().y};
    if (const RectLayout* r = node.getComponent<RectLayout>(); r && !rootCanvasOn(node))
        p = r->anchorReferenceIn(parentRect) + r->anchoredPositionIn(parentRect);
    const Quaternion q = node.localRotation();
    const Vector3 s = node.localScale();
    const Vector3 ex = q * Vector3(s.x, 0, 0);
    const Vector3 ey = q * Vector3(0, s.y, 0);
    return {ex.x, ex.y, ey.x, ey.y, p.x, p.y};
}

Rect parentRectOf(const Node& node) {
    return node.parent() ? uiLocalRect(*node.parent()) : Rect();
}

Affine2 rootOutput(const Canvas& c) {
    if (c.isScreenSpace()) {
        const float s = c.scaleFactor();
        return Affine2::scaling(s, s);
    }
    return Affine2::scaling(1, -1); // layout is y down, the canvas node's plane y up
}

struct Walk {
    const std::function<void(const UiVisit&)>& visit;

    void node(const Node& n, const UiVisit& parent, bool isRoot) {
        if (!n.activeInHierarchy()) return;
        UiVisit v = parent;
        v.node = const_cast<Node*>(&n);
        for (auto& comp : n.components()) {
            if (auto* c = componentCast<const Canvas>(comp.get())) {
                if (!isRoot && !c->enabled()) return;
                continue;
            }
            if (!comp->enabled()) continue;
            if (auto* g = componentCast<const CanvasGroup>(comp.get())) {
                v.alpha *= g->alpha;
                v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
                v.interactable = v.interactable && g->interactable;
            }
        }
        if (!isRoot) {
            v.toOutput = parent.toOutput * placementIn(n, parent.rect);
            v.rect = rectIn(n, parent.rect);
        }
        visit(v);
        for (auto& ch : n.children())
            node(*ch, v, false);
    }
};

} // namespace

Rect uiLocalRect(const Node& node) {
    if (const Canvas* c = rootCanvasOn(node)) return canvasRect(*c, node.getComponent<RectLayout>());
    if (!node.getComponent<RectLayout>()) return {};
    return rectIn(node, parentRectOf(node));
}

Affine2 uiLocalTransform(const Node& node) {
    return placementIn(node, parentRectOf(node));
}

bool uiOutputTransform(const Node& node, Affine2& out) {
    const Canvas* root = uiRootCanvas(node);
    if (!root) return false;
    std::vector<const Node*> chain;
    for (const Node* n = &node; n && n != &root->node(); n = n->parent())
        chain.push_back(n);
    out = rootOutput(*root);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out = out * uiLocalTransform(**it);
    return true;
}

Vector3 uiOutputToWorld(const Canvas& root, Vector2 p) {
    if (root.isScreenSpace()) return {p.x, p.y, 0};
    return root.node().transformPoint({p.x, p.y, 0});
}

void uiWalk(const Canvas& root, const std::function<void(const UiVisit&)>& visit) {
    UiVisit start;
    start.toOutput = rootOutput(root);
    start.rect = uiLocalRect(root.node());
    Walk{visit}.node(root.node(), start, true);
}

} // namespace candy
