/*
 * Sizes a canvas from the screen or from its own layout, and writes layout positions into the
 * nodes below it. Each canvas registers with the event system on creation. Only a root canvas does
 * the layout pass, which covers nested canvases too, as they are ordinary nodes of its tree.
 */
#include "engine/ui/Canvas.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/UiEventSystem.hpp"

#include <cmath>

namespace candy {

void Canvas::bind(ClassBuilder<Canvas>& c) {
    c.field("renderMode", &Canvas::renderMode);
    c.field("sortingOrder", &Canvas::sortingOrder);
    c.field("overScene", &Canvas::overScene);
    c.field("referenceResolution", &Canvas::referenceResolution);
    c.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
    if (!isScreenSpace()) return 1;
    const Vector2 screen = world().input().screenSize();
    const Vector2 ref = referenceResolution;
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float logW = std::log2(screen.x / ref.x);
    const float logH = std::log2(screen.y / ref.y);
    // Blending the logarithms makes opposite ratios cancel: at match 0.5, twice the reference
    // width and half its height give 2^0 = 1, where a plain average would give 1.25. The check
    // above keeps zero sizes out of the division and the logarithm.
    return std::exp2(logW + (logH - logW) * clamp01(matchWidthOrHeight));
}

Vector2 Canvas::size() const {
    if (isScreenSpace()) return world().input().screenSize() / scaleFactor();
    if (const RectLayout* r = getComponent<RectLayout>()) return r->sizeDelta;
    return {100, 100};
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (const Node* n = node().parent(); n; n = n->parent())
        if (n->getComponent<Canvas>()) return false;
    return true;
}

bool Canvas::isShown() const {
    if (!isActiveAndEnabled()) return false;
    for (const Node* n = node().parent(); n; n = n->parent())
        if (const Canvas* c = n->getComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

void Canvas::onCreate() {
    order_ = world().nextSequence();
    world().service<UiEventSystem>().addCanvas(this);
}

namespace {
void syncSubtree(Node& n) {
    for (auto& ch : n.children()) {
        // An inactive node ends the walk for its whole branch, whose positions stay as they were;
        // a node without a RectLayout is still walked through.
        if (!ch->activeInHierarchy()) continue;
        if (RectLayout* r = ch->getComponent<RectLayout>()) r->sync();
        syncSubtree(*ch);
    }
}
} // namespace

void Canvas::syncLayout() {
    if (!isRootCanvas()) return;
    if (isScreenSpace()) {
        const float s = scaleFactor();
        node().setPosition(Vector3::zero());
        node().setRotation(Quaternion::identity());
        node().setLocalScale({s, s, 1});
    }
    syncSubtree(node());
}

} // namespace candy
