#pragma once
// One pass of a frame. The renderer runs its passes in stage order (passes of one stage in the
// order they were added): first every pass's prepare(), then every pass's render(). A new pass
// (toon outlines, another overlay) joins with Renderer::addPass, without touching the others.
//
// Passes of the stages before UserInterface draw the main camera's view and run only when there
// is one (the camera exists and a full-screen cover does not hide it); they find the target
// framebuffer bound and the viewport set to the view. The user-interface and overlay passes draw
// the screen: in prepare() they add their screen-space items to the frame's list, and the
// renderer finds the topmost full-screen cover of one plain colour among them (a fade), which is
// not drawn as a layer but tints everything under it (see UiPass.hpp).

#include "engine/gl/FrameView.hpp"
#include "engine/ui/UiDraw.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace candy {
class World;
}

namespace candy::gl {

class MeshCache;
class TextureCache;
class UiPass;

enum class RenderStage {
    Shadow,
    Opaque,
    Outline,
    Sky,
    Transparent,
    Particles,
    UserInterface,
    ParticlesOverInterface, // the camera's view again, over the screen's panels
    Overlays,               // the platform's own (shown ads: engine/ads/AdOverlay)
    AboveOverlays           // the canvases sorted over those (Canvas::kAboveOverlays)
};

struct FrameContext {
    World& world;
    int width = 0, height = 0; // the whole picture
    unsigned target = 0;       // the framebuffer drawn into
    FrameView view;            // the main camera's (its tint is the cover's)
    bool hasView = false;
    bool shadows = true; // the renderer's setting; the light may still turn them off
    TextureCache& textures;
    MeshCache& meshes;
    UiPass& ui; // draws user-interface items for any pass
    // The frame's screen-space items, back to front, from every pass that adds some.
    std::vector<UiDrawItem>& screenItems;
    // The full-screen cover among them: its index (screenItems.size() when there is none), its
    // colour (alpha its share) and whether it hides everything under it.
    std::size_t coverIndex = 0;
    Color cover{0, 0, 0, 0};
    bool covered = false;
    // The view was drawn at a smaller size apart from the picture and scaled up into it, with the
    // world-space canvases that nearer geometry hides; those over the scene are still to draw.
    bool sceneCanvasesDrawn = false;

    // Draws screen items [begin, end) of the list as they fall about the cover: under it tinted
    // by it (nothing when it hides them), above it as they are; the cover itself is not drawn.
    void drawScreenItems(std::size_t begin, std::size_t end);
};

class RenderPass {
  public:
    virtual ~RenderPass() = default;
    virtual void prepare(FrameContext&) {}
    virtual void render(FrameContext& frame) = 0;
};

} // namespace candy::gl
