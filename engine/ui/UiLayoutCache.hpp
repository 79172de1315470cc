#pragma once
// The user interface laid out once and kept: the root canvases in drawing order and, for each,
// its active nodes in hierarchy order with their rects, their maps to the canvas output, their
// alpha and input flags, and the graphics on them. The event system hit-tests these lists and
// the renderer draws from them.
//
// A canvas is laid out again (its nodes' positions written, as Canvas::syncLayout does, and its
// list rebuilt) only when something it was built from has changed: the node tree, activity or
// components (World::hierarchyVersion), a node's local transform, a RectLayout's anchors, pivot
// or size, a canvas group's values, a graphic's raycast flag, the canvas's own settings or the
// screen size. What each node was laid out from is kept beside it and compared when the lists
// are asked for, so values written straight into public fields are seen too (a node's local
// transform only once its local version moved). A frame in which nothing changed does no layout
// and allocates nothing. When nothing but some nodes' local transforms changed (a hint that bobs,
// a label kept over a point of the world), only those nodes and what is under them are placed
// again: no rect, alpha or list depends on a node's own placement, so the lists come out as a
// whole layout would make them.

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Rect.hpp"
#include "engine/ui/UiLayout.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace candy {

class Button;
class Canvas;
class CanvasGroup;
class Graphic;
class Node;
class RectLayout;
class World;

// One active node of a root canvas, as laid out.
struct UiLaidOut {
    Node* node = nullptr;
    const RectLayout* layout = nullptr; // the node's first RectLayout, if any
    const Button* button = nullptr;     // the node's first Button, if any
    Affine2 toOutput;                   // node units -> canvas output
    Affine2 fromOutput;
    bool invertible = false;
    Rect rect;       // the node's own rect (uiLocalRect)
    float alpha = 1; // product of the enabled canvas groups' alphas above and on the node
    bool blocksRaycasts = true;
    bool interactable = true;
    bool shown = true; // not below a disabled nested canvas
    std::uint32_t firstGraphic = 0, graphicCount = 0;
    std::uint32_t firstGroup = 0, groupCount = 0; // its own enabled canvas groups
    std::uint32_t parent = 0; // index of the parent in UiCanvasLayout::nodes (the root: 0)
    std::uint32_t end = 0;    // one past the last node under it (a subtree is a run of nodes)
};

// A root canvas and its laid-out nodes (valid until the next UiLayoutCache::current()).
struct UiCanvasLayout {
    Canvas* canvas = nullptr;
    const RectLayout* ownLayout = nullptr; // a RectLayout on the canvas node
    float scale = 1;                       // canvas units to output units
    std::vector<UiLaidOut> nodes;
    std::vector<const Graphic*> graphics; // UiLaidOut::firstGraphic indexes here

    // What the layout was built from, kept in lists that are compared bit for bit when the lists
    // are asked for (a NaN written into a field compares equal to itself, so it does not lay
    // the canvas out every frame). The fields of each node's layout:
    struct KeptLayout {
        const RectLayout* layout = nullptr;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
    };
    // The values of a node's own enabled canvas groups, together:
    struct KeptGroups {
        std::uint32_t first = 0, count = 0; // in `groups`
        float alpha = 1;
        unsigned flags = 0; // some group lets hits through / is not interactable
    };
    // The raycast flag of each of a node's first 30 graphics:
    struct KeptRaycast {
        const Graphic* graphic = nullptr;
        bool target = false;
    };
    // The local transform of every node but the root, with the node's local version when it was
    // last seen the same (while the version stays, so does the transform):
    struct KeptPlacement {
        const Node* node = nullptr;
        std::uint64_t version = 0;
        Vector3 position, scale;
        Quaternion rotation;
    };
    std::vector<KeptLayout> keptLayouts;
    std::vector<KeptGroups> keptGroups;
    std::vector<KeptRaycast> keptRaycasts;
    std::vector<KeptPlacement> keptPlacements;
    std::vector<const CanvasGroup*> groups; // UiLaidOut::firstGroup indexes here
    struct CanvasInputs {
        int renderMode = 0, sortingOrder = 0;
        Vector2 reference, screen, ownSize, ownPivot;
        float match = 0;
        Vector3 position, scale;
        Quaternion rotation;
        bool operator==(const CanvasInputs&) const = default;
    } canvasInputs;
};

class UiLayoutCache {
  public:
    explicit UiLayoutCache(World& world) : world_(world) {}

    // Every canvas registers here when created; nested ones are left out of the lists.
    void addCanvas(Canvas* canvas);
    // Every canvas registered and not destroyed since the last rebuild (nested ones too).
    const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }
    // Drawing order of root canvases: sortingOrder, then creation order.
    static bool drawsBefore(const Canvas* a, const Canvas* b);
    // Brings the lists up to date and returns the root canvases whose nodes are active, in
    // drawing order (back to front: sortingOrder, then creation order).
    const std::vector<UiCanvasLayout*>& current();
    // Canvases laid out so far (one laid out again counts again), for tests of the caching rule.
    std::uint64_t layouts() const { return layouts_; }
    // No node, activity or component changed since the lists were last brought up to date (values
    // may have; current() compares those).
    bool treeUnchanged() const;
    // Changes whenever any list changes: equal epochs mean equal lists.
    std::uint64_t epoch() const { return epoch_; }

  private:
    static bool valuesHold(const UiCanvasLayout& c);
    void layOut(UiCanvasLayout& c);
    // Places again the nodes whose local transform changed, with everything under them.
    void placeMoved(UiCanvasLayout& c);
    void rebuild();
    void sort();

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<std::unique_ptr<UiCanvasLayout>> pool_; // kept to keep their capacity
    std::vector<UiCanvasLayout*> order_;
    std::uint64_t seenVersion_ = ~std::uint64_t(0);
    std::uint64_t layouts_ = 0;
    std::uint64_t epoch_ = 0;
};

} // namespace candy
