#pragma once
// Draws the user interface: the graphics of the shown canvases in drawing order (see
// engine/ui/UiDraw.hpp), texts through the text cache. Screen-space canvases go on top of the
// frame in screen pixels; world-space canvases (speech bubbles) are drawn in the camera's view,
// turned about their canvas's position to face the camera, and hidden behind nearer geometry.

#include "engine/render/gl/FrameView.hpp"
#include "engine/render/gl/GlProgram.hpp"
#include "engine/render/gl/TextCache.hpp"
#include "engine/ui/UiDraw.hpp"

#include <glm/glm.hpp>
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
    void drawScreen(World& world, int width, int height, TextureCache& textures);
    void drawWorld(World& world, const FrameView& view, TextureCache& textures);
    // Draws extra screen-space items (the ad views) with the same batching and text rules.
    void drawScreenItems(const std::vector<UiDrawItem>& items, int width, int height, TextureCache& textures);
    void endFrame() { text_.endFrame(); }
    TextCache& text() { return text_; }

  private:
    void drawItems(const std::vector<UiDrawItem>& items, const glm::mat4& proj, const FrameView* view,
                   TextureCache& textures);
    void addText(const UiDrawItem& item, const Text& text, const FrameView* view);
    void flush(TextureCache& textures);
    void submit();

    Program textured_, plain_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    TextCache text_;
    std::vector<UiDrawItem> items_;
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
