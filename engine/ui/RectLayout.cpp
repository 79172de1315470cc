/*
 * Turns anchors, pivot, sizeDelta and an anchored offset into a node's local position and rect,
 * and reads them back. The ...In methods do the arithmetic for a parent rect that is passed in;
 * the plain ones look that rect up through the layout and call them. The offset is stored, while
 * the position last written to the node is remembered beside it, so a move made elsewhere shows as
 * a difference and becomes the new offset. The screen and world measures start from the local rect
 * and map it through the node's output transform.
 */
#include "engine/ui/RectLayout.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiLayout.hpp"

#include <algorithm>

namespace candy {

namespace {
Vector2 lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
Vector2 localXY(const Node& n) {
    return {n.localPosition().x, n.localPosition().y};
}
} // namespace

void RectLayout::bind(ClassBuilder<RectLayout>& c) {
    c.field("anchorMin", &RectLayout::anchorMin);
    c.field("anchorMax", &RectLayout::anchorMax);
    c.field("pivot", &RectLayout::pivot);
    c.property<Vector2>(
        "anchoredPosition", [](const RectLayout& r) { return r.anchoredPosition(); },
        [](RectLayout& r, const Vector2& p) {
            r.setAnchoredPosition(p);
            return std::string();
        });
    c.field("sizeDelta", &RectLayout::sizeDelta);
}

// The anchors' span of the parent plus sizeDelta: anchors 0 to 1 in a parent 200 wide with
// sizeDelta.x -20 give 180.
Vector2 RectLayout::sizeIn(const Rect& parentRect) const {
    return {parentRect.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentRect.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

// The pivot picks the point between the anchors: anchors 0 to 1, pivot 0.25 and a parent from x
// -100, 200 wide, give -100 + 50 = -50.
Vector2 RectLayout::anchorReferenceIn(const Rect& parentRect) const {
    const Vector2 f = lerp2(anchorMin, anchorMax, pivot);
    return {parentRect.x + parentRect.width * f.x, parentRect.y + parentRect.height * f.y};
}

Vector2 RectLayout::anchoredPositionIn(const Rect& parentRect) const {
    if (synced_) {
        const Vector2 now = localXY(node());
        // Someone else moved the node since the last write, so its present position wins over the
        // stored offset.
        if (!(now == written_)) return now - anchorReferenceIn(parentRect);
    }
    return anchored_;
}

Rect RectLayout::rectIn(const Rect& parentRect) const {
    const Vector2 size = sizeIn(parentRect);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectLayout::syncIn(const Rect& parentRect) {
    // Read before the node is written: afterwards the position would match written_ and an outside
    // move would be lost.
    anchored_ = anchoredPositionIn(parentRect);
    const Vector2 at = anchorReferenceIn(parentRect) + anchored_;
    node().setLocalPosition({at.x, at.y, node().localPosition().z});
    written_ = at;
    synced_ = true;
}

namespace {
Rect parentRect(const Node& n) {
    return n.parent() ? uiLocalRect(*n.parent()) : Rect();
}
bool drivenByCanvas(const Node& n) {
    const Canvas* c = n.getComponent<Canvas>();
    return c && c->isRootCanvas();
}
} // namespace

Vector2 RectLayout::anchoredPosition() const {
    return anchoredPositionIn(parentRect(node()));
}
Vector2 RectLayout::anchorReference() const {
    return anchorReferenceIn(parentRect(node()));
}
Vector2 RectLayout::size() const {
    return uiLocalRect(node()).size();
}
Rect RectLayout::localRect() const {
    return uiLocalRect(node());
}

void RectLayout::setAnchoredPosition(Vector2 p) {
    anchored_ = p;
    // A root canvas's node is not placed by anchors, so the offset is only stored and its position
    // left alone.
    if (drivenByCanvas(node())) return;
    const Vector2 at = anchorReference() + p;
    node().setLocalPosition({at.x, at.y, node().localPosition().z});
    written_ = at;
    synced_ = true;
}

void RectLayout::sync() {
    if (drivenByCanvas(node())) return;
    // Not a no-op: reading adopts an outside move, and setting places the node again from the
    // parent's present rect.
    setAnchoredPosition(anchoredPosition());
}

std::array<Vector2, 4> RectLayout::screenCorners() const {
    Affine2 m;
    const Canvas* root = uiRootCanvas(node());
    if (!root || !root->isScreenSpace() || !uiOutputTransform(node(), m)) return {};
    const Rect r = localRect();
    return {m.apply({r.x, r.y}), m.apply({r.xMax(), r.y}), m.apply({r.xMax(), r.yMax()}),
            m.apply({r.x, r.yMax()})};
}

Rect RectLayout::screenRect() const {
    const auto c = screenCorners();
    // Rotation or a negative scale can make any corner the outermost, so the bounds are taken over
    // all four.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectLayout::containsScreenPoint(Vector2 screen) const {
    Affine2 m, inv;
    const Canvas* root = uiRootCanvas(node());
    // The point is taken back into the node's own space, so a rotated rect is tested exactly and
    // not by its bounds. A transform without an inverse contains no point.
    if (!root || !root->isScreenSpace() || !uiOutputTransform(node(), m) || !m.inverse(inv)) return false;
    return localRect().contains(inv.apply(screen));
}

std::array<Vector3, 4> RectLayout::worldCorners() const {
    Affine2 m;
    const Canvas* root = uiRootCanvas(node());
    if (!root || !uiOutputTransform(node(), m)) return {};
    const Rect r = localRect();
    const Vector2 pts[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    std::array<Vector3, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = uiOutputToWorld(*root, m.apply(pts[i]));
    return out;
}

} // namespace candy
