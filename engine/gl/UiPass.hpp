#pragma once
// Draws the user interface: the graphics of the shown canvases in drawing order (see
// engine/ui/UiDraw.hpp), texts through the text cache. Screen-space canvases go on top of the
// frame in screen pixels; world-space canvases (speech bubbles) are drawn in the camera's view,
// turned about their canvas's position to face the camera, and hidden behind nearer geometry.
//
// A full-screen cover of one plain colour (a fade) is not drawn as a layer of its own: the
// renderer finds it among the frame's screen items and has everything under it drawn tinted by
// it (see RenderPass.hpp).

#include "engine/gl/FrameView.hpp"
#include "engine/gl/GlProgram.hpp"
#include "engine/gl/RenderPass.hpp"
#include "engine/gl/TextCache.hpp"
#include "engine/ui/UiDraw.hpp"

#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

namespace candy {
class World;
class Text;
} // namespace candy

namespace candy::gl {

class TextureCache;

class UiPass : public RenderPass {
  public:
    UiPass() = default;
    ~UiPass() override;
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool init(const std::string& assetRoot, std::string& error);
    // The user-interface stage: adds the screen-space canvases' items to the frame's list, then
    // draws the world-space canvases in the view and its screen items about the cover.
    // Canvases sorted from Canvas::kAboveOverlays up are kept back for prepareTop / renderTop,
    // which a pass after the overlays calls.
    void prepare(FrameContext& frame) override;
    void render(FrameContext& frame) override;
    void prepareTop(FrameContext& frame);
    void renderTop(FrameContext& frame) { frame.drawScreenItems(topFirst_, topEnd_); }

    // The topmost full-screen cover of one plain colour among the items: its index and colour
    // (alpha its share), or items.size() and a clear colour when there is none.
    std::size_t findScreenCover(std::span<const UiDrawItem> items, int width, int height, Color& color);
    // Screen-space items in screen pixels, tinted by `tint`.
    void drawScreen(std::span<const UiDrawItem> items, int width, int height, Color tint,
                    TextureCache& textures);
    // Speech bubbles and other world-space canvases, tinted by the view's tint.
    void drawWorld(World& world, const FrameView& view, TextureCache& textures);
    // drawWorld in two halves: the canvases that nearer geometry hides (drawn with the view, into
    // its depth), then in the same frame those over the scene (which need no depth, so they can be
    // drawn into the picture at its full size when the view is drawn smaller apart from it).
    void drawSceneCanvases(World& world, const FrameView& view, TextureCache& textures);
    void drawCanvasesOverScene(const FrameView& view, TextureCache& textures);
    void endFrame() { text_.endFrame(); }
    TextCache& text() { return text_; }

  private:
    // With a view, world items: hidden by what is nearer, unless `overScene`.
    void drawItems(std::span<const UiDrawItem> items, const glm::mat4& proj, const FrameView* view,
                   Color tint, TextureCache& textures, bool overScene = false);
    void addText(const UiDrawItem& item, const Text& text, const FrameView* view);
    void addOutline(const UiDrawItem& item, const Text& text, const FrameView* view);
    void flush(TextureCache& textures);
    void submit();

    Program textured_, plain_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    TextCache text_;
    std::vector<UiDrawItem> items_;
    std::vector<UiDrawItem> overScene_; // world items drawn over the scene, this frame
    std::size_t first_ = 0, end_ = 0;   // this pass's part of the frame's screen items
    std::vector<UiDrawItem> top_;       // the canvases above the overlays, this frame
    std::size_t topFirst_ = 0, topEnd_ = 0;
    UiMesh mesh_;
    // The batch being gathered: one texture, many triangles.
    GLuint batchTexture_ = 0;
    bool batchHasTexture_ = false;
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    size_t batchStart_ = 0; // first index of the batch being gathered
    struct Draw {
        GLuint texture; // 0: plain colour
        GLsizei first, count;
    };
    std::vector<Draw> draws_;
};

} // namespace candy::gl
