/*
 * Fades obstacles that stand between the camera and the followed node. The start gathers the
 * renderers under each obstacle with their original alpha; after that, each late update tests
 * every obstacle against the line of sight, moves its fade amount one step toward 0 or 1 and
 * writes the resulting alpha to its materials. The amount is the only state that changes between
 * frames, and the alpha is always worked out afresh from it and the stored original.
 */
#include "machines/ClearView.hpp"

#include "engine/core/World.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "machines/FollowCamera.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

namespace {

void collectShapes(Node& n, std::vector<Ref<MeshRenderer>>& out) {
    for (auto& c : n.components())
        if (auto* r = componentCast<MeshRenderer>(c.get())) out.emplace_back(r);
    for (auto& ch : n.children())
        collectShapes(*ch, out);
}

float distanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = dot(ab, ab);
    const float t = len2 > 1e-6f ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

} // namespace

void ClearView::bind(ClassBuilder<ClearView>& c) {
    c.field("target", &ClearView::target);
    c.field("obstacles", &ClearView::obstacles);
    c.field("lookHeight", &ClearView::lookHeight);
    c.field("margin", &ClearView::margin);
    c.field("fadedAlpha", &ClearView::fadedAlpha);
    c.field("fadeSpeed", &ClearView::fadeSpeed);
}

void ClearView::onStart() {
    obstacles_.clear();
    // One entry per listed node, left empty for a null one, so that indices here and in `fade`
    // match the public list.
    obstacles_.resize(obstacles.size());
    std::vector<Ref<MeshRenderer>> found;
    for (size_t i = 0; i < obstacles.size(); ++i) {
        Node* n = obstacles[i].get();
        if (!n) continue;
        found.clear();
        collectShapes(*n, found);
        for (const Ref<MeshRenderer>& r : found) {
            // The alpha must be read before any fading, since it is what the shape returns to. A
            // renderer without a material counts as opaque.
            const Material* m = r->drawnMaterial();
            obstacles_[i].shapes.push_back({r, m ? m->color.a : 1.0f});
        }
    }
}

float ClearView::fade(int obstacle) const {
    if (obstacle < 0 || obstacle >= static_cast<int>(obstacles_.size())) return 0;
    return obstacles_[static_cast<size_t>(obstacle)].amount;
}

Node* ClearView::followed() const {
    if (Node* t = target.get()) return t;
    const FollowCamera* chase = getComponent<FollowCamera>();
    return chase ? chase->target.get() : nullptr;
}

bool ClearView::inTheWay(const Obstacle& o, Vector3 from, Vector3 to) const {
    for (const Shape& s : o.shapes) {
        const MeshRenderer* r = s.renderer.get();
        if (!r || !r->node().activeInHierarchy()) continue;
        const Vector3 size = r->node().lossyScale();
        // Half the largest scale plus the margin: a 2 x 6 x 1 shape reaches 3.3 with the default
        // margin, in every direction.
        const float reach = 0.5f * std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)}) + margin;
        if (distanceToSegment(r->node().position(), from, to) < reach) return true;
    }
    return false;
}

void ClearView::show(Obstacle& o, float fadedAlpha) {
    // The share of the original alpha to keep. With fadedAlpha 0.25, an amount of 0.5 keeps 0.625
    // and an amount of 1 keeps 0.25, so a shape of alpha 0.8 ends at 0.2.
    const float keep = 1 - o.amount * (1 - std::clamp(fadedAlpha, 0.0f, 1.0f));
    for (Shape& s : o.shapes) {
        MeshRenderer* r = s.renderer.get();
        if (!r) continue;
        // Only an obstacle that fades gets a material of its own; one never in the way keeps the shared.
        if (!r->hasOwnMaterial() && keep >= 1) continue;
        if (Material* m = r->material()) m->color.a = s.alpha * keep;
    }
}

void ClearView::onLateUpdate() {
    const Node* t = followed();
    const bool seen = t && t->activeInHierarchy();
    const Vector3 from = node().position();
    const Vector3 to = seen ? t->position() + Vector3::up() * lookHeight : from;
    const float dt = world().clock().deltaTime;
    // At the default speed of 5 a full fade takes 0.2 seconds; a speed of 0 or less completes it
    // in one frame.
    const float step = fadeSpeed > 0 ? fadeSpeed * dt : 1;
    for (Obstacle& o : obstacles_) {
        // With no visible target nothing is in the way, so faded obstacles come back.
        const float want = seen && inTheWay(o, from, to) ? 1.0f : 0.0f;
        // Exact comparison works because the min and max below land on the wanted value itself.
        // Settled obstacles then cost no material writes.
        if (o.amount == want) continue;
        o.amount = want > o.amount ? std::min(want, o.amount + step) : std::max(want, o.amount - step);
        show(o, fadedAlpha);
    }
}

} // namespace candy
