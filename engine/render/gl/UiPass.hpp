#pragma once
// Draws the user interface: the graphics of the shown canvases in drawing order (see
// engine/ui/UiDraw.hpp), texts through the text cache. Screen-space canvases go on top of the
// frame in screen pixels; world-space canvases (speech bubbles) are drawn in the camera's view,
// turned about their canvas's position to face the camera, and hidden behind nearer geometry.
//
// A full-screen cover of one plain colour (a fade) is not drawn as a layer of its own: the
// renderer takes it out of the screen items and has everything under it drawn tinted by it.

#include "engine/render/gl/FrameView.hpp"
#include "engine/render/gl/GlProgram.hpp"
#include "engine/render/gl/TextCache.hpp"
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

class UiPass {
  public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool init(const std::string& assetRoot, std::string& error);
    // The frame's screen-space items: the world's canvases, then `overlay` (the ad views) on top.
    void gatherScreen(World& world, const std::vector<UiDrawItem>& overlay);
    // Takes the topmost full-screen cover of one plain colour out of the gathered items and
    // returns its colour, alpha its share (alpha 0: there is none).
    Color takeScreenCover(int width, int height);
    // The gathered items under the cover, drawn tinted by `tint`, and those above it.
    void drawScreenUnderCover(int width, int height, Color tint, TextureCache& textures);
    void drawScreenOverCover(int width, int height, TextureCache& textures);
    // Speech bubbles and other world-space canvases, tinted by the view's tint.
    void drawWorld(World& world, const FrameView& view, TextureCache& textures);
    void endFrame() { text_.endFrame(); }
    TextCache& text() { return text_; }

  private:
    void drawItems(std::span<const UiDrawItem> items, const glm::mat4& proj, const FrameView* view,
                   Color tint, TextureCache& textures);
    void addText(const UiDrawItem& item, const Text& text, const FrameView* view);
    void flush(TextureCache& textures);
    void submit();

    Program textured_, plain_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    TextCache text_;
    std::vector<UiDrawItem> items_;
    std::vector<UiDrawItem> screenItems_;
    size_t coverAt_ = 0; // screen items: [0, coverAt_) under the cover, the rest above it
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
