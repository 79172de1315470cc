#include "engine/ui/UiLayoutCache.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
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
constexpr unsigned kFirstGraphicBit = 2; // then one bit per graphic: its raycastTarget flag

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

UiCanvasLayout::Placement placementOf(const Node& n, bool isRoot) {
    UiCanvasLayout::Placement p;
    if (!isRoot) {
        p.position = n.localPosition();
        p.rotation = n.localRotation();
        p.scale = n.localScale();
    }
    return p;
}

// The groups' and graphics' part of the inputs into `in`.
void groupInputsOf(const UiCanvasLayout& c, const UiLaidOut& e, UiCanvasLayout::Inputs& in) {
    for (std::uint32_t i = 0; i < e.groupCount; ++i) {
        const CanvasGroup& g = *c.groups[e.firstGroup + i];
        in.groupAlpha *= g.alpha;
        if (!g.blocksRaycasts) in.flags |= kGroupLetsHitsThrough;
        if (!g.interactable) in.flags |= kGroupNotInteractable;
    }
    for (std::uint32_t i = 0; i < e.graphicCount && i + kFirstGraphicBit < 32; ++i)
        if (c.graphics[e.firstGraphic + i]->raycastTarget) in.flags |= 1u << (i + kFirstGraphicBit);
}

UiCanvasLayout::Inputs inputsOf(const UiCanvasLayout& c, const UiLaidOut& e) {
    UiCanvasLayout::Inputs in;
    if (e.layout) {
        in.anchorMin = e.layout->anchorMin;
        in.anchorMax = e.layout->anchorMax;
        in.pivot = e.layout->pivot;
        in.sizeDelta = e.layout->sizeDelta;
    }
    groupInputsOf(c, e, in);
    return in;
}

// Bitwise equality of two records of plain floats and flags without padding, compared as words
// in line (a call to memcmp for each of a few hundred nodes a frame costs more than the
// comparing). A NaN written into a field compares equal to itself, so it does not lay the canvas
// out every frame.
template <class T> bool sameBits(const T& a, const T& b) {
    static_assert(sizeof a % sizeof(std::uint32_t) == 0);
    constexpr size_t kWords = sizeof a / sizeof(std::uint32_t);
    std::uint32_t x[kWords], y[kWords];
    std::memcpy(x, &a, sizeof a);
    std::memcpy(y, &b, sizeof b);
    std::uint32_t diff = 0;
    for (size_t i = 0; i < kWords; ++i)
        diff |= x[i] ^ y[i];
    return diff == 0;
}

bool differ(const Vector2& a, const Vector2& b) {
    std::uint64_t x, y;
    static_assert(sizeof a == sizeof x);
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x != y;
}

// inputsOf(c, e) is still `was`, bit for bit, read in place (the node's layout, groups and
// graphics are the ones it was laid out with: changing them changes the tree's version).
bool inputsHold(const UiCanvasLayout& c, const UiLaidOut& e, const UiCanvasLayout::Inputs& was) {
    if (const RectLayout* r = e.layout) {
        if (differ(r->anchorMin, was.anchorMin) | differ(r->anchorMax, was.anchorMax) |
            differ(r->pivot, was.pivot) | differ(r->sizeDelta, was.sizeDelta))
            return false;
    }
    if (e.groupCount == 0 && e.graphicCount == 0) return true;
    UiCanvasLayout::Inputs now;
    groupInputsOf(c, e, now);
    return now.flags == was.flags && std::memcmp(&now.groupAlpha, &was.groupAlpha, sizeof(float)) == 0;
}

struct Builder {
    UiCanvasLayout& out;

    void visit(Node& n, const UiLaidOut& parent, bool isRoot, bool shown) {
        UiLaidOut v = parent;
        v.node = &n;
        v.layout = nullptr;
        v.button = nullptr;
        v.firstGraphic = static_cast<std::uint32_t>(out.graphics.size());
        v.firstGroup = static_cast<std::uint32_t>(out.groups.size());
        bool hidesBelow = false;
        for (auto& comp : n.components()) {
            Behaviour* b = comp.get();
            if (auto* c = componentCast<const Canvas>(b)) {
                if (!isRoot && !c->enabled()) hidesBelow = true;
                continue;
            }
            if (auto* g = componentCast<const Graphic>(b)) out.graphics.push_back(g);
            if (!v.layout)
                if (auto* r = componentCast<const RectLayout>(b)) v.layout = r;
            if (!v.button)
                if (auto* bt = componentCast<const Button>(b)) v.button = bt;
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
        if (!isRoot) {
            if (RectLayout* r = const_cast<RectLayout*>(v.layout)) r->syncIn(parent.rect);
            v.toOutput = parent.toOutput * uiPlacementIn(n, v.layout, parent.rect);
            v.rect = v.layout ? v.layout->rectIn(parent.rect) : Rect();
        }
        v.invertible = v.toOutput.inverse(v.fromOutput);
        out.nodes.push_back(v);
        out.placements.push_back(placementOf(n, isRoot));
        out.inputs.push_back(inputsOf(out, v));
        out.placementVersions.push_back(n.localVersion());
        for (auto& ch : n.children())
            if (ch->activeInHierarchy()) visit(*ch, v, false, v.shown);
    }
};

} // namespace

void UiLayoutCache::addCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (auto& c : canvases_)
        if (c.get() == canvas) return;
    canvases_.emplace_back(canvas);
    seenVersion_ = ~std::uint64_t(0);
}

bool UiLayoutCache::treeUnchanged() const {
    return world_.hierarchyVersion() == seenVersion_;
}

bool UiLayoutCache::stillHolds(UiCanvasLayout& c) {
    if (!(canvasInputsOf(c) == c.canvasInputs)) return false;
    static_assert(sizeof(UiCanvasLayout::Placement) == 10 * sizeof(float));
    for (size_t i = 0; i < c.nodes.size(); ++i) {
        const UiLaidOut& e = c.nodes[i];
        if (!inputsHold(c, e, c.inputs[i])) return false;
        // A node whose local transform changed may have been put back as it was.
        const std::uint64_t version = e.node->localVersion();
        if (i == 0 || version == c.placementVersions[i]) continue;
        if (!sameBits(placementOf(*e.node, false), c.placements[i])) return false;
        c.placementVersions[i] = version;
    }
    return true;
}

void UiLayoutCache::layOut(UiCanvasLayout& c) {
    ++layouts_;
    ++epoch_;
    Canvas& canvas = *c.canvas;
    Node& root = canvas.node();
    c.nodes.clear();
    c.graphics.clear();
    c.placements.clear();
    c.inputs.clear();
    c.placementVersions.clear();
    c.groups.clear();
    c.ownLayout = root.getComponent<RectLayout>();
    c.scale = canvas.scaleFactor();
    if (canvas.isScreenSpace()) {
        root.setPosition(Vector3::zero());
        root.setRotation(Quaternion::identity());
        root.setLocalScale({c.scale, c.scale, 1});
    }
    c.canvasInputs = canvasInputsOf(c);
    UiLaidOut start;
    start.toOutput = uiRootOutput(canvas);
    start.rect = uiRootRect(canvas, c.ownLayout);
    Builder{c}.visit(root, start, true, true);
}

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
        if (used == pool_.size()) pool_.push_back(std::make_unique<UiCanvasLayout>());
        UiCanvasLayout* l = pool_[used++].get();
        l->canvas = canvas;
        layOut(*l);
        order_.push_back(l);
    }
    sort();
    ++epoch_;
}

const std::vector<UiCanvasLayout*>& UiLayoutCache::current() {
    if (world_.hierarchyVersion() != seenVersion_) {
        rebuild();
        seenVersion_ = world_.hierarchyVersion();
        return order_;
    }
    bool resort = false;
    for (UiCanvasLayout* c : order_) {
        if (stillHolds(*c)) continue;
        const int before = c->canvasInputs.sortingOrder;
        layOut(*c);
        resort = resort || c->canvasInputs.sortingOrder != before;
    }
    if (resort) sort();
    return order_;
}

} // namespace candy
