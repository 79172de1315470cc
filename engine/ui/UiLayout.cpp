/*
 * Works out a node's rect and its map to the canvas output by walking up its parents, storing
 * nothing. uiLocalRect recurses upwards until it meets a root canvas or a node without a
 * RectLayout, and uiOutputTransform multiplies one placement per level below the root canvas.
 * uiPlacementIn takes a parent rect already known, so a walk from the top down avoids that
 * recursion.
 */
#include "engine/ui/UiLayout.hpp"

#include "engine/core/Node.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectLayout.hpp"

#include <cmath>
#include <vector>

namespace candy {

// The right-hand map is applied first: scaling(2, 2) * translation({3, 0}) sends the origin to (6,
// 0), not (3, 0).
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// On false `out` is left as it was. `out` must be a different object from this one, since its
// fields are written while ours are still being read.
bool Affine2::inverse(Affine2& out) const {
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    // Uses the inverted linear part just written: with scale 2 and tx 6, out.a is 0.5 and out.tx
    // is -3.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

Canvas* uiRootCanvas(const Node& node) {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas: a higher one overwrites `found`, so nested
    // canvases lose to the outermost.
    for (const Node* n = &node; n; n = n->parent())
        if (Canvas* c = n->getComponent<Canvas>()) found = c;
    return found;
}

namespace {

Canvas* rootCanvasOn(const Node& node) {
    Canvas* c = node.getComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

// A screen-space canvas ignores its RectLayout's pivot, which keeps its origin at the top-left
// corner. An 800 by 600 world-space canvas without a RectLayout is centred: {-400, -300, 800,
// 600}.
Rect canvasRect(const Canvas& c, const RectLayout* r) {
    const Vector2 size = c.size();
    const Vector2 pivot = c.isScreenSpace() ? Vector2{0, 0} : (r ? r->pivot : Vector2{0.5f, 0.5f});
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The node's rect when its parent's rect is known.
Rect rectIn(const Node& node, const Rect& parentRect) {
    const RectLayout* r = node.getComponent<RectLayout>();
    if (const Canvas* c = rootCanvasOn(node)) return canvasRect(*c, r);
    return r ? r->rectIn(parentRect) : Rect();
}

Affine2 placementIn(const Node& node, const Rect& parentRect) {
    const RectLayout* r = node.getComponent<RectLayout>();
    // A root canvas has no parent rect to be anchored in, so it is placed by its local position.
    return uiPlacementIn(node, r && !rootCanvasOn(node) ? r : nullptr, parentRect);
}

Rect parentRectOf(const Node& node) {
    return node.parent() ? uiLocalRect(*node.parent()) : Rect();
}

} // namespace

Affine2 uiPlacementIn(const Node& node, const RectLayout* r, const Rect& parentRect) {
    Vector2 p{node.localPosition().x, node.localPosition().y};
    if (r) p = r->anchorReferenceIn(parentRect) + r->anchoredPositionIn(parentRect);
    const Quaternion q = node.localRotation();
    const Vector3 s = node.localScale();
    // Rotation is done in 3D and z is then dropped, so a turn of 60 degrees about y halves the
    // width.
    const Vector3 ex = q * Vector3(s.x, 0, 0);
    const Vector3 ey = q * Vector3(0, s.y, 0);
    return {ex.x, ex.y, ey.x, ey.y, p.x, p.y};
}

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
    out = uiRootOutput(*root);
    // The chain is deepest first, so it is read backwards: the outermost placement is multiplied
    // in first and the node's own acts first on a point.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out = out * uiLocalTransform(**it);
    return true;
}

Vector3 uiOutputToWorld(const Canvas& root, Vector2 p) {
    if (root.isScreenSpace()) return {p.x, p.y, 0};
    return root.node().transformPoint({p.x, p.y, 0});
}

Affine2 uiRootOutput(const Canvas& c) {
    if (c.isScreenSpace()) {
        const float s = c.scaleFactor();
        return Affine2::scaling(s, s);
    }
    return Affine2::scaling(1, -1); // layout is y down, the canvas node's plane y up
}

Rect uiRootRect(const Canvas& c, const RectLayout* r) {
    return canvasRect(c, r);
}

} // namespace candy
