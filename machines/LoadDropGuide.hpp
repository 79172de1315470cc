#pragma once
// Shows a child how high a lifted load hangs and where it will come down: while a load is held
// (on the hook, in an attach volume, or pulled up close by a magnet), a drop line runs from it
// straight down to whatever lies below and a round soft shadow lies on that surface, smaller
// the higher the load; and the place where the load belongs glows while the load is over it.
//
// Level data gives the nodes it moves: `line` shows the "cylinder" primitive (2 m tall) and is
// stretched to the drop; `shadow` is a flat disc, laid on the surface and turned to it, its
// level-data scale the size it has when the load is about to touch down. Both are
// best kept at the scene root, apart from the guide's own node: they are hidden while nothing is
// held. A target's `glow` is shown (and pulses gently) only while a held load is over its
// `area`, the footprint of the area's box volume grown by `margin`; a Sound on the glow that
// plays on enable chimes as the load comes over.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;

struct LoadDropTarget {
    Ref<Node> area;   // where a load belongs: a node with a box volume (a trigger, usually)
    Ref<Node> glow;   // shown while a held load is over the area
    float margin = 0; // metres added round the footprint, so the glow can come before the touch
    static void bind(ClassBuilder<LoadDropTarget>& c);
};

class LoadDropGuide : public Behaviour {
  public:
    Ref<Node> carrier;            // the hook, magnet or attach volume that lifts loads
    std::vector<Ref<Node>> loads; // the loads it may lift, first held first shown
    float holdDistance = 1.5f;    // a load that a Magnet pulls counts as held this close to it
    Ref<Node> line;
    Ref<Node> shadow;
    float highShadowScale = 0.5f; // the shadow's size at `fadeHeight` and above, as a share of
    float fadeHeight = 6;         // its level-data size (which it has just above the surface)
    float lift = 0.02f;           // how far the shadow floats over its surface (over painted lines)
    float maxDrop = 60;           // how far down the ray looks
    std::vector<LoadDropTarget> targets;
    float pulseSpeed = 6; // radians per second of the glow's pulse

    // Set every frame: the load held (none while nothing is), the height of its origin over the
    // surface below (0 when there is none), and the target it is over (-1: none).
    Ref<Node> held;
    float dropHeight = 0;
    int overTarget = -1;

    static void bind(ClassBuilder<LoadDropGuide>& c);
    void onStart() override;
    void onLateUpdate() override;

    // Whether `load` is held by `carrier`: under it in the scene, or pulled by its magnet and
    // within `reach` of it.
    static bool holds(const Node& carrier, const Node& load, float reach);

  private:
    Node* findHeld() const;
    bool castDown(const Node& load, Vector3& point, Vector3& normal) const;
    void place(const Node& load, Vector3 point, Vector3 normal);
    void showGuides(bool on);
    void glowTargets(const Node* load);

    std::vector<Vector3> glowRest_; // each glow's own scale, taken at the start
    Vector3 shadowRest_{1, 1, 1};
    float phase_ = 0;
};

} // namespace candy
