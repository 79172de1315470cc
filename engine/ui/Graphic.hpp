#pragma once
// Base of the user-interface elements that draw something: a colour and the raycast-target
// flag that decides whether pointer hits stop at it.

#include "engine/core/Behaviour.hpp"

namespace candy {

struct UiDrawItem;
struct UiMesh;

class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Active, enabled and flagged as a raycast target.
    bool isRaycastable() const { return raycastTarget && isActiveAndEnabled(); }

    // Triangles for the renderer (see UiDraw.hpp); the default is the item's rect, untextured.
    virtual void buildMesh(const UiDrawItem& item, UiMesh& out) const;
};

} // namespace candy
