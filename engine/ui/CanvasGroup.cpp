/*
 * Combines the canvas groups on a node and its ancestors into one alpha and two flags. Each query
 * walks up the parents afresh and nothing is cached, so a change to a group counts from the next
 * query on.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void CanvasGroup::bind(ClassBuilder<CanvasGroup>& c) {
    c.field("alpha", &CanvasGroup::alpha);
    c.field("interactable", &CanvasGroup::interactable);
    c.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace {
// Disabled groups are skipped; with no enabled group, the callers keep their starting values of 1
// and true.
template <class F> void eachGroup(const Node& node, F&& f) {
    for (const Node* n = &node; n; n = n->parent())
        for (auto& comp : n->components())
            if (auto* g = componentCast<const CanvasGroup>(comp.get()); g && g->enabled()) f(*g);
}
} // namespace

float CanvasGroup::effectiveAlpha(const Node& node) {
    float a = 1;
    eachGroup(node, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::effectiveInteractable(const Node& node) {
    bool on = true;
    eachGroup(node, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::effectiveBlocksRaycasts(const Node& node) {
    bool on = true;
    eachGroup(node, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

} // namespace candy
