/*
 * Answers two questions about the screen: where a node's rect lies and which node is topmost at a
 * point.
 */
#include "engine/ui/UiQuery.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/UiEventSystem.hpp"
#include "engine/ui/UiLayout.hpp"

namespace candy {

bool uiScreenRect(const Node& node, Rect& out) {
    const RectLayout* r = node.getComponent<RectLayout>();
    const Canvas* root = uiRootCanvas(node);
    // Only a screen-space canvas has pixels as its output. On false `out` is left unchanged.
    if (!r || !root || !root->isScreenSpace()) return false;
    out = r->screenRect();
    return true;
}

Node* uiHitTest(World& world, Vector2 screenPoint) {
    const UiEventSystem* events = world.findService<UiEventSystem>();
    return events ? events->hitTest(screenPoint) : nullptr;
}

} // namespace candy
