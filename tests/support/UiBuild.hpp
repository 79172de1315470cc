#pragma once
// Small user-interface trees built in code for tests, and pointer steps.

#include "engine/core/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "support/TestWorld.hpp"

#include <string>

namespace candy::test {

inline Node* makeCanvas(TestWorld& w, const std::string& name, int sortingOrder = 0) {
    Node* n = w.node(name);
    n->addComponent<Canvas>()->sortingOrder = sortingOrder;
    return n;
}

// A node placed by its top-left corner in parent units, with a raycast-target image.
inline Node* makeBox(TestWorld& w, Node* parent, const std::string& name, Rect r, bool image = true) {
    Node* n = w.node(name, parent);
    auto* layout = n->addComponent<RectLayout>();
    layout->anchorMin = layout->anchorMax = layout->pivot = {0, 0};
    layout->sizeDelta = r.size();
    layout->setAnchoredPosition(r.min());
    if (image) n->addComponent<Image>();
    return n;
}

// Sets the pointer and runs one frame, in which the press or release shows.
inline void pointerStep(TestWorld& w, Vector2 at, bool down) {
    w->input().setPointer(at, down);
    w.frames(1);
}

} // namespace candy::test
