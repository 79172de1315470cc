#pragma once
// A canvas: the root of a user-interface tree.
//
// Screen space: the canvas covers the screen; its rect is the screen size divided by the scale
// factor, its node sits at the screen's top-left corner (position 0, scale = scale factor), so
// every node on it has its world position in screen pixels, y down. A RectLayout on the canvas
// node itself is ignored in screen space.
// World space: the canvas is a flat panel in the world (speech bubbles); its RectLayout's
// sizeDelta and pivot give its rect in canvas units, its node's transform places it; the nodes on
// it keep layout-space positions (y down), and worldCorners() gives their corners in the world.
//
// Canvases draw, and take pointer hits, by sortingOrder (higher on top), ties by creation order.
// A nested canvas (one below another) lays out like any node and follows its root's order.
// Root canvases from kAboveOverlays up draw even over the platform's own overlays (shown ads):
// the grown-ups' gate is one.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;

enum class CanvasRenderMode { ScreenSpace, World };

class Canvas : public Behaviour {
  public:
    static constexpr int kAboveOverlays = 30000;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    int sortingOrder = 0;
    // World space only: drawn over the scene, never hidden by what stands between it and the
    // camera (a speech bubble over a character behind a counter).
    bool overScene = false;
    // Scale with the screen: factor = 2^lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), match).
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;

    static void bind(ClassBuilder<Canvas>& c);

    // Canvas units to screen pixels (1 for world space).
    float scaleFactor() const;
    // The canvas rect's size in canvas units.
    Vector2 size() const;
    bool isRootCanvas() const;
    bool isScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpace; }
    // Active and enabled, with every canvas above it enabled too: drawn and hit.
    bool isShown() const;
    // Order among canvases with the same sortingOrder.
    std::uint64_t creationOrder() const { return order_; }

    // Writes the laid-out positions into the nodes of this canvas (and places the canvas node
    // for screen space), so that code reading node positions sees the current layout.
    void syncLayout();

    void onCreate() override;
    void onEnable() override { syncLayout(); }

  private:
    std::uint64_t order_ = 0;
};

} // namespace candy
