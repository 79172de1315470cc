/*
 * Lays out each active root canvas into flat lists and repeats that work only as far as something
 * changed. UiLayoutCache::current() picks the path: a moved hierarchy version rebuilds everything,
 * a changed value lays out that canvas alone, and a moved node has its subtree placed again. A
 * layout walks the tree depth first, appending nodes and graphics beside copies of the values they
 * were built from, and later calls compare those copies with the live fields. The copies are
 * reached through raw pointers, so the hierarchy version is checked before they are read.
 */
#include "engine/ui/UiLayoutCache.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectLayout.hpp"

#include <algorithm>
#include <cstring>

namespace candy {

namespace {

constexpr unsigned kGroupLetsHitsThrough = 1u << 0;
constexpr unsigned kGroupNotInteractable = 1u << 1;
constexpr std::uint32_t kWatchedGraphics = 30; // raycast flags watched per node

// Has to cover the same fields as canvasHolds. What does not apply keeps its default: a
// world-space canvas leaves screen and transform untouched, one without ownLayout leaves ownSize
// and ownPivot, and canvasHolds compares against those same defaults.
UiCanvasLayout::CanvasInputs canvasInputsOf(const UiCanvasLayout& c) {
    const Canvas& cv = *c.canvas;
    UiCanvasLayout::CanvasInputs in;
    in.renderMode = static_cast<int>(cv.renderMode);
    in.sortingOrder = cv.sortingOrder;
    in.reference = cv.referenceResolution;
    in.match = cv.matchWidthOrHeight;
    if (cv.isScreenSpace()) {
        // The layout places a screen-space canvas's node; a world-space one moves freely.
        in.screen = cv.world().input().screenSize();
        const Node& n = cv.node();
        in.position = n.localPosition();
        in.rotation = n.localRotation();
        in.scale = n.localScale();
    }
    if (c.ownLayout) {
        in.ownSize = c.ownLayout->sizeDelta;
        in.ownPivot = c.ownLayout->pivot;
    }
    return in;
}

// Folds a node's run of groups into one product and two flag bits, so a single compare covers them
// all. Alphas 0.5 and 0.5 give 0.25; one group letting hits through and another not interactable
// give flags 3.
UiCanvasLayout::KeptGroups groupsOf(const UiCanvasLayout& c, std::uint32_t first, std::uint32_t count) {
    UiCanvasLayout::KeptGroups k;
    k.first = first;
    k.count = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const CanvasGroup& g = *c.groups[first + i];
        k.alpha *= g.alpha;
        if (!g.blocksRaycasts) k.flags |= kGroupLetsHitsThrough;
        if (!g.interactable) k.flags |= kGroupNotInteractable;
    }
    return k;
}

// canvasInputsOf(c) == c.canvasInputs, read in place.
bool canvasHolds(const UiCanvasLayout& c) {
    const Canvas& cv = *c.canvas;
    const UiCanvasLayout::CanvasInputs& k = c.canvasInputs;
    if (static_cast<int>(cv.renderMode) != k.renderMode || cv.sortingOrder != k.sortingOrder ||
        !(cv.referenceResolution == k.reference) || !(cv.matchWidthOrHeight == k.match))
        return false;
    if (cv.isScreenSpace()) {
        const Node& n = cv.node();
        if (!(cv.world().input().screenSize() == k.screen) || !(n.localPosition() == k.position) ||
            !(n.localRotation() == k.rotation) || !(n.localScale() == k.scale))
            return false;
    } else if (!(Vector2() == k.screen) || !(Vector3() == k.position) || !(Quaternion() == k.rotation) ||
               !(Vector3() == k.scale)) {
        return false;
    }
    if (c.ownLayout) return c.ownLayout->sizeDelta == k.ownSize && c.ownLayout->pivot == k.ownPivot;
    return Vector2() == k.ownSize && Vector2() == k.ownPivot;
}

// Copies the bytes so that values compare as integers: a NaN matches itself, while 0 and -0 count
// as different. The assert stops a type of another size from being read short or past its end.
template <class T> std::uint64_t bits64(const T& v) {
    static_assert(sizeof v == sizeof(std::uint64_t));
    std::uint64_t x;
    std::memcpy(&x, &v, sizeof x);
    return x;
}

template <class T> std::uint32_t bits32(const T& v) {
    static_assert(sizeof v == sizeof(std::uint32_t));
    std::uint32_t x;
    std::memcpy(&x, &v, sizeof x);
    return x;
}

// The differences of all four fields are gathered with OR, so each layout costs one branch, and
// any single changed bit makes diff nonzero.
bool layoutsHold(const std::vector<UiCanvasLayout::KeptLayout>& kept) {
    for (const auto& k : kept) {
        const RectLayout& r = *k.layout;
        const std::uint64_t diff =
            (bits64(r.anchorMin) ^ bits64(k.anchorMin)) | (bits64(r.anchorMax) ^ bits64(k.anchorMax)) |
            (bits64(r.pivot) ^ bits64(k.pivot)) | (bits64(r.sizeDelta) ^ bits64(k.sizeDelta));
        if (diff != 0) return false;
    }
    return true;
}

// Recomputes through groupsOf, as keep() did, so the factors multiply in the same order and
// unchanged groups give exactly the same alpha bits.
bool groupsHold(const UiCanvasLayout& c) {
    for (const auto& k : c.keptGroups) {
        const UiCanvasLayout::KeptGroups now = groupsOf(c, k.first, k.count);
        if (now.flags != k.flags || bits32(now.alpha) != bits32(k.alpha)) return false;
    }
    return true;
}

bool raycastsHold(const std::vector<UiCanvasLayout::KeptRaycast>& kept) {
    for (const auto& k : kept)
        if (k.graphic->raycastTarget != k.target) return false;
    return true;
}

// Position fills words 0 to 2, scale 3 to 5 and rotation 6 to 9 of each array; the assert ties the
// ten words to the real sizes.
bool samePlacement(const UiCanvasLayout::KeptPlacement& k, const Node& n) {
    const Vector3 p = n.localPosition(), s = n.localScale();
    const Quaternion q = n.localRotation();
    std::uint32_t a[10], b[10];
    static_assert(sizeof p + sizeof s + sizeof q == sizeof a);
    std::memcpy(a, &p, sizeof p);
    std::memcpy(a + 3, &s, sizeof s);
    std::memcpy(a + 6, &q, sizeof q);
    std::memcpy(b, &k.position, sizeof p);
    std::memcpy(b + 3, &k.scale, sizeof s);
    std::memcpy(b + 6, &k.rotation, sizeof q);
    std::uint32_t diff = 0;
    for (int i = 0; i < 10; ++i)
        diff |= a[i] ^ b[i];
    return diff == 0;
}

// The values follow the member order of KeptPlacement. Position and scale share a type, so
// swapping them would still compile.
UiCanvasLayout::KeptPlacement placementOf(const Node& n) {
    return {&n, n.localVersion(), n.localPosition(), n.localScale(), n.localRotation()};
}

// What a node's placement under its laid-out parent gives: its local position written (for a
// node with a layout) and its maps to the canvas output.
void place(UiLaidOut& v, const UiLaidOut& parent) {
    // syncIn runs first, so uiPlacementIn works with the node as this step leaves it. The lists
    // hold const layouts, hence the cast for this one write.
    if (RectLayout* r = const_cast<RectLayout*>(v.layout)) r->syncIn(parent.rect);
    v.toOutput = parent.toOutput * uiPlacementIn(*v.node, v.layout, parent.rect);
}

struct Builder {
    UiCanvasLayout& out;

    // Called once per node after place(), so the kept placement already includes any position the
    // layout wrote. The root is left out of keptPlacements; canvasInputs holds its transform when
    // the canvas is screen-space.
    void keep(const Node& n, const UiLaidOut& v, bool isRoot) {
        if (const RectLayout* r = v.layout)
            out.keptLayouts.push_back({r, r->anchorMin, r->anchorMax, r->pivot, r->sizeDelta});
        if (v.groupCount) out.keptGroups.push_back(groupsOf(out, v.firstGroup, v.groupCount));
        for (std::uint32_t i = 0; i < v.graphicCount && i < kWatchedGraphics; ++i) {
            const Graphic* g = out.graphics[v.firstGraphic + i];
            out.keptRaycasts.push_back({g, g->raycastTarget});
        }
        if (!isRoot) out.keptPlacements.push_back(placementOf(n));
    }

    void visit(Node& n, const UiLaidOut& parent, std::uint32_t parentIndex, bool isRoot, bool shown) {
        // Starting from a copy of the parent hands down alpha, input flags and maps; what belongs
        // to this node alone is reset or overwritten below.
        UiLaidOut v = parent;
        v.node = &n;
        v.parent = parentIndex;
        v.layout = nullptr;
        v.button = nullptr;
        v.firstGraphic = static_cast<std::uint32_t>(out.graphics.size());
        v.firstGroup = static_cast<std::uint32_t>(out.groups.size());
        bool hidesBelow = false;
        for (auto& comp : n.components()) {
            Behaviour* b = comp.get();
            if (auto* c = componentCast<const Canvas>(b)) {
                // A disabled nested canvas hides its own node as well as those below, yet they
                // stay in the lists with shown false. The root canvas's enabled state is not
                // looked at here.
                if (!isRoot && !c->enabled()) hidesBelow = true;
                continue;
            }
            if (auto* g = componentCast<const Graphic>(b)) out.graphics.push_back(g);
            if (!v.layout)
                if (auto* r = componentCast<const RectLayout>(b)) v.layout = r;
            if (!v.button)
                if (auto* bt = componentCast<const Button>(b)) v.button = bt;
            // Only canvas groups depend on being enabled; graphics, the layout and the button were
            // recorded above either way.
            if (!b->enabled()) continue;
            if (auto* g = componentCast<const CanvasGroup>(b)) {
                out.groups.push_back(g);
                v.alpha *= g->alpha;
                v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
                v.interactable = v.interactable && g->interactable;
            }
        }
        v.graphicCount = static_cast<std::uint32_t>(out.graphics.size()) - v.firstGraphic;
        v.groupCount = static_cast<std::uint32_t>(out.groups.size()) - v.firstGroup;
        v.shown = shown && !hidesBelow;
        // The root keeps the map and rect that layOut put in the starting parent. A node without a
        // RectLayout gets a default Rect, which its children are then laid out in.
        if (!isRoot) {
            place(v, parent);
            v.rect = v.layout ? v.layout->rectIn(parent.rect) : Rect();
        }
        v.invertible = v.toOutput.inverse(v.fromOutput);
        const auto index = static_cast<std::uint32_t>(out.nodes.size());
        // Stored before the children so that parents precede them. The recursion passes the local
        // v, not the stored element, because further push_backs may move the vector's storage.
        out.nodes.push_back(v);
        keep(n, v, isRoot);
        for (auto& ch : n.children())
            if (ch->activeInHierarchy()) visit(*ch, v, index, false, v.shown);
        // Known only once the subtree is done. For a root with children A and B, and A1 under A,
        // the order is root 0, A 1, A1 2, B 3, and the ends are 4, 3, 3, 4.
        out.nodes[index].end = static_cast<std::uint32_t>(out.nodes.size());
    }
};

} // namespace

void UiLayoutCache::addCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (auto& c : canvases_)
        if (c.get() == canvas) return;
    canvases_.emplace_back(canvas);
    // Makes the version differ from the world's, so the next current() rebuilds and takes in the
    // new canvas. A canvas already registered returns above without forcing this.
    seenVersion_ = ~std::uint64_t(0);
}

bool UiLayoutCache::treeUnchanged() const {
    return world_.hierarchyVersion() == seenVersion_;
}

// Node placements are left out on purpose: current() gives those to placeMoved, which is cheaper
// than a whole layout.
bool UiLayoutCache::valuesHold(const UiCanvasLayout& c) {
    return canvasHolds(c) && layoutsHold(c.keptLayouts) && groupsHold(c) && raycastsHold(c.keptRaycasts);
}

// Compares versions first and the transform's bits only when a version moved. If node 1 moved and
// its end is 3, nodes 1 and 2 are placed again and the scan goes on at 3, so a subtree is not
// redone for a moved child inside it.
void UiLayoutCache::placeMoved(UiCanvasLayout& c) {
    // Every node but the root keeps its placement, in node order: node i at keptPlacements[i - 1].
    bool moved = false;
    for (std::uint32_t i = 1; i < c.nodes.size();) {
        UiCanvasLayout::KeptPlacement& k = c.keptPlacements[i - 1];
        const std::uint64_t version = k.node->localVersion();
        if (version == k.version) {
            ++i;
            continue;
        }
        if (samePlacement(k, *k.node)) { // put back as it was
            k.version = version;
            ++i;
            continue;
        }
        // Parents come before their children, so each is placed under its parent's new maps.
        const std::uint32_t end = c.nodes[i].end;
        for (; i < end; ++i) {
            UiLaidOut& v = c.nodes[i];
            const UiLaidOut& parent = c.nodes[v.parent];
            place(v, parent);
            v.fromOutput = parent.fromOutput; // as a whole layout leaves it when there is no inverse
            v.invertible = v.toOutput.inverse(v.fromOutput);
            // Taken after place(), which may write the local position; an earlier copy could make
            // the node look moved on the next call.
            c.keptPlacements[i - 1] = placementOf(*v.node);
        }
        moved = true;
    }
    if (!moved) return;
    ++layouts_;
    ++epoch_;
}

void UiLayoutCache::layOut(UiCanvasLayout& c) {
    ++layouts_;
    ++epoch_;
    Canvas& canvas = *c.canvas;
    Node& root = canvas.node();
    // The Builder only appends, so each list starts empty. Clearing keeps the vectors' capacity
    // for the next layout.
    c.nodes.clear();
    c.graphics.clear();
    c.keptLayouts.clear();
    c.keptGroups.clear();
    c.keptRaycasts.clear();
    c.keptPlacements.clear();
    c.groups.clear();
    c.ownLayout = root.getComponent<RectLayout>();
    c.scale = canvas.scaleFactor();
    if (canvas.isScreenSpace()) {
        root.setPosition(Vector3::zero());
        root.setRotation(Quaternion::identity());
        root.setLocalScale({c.scale, c.scale, 1});
    }
    // Taken after the root's transform and ownLayout are set. An earlier copy would hold the old
    // transform, and the next canvasHolds would see a change that this layout made itself.
    c.canvasInputs = canvasInputsOf(c);
    UiLaidOut start;
    start.toOutput = uiRootOutput(canvas);
    start.rect = uiRootRect(canvas, c.ownLayout);
    Builder{c}.visit(root, start, 0, true, true);
}

// Pairs compare by sortingOrder first: (1, 5) comes before (1, 9), and both before (2, 3).
bool UiLayoutCache::drawsBefore(const Canvas* a, const Canvas* b) {
    return std::pair(a->sortingOrder, a->creationOrder()) < std::pair(b->sortingOrder, b->creationOrder());
}

void UiLayoutCache::sort() {
    std::sort(order_.begin(), order_.end(), [](const UiCanvasLayout* a, const UiCanvasLayout* b) {
        return drawsBefore(a->canvas, b->canvas);
    });
}

void UiLayoutCache::rebuild() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    order_.clear();
    size_t used = 0;
    for (auto& ref : canvases_) {
        Canvas* canvas = ref.get();
        if (!canvas->node().activeInHierarchy() || !canvas->isRootCanvas()) continue;
        // Layouts are reused from the front of the pool. They are held by pointer, so growing the
        // pool leaves the addresses in order_ valid.
        if (used == pool_.size()) pool_.push_back(std::make_unique<UiCanvasLayout>());
        UiCanvasLayout* l = pool_[used++].get();
        l->canvas = canvas;
        layOut(*l);
        order_.push_back(l);
    }
    sort();
    // Counted even when no canvas was laid out, since the list may just have lost its last one.
    ++epoch_;
}

const std::vector<UiCanvasLayout*>& UiLayoutCache::current() {
    if (world_.hierarchyVersion() != seenVersion_) {
        rebuild();
        // Read again after the rebuild, so a version moved by the rebuild's own writes does not
        // cause another one.
        seenVersion_ = world_.hierarchyVersion();
        return order_;
    }
    bool resort = false;
    for (UiCanvasLayout* c : order_) {
        if (valuesHold(*c)) {
            placeMoved(*c);
            continue;
        }
        // Saved first because layOut overwrites canvasInputs. Sorting waits until after the loop,
        // which is still walking order_.
        const int before = c->canvasInputs.sortingOrder;
        layOut(*c);
        resort = resort || c->canvasInputs.sortingOrder != before;
    }
    if (resort) sort();
    return order_;
}

} // namespace candy
